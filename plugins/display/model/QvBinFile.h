// Preloading a data file into a controller bank ("bin" lines of the project's QV5820
// section): the file's bytes from the offset on, stopping at the end of the bank, so a
// file larger than what is left of the bank loads only what fits.
#pragma once

#include <cstdint>
#include <string>

// Copies the file at a_strPath into a_pBank[a_offset ...], never past a_bankSize.
// False when the file is not a regular file or cannot be opened or read (the bank may then
// hold what was read before the failure). a_offset must be below a_bankSize.
bool LoadBinIntoBank(const std::string& a_strPath, uint8_t* a_pBank, uint32_t a_bankSize,
                     uint32_t a_offset);
