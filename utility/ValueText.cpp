// Placeholder; the value text routines replace it.
#include "utility/ValueText.h"
