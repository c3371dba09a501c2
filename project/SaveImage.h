// SaveImage: chip memory from an offset up to 0xFFFF written raw to a file (the
// "&SaveImage" command), and the reading of the offset its dialog asks for.
#pragma once

#include <cstdint>
#include <string>

#include "chip/Chip.h"
#include "utility/INotifier.h"

// Writes the 0x10000 - a_offset bytes of a_chip.ChipMemory from address a_offset to
// a_strPath (created or truncated). Every failure shows its message in an error box and
// gives false:
//   offset 0x10000 or more   "Offset location is too large, must be less than FFFFH."
//   file not created         "Can't create %s file." with the path
//   not all bytes written    "Saving file error, hard disk drive is full or crash."
// The chip must not be running.
bool SaveImage(const Chip& a_chip, const std::string& a_strPath, uint32_t a_offset, INotifier& a_notifier);

// The offset field's text: bare hexadecimal digits (HexStrToInt). Any other character
// shows "Please input Hexadecimal data." in an error box and gives false. A value beyond
// 32 bits reads as 0xFFFFFFFF, which SaveImage refuses as too large, rather than
// wrapping round to a small offset.
bool ImageOffsetFromText(const std::string& a_strText, uint32_t& a_offset, INotifier& a_notifier);
