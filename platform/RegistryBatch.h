// RegistryBatch: many settings changes as one change of the settings file.
//
// Every change of the store is a locked read-modify-write that waits for the disk, which
// is right for one value and slow for a whole tree (the debugger writes some forty values
// when it closes). While a batch is alive on a thread, the RegistryStore calls of that
// thread work on the tree as it was when the batch began plus the batch's own changes;
// Commit then applies the recorded changes, in their order, to the file's current tree
// in one read-modify-write, so values other programs or plug-ins wrote meanwhile are
// kept. A change that no longer applies at commit (its key was deleted meanwhile) ends
// the commit; the changes before it are written.
//
// Batches do not nest: a batch made while another is alive on the thread is inert and
// leaves everything to the outer one; so is a plug-in's batch while the program has one
// open over the same store (RegistryBatchLink.h). The destructor commits what Commit
// has not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/RegistryStore.h"
#include "platform/RegistryTree.h"

class RegistryBatch {
public:
    // A batch over the store in a_store's folder (the current user's store by default).
    explicit RegistryBatch(RegistryStore a_store = RegistryStore());
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    // Writes the recorded changes; 0 or the status of the first failure. Later calls of
    // this thread go to the store directly again.
    int32_t Commit();

    // The batch alive on this thread, or null.
    static RegistryBatch* Current();
    // True when the batch is over the store file a_strStoreFile.
    bool Covers(const std::string& a_strStoreFile) const;

    // What RegistryStore asks of the batch.
    int32_t Load(RegistryTree& a_tree) const;
    int32_t CreateKey(const RegistryPath& a_key);
    int32_t SetValue(const RegistryPath& a_key, std::string_view a_name, const RegistryValue& a_value);

private:
    struct Change {
        RegistryPath key;
        bool setValue = false; // else CreateKey
        std::string name;
        RegistryValue value;
    };

    RegistryStore m_store;
    std::string m_strStoreFile;
    bool m_active = false;
    int32_t m_loadStatus = 0;
    RegistryTree m_tree;
    std::vector<Change> m_changes;
};
