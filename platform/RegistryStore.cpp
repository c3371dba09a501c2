/*
 * Routes each settings call one of three ways: to this copy's batch on the thread, to the
 * program's batch through the link table, or to the file itself. Reads load the whole tree and
 * look in it. Writes go through Change, which makes the folder, takes the lock file beside the
 * store and reads the current tree. Change then lets a callback edit the tree, and replaces the
 * file only when the callback reports a change. A damaged file is kept as a .bad file before it is
 * replaced.
 */
#include "platform/RegistryStore.h"

#include <cerrno>

#include "platform/AtomicFile.h"
#include "platform/RegistryBatch.h"
#include "platform/RegistryBatchLink.h"
#include "platform/FileLock.h"
#include "platform/RegistryStatus.h"
#include "platform/RegistryText.h"
#include "platform/SettingsLocation.h"

namespace {

// Reads the store file into a_tree. A missing file is an empty tree; content that cannot
// be understood (too large, not a regular file, bad lines) is left out and marks the
// tree damaged. Only a failing file system is an error.
int32_t ReadTree(const AtomicFile& a_file, RegistryTree& a_tree, bool& a_damaged, std::string& a_strContent,
                 bool& a_exists)
{
    // The outputs are reset first, so a missing file leaves an empty, undamaged tree.
    a_tree = RegistryTree();
    a_damaged = false;
    a_exists = true;
    const int32_t rc = a_file.Read(a_strContent);
    switch (rc) {
    case 0:
        a_tree = RegistryText::Parse(a_strContent, a_damaged);
        return 0;
    case ENOENT:
        a_exists = false;
        return 0;
    case EFBIG:
    case EINVAL:
        a_damaged = true;
        return 0;
    default:
        return rc;
    }
}

std::string JoinPath(const RegistryPath& a_key)
{
    std::string text;
    for (const std::string& name : a_key) {
        // Example: {"Tools", "View", "Grid"} gives "Tools\View\Grid", the text form the link table
        // carries.
        if (!text.empty()) text += '\\';
        text += name;
    }
    return text;
}

} // namespace

const RegistryBatchLinkTable* RegistryStore::ProgramBatch(std::string& a_strPath) const
{
    if (FilePath(a_strPath) != 0) return nullptr;
    return RegistryBatchLink::ProgramBatch(a_strPath);
}

int32_t RegistryStore::Folder(std::string& a_strFolder) const
{
    // A folder given to this store takes precedence over the user's settings folder.
    if (!m_strFolder.empty()) {
        a_strFolder = m_strFolder;
        return 0;
    }
    return SettingsLocation::Folder(a_strFolder);
}

int32_t RegistryStore::FilePath(std::string& a_strPath) const
{
    std::string folder;
    const int32_t rc = Folder(folder);
    if (rc != 0) return rc;
    a_strPath = folder + "/" + SettingsLocation::FILE_NAME;
    return 0;
}

int32_t RegistryStore::Load(RegistryTree& a_tree, bool* a_damaged) const
{
    if (const RegistryBatch* batch = RegistryBatch::Current()) {
        // A batch's tree is always reported undamaged.
        if (a_damaged != nullptr) *a_damaged = false;
        return batch->Load(a_tree);
    }
    std::string path;
    if (const RegistryBatchLinkTable* program = ProgramBatch(path)) {
        if (a_damaged != nullptr) *a_damaged = false;
        std::string text;
        // The lambda captures nothing, so it converts to the plain function pointer the C table
        // expects. a_pText is the local text.
        const int32_t rc = program->load(path.c_str(), &text, [](void* a_pText, const char* a_pData, size_t a_nSize) {
            static_cast<std::string*>(a_pText)->assign(a_pData, a_nSize);
        });
        if (rc != 0) return rc;
        bool damaged = false;
        // Damage found while parsing the program's text is not passed on to the caller.
        a_tree = RegistryText::Parse(text, damaged);
        return REG_STATUS_OK;
    }
    int32_t rc = FilePath(path);
    if (rc != 0) return rc;
    std::string content;
    bool damaged = false;
    bool exists = false;
    rc = ReadTree(AtomicFile(path), a_tree, damaged, content, exists);
    if (a_damaged != nullptr) *a_damaged = damaged;
    return rc;
}

