// The template files compiled into ZqData as data (generated from the .htm files at build
// time by EmbedFile.cmake). Each array holds Size bytes and one extra 0 byte.
#pragma once

#include <cstddef>

extern const unsigned char g_rk4410Htm[];
extern const std::size_t g_rk4410HtmSize;
