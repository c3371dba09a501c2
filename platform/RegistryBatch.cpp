/*
 * Keeps at most one active batch per thread, in t_pCurrent, and RegistryStore routes its calls to
 * it through Current. The constructor loads the store's tree once and registers itself. It skips
 * this when another batch of this thread is open, or when the program's batch over the same file
 * is open. CreateKey and SetValue change the private tree and record only the calls that changed
 * it. Commit unregisters the batch and replays the recorded calls inside one ChangeTree.
 */
#include "platform/RegistryBatch.h"

#include "platform/RegistryBatchLink.h"
#include "platform/RegistryStatus.h"

namespace {
thread_local RegistryBatch* t_pCurrent = nullptr;
}

RegistryBatch::RegistryBatch(RegistryStore a_store) : m_store(std::move(a_store))
{
    if (t_pCurrent != nullptr) return; // inert inside another batch
    // Without a file path the batch still records changes, but Covers is false for every file.
    if (m_store.FilePath(m_strStoreFile) != 0) m_strStoreFile.clear();
    if (!m_strStoreFile.empty() && RegistryBatchLink::ProgramBatch(m_strStoreFile) != nullptr) return; // the program's
    m_loadStatus = m_store.Load(m_tree);
    m_active = true;
    t_pCurrent = this;
}

RegistryBatch::~RegistryBatch()
{
    Commit();
}

RegistryBatch* RegistryBatch::Current()
{
    return t_pCurrent;
}

bool RegistryBatch::Covers(const std::string& a_strStoreFile) const
{
    return m_active && !m_strStoreFile.empty() && m_strStoreFile == a_strStoreFile;
}

int32_t RegistryBatch::Load(RegistryTree& a_tree) const
{
    if (m_loadStatus != 0) return m_loadStatus;
    a_tree = m_tree;
    return REG_STATUS_OK;
}

int32_t RegistryBatch::CreateKey(const RegistryPath& a_key)
{
    if (m_loadStatus != 0) return m_loadStatus;
    // A key that already existed records nothing, so a batch without real changes writes nothing
    // at commit.
    if (m_tree.CreateKey(a_key)) m_changes.push_back(Change{a_key, false, {}, {}});
    return REG_STATUS_OK;
}

int32_t RegistryBatch::SetValue(const RegistryPath& a_key, std::string_view a_name, const RegistryValue& a_value)
{
    if (m_loadStatus != 0) return m_loadStatus;
    bool changed = false;
    if (!m_tree.SetValue(a_key, a_name, a_value, changed)) return REG_STATUS_KEY_DELETED;
    if (changed) m_changes.push_back(Change{a_key, true, std::string(a_name), a_value});
    return REG_STATUS_OK;
}

int32_t RegistryBatch::Commit()
{
    if (!m_active) return 0;
    // The batch unregisters before writing, so the destructor's Commit returns at once and later
    // calls of this thread go to the store.
    m_active = false;
    t_pCurrent = nullptr;
    if (m_changes.empty()) return 0;

    int32_t failure = 0;
    const int32_t rc = m_store.ChangeTree([&](RegistryTree& a_tree, bool& a_changed) {
        for (const Change& c : m_changes) {
            bool changed = false;
            if (!c.setValue) {
                changed = a_tree.CreateKey(c.key);
            } else if (!a_tree.SetValue(c.key, c.name, c.value, changed)) {
                failure = REG_STATUS_KEY_DELETED;
                break;
            }
            a_changed = a_changed || changed;
        }
        // The lambda reports success even after a deleted key, so the changes applied before it
        // are still written. The failure status reaches the caller through failure.
        return REG_STATUS_OK;
    });
    m_changes.clear();
    return rc != 0 ? rc : failure;
}