int32_t RegistryStore::ChangeTree(const std::function<int32_t(RegistryTree&, bool&)>& a_change) const
{
    return Change(a_change);
}

int32_t RegistryStore::Change(const std::function<int32_t(RegistryTree&, bool&)>& a_change) const
{
    std::string folder;
    int32_t rc = Folder(folder);
    // The folder is made before locking, since the lock file lives in it.
    if (rc == 0) rc = SettingsLocation::MakeFolder(folder);
    if (rc != 0) return rc;
    const std::string path = folder + "/" + SettingsLocation::FILE_NAME;

    FileLock lock;
    rc = lock.Acquire(path + ".lock");
    if (rc != 0) return rc;
    const AtomicFile file(path);
    file.RemoveStaleTemporaries();

    RegistryTree tree;
    bool damaged = false;
    bool exists = false;
    std::string content;
    rc = ReadTree(file, tree, damaged, content, exists);
    if (rc != 0) return rc; // never write over what could not be read

    bool changed = false;
    rc = a_change(tree, changed);
    // A failing callback, or one that changed nothing, leaves the file untouched and not even
    // rewritten.
    if (rc != 0 || !changed) return rc;
    if (damaged && exists) {
        // The new file will lack what could not be understood; keep it for a person.
        rc = file.Preserve(path + ".bad", content.empty() ? nullptr : &content);
        if (rc != 0) return rc;
    }
    // The lock is released by its destructor only after Replace returns, so the whole
    // read-modify-write happens under it.
    return file.Replace(RegistryText::Format(tree));
}

int32_t RegistryStore::OpenKey(const RegistryPath& a_key) const
{
    RegistryTree tree;
    const int32_t rc = Load(tree);
    if (rc != 0) return rc;
    return tree.HasKey(a_key) ? REG_STATUS_OK : REG_STATUS_NOT_FOUND;
}

int32_t RegistryStore::CreateKey(const RegistryPath& a_key) const
{
    if (RegistryBatch* batch = RegistryBatch::Current()) return batch->CreateKey(a_key);
    std::string path;
    if (const RegistryBatchLinkTable* program = ProgramBatch(path))
        return program->createKey(path.c_str(), JoinPath(a_key).c_str());
    RegistryTree tree;
    const int32_t rc = Load(tree);
    // A failed Load still falls through to Change, which either reports its own error or creates
    // the key.
    if (rc == 0 && tree.HasKey(a_key)) return REG_STATUS_OK; // nothing to write, no lock needed
    return Change([&](RegistryTree& a_tree, bool& a_changed) {
        a_changed = a_tree.CreateKey(a_key);
        return REG_STATUS_OK;
    });
}

int32_t RegistryStore::QueryValue(const RegistryPath& a_key, std::string_view a_name, RegistryValue& a_value) const
{
    RegistryTree tree;
    const int32_t rc = Load(tree);
    if (rc != 0) return rc;
    // A missing key gives KEY_DELETED. NOT_FOUND here always means the key exists but the value
    // does not.
    if (!tree.HasKey(a_key)) return REG_STATUS_KEY_DELETED;
    const RegistryValue* value = tree.FindValue(a_key, a_name);
    if (value == nullptr) return REG_STATUS_NOT_FOUND;
    a_value = *value;
    return REG_STATUS_OK;
}

int32_t RegistryStore::SetValue(const RegistryPath& a_key, std::string_view a_name,
                                const RegistryValue& a_value) const
{
    // The batch and program paths return without touching the file. Only the last path takes the
    // lock.
    if (RegistryBatch* batch = RegistryBatch::Current()) return batch->SetValue(a_key, a_name, a_value);
    std::string path;
    // The name is passed with its size, so it does not have to be null-terminated.
    if (const RegistryBatchLinkTable* program = ProgramBatch(path))
        return program->setValue(path.c_str(), JoinPath(a_key).c_str(), a_name.data(), a_name.size(),
                                 uint32_t(a_value.type), a_value.data.data(), a_value.data.size());
    // Each call without a batch is its own locked read-modify-write, so values written by other
    // processes meanwhile are kept.
    return Change([&](RegistryTree& a_tree, bool& a_changed) {
        return a_tree.SetValue(a_key, a_name, a_value, a_changed) ? REG_STATUS_OK : REG_STATUS_KEY_DELETED;
    });
}
