#include "cpu/Machine.h"

Machine::Machine() : m_chip(std::make_unique<Chip>()), m_runControl(*m_chip, m_breakPoints) {}
