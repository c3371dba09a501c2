// IOApiClassLibLoad: one device slot's library and the six SimIO exports looked up in it.
//
// Load keeps the library only when it can serve a slot at all: SimIOSetup, SimIOUnSetup
// and SimIOQueryCaps present, and at least one of SimIOCreateObject, SimIOCreateObjectEx
// and SimIOCreateSoundObject. Anything less is released at once and the slot stays empty.
// An export the library lacks is a null entry; callers test the entry they are about to
// call. The two state exports are optional: a library without them loads as before.
#pragma once

#include <string>

#include "platform/SharedLibrary.h"
#include "simio/SimIO.h"

class IOApiClassLibLoad {
public:
    IOApiClassLibLoad() = default;
    IOApiClassLibLoad(const IOApiClassLibLoad&) = delete;
    IOApiClassLibLoad& operator=(const IOApiClassLibLoad&) = delete;

    // Releases what the slot held, then loads the library at a_strFullPath and looks up
    // the exports. True when the library is kept.
    bool Load(const std::string& a_strFullPath);
    // Releases the library and empties every entry.
    void Release();
    bool IsLoaded() const { return m_library.IsOpen(); }
    // The path the library was loaded from; empty when the slot is empty.
    const std::string& Path() const { return m_strPath; }

    SimIOSetupFn Setup() const { return m_pfnSetup; }
    SimIOUnSetupFn UnSetup() const { return m_pfnUnSetup; }
    SimIOQueryCapsFn QueryCaps() const { return m_pfnQueryCaps; }
    SimIOCreateObjectFn CreateObject() const { return m_pfnCreateObject; }
    SimIOCreateObjectExFn CreateObjectEx() const { return m_pfnCreateObjectEx; }
    SimIOCreateSoundObjectFn CreateSoundObject() const { return m_pfnCreateSoundObject; }
    SimIOSaveStateFn SaveState() const { return m_pfnSaveState; }
    SimIORestoreStateFn RestoreState() const { return m_pfnRestoreState; }

private:
    SharedLibrary m_library;
    std::string m_strPath;
    SimIOSetupFn m_pfnSetup = nullptr;
    SimIOUnSetupFn m_pfnUnSetup = nullptr;
    SimIOQueryCapsFn m_pfnQueryCaps = nullptr;
    SimIOCreateObjectFn m_pfnCreateObject = nullptr;
    SimIOCreateObjectExFn m_pfnCreateObjectEx = nullptr;
    SimIOCreateSoundObjectFn m_pfnCreateSoundObject = nullptr;
    SimIOSaveStateFn m_pfnSaveState = nullptr;
    SimIORestoreStateFn m_pfnRestoreState = nullptr;
};
