// The keyboard device behind the SimIO exports: one object for the library's lifetime,
// whose ISimIOKey, ISimIOView and ISimIOConfig lead to one another. It answers
// QueryInterface only while it has an input device (from SimIOCreateObject to
// SimIOUnSetup):
//
//     {0,0,0}, {5,2,0} -> ISimIOKey    {3,2,0} -> ISimIOView    {4,2,0} -> ISimIOConfig
#pragma once

#include "simio/SimIO.h"

// SimIOSetup: keeps the host's values; false without a widget application to watch.
bool SetUpKeyService(const SimIOHostInfo& a_info);
// SimIOUnSetup: drops the device and its window and the service; false if none was set up.
bool ReleaseKeyService();
// SimIOCreateObject: the input device, the window and an empty configuration; null when
// there is no service or the device exists already.
ISimIOKey* CreateKeyDevice();
// SimIOSaveState and SimIORestoreState: the held keys, switches and scan lines; false
// while there is no device.
SimIOBool SaveKeyState(uint8_t* a_pBuffer, uint32_t a_nCapacity, uint32_t* a_pSize, uint32_t* a_pVersion);
SimIOBool RestoreKeyState(const uint8_t* a_pData, uint32_t a_nSize, uint32_t a_nVersion);
