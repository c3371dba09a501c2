#include "utility/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <stdexcept>

namespace {

// Closes the descriptor on every path.
class Descriptor {
public:
    explicit Descriptor(int a_fd) : m_fd(a_fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Reads into a_text from a_used on, up to its size; the count read, -1 on a fault.
template <typename Text>
ssize_t ReadSome(int a_fd, Text& a_text, size_t a_used)
{
    while (true) {
        const ssize_t n = ::read(a_fd, a_text.data() + a_used, a_text.size() - a_used);
        if (n >= 0 || errno != EINTR) return n;
    }
}

template <typename Text>
WholeFileStatus ReadOpen(int a_fd, uint64_t a_limit, Text& a_text)
{
    struct stat st {};
    if (::fstat(a_fd, &st) != 0) return WholeFileStatus::ReadFault;
    if (!S_ISREG(st.st_mode)) return WholeFileStatus::NotRegular;
    const uint64_t size = st.st_size < 0 ? 0 : static_cast<uint64_t>(st.st_size);
    if (size > a_limit) return WholeFileStatus::TooLarge;

    // One byte more than the size the file says it has: a file that grew (or one whose
    // size the system does not know, as some system files) is read on, in steps, up to
    // one byte past the limit, which tells it is too large.
    a_text.resize(static_cast<size_t>(size) + 1);
    size_t used = 0;
    while (true) {
        if (used == a_text.size()) {
            if (used > a_limit) return WholeFileStatus::TooLarge;
            const uint64_t grown = std::min<uint64_t>(a_limit + 1, uint64_t(used) * 2 + 4096);
            a_text.resize(static_cast<size_t>(grown));
        }
        const ssize_t n = ReadSome(a_fd, a_text, used);
        if (n < 0) return WholeFileStatus::ReadFault;
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    if (used > a_limit) return WholeFileStatus::TooLarge;
    a_text.resize(used);
    return WholeFileStatus::Read;
}

template <typename Text>
WholeFileStatus ReadWhole(const char* a_zPath, uint64_t a_limit, Text& a_text)
{
    a_text.clear();
    if (a_zPath == nullptr) return WholeFileStatus::CannotOpen;
    // O_NONBLOCK: opening a FIFO that has no writer returns at once instead of waiting.
    Descriptor fd(::open(a_zPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) return WholeFileStatus::CannotOpen;
    WholeFileStatus status = WholeFileStatus::NoMemory;
    try {
        status = ReadOpen(fd.Get(), a_limit, a_text);
    } catch (const std::bad_alloc&) {
        status = WholeFileStatus::NoMemory;
    } catch (const std::length_error&) {
        status = WholeFileStatus::NoMemory;
    }
    if (status != WholeFileStatus::Read) Text().swap(a_text);
    return status;
}

// Decimal digits by snprintf: std::to_string's digit table would be a unique symbol that
// keeps a plug-in library using this reader from ever being unloaded.
std::string NumberText(uint64_t a_value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(a_value));
    return text;
}

} // namespace

WholeFileStatus ReadWholeFile(const char* a_zPath, uint64_t a_limit, std::string& a_text)
{
    return ReadWhole(a_zPath, a_limit, a_text);
}

WholeFileStatus ReadWholeFile(const char* a_zPath, uint64_t a_limit, std::vector<char>& a_block)
{
    return ReadWhole(a_zPath, a_limit, a_block);
}

std::string WholeFileProblem(WholeFileStatus a_status, const std::string& a_strPath, uint64_t a_limit)
{
    switch (a_status) {
    case WholeFileStatus::Read:
    case WholeFileStatus::CannotOpen:
        return {};
    case WholeFileStatus::NotRegular:
        return a_strPath + " is not a regular file: it was not read.";
    case WholeFileStatus::TooLarge:
        return a_strPath + " is larger than the limit of " + NumberText(a_limit) + " bytes: it was not read.";
    case WholeFileStatus::ReadFault:
        return a_strPath + " could not be read.";
    case WholeFileStatus::NoMemory:
        return "Not enough memory to read " + a_strPath + ".";
    }
    return {};
}
