// What the library tests share: "Lumsel.dll" loaded once by full path through the host's
// slot loader, a Qt application for its window, and a host object whose log records
// every message and whose memory is a plain 64 KB array.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "plugins/lcd/tests/TemporarySettings.h"
#include "host/IOApiClassLibLoad.h"
#include "simio/SimIO.h"

struct LoggedMessage {
    int32_t level;
    std::string text;
    bool operator==(const LoggedMessage&) const = default;
};

// The host's side: ISimIOLog and ISimIOMemory answering as one object.
class TestHost {
public:
    TestHost()
    {
        m_log.iface.vtbl = &s_logVtbl;
        m_log.host = this;
        m_memory.iface.vtbl = &s_memoryVtbl;
        m_memory.host = this;
    }

    SimIOHostInfo Info(void* a_pMainWindow = nullptr)
    {
        return SimIOHostInfo{a_pMainWindow, 0x1234, &m_log.iface, &m_memory.iface};
    }

    std::vector<LoggedMessage> messages;
    std::vector<uint8_t> memory = std::vector<uint8_t>(65536, 0);

private:
    struct Log {
        ISimIOLog iface;
        TestHost* host;
    };
    struct Memory {
        ISimIOMemory iface;
        TestHost* host;
    };

    static SimIOBool Query(void*, SimIOInterfaceId, void** a_out)
    {
        *a_out = nullptr;
        return 0;
    }
    static SimIOBool LogQuery(ISimIOLog* a_self, SimIOInterfaceId a_iid, void** a_out) { return Query(a_self, a_iid, a_out); }
    static SimIOBool MemoryQuery(ISimIOMemory* a_self, SimIOInterfaceId a_iid, void** a_out)
    {
        return Query(a_self, a_iid, a_out);
    }
    static void PrintV(ISimIOLog* a_self, int32_t a_level, const char* a_zSource, const char* a_zFormat, va_list a_args)
    {
        char text[SIMIO_LOG_MAX_TEXT + 1];
        std::vsnprintf(text, sizeof(text), a_zFormat, a_args);
        reinterpret_cast<Log*>(a_self)->host->messages.push_back({a_level, std::string(a_zSource) + text});
    }
    static void Print(ISimIOLog* a_self, int32_t a_level, const char* a_zSource, const char* a_zFormat, ...)
    {
        va_list args;
        va_start(args, a_zFormat);
        PrintV(a_self, a_level, a_zSource, a_zFormat, args);
        va_end(args);
    }
    static SimIOBool GetMemory(ISimIOMemory* a_self, uint8_t** a_data, int32_t* a_size)
    {
        TestHost* host = reinterpret_cast<Memory*>(a_self)->host;
        *a_data = host->memory.data();
        *a_size = int32_t(host->memory.size());
        return 1;
    }

    static inline const ISimIOLogVtbl s_logVtbl = {&LogQuery, &Print, &PrintV};
    static inline const ISimIOMemoryVtbl s_memoryVtbl = {&MemoryQuery, &GetMemory};

    Log m_log;
    Memory m_memory;
};

// The library stays loaded for the whole test program: its window classes must not go
// while Qt may still hold events for them.
inline IOApiClassLibLoad& Lumsel()
{
    static IOApiClassLibLoad* library = [] {
        auto* loaded = new IOApiClassLibLoad;
        EXPECT_TRUE(loaded->Load(LUMSEL_PATH));
        return loaded;
    }();
    return *library;
}

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "lcd_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

// One bound device: set up, created and its interfaces queried, as the host does it;
// SimIOUnSetup when the test ends. Settings go to a temporary store.
class BoundLcd : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        ASSERT_TRUE(Lumsel().IsLoaded());
        m_info = m_host.Info();
        ASSERT_TRUE(SIMIO_TRUE(Lumsel().Setup()(&m_info)));
        void* out = nullptr;
        ASSERT_TRUE(SIMIO_TRUE(Lumsel().CreateObject()(&out)));
        m_lcd = static_cast<ISimIOLcd*>(out);
        ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_lcd, QueryInterface, SimIOMakeId(4, 2, 0), &out)));
        m_config = static_cast<ISimIOConfig*>(out);
        ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_lcd, QueryInterface, SimIOMakeId(3, 2, 0), &out)));
        m_view = static_cast<ISimIOView*>(out);
    }

    void TearDown() override { Lumsel().UnSetup()(); }

    TemporarySettings m_store;
    TestHost m_host;
    SimIOHostInfo m_info = {};
    ISimIOLcd* m_lcd = nullptr;
    ISimIOConfig* m_config = nullptr;
    ISimIOView* m_view = nullptr;
};
