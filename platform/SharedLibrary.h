// SharedLibrary: one shared library loaded into the process, and its exports.
//
// Libraries are loaded by full path only. A bare name would go through the system's
// library search and a relative path would be read against the current folder, which a
// project load changes; either way the program could pick up a library it never meant to
// run. So Open refuses any path that does not begin with '/'.
//
// Loading binds every symbol at once (a library with a missing dependency fails here, not
// at its first call) and keeps the library's symbols to itself, so two plug-ins may use
// the same names. Closing (or destroying the object) releases this object's reference;
// the library leaves the process when no other reference remains.
#pragma once

#include <string>

class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary() { Close(); }
    SharedLibrary(SharedLibrary&& a_other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& a_other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Closes what this object held, then loads the library at a_strFullPath. False (with
    // LastError set) when the path is not absolute or the library cannot be loaded.
    bool Open(const std::string& a_strFullPath);
    void Close();
    bool IsOpen() const { return m_pHandle != nullptr; }

    // The address of the export a_zName, or null when the library is not open or does
    // not export it.
    void* Symbol(const char* a_zName) const;
    // The same, as a function pointer of type Fn.
    template <typename Fn>
    Fn Function(const char* a_zName) const
    {
        return reinterpret_cast<Fn>(Symbol(a_zName));
    }

    // Why the last Open failed.
    const std::string& LastError() const { return m_strError; }

    // True when the library at a_strFullPath is loaded in this process now (by anyone).
    // Loads nothing.
    static bool IsLoaded(const std::string& a_strFullPath);

private:
    void* m_pHandle = nullptr;
    std::string m_strError;
};
