// Preloading a data file into a controller bank ("bin" lines of the project's QV5820
// section): the file's bytes from the offset on, stopping at the end of the bank, so a
// file larger than what is left of the bank loads only what fits.
#pragma once

#include <cstdint>
#include <string>

// Copies the file at a_strPath into a_pBank[a_offset ...], never past a_bankSize.
// False, with the bank untouched, when the file cannot be read whole: missing, no regular
// file (a FIFO or a device could block or never end), or larger than a whole bank; then
// *a_pProblem (when given) is the text that says so, naming the file (empty for a missing
// one). a_offset must be below a_bankSize.
bool LoadBinIntoBank(const std::string& a_strPath, uint8_t* a_pBank, uint32_t a_bankSize,
                     uint32_t a_offset, std::string* a_pProblem = nullptr);
