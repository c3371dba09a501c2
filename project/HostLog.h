// HostLog: the host's ISimIOLog {1,0,0}, through which the device plug-ins add messages
// to the MessageList. Print and PrintV compose the source followed directly by the
// printf-style formatted text into one text of at most SIMIO_LOG_MAX_TEXT (1015)
// characters; a longer text is cut there. Callable from any thread.
//
// The log is one interface of the host's main object, so its QueryInterface also answers
// the root id and, when they are given, the host's ISimIOMemory {0x1003,1,0} and
// ISimIOProjectText {0x1004,1,0}.
#pragma once

#include <cstdarg>
#include <string>

#include "project/MessageList.h"
#include "simio/SimIO.h"
#include "simio/SimIOProjectText.h"

class HostLog {
public:
    explicit HostLog(MessageList& a_list, ISimIOMemory* a_pMemory = nullptr,
                     ISimIOProjectText* a_pProjectText = nullptr);
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;

    // The interface handed to the plug-ins (SimIOHostInfo.log); it lives as long as this.
    ISimIOLog* Interface() { return &m_object.log; }

    // The text PrintV adds: a_zSource (null reads as empty) followed by the formatted
    // a_zFormat, cut to SIMIO_LOG_MAX_TEXT characters.
    static std::string Compose(const char* a_zSource, const char* a_zFormat, va_list a_args);

private:
    // The interface first, so that the interface pointer leads back to the object.
    struct Object {
        ISimIOLog log;
        MessageList* list;
        ISimIOMemory* memory;
        ISimIOProjectText* projectText;
    };

    static SimIOBool QueryInterface(ISimIOLog* a_self, SimIOInterfaceId a_iid, void** a_out);
    static void Print(ISimIOLog* a_self, int32_t a_level, const char* a_zSource, const char* a_zFormat, ...);
    static void PrintV(ISimIOLog* a_self, int32_t a_level, const char* a_zSource, const char* a_zFormat,
                       va_list a_args);

    static const ISimIOLogVtbl s_vtbl;
    Object m_object;
};
