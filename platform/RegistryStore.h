// The current user's settings store: the registry's stand-in, one RegistryTree kept in
// one text file (RegistryText) in SettingsLocation's folder.
//
// Nothing is cached: the program and every plug-in library (each with its own copy of
// this code) may use the store at the same time, from one process or several, so every
// call reads the file afresh. A change is read-modify-write under the lock file beside
// the store, and the new file replaces the old one whole (AtomicFile): a crash leaves the
// old tree or the new one. A change has reached the disk when the call returns.
//
// A file that cannot be understood, wholly or in part, reads as what could be understood
// (nothing, for garbage). The first change written over such a file keeps the old file
// as "<store>.bad" first, since the lines left out are lost from the new file.
//
// While a RegistryBatch is alive on the calling thread, the calls read and change the
// batch's tree instead, and the batch writes the file once (RegistryBatch.h); so do the
// calls of a plug-in's copy while the program has a batch open (RegistryBatchLink.h).
//
// Every call returns 0 or a status: REG_STATUS_* (RegistryStatus.h), or an errno value
// when the file system fails.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/RegistryTree.h"

struct RegistryBatchLinkTable;

class RegistryStore {
public:
    // The store of SettingsLocation, looked up again on every call.
    RegistryStore() = default;
    // A store in the given folder instead.
    explicit RegistryStore(std::string a_strFolder) : m_strFolder(std::move(a_strFolder)) {}

    // REG_STATUS_NOT_FOUND when the key does not exist.
    int32_t OpenKey(const RegistryPath& a_key) const;
    // Makes the key and its missing parents when missing.
    int32_t CreateKey(const RegistryPath& a_key) const;
    // REG_STATUS_KEY_DELETED when the key has gone, REG_STATUS_NOT_FOUND when the value
    // is missing.
    int32_t QueryValue(const RegistryPath& a_key, std::string_view a_name, RegistryValue& a_value) const;
    // REG_STATUS_KEY_DELETED when the key has gone.
    int32_t SetValue(const RegistryPath& a_key, std::string_view a_name, const RegistryValue& a_value) const;

    // The tree in the file now; a_damaged (when given) tells whether anything was left out.
    int32_t Load(RegistryTree& a_tree, bool* a_damaged = nullptr) const;
    // The store file's full path.
    int32_t FilePath(std::string& a_strPath) const;

    // One locked read-modify-write of the file, outside any batch: a_change edits the tree
    // and returns a status; it sets its bool when the tree changed (RegistryBatch commits
    // through it).
    int32_t ChangeTree(const std::function<int32_t(RegistryTree&, bool&)>& a_change) const;

private:
    int32_t Change(const std::function<int32_t(RegistryTree&, bool&)>& a_change) const;
    int32_t Folder(std::string& a_strFolder) const;
    // The program's batch over this store (a_strPath: the store file), or null.
    const RegistryBatchLinkTable* ProgramBatch(std::string& a_strPath) const;

    std::string m_strFolder;
};
