/*
 * Wraps dlopen, dlsym and dlclose around one owned handle. Each object holds at most one
 * reference. Moving hands the handle over and empties the source, so only one object ever closes
 * it.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

SharedLibrary::SharedLibrary(SharedLibrary&& a_other) noexcept
    : m_pHandle(std::exchange(a_other.m_pHandle, nullptr)), m_strError(std::move(a_other.m_strError))
{
}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& a_other) noexcept
{
    if (this != &a_other) {
        // Releases this object's own library before taking the other's, or that reference would be
        // lost.
        Close();
        m_pHandle = std::exchange(a_other.m_pHandle, nullptr);
        m_strError = std::move(a_other.m_strError);
    }
    return *this;
}

bool SharedLibrary::Open(const std::string& a_strFullPath)
{
    // Closing first means a failed Open leaves the object closed, not holding the earlier library.
    Close();
    m_strError.clear();
    if (a_strFullPath.empty() || a_strFullPath.front() != '/') {
        m_strError = "not a full path: \"" + a_strFullPath + "\"";
        return false;
    }
    m_pHandle = dlopen(a_strFullPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_pHandle == nullptr) {
        const char* why = dlerror();
        // dlerror may return null; a message naming the path is used then.
        m_strError = why != nullptr ? why : "cannot load \"" + a_strFullPath + "\"";
        return false;
    }
    return true;
}

void SharedLibrary::Close()
{
    if (m_pHandle != nullptr) {
        dlclose(m_pHandle);
        m_pHandle = nullptr;
    }
}

void* SharedLibrary::Symbol(const char* a_zName) const
{
    if (m_pHandle == nullptr || a_zName == nullptr) return nullptr;
    return dlsym(m_pHandle, a_zName);
}

bool SharedLibrary::IsLoaded(const std::string& a_strFullPath)
{
    if (a_strFullPath.empty() || a_strFullPath.front() != '/') return false;
    // RTLD_NOLOAD only finds a library already present; the reference it adds is given
    // back at once.
    void* handle = dlopen(a_strFullPath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}
