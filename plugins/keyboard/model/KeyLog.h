// KeyLog: the plug-in's messages into the host's log, always under the source "[ZQKey]".
// Without a host log the messages go nowhere.
#pragma once

#include <cstdint>

#include "simio/SimIO.h"

class KeyLog {
public:
    void SetHostLog(ISimIOLog* a_pLog) { m_pLog = a_pLog; }
    ISimIOLog* HostLog() const { return m_pLog; }

    void Print(int32_t a_level, const char* a_zFormat, ...) __attribute__((format(printf, 3, 4)));

private:
    ISimIOLog* m_pLog = nullptr;
};
