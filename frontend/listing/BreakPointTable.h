// BreakPointTable: readable calls on the break point interface table (g_ifBreakPoint), the
// only way the listing reaches the break point list.
#pragma once

#include <cstdint>

#include "simio/SimIO.h"

class BreakPointTable {
public:
    explicit BreakPointTable(IBreakPointList* a_pif) : m_pif(a_pif) {}

    bool IsSet(uint32_t a_address) const { return m_pif->vtbl->IsBreakPoint(m_pif, a_address) == BP_S_OK; }
    // Set and enabled: the lines that show the break point mark.
    bool IsEnabled(uint32_t a_address) const
    {
        BreakPointInfo info{};
        info.size = sizeof info;
        return m_pif->vtbl->GetBreakPoint(m_pif, a_address, &info) == BP_S_OK && info.enabled != 0;
    }
    SimIOStatus Add(uint32_t a_address, const char* a_zNote) const
    {
        BreakPointInfo info{};
        info.size = sizeof info;
        info.mask = BP_ADDRESS | BP_ENABLED | BP_NOTE;
        info.address = a_address;
        info.note = a_zNote;
        info.enabled = 1;
        return m_pif->vtbl->AddBreakPoint(m_pif, &info);
    }
    SimIOStatus Remove(uint32_t a_address) const { return m_pif->vtbl->RemoveBreakPoint(m_pif, a_address); }

private:
    IBreakPointList* m_pif;
};
