// RegistryBatchLink: a batch of the program reaching the settings code of its plug-ins.
//
// The program and every plug-in library carry their own copy of the settings code, and
// so their own RegistryBatch. The program hands its batches to the others through one
// exported C function, TevrinRegistryBatchLink, which returns the table below. While the
// program has a batch alive on a thread over a store file, the settings calls that a
// plug-in's copy makes on that thread for that file read and change the program's batch
// instead of the file, and the plug-in's own batches stay inert: the program's commit
// writes everything as one change of the file. Where no program exports the function
// (the runner, tests of a plug-in) or no batch of the program is open, each library
// reads and writes the file on its own, as always.
//
// Only plain C types cross between the copies: key paths as "a\b\c" texts, values as
// type and bytes, the tree as the store file's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" {

struct RegistryBatchLinkTable {
    uint32_t size; // sizeof the table, for later additions
    // 1 when a batch over the store file a_zStoreFile is alive on the calling thread.
    int32_t (*isOpen)(const char* a_zStoreFile);
    // The batch's tree as the store file's text, passed to a_pSink; 0 or a status.
    int32_t (*load)(const char* a_zStoreFile, void* a_pContext,
                    void (*a_pSink)(void* a_pContext, const char* a_pText, size_t a_nSize));
    int32_t (*createKey)(const char* a_zStoreFile, const char* a_zKey);
    int32_t (*setValue)(const char* a_zStoreFile, const char* a_zKey, const char* a_pName, size_t a_nNameSize,
                        uint32_t a_nType, const char* a_pData, size_t a_nDataSize);
};

// What the program exports; defined by the program alone, looked up by the others.
const RegistryBatchLinkTable* TevrinRegistryBatchLink();
using RegistryBatchLinkFunction = const RegistryBatchLinkTable* (*)();
}

class RegistryBatchLink {
public:
    static constexpr const char* EXPORT_NAME = "TevrinRegistryBatchLink";

    // The table over this library's own batches (what the program exports).
    static const RegistryBatchLinkTable* Own();
    // The program's table when it belongs to another copy of this code and has a batch
    // over a_strStoreFile open on the calling thread; null otherwise.
    static const RegistryBatchLinkTable* ProgramBatch(const std::string& a_strStoreFile);
};
