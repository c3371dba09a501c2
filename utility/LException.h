// The utility library's exceptions: plain value types, thrown by value and caught by
// reference. The message is at most 127 characters; a longer text is cut.
#pragma once

#include <cstdint>
#include <cstring>

// The library's own codes all have bit 29 set so that they never meet a system number.
constexpr int32_t LE_VALUE_RANGE = 0x20000002;
constexpr int32_t LE_TOO_MANY_TOKENS = 0x20000006;
constexpr int32_t LE_BAD_SUFFIX = 0x20000103;
constexpr int32_t LE_REG_NOT_DWORD = 0x20000201;
constexpr int32_t LE_REG_NOT_STRING = 0x20000202;

struct LException {
    int32_t code = 0;
    char message[128] = {};

    LException() = default;
    LException(int32_t a_code, const char* a_message) : code(a_code) { SetMessage(a_message); }

    void SetMessage(const char* a_message)
    {
        message[0] = '\0';
        if (a_message == nullptr) return;
        size_t n = std::strlen(a_message);
        if (n > sizeof(message) - 1) n = sizeof(message) - 1;
        std::memcpy(message, a_message, n);
        message[n] = '\0';
    }
};

struct LRegExpException : LException {
    int32_t position = -1;

    LRegExpException() = default;
    LRegExpException(int32_t a_code, const char* a_message, int32_t a_position)
        : LException(a_code, a_message), position(a_position)
    {
    }
};

struct LRegistryException : LException {
    using LException::LException;
};

struct LTokenException : LException {
    using LException::LException;
};
