// A small file that is only ever replaced whole: the new content goes to a temporary
// file in the same folder, is flushed to disk and then renamed over the old file, so a
// reader, or whoever looks after a crash, finds the old content or the new one, never a
// mix. Writers must exclude each other (FileLock); readers need no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class AtomicFile {
public:
    // Larger files are not read: nothing this program writes comes near it.
    static constexpr size_t MAX_SIZE = size_t(16) << 20;

    explicit AtomicFile(std::string a_strPath) : m_strPath(std::move(a_strPath)) {}
    const std::string& Path() const { return m_strPath; }

    // 0 with the whole content; ENOENT when there is no file; EFBIG beyond MAX_SIZE;
    // EINVAL when the path is not a regular file (a folder or a pipe is never opened for
    // reading, so it cannot block); another errno value when reading fails.
    int32_t Read(std::string& a_strContent) const;
    // Replaces the file with a_content (mode 0600); 0 or an errno value, and then the
    // old file is untouched.
    int32_t Replace(std::string_view a_content) const;
    // Keeps the present file under a_strBackupPath, replacing an older backup: a hard
    // link, or a copy of a_knownContent where links are not possible. 0 or an errno value.
    int32_t Preserve(const std::string& a_strBackupPath, const std::string* a_knownContent) const;
    // Deletes the temporary files of writers that died before their rename. Only for a
    // writer that holds the lock, since then no other write is under way.
    void RemoveStaleTemporaries() const;

private:
    std::string TemporaryPrefix() const { return m_strPath + ".tmp."; }

    std::string m_strPath;
};
