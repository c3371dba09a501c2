// Status numbers of the settings store, the registry's own where the registry has one, so
// that callers see the numbers they would see there. Failures of the file system come
// back as errno values.
#pragma once

#include <cstdint>

constexpr int32_t REG_STATUS_OK = 0;
constexpr int32_t REG_STATUS_NOT_FOUND = 2;       // no such key or value
constexpr int32_t REG_STATUS_INVALID_HANDLE = 6;  // a key that is not open
constexpr int32_t REG_STATUS_BAD_PATH = 161;      // a key path with an empty component
constexpr int32_t REG_STATUS_MORE_DATA = 234;     // the value does not fit the caller's buffer
constexpr int32_t REG_STATUS_KEY_DELETED = 1018;  // an open key has gone from the store
