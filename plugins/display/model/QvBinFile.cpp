/*
 * Reads the whole file, capped at one bank's size, and copies as much of it as fits from the
 * offset on into the given bank.
 */
#include "plugins/display/model/QvBinFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "utility/WholeFile.h"

bool LoadBinIntoBank(const std::string& a_strPath, uint8_t* a_pBank, uint32_t a_bankSize,
                     uint32_t a_offset, std::string* a_pProblem)
{
    if (a_pProblem != nullptr) a_pProblem->clear();
    // An offset at or past the end of the bank gives false with the problem text left empty.
    if (a_offset >= a_bankSize) return false;
    std::vector<char> bytes;
    const WholeFileStatus status = ReadWholeFile(a_strPath.c_str(), a_bankSize, bytes);
    if (status != WholeFileStatus::Read) {
        if (a_pProblem != nullptr) *a_pProblem = WholeFileProblem(status, a_strPath, a_bankSize);
        return false;
    }
    // With a 4 MiB bank and offset 0x3FF000, only 0x1000 = 4096 bytes are left, so a 10000-byte
    // file loads its first 4096 bytes.
    std::memcpy(a_pBank + a_offset, bytes.data(), std::min<size_t>(bytes.size(), a_bankSize - a_offset));
    return true;
}
