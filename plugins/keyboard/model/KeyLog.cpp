/*
 * Formats each printf-style message into the host log's PrintV under KEY_LOG_SOURCE, and drops it
 * when no host log is set.
 */
#include "plugins/keyboard/model/KeyLog.h"

#include <cstdarg>

#include "plugins/keyboard/model/KeyMessages.h"

void KeyLog::Print(int32_t a_level, const char* a_zFormat, ...)
{
    if (m_pLog == nullptr) return;
    va_list args;
    va_start(args, a_zFormat);
    m_pLog->vtbl->PrintV(m_pLog, a_level, KEY_LOG_SOURCE, a_zFormat, args);
    va_end(args);
}
