/*
 * Opens the device's key and reads all four place values only to see that they can be read; the
 * first LException gives false.
 */
#include "frontend/settings/DevicePlaceSettings.h"

#include "utility/LException.h"
#include "utility/LRegKey.h"

bool HasStoredDevicePlace(const char* a_zKey)
{
    try {
        LRegKey key;
        key.Open(LRegKey::CurrentUser(), a_zKey);
        // The values themselves are thrown away; only whether each read succeeds matters.
        for (const char* name : {"Mx1", "Mx2", "My1", "My2"}) (void)key.GetDword(name);
        return true;
    } catch (const LException&) {
        return false;
    }
}
