/*
 * Loads and saves the per-user Cycle Column choice as one number on the program key. Reading
 * treats only 1 as on. Any LException is swallowed on both paths, so a store that cannot be read
 * gives off and a failed write is dropped.
 */
#include "frontend/settings/CycleColumnSetting.h"

#include "utility/LException.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"

namespace {
// In REG_KEY_TEVRIN, beside "LiveUpdate": 1 shown, 0 hidden; missing: hidden.
constexpr char REG_VAL_CYCLE_COLUMN[] = "CycleColumn";
} // namespace

bool LoadCycleColumnSetting()
{
    try {
        LRegKey key;
        key.Open(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
        return key.GetDword(REG_VAL_CYCLE_COLUMN) == 1;
    } catch (const LException&) {
        return false;
    }
}

void SaveCycleColumnSetting(bool a_bOn)
{
    try {
        LRegKey key;
        // Create rather than Open, so a missing program key is made before the value is set.
        key.Create(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
        key.SetDword(REG_VAL_CYCLE_COLUMN, a_bOn ? 1u : 0u);
    } catch (const LException&) {
    }
}
