// LRegKey: one open key of the current user's settings store (RegistryStore), opened
// below the root CurrentUser() or below another open key. Values are 32-bit numbers
// and strings. Every operation succeeds or throws LRegistryException: a registry
// status (2 missing key or value, 234 a value too long for a number, 161 a bad key path,
// 6 a key that is not open, 1018 a key that has gone from the store), an errno value
// when the file system fails, or LE_REG_NOT_DWORD / LE_REG_NOT_STRING for a value of the
// other type. The message is the value name for value operations, empty for key
// operations. A null value name is the key's unnamed value.
//
// The key is held as its path, not as a copy of the tree: every call reads the store,
// and every Set has reached the disk when it returns.
#pragma once

#include <cstdint>
#include <string>

#include "platform/RegistryTree.h"

class LRegKey {
public:
    LRegKey() = default;

    // The root of the current user's tree, always open.
    static LRegKey CurrentUser();

    // Opens the key a_zSubKey below a_parent ("a\b\c"; empty or null: a_parent itself),
    // making it and its missing parents first.
    void Create(const LRegKey& a_parent, const char* a_zSubKey);
    // Opens an existing key below a_parent.
    void Open(const LRegKey& a_parent, const char* a_zSubKey);
    void Close() { m_bOpen = false; m_vsPath.clear(); }
    bool IsOpen() const { return m_bOpen; }

    void SetDword(const char* a_zName, uint32_t a_dwValue);
    uint32_t GetDword(const char* a_zName) const;
    // Stores the text without its terminating NUL.
    void SetString(const char* a_zName, const char* a_zText);
    // The stored text up to its first NUL.
    std::string GetString(const char* a_zName) const;

private:
    static RegistryPath SubKeyPath(const LRegKey& a_parent, const char* a_zSubKey);

    bool m_bOpen = false;
    RegistryPath m_vsPath;
};
