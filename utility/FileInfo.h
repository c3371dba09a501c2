// File queries: the times and the size of a file.
//
// File times are 64-bit numbers, nanoseconds since 1970-01-01 UTC, compared as unsigned
// numbers. This platform keeps no creation time: the status-change time stands in for it.
// A file that cannot be queried (missing, not reachable, a folder) throws LException
// whose code is the errno value and whose message is empty.
#pragma once

#include <cstdint>
#include <cstdio>

#include "utility/LException.h"

// Any output may be null when that time is not wanted.
void GetFileTimes(const char* a_zPath, uint64_t* a_pCreation, uint64_t* a_pLastAccess,
                  uint64_t* a_pLastWrite);

// Size in bytes. A file of 4 GB or more throws with EFBIG rather than give a cut size.
uint32_t GetFileLength(const char* a_zPath);
