#include "utility/FileInfo.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

// stat rather than open: a query never has the side effects of opening a device, and a
// folder is refused as it is where files are opened with the open-existing disposition.
struct stat StatFile(const char* a_zPath)
{
    struct stat st {};
    if (a_zPath == nullptr) throw LException(EFAULT, "");
    if (stat(a_zPath, &st) != 0) throw LException(errno, "");
    if (S_ISDIR(st.st_mode)) throw LException(EISDIR, "");
    return st;
}

// A time before 1970 reads as 0 so that times compare as unsigned numbers.
uint64_t ToFileTime(const struct timespec& a_time)
{
    if (a_time.tv_sec < 0) return 0;
    return static_cast<uint64_t>(a_time.tv_sec) * 1000000000u + static_cast<uint64_t>(a_time.tv_nsec);
}

} // namespace

void GetFileTimes(const char* a_zPath, uint64_t* a_pCreation, uint64_t* a_pLastAccess,
                  uint64_t* a_pLastWrite)
{
    struct stat st = StatFile(a_zPath);
    if (a_pCreation != nullptr) *a_pCreation = ToFileTime(st.st_ctim);
    if (a_pLastAccess != nullptr) *a_pLastAccess = ToFileTime(st.st_atim);
    if (a_pLastWrite != nullptr) *a_pLastWrite = ToFileTime(st.st_mtim);
}

uint32_t GetFileLength(const char* a_zPath)
{
    struct stat st = StatFile(a_zPath);
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > 0xFFFFFFFFu) throw LException(EFBIG, "");
    return static_cast<uint32_t>(st.st_size);
}
