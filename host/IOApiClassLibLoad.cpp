/*
 * Opens a device library, looks up all eight SimIO exports, and keeps the library only when the
 * required ones are there; otherwise Release empties the slot again. Release nulls every entry
 * before closing the library, and Path is set only after a successful load.
 */
#include "host/IOApiClassLibLoad.h"

bool IOApiClassLibLoad::Load(const std::string& a_strFullPath)
{
    // A failed load therefore leaves the slot empty and never holding the previous library.
    Release();
    if (!m_library.Open(a_strFullPath)) return false;

    m_pfnSetup = m_library.Function<SimIOSetupFn>(SIMIO_EXPORT_SETUP);
    m_pfnUnSetup = m_library.Function<SimIOUnSetupFn>(SIMIO_EXPORT_UNSETUP);
    m_pfnQueryCaps = m_library.Function<SimIOQueryCapsFn>(SIMIO_EXPORT_QUERYCAPS);
    m_pfnCreateObject = m_library.Function<SimIOCreateObjectFn>(SIMIO_EXPORT_CREATEOBJECT);
    m_pfnCreateObjectEx = m_library.Function<SimIOCreateObjectExFn>(SIMIO_EXPORT_CREATEOBJECTEX);
    m_pfnCreateSoundObject = m_library.Function<SimIOCreateSoundObjectFn>(SIMIO_EXPORT_CREATESOUNDOBJECT);
    m_pfnSaveState = m_library.Function<SimIOSaveStateFn>(SIMIO_EXPORT_SAVESTATE);
    m_pfnRestoreState = m_library.Function<SimIORestoreStateFn>(SIMIO_EXPORT_RESTORESTATE);

    // Example: a library that has the three required exports and only SimIOCreateSoundObject among
    // the create exports is kept.
    const bool canCreate = m_pfnCreateObject != nullptr || m_pfnCreateObjectEx != nullptr ||
                           m_pfnCreateSoundObject != nullptr;
    if (m_pfnSetup == nullptr || m_pfnUnSetup == nullptr || m_pfnQueryCaps == nullptr || !canCreate) {
        Release();
        return false;
    }
    m_strPath = a_strFullPath;
    return true;
}

void IOApiClassLibLoad::Release()
{
    m_pfnSetup = nullptr;
    m_pfnUnSetup = nullptr;
    m_pfnQueryCaps = nullptr;
    m_pfnCreateObject = nullptr;
    m_pfnCreateObjectEx = nullptr;
    m_pfnCreateSoundObject = nullptr;
    m_pfnSaveState = nullptr;
    m_pfnRestoreState = nullptr;
    m_library.Close();
    m_strPath.clear();
}
