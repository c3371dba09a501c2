/*
 * Implements the tree of keys and values. Each key holds its children in a map keyed by the folded
 * name, so a lookup in any letter case finds the same entry while the entry keeps the spelling
 * first given; values likewise map the folded name to the spelled name and the value. FindKey
 * walks these maps one part at a time, and MakeKey creates missing parts on the way down. PutValue
 * reports whether anything actually changed, so callers can skip writes that change nothing.
 */
#include "platform/RegistryTree.h"

#include "platform/RegistryStatus.h"

RegistryValue RegistryValue::Dword(uint32_t a_dwValue)
{
    RegistryValue value;
    value.type = RegistryType::Dword;
    // Stored low byte first, so 42 becomes the bytes 2a 00 00 00.
    for (int i = 0; i < 4; ++i) value.data += char((a_dwValue >> (8 * i)) & 0xFF);
    return value;
}

RegistryValue RegistryValue::String(std::string_view a_text)
{
    RegistryValue value;
    value.type = RegistryType::String;
    value.data = a_text;
    return value;
}

uint32_t RegistryValue::DwordValue() const
{
    uint32_t number = 0;
    // Reads at most four bytes; shorter data gives a number built only from the bytes present.
    for (size_t i = 0; i < 4 && i < data.size(); ++i) number |= uint32_t(uint8_t(data[i])) << (8 * i);
    return number;
}

// Children are held by unique_ptr, so the copy rebuilds each subtree instead of sharing it.
RegistryTree::Key::Key(const Key& a_other) : name(a_other.name), values(a_other.values)
{
    for (const auto& [folded, key] : a_other.subkeys) subkeys.emplace(folded, std::make_unique<Key>(*key));
}

bool RegistryTree::Key::operator==(const Key& a_other) const
{
    if (name != a_other.name || values != a_other.values || subkeys.size() != a_other.subkeys.size()) return false;
    // Both maps are ordered by folded name, so walking them side by side compares matching
    // children.
    for (auto mine = subkeys.begin(), theirs = a_other.subkeys.begin(); mine != subkeys.end(); ++mine, ++theirs) {
        if (mine->first != theirs->first || !(*mine->second == *theirs->second)) return false;
    }
    return true;
}

RegistryTree& RegistryTree::operator=(const RegistryTree& a_other)
{
    // Builds a deep copy first, then moves it into place.
    if (this != &a_other) m_root = Key(a_other.m_root);
    return *this;
}

int32_t RegistryTree::SplitPath(const char* a_zPath, RegistryPath& a_path)
{
    a_path.clear();
    // Null or empty text means the root itself.
    if (a_zPath == nullptr || a_zPath[0] == '\0') return REG_STATUS_OK;
    std::string_view rest(a_zPath);
    for (;;) {
        const size_t slash = rest.find('\\');
        const std::string_view part = rest.substr(0, slash);
        // The depth is checked before each push, so the part after the first MAX_DEPTH parts
        // fails. Any failure leaves a_path empty.
        if (part.empty() || a_path.size() == MAX_DEPTH) {
            a_path.clear();
            return REG_STATUS_BAD_PATH;
        }
        a_path.emplace_back(part);
        if (slash == std::string_view::npos) return REG_STATUS_OK;
        rest.remove_prefix(slash + 1);
    }
}

std::string RegistryTree::Fold(std::string_view a_name)
{
    // ASCII only: the names this program uses are ASCII, and folding other bytes would
    // depend on an encoding the store does not know.
    std::string folded(a_name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return folded;
}

const RegistryTree::Key* RegistryTree::FindKey(const RegistryPath& a_path) const
{
    const Key* key = &m_root;
    for (const std::string& part : a_path) {
        const auto found = key->subkeys.find(Fold(part));
        if (found == key->subkeys.end()) return nullptr;
        key = found->second.get();
    }
    return key;
}

RegistryTree::Key* RegistryTree::MakeKey(const RegistryPath& a_path, bool& a_added)
{
    a_added = false;
    if (a_path.size() > MAX_DEPTH) return nullptr;
    Key* key = &m_root;
    for (const std::string& part : a_path) {
        // operator[] adds an empty slot for a missing name; the next lines fill it with the
        // spelling given here.
        std::unique_ptr<Key>& child = key->subkeys[Fold(part)];
        if (!child) {
            child = std::make_unique<Key>();
            child->name = part;
            a_added = true;
        }
        key = child.get();
    }
    return key;
}

bool RegistryTree::CreateKey(const RegistryPath& a_path)
{
    bool added = false;
    MakeKey(a_path, added);
    return added;
}

bool RegistryTree::PutValue(Key& a_key, std::string_view a_name, const RegistryValue& a_value)
{
    // try_emplace leaves an existing entry untouched, so its first spelling is kept and only the
    // value may be replaced below.
    auto [value, added] = a_key.values.try_emplace(Fold(a_name), std::string(a_name), a_value);
    if (added) return true;
    // Setting a value equal to the one already there is not a change, so this returns false.
    if (value->second.second == a_value) return false;
    value->second.second = a_value;
    return true;
}

const RegistryValue* RegistryTree::FindValue(const RegistryPath& a_key, std::string_view a_name) const
{
    const Key* key = FindKey(a_key);
    if (key == nullptr) return nullptr;
    const auto value = key->values.find(Fold(a_name));
    return value == key->values.end() ? nullptr : &value->second.second;
}

bool RegistryTree::SetValue(const RegistryPath& a_key, std::string_view a_name, const RegistryValue& a_value,
                            bool& a_changed)
{
    a_changed = false;
    Key* key = const_cast<Key*>(FindKey(a_key)); // found in this tree, which is not const here
    if (key == nullptr) return false;
    a_changed = PutValue(*key, a_name, a_value);
    return true;
}

namespace {

// Depth-first. It passes one path vector that grows and shrinks around each child, so each
// callback sees its key's path as spelled.
void Visit(const RegistryTree::Key& a_key, RegistryPath& a_path,
           const std::function<void(const RegistryPath&, const RegistryTree::Key&)>& a_visit)
{
    a_visit(a_path, a_key);
    for (const auto& [folded, child] : a_key.subkeys) {
        a_path.push_back(child->name);
        Visit(*child, a_path, a_visit);
        a_path.pop_back();
    }
}

} // namespace

void RegistryTree::ForEachKey(const std::function<void(const RegistryPath&, const Key&)>& a_visit) const
{
    RegistryPath path;
    Visit(m_root, path, a_visit);
}
