#include "plugins/display/model/QvBinFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>

bool LoadBinIntoBank(const std::string& a_strPath, uint8_t* a_pBank, uint32_t a_bankSize,
                     uint32_t a_offset)
{
    if (a_offset >= a_bankSize) return false;
    // A folder, a pipe or a device named in a project could block or never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(a_strPath, error)) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(a_strPath.c_str(), "rb"), std::fclose);
    if (!file) return false;
    const size_t room = a_bankSize - a_offset;
    const size_t read = std::fread(a_pBank + a_offset, 1, room, file.get());
    return read == room || !std::ferror(file.get());
}
