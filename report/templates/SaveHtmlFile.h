// The one export of ZqData ("ZqData.dll"), shared by the library and the program that
// loads it.
//
// SaveHtmlFile writes the template stored under a_zName ("RK4410_HTM") to the file at
// a_zPath, created or truncated. It returns 1 when every byte was written, 0 when the
// template is unknown or empty, the file cannot be created, or a byte could not be written.
#pragma once

#include <cstdint>

#define ZQDATA_EXPORT __attribute__((visibility("default")))

extern "C" ZQDATA_EXPORT int32_t SaveHtmlFile(const char* a_zName, const char* a_zPath);

// The export's type, for the program's dlsym lookup.
using SaveHtmlFileFunction = int32_t (*)(const char* a_zName, const char* a_zPath);

inline constexpr const char* SAVE_HTML_FILE_EXPORT = "SaveHtmlFile";
