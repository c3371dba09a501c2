// OutputFile: a file the program writes for the user (a picture, a report, a trace,
// a memory image), there completely or not at all.
//
// A regular file, or a name not yet taken, is written under a temporary name in the
// same folder and renamed into place by Commit once the data has reached the disk; a
// failure at any point removes the temporary file and leaves a file already there as it
// was. A name that is no regular file (a pipe, /dev/stdout, a terminal, /dev/full) is
// written directly, since nothing can be renamed over it; a failure there is reported
// all the same. A symbolic link is followed: the file it names is replaced, the link
// stays.
//
// Writes are buffered and cheap enough for one call per trace line. The first failure
// sticks: later calls do nothing and return it, so a caller may check after each write
// or only at Commit. Not thread-safe; one writer per object.
//
//     OutputFile out(path);
//     if (out.Open() == 0) { out.Write(text); ... }
//     if (const int32_t rc = out.Commit()) ... report ErrorText(rc) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class OutputFile {
public:
    explicit OutputFile(std::string a_strPath);
    // Abandons what was not committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file (or opens the non-regular target). 0 or an errno value.
    int32_t Open();
    // Appends a_data. 0 or the first failure's errno value.
    int32_t Write(std::string_view a_data);
    // Writes out the buffer, makes the data durable and puts the file in place. 0 or the
    // first failure's errno value; after a failure nothing of this output is left.
    int32_t Commit();
    // Drops the output: the temporary file goes, a file already there stays as it was.
    void Abandon();

    // The first failure, or 0.
    int32_t Error() const { return m_nError; }
    // Bytes accepted by Write so far.
    uint64_t Size() const { return m_nSize; }
    const std::string& Path() const { return m_strPath; }

    // The whole of a_content as the file a_strPath; 0 or an errno value.
    static int32_t WriteWhole(const std::string& a_strPath, std::string_view a_content);
    // The reason of an errno value in words ("No space left on device").
    static std::string ErrorText(int32_t a_nError);

private:
    static constexpr size_t BUFFER_SIZE = size_t(1) << 16;

    int32_t Fail(int32_t a_nError);
    int32_t Flush();

    std::string m_strPath;
    std::string m_strTarget;    // where the file goes: m_strPath, a link followed
    std::string m_strTemporary; // empty when writing directly
    int m_fd = -1;
    int32_t m_nError = 0;
    uint64_t m_nSize = 0;
    std::string m_buffer;
};
