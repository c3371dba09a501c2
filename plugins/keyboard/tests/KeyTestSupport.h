// What the keyboard tests share: a widget application (offscreen), a 64 KB memory and a
// log the model reports to exactly as the host's, a PC keyboard whose keys a test holds,
// and project files in a folder of their own.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "plugins/keyboard/model/KeyboardModel.h"
#include "project/HostLog.h"
#include "project/MessageList.h"
#include "project/tests/TestFolder.h"

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "keyboard_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
}

// A base for fixtures whose members are widgets: the application comes first.
class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() { EnsureApplication(); }
};

// The host's memory window over a buffer of a chosen size.
class TestMemory {
public:
    explicit TestMemory(int32_t a_size = 0x10000) : bytes(size_t(a_size), 0) {}
    ISimIOMemory* Interface() { return &m_object.iface; }
    std::vector<uint8_t> bytes;

private:
    struct Object {
        ISimIOMemory iface;
        TestMemory* owner;
    };
    static SimIOBool Get(ISimIOMemory* a_self, uint8_t** a_data, int32_t* a_size)
    {
        TestMemory* self = reinterpret_cast<Object*>(a_self)->owner;
        *a_data = self->bytes.data();
        *a_size = int32_t(self->bytes.size());
        return 1;
    }
    static constexpr ISimIOMemoryVtbl VTBL = {
        [](ISimIOMemory*, SimIOInterfaceId, void**) -> SimIOBool { return 0; }, &TestMemory::Get};
    Object m_object{{&VTBL}, this};
};

class TestKeyboard : public PcKeyboard {
public:
    bool Acquire() override
    {
        ++acquires;
        return true;
    }
    void Unacquire() override {}
    KeyboardRead Read(uint8_t (&a_states)[256]) override
    {
        KeyboardRead result = results.empty() ? KeyboardRead::Ok : results.front();
        if (!results.empty()) results.erase(results.begin());
        ++reads;
        if (result == KeyboardRead::Ok)
            for (size_t i = 0; i < 256; ++i) a_states[i] = held[i] ? 0x80 : 0;
        return result;
    }
    uint64_t StateCount() const override { return count; }
    std::array<bool, 256> held{};
    uint64_t count = 0; // 0: no count kept, read at every Scan
    std::vector<KeyboardRead> results; // consumed one per read; Ok once empty
    int reads = 0;
    int acquires = 0;
};

// A model wired to a memory, a PC keyboard and the host's own log.
class ModelTest : public ::testing::Test {
protected:
    ModelTest() { model.SetHost(log.Interface(), memory.Interface()); model.SetKeyboard(&keyboard); }

    // Loads a project whose whole text is a_strText; the messages start empty.
    void Load(const std::string& a_strText)
    {
        ASSERT_TRUE(model.LoadConfig(folder.Write("test.prj", a_strText).c_str()));
    }
    std::vector<MessageEntry> Messages() const { return messages.Entries(); }
    void ClearMessages() { messages.Clear(); }

    MessageList messages;
    HostLog log{messages};
    TestMemory memory;
    TestKeyboard keyboard;
    KeyboardModel model;
    TestFolder folder;
};

inline MessageEntry Info(const std::string& a_strText) { return MessageEntry{0, "[ZQKey]" + a_strText}; }
inline MessageEntry Error(const std::string& a_strText) { return MessageEntry{2, "[ZQKey]" + a_strText}; }
