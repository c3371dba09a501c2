/*
 * Builds this copy's table of C functions over its own thread's RegistryBatch, and finds the
 * program's table through dlsym. Each table function first checks that the current batch covers
 * the named store file, and answers REG_STATUS_NOT_FOUND otherwise. Keys arrive as
 * backslash-joined text and are split again with SplitPath. Values arrive as a type number and
 * bytes. The tree goes back as store-file text through the caller's sink.
 */
#include "platform/RegistryBatchLink.h"

#include <dlfcn.h>

#include <string_view>

#include "platform/RegistryBatch.h"
#include "platform/RegistryStatus.h"
#include "platform/RegistryText.h"

namespace {

// This library's batch on the calling thread when it covers the store file.
RegistryBatch* OpenBatch(const char* a_zStoreFile)
{
    RegistryBatch* batch = RegistryBatch::Current();
    return batch != nullptr && a_zStoreFile != nullptr && batch->Covers(a_zStoreFile) ? batch : nullptr;
}

int32_t IsOpen(const char* a_zStoreFile)
{
    return OpenBatch(a_zStoreFile) != nullptr ? 1 : 0;
}

int32_t Load(const char* a_zStoreFile, void* a_pContext, void (*a_pSink)(void*, const char*, size_t))
{
    const RegistryBatch* batch = OpenBatch(a_zStoreFile);
    if (batch == nullptr) return REG_STATUS_NOT_FOUND;
    RegistryTree tree;
    const int32_t rc = batch->Load(tree);
    if (rc != 0) return rc;
    const std::string text = RegistryText::Format(tree);
    // The sink gets the whole text in one call. The pointer is valid only during that call, since
    // text is local.
    a_pSink(a_pContext, text.data(), text.size());
    return REG_STATUS_OK;
}

int32_t CreateKey(const char* a_zStoreFile, const char* a_zKey)
{
    RegistryBatch* batch = OpenBatch(a_zStoreFile);
    if (batch == nullptr) return REG_STATUS_NOT_FOUND;
    RegistryPath key;
    const int32_t rc = RegistryTree::SplitPath(a_zKey, key);
    return rc != 0 ? rc : batch->CreateKey(key);
}

int32_t SetValue(const char* a_zStoreFile, const char* a_zKey, const char* a_pName, size_t a_nNameSize,
                 uint32_t a_nType, const char* a_pData, size_t a_nDataSize)
{
    RegistryBatch* batch = OpenBatch(a_zStoreFile);
    if (batch == nullptr) return REG_STATUS_NOT_FOUND;
    RegistryPath key;
    const int32_t rc = RegistryTree::SplitPath(a_zKey, key);
    if (rc != 0) return rc;
    RegistryValue value;
    value.type = RegistryType(a_nType);
    value.data.assign(a_pData, a_nDataSize);
    return batch->SetValue(key, std::string_view(a_pName, a_nNameSize), value);
}

// The table's size comes first, so a reader can tell how many entries another copy's table holds.
const RegistryBatchLinkTable s_own = {sizeof(RegistryBatchLinkTable), &IsOpen, &Load, &CreateKey, &SetValue};

} // namespace

const RegistryBatchLinkTable* RegistryBatchLink::Own()
{
    return &s_own;
}

const RegistryBatchLinkTable* RegistryBatchLink::ProgramBatch(const std::string& a_strStoreFile)
{
    // The program's export, looked up once: it is there from the start or never.
    static const RegistryBatchLinkTable* const s_program = []() -> const RegistryBatchLinkTable* {
        const auto function = reinterpret_cast<RegistryBatchLinkFunction>(dlsym(RTLD_DEFAULT, EXPORT_NAME));
        const RegistryBatchLinkTable* table = function != nullptr ? function() : nullptr;
        // This library's own table is rejected, so the program never routes its batch to itself. A
        // table shorter than this copy's layout is rejected too.
        if (table == nullptr || table == &s_own || table->size < sizeof(RegistryBatchLinkTable)) return nullptr;
        return table;
    }();
    // isOpen is asked on each call, so a plug-in's copy defers to the program only while the
    // program's batch over this file is alive on this thread.
    if (s_program == nullptr || s_program->isOpen(a_strStoreFile.c_str()) == 0) return nullptr;
    return s_program;
}
