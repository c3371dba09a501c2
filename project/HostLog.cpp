/*
 * Implements the host's C-style log interface through a static function table whose entries cast
 * the interface pointer back to the enclosing Object. Print only gathers its variadic arguments
 * for PrintV, which builds one text with Compose and adds it to the MessageList given at
 * construction. QueryInterface gives out the log itself, or the memory and project-text pointers
 * passed to the constructor.
 */
#include "project/HostLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

const ISimIOLogVtbl HostLog::s_vtbl = {&HostLog::QueryInterface, &HostLog::Print, &HostLog::PrintV};

HostLog::HostLog(MessageList& a_list, ISimIOMemory* a_pMemory, ISimIOProjectText* a_pProjectText)
    : m_object{{&s_vtbl}, &a_list, a_pMemory, a_pProjectText}
{
    // The casts in QueryInterface and PrintV need log to be the first member of a standard-layout
    // Object, so that the interface's address is the object's.
    static_assert(std::is_standard_layout_v<Object>, "the interface must lead back to its object");
}

std::string HostLog::Compose(const char* a_zSource, const char* a_zFormat, va_list a_args)
{
    char text[SIMIO_LOG_MAX_TEXT + 1];
    size_t used = a_zSource != nullptr ? std::strlen(a_zSource) : 0;
    if (used > SIMIO_LOG_MAX_TEXT) used = SIMIO_LOG_MAX_TEXT;
    if (used > 0) std::memcpy(text, a_zSource, used);
    text[used] = '\0';
    if (a_zFormat != nullptr && used < SIMIO_LOG_MAX_TEXT) {
        // vsnprintf stops at the buffer's end and reports what it would have written; a
        // conversion fault (negative) keeps the source alone.
        const size_t room = sizeof text - used;
        const int n = std::vsnprintf(text + used, room, a_zFormat, a_args);
        // Example: source "dev: " (5 characters) and a format expanding to 2000 characters give
        // room 1011; vsnprintf writes 1010 characters and a NUL and returns 2000, so used becomes
        // 5 + 1010 = 1015.
        if (n > 0) used += std::min(static_cast<size_t>(n), room - 1);
    }
    return std::string(text, used);
}

SimIOBool HostLog::QueryInterface(ISimIOLog* a_self, SimIOInterfaceId a_iid, void** a_out)
{
    Object* object = reinterpret_cast<Object*>(a_self);
    void* found = nullptr;
    if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_ROOT, 0, 0)) || SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_LOG, 0, 0)))
        found = &object->log;
    else if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_MEMORY, 1, 0)))
        found = object->memory;
    else if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_PROJECT_TEXT, 1, 0)))
        found = object->projectText;
    if (a_out != nullptr) *a_out = found;
    // An unknown id, or a memory or project-text pointer that was not given, still clears *a_out
    // to null and returns false.
    return found != nullptr;
}

void HostLog::Print(ISimIOLog* a_self, int32_t a_level, const char* a_zSource, const char* a_zFormat, ...)
{
    va_list args;
    va_start(args, a_zFormat);
    PrintV(a_self, a_level, a_zSource, a_zFormat, args);
    va_end(args);
}

void HostLog::PrintV(ISimIOLog* a_self, int32_t a_level, const char* a_zSource, const char* a_zFormat,
                     va_list a_args)
{
    Object* object = reinterpret_cast<Object*>(a_self);
    object->list->Add(a_level, Compose(a_zSource, a_zFormat, a_args));
}
