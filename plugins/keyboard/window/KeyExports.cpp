// The SimIO exports of the keyboard device: the only symbols the library shows.
#include "plugins/keyboard/window/KeyDevice.h"

namespace {

constexpr const char* KEY_DESCRIPTION = "這是給zq1203,zq1204 用的key 模理器";

SimIOBool CreateObject(void** a_out)
{
    if (a_out == nullptr) return 0;
    ISimIOKey* key = CreateKeyDevice();
    *a_out = key;
    return key != nullptr;
}

} // namespace

extern "C" {

SIMIO_EXPORT SimIOBool SimIOSetup(const SimIOHostInfo* a_pInfo)
{
    return a_pInfo != nullptr && SetUpKeyService(*a_pInfo);
}

SIMIO_EXPORT SimIOBool SimIOUnSetup(void)
{
    return ReleaseKeyService();
}

SIMIO_EXPORT SimIOBool SimIOQueryCaps(SimIOCaps* a_pCaps)
{
    // Filled whatever size the caller put in: older hosts set other sizes.
    if (a_pCaps == nullptr) return 0;
    a_pCaps->interfaceId = SIMIO_ID_KEY;
    a_pCaps->version = 1;
    a_pCaps->description = KEY_DESCRIPTION;
    return 1;
}

SIMIO_EXPORT SimIOBool SimIOCreateObject(void** a_out)
{
    return CreateObject(a_out);
}

SIMIO_EXPORT SimIOBool SimIOCreateObjectEx(void** a_out, int32_t)
{
    return CreateObject(a_out);
}

SIMIO_EXPORT SimIOBool SimIOSaveState(uint8_t* a_pBuffer, uint32_t a_nCapacity, uint32_t* a_pSize,
                                      uint32_t* a_pVersion)
{
    return SaveKeyState(a_pBuffer, a_nCapacity, a_pSize, a_pVersion);
}

SIMIO_EXPORT SimIOBool SimIORestoreState(const uint8_t* a_pData, uint32_t a_nSize, uint32_t a_nVersion)
{
    return RestoreKeyState(a_pData, a_nSize, a_nVersion);
}

} // extern "C"
