/*
 * Reaches the settings store through keys that are named by their path. Create and Open build the
 * child path with SubKeyPath and ask the store to make or find that key. Only then do they take
 * the path, so a failed call leaves the key as it was. Each value call checks that the key is
 * open, then goes to a fresh RegistryStore with the path and the name. Any status other than
 * REG_STATUS_OK becomes an LRegistryException.
 */
#include "utility/LRegKey.h"

#include "platform/RegistryStatus.h"
#include "platform/RegistryStore.h"
#include "utility/LException.h"

namespace {

const char* NameText(const char* a_zName)
{
    // A null name reaches the store as the empty name.
    return a_zName == nullptr ? "" : a_zName;
}

void ThrowIfFailed(int32_t a_status, const char* a_zMessage)
{
    if (a_status != REG_STATUS_OK) throw LRegistryException(a_status, a_zMessage);
}

} // namespace

LRegKey LRegKey::CurrentUser()
{
    LRegKey root;
    // The root's path is empty; only the flag marks it open.
    root.m_bOpen = true;
    return root;
}

RegistryPath LRegKey::SubKeyPath(const LRegKey& a_parent, const char* a_zSubKey)
{
    if (!a_parent.m_bOpen) throw LRegistryException(REG_STATUS_INVALID_HANDLE, "");
    RegistryPath below;
    ThrowIfFailed(RegistryTree::SplitPath(a_zSubKey, below), "");
    RegistryPath path = a_parent.m_vsPath;
    path.insert(path.end(), below.begin(), below.end());
    // The depth is checked on the joined path, so a short sub-key below a deep parent can still
    // fail with REG_STATUS_BAD_PATH.
    if (path.size() > RegistryTree::MAX_DEPTH) throw LRegistryException(REG_STATUS_BAD_PATH, "");
    return path;
}

void LRegKey::Create(const LRegKey& a_parent, const char* a_zSubKey)
{
    RegistryPath path = SubKeyPath(a_parent, a_zSubKey);
    ThrowIfFailed(RegistryStore().CreateKey(path), "");
    m_vsPath = std::move(path);
    m_bOpen = true;
}

void LRegKey::Open(const LRegKey& a_parent, const char* a_zSubKey)
{
    RegistryPath path = SubKeyPath(a_parent, a_zSubKey);
    ThrowIfFailed(RegistryStore().OpenKey(path), "");
    m_vsPath = std::move(path);
    m_bOpen = true;
}

void LRegKey::SetDword(const char* a_zName, uint32_t a_dwValue)
{
    const char* name = NameText(a_zName);
    if (!m_bOpen) throw LRegistryException(REG_STATUS_INVALID_HANDLE, name);
    ThrowIfFailed(RegistryStore().SetValue(m_vsPath, name, RegistryValue::Dword(a_dwValue)), name);
}

uint32_t LRegKey::GetDword(const char* a_zName) const
{
    const char* name = NameText(a_zName);
    if (!m_bOpen) throw LRegistryException(REG_STATUS_INVALID_HANDLE, name);
    RegistryValue value;
    ThrowIfFailed(RegistryStore().QueryValue(m_vsPath, name, value), name);
    // The query fills a 4-byte buffer: anything longer does not fit, whatever its type.
    if (value.data.size() > 4) throw LRegistryException(REG_STATUS_MORE_DATA, name);
    // The length is checked first, so a long string value reports REG_STATUS_MORE_DATA, not
    // LE_REG_NOT_DWORD.
    if (value.type != RegistryType::Dword) throw LRegistryException(LE_REG_NOT_DWORD, name);
    return value.DwordValue();
}

void LRegKey::SetString(const char* a_zName, const char* a_zText)
{
    const char* name = NameText(a_zName);
    if (!m_bOpen) throw LRegistryException(REG_STATUS_INVALID_HANDLE, name);
    const RegistryValue value = RegistryValue::String(a_zText == nullptr ? "" : a_zText);
    ThrowIfFailed(RegistryStore().SetValue(m_vsPath, name, value), name);
}

std::string LRegKey::GetString(const char* a_zName) const
{
    const char* name = NameText(a_zName);
    if (!m_bOpen) throw LRegistryException(REG_STATUS_INVALID_HANDLE, name);
    RegistryValue value;
    ThrowIfFailed(RegistryStore().QueryValue(m_vsPath, name, value), name);
    if (value.type != RegistryType::String) throw LRegistryException(LE_REG_NOT_STRING, name);
    return std::string(value.data.c_str()); // up to the first NUL
}
