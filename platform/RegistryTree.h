// The settings store's tree as the registry shapes it: keys below a root, each key with
// named values of two types, 32-bit numbers and strings, which are never mixed up. Key
// and value names compare without regard to ASCII letter case, as in the registry, and
// keep the spelling they were first given. The empty value name is the key's unnamed
// default value. Keys nest at most MAX_DEPTH deep, as in the registry.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class RegistryType : uint32_t {
    String = 1, // REG_SZ: bytes, usually without a terminating NUL
    Dword = 4,  // REG_DWORD: always 4 bytes, low byte first
};

struct RegistryValue {
    RegistryType type = RegistryType::String;
    std::string data;

    static RegistryValue Dword(uint32_t a_dwValue);
    static RegistryValue String(std::string_view a_text);
    // The number of a Dword value (data must hold 4 bytes).
    uint32_t DwordValue() const;

    bool operator==(const RegistryValue&) const = default;
};

// Key names from the root down; the empty path is the root.
using RegistryPath = std::vector<std::string>;

class RegistryTree {
public:
    static constexpr size_t MAX_DEPTH = 512;

    struct Key {
        std::string name; // as first spelled; empty for the root
        // Folded name -> name as spelled, value.
        std::map<std::string, std::pair<std::string, RegistryValue>> values;
        // Folded name -> key.
        std::map<std::string, std::unique_ptr<Key>> subkeys;

        Key() = default;
        Key(const Key& a_other);
        Key(Key&&) = default;
        Key& operator=(Key&&) = default;
        bool operator==(const Key& a_other) const;
    };

    RegistryTree() = default;
    RegistryTree(const RegistryTree& a_other) : m_root(a_other.m_root) {}
    RegistryTree(RegistryTree&&) = default;
    RegistryTree& operator=(RegistryTree&&) = default;
    RegistryTree& operator=(const RegistryTree& a_other);

    // Splits "a\b\c" at its backslashes. An empty text is the key itself (empty path); an
    // empty component ("a\\b", "\a", "a\") or more than MAX_DEPTH of them is refused
    // with REG_STATUS_BAD_PATH.
    static int32_t SplitPath(const char* a_zPath, RegistryPath& a_path);
    static std::string Fold(std::string_view a_name);

    bool HasKey(const RegistryPath& a_path) const { return FindKey(a_path) != nullptr; }
    // Makes the key and its missing parents; true when anything was added. A path
    // deeper than MAX_DEPTH adds nothing.
    bool CreateKey(const RegistryPath& a_path);
    // The key, made with its missing parents when missing (a_added tells); null when
    // the path is deeper than MAX_DEPTH.
    Key* MakeKey(const RegistryPath& a_path, bool& a_added);
    // Sets a value of a_key; true when that changed the key.
    static bool PutValue(Key& a_key, std::string_view a_name, const RegistryValue& a_value);
    // Null when the key or the value does not exist.
    const RegistryValue* FindValue(const RegistryPath& a_key, std::string_view a_name) const;
    // False when the key does not exist; a_changed tells whether the tree changed.
    bool SetValue(const RegistryPath& a_key, std::string_view a_name, const RegistryValue& a_value,
                  bool& a_changed);

    // Visits every key, the root first, parents before their children, siblings by
    // folded name, with the key's path as spelled.
    void ForEachKey(const std::function<void(const RegistryPath&, const Key&)>& a_visit) const;

    bool operator==(const RegistryTree& a_other) const { return m_root == a_other.m_root; }

private:
    const Key* FindKey(const RegistryPath& a_path) const;

    Key m_root;
};
