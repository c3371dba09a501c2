/*
 * Loads and saves the Live Update choice as a number on the program key. Any non-zero value reads
 * as on, and a key or value that cannot be read also gives on; a failed write is ignored.
 */
#include "frontend/settings/LiveUpdateSetting.h"

#include "utility/LException.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"

bool LoadLiveUpdateSetting()
{
    try {
        LRegKey key;
        key.Open(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
        return key.GetDword(REG_VAL_LIVE_UPDATE) != 0;
    } catch (const LException&) {
        return true;
    }
}

void SaveLiveUpdateSetting(bool a_bOn)
{
    try {
        LRegKey key;
        key.Create(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
        key.SetDword(REG_VAL_LIVE_UPDATE, a_bOn ? 1u : 0u);
    } catch (const LException&) {
    }
}
