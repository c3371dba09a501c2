// The templates ZqData holds, each under the chip model's name followed by "_HTM".
#pragma once

#include <cstddef>

struct StoredTemplate {
    const char* name;
    const unsigned char* data;
    const std::size_t* size; // a pointer, so the table needs no start-up code
};

// The template stored under a_zName, letter case ignored as for resource names; nullptr
// for an unknown or null name.
const StoredTemplate* FindStoredTemplate(const char* a_zName);
