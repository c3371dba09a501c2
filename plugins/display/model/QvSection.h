// The project file's $[QV5820]$ sections, read in the option discipline:
//
//     RegBase 30            register base, bare hexadecimal digits
//     size 3                screen pixels per dot, 1-4
//     freq 30               repaints per second, 11-119: interval = 1000 / freq ms
//     bin font.bin 0 0      file, bank (0 or 1), offset (hexadecimal): preload the bank
//
// Keys compare without regard to letter case; bad values are ignored without a message,
// and what the project does not set keeps its value. A bin file that cannot be read as a
// data file (no regular file, larger than a bank) is reported.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class ProjectSectionReader;
class QvController;

inline constexpr char QV_SECTION_HEADER[] = "$[QV5820]$";

// How the window shows the picture.
struct QvViewOptions {
    int32_t size = 4;      // screen pixels per dot, each way
    int32_t intervalMs = 33; // repaint period
};

// Reads every $[QV5820]$ section of the opened project file into the controller (register
// base, bank preloads) and a_view. File names are taken against a_strProjectFolder.
// Receives the text of each problem, for the error log.
using QvProblemReport = std::function<void(const std::string& a_strText)>;

void ReadQvSections(ProjectSectionReader& a_reader, const std::string& a_strProjectFolder,
                    QvController& a_controller, QvViewOptions& a_view, const QvProblemReport& a_report = {});

// a_strText as bare hexadecimal digits; false when it is empty, holds another character
// or does not fit 32 bits (so a long text never wraps to a small value).
bool ParseHexDigits(const std::string& a_strText, uint32_t& a_value);
// a_strText as bare decimal digits; false otherwise or beyond 32 bits.
bool ParseDecimalDigits(const std::string& a_strText, uint32_t& a_value);
