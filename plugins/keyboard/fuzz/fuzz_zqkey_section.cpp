// Arbitrary bytes as a project file for ZqKeyW's $[ZQKey]$ reader, its messages formatted
// as the host would and dropped. Whatever the section says, every key map entry connects
// known pins with a known key, and the switches fit their layout.
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "tests/ProjectFuzzFile.h"
#include "plugins/keyboard/model/KeySection.h"
#include "plugins/keyboard/model/PinCodes.h"

namespace {

void Check(bool a_bHolds)
{
    if (!a_bHolds) __builtin_trap();
}

// A host log that formats every message into a buffer of the host's size and forgets it.
struct SilentLog {
    static void PrintV(ISimIOLog*, int32_t, const char* a_zSource, const char* a_zFormat, va_list a_args)
    {
        char text[SIMIO_LOG_MAX_TEXT + 1];
        std::vsnprintf(text, sizeof text, a_zFormat, a_args);
        Check(a_zSource != nullptr);
    }
    static void Print(ISimIOLog* a_self, int32_t a_level, const char* a_zSource, const char* a_zFormat, ...)
    {
        va_list args;
        va_start(args, a_zFormat);
        PrintV(a_self, a_level, a_zSource, a_zFormat, args);
        va_end(args);
    }
    static SimIOBool Query(ISimIOLog*, SimIOInterfaceId, void** a_out)
    {
        *a_out = nullptr;
        return 0;
    }
    static inline const ISimIOLogVtbl s_vtbl = {&Query, &Print, &PrintV};
    ISimIOLog iface{&s_vtbl};
};

bool KnownPin(uint8_t a_pin)
{
    return a_pin < PIN_COUNT || a_pin == PIN_NONE;
}

void CheckConfig(const KeyConfig& a_config)
{
    const SwitchLayout& layout = a_config.layout;
    Check(layout.SwitchCount() >= 0 && layout.SwitchCount() <= MAX_SWITCHES);
    Check(layout.GroupCount() >= 0 && layout.GroupCount() <= MAX_SWITCH_GROUPS);
    Check(a_config.selected.size() == size_t(layout.SwitchCount()));
    int32_t switches = 0;
    for (const KeyMapEntry& entry : a_config.map) {
        Check(KnownPin(entry.scan) && KnownPin(entry.output));
        Check(entry.key >= 0 && entry.key < KEY_FIRST_SWITCH + layout.SwitchCount());
        if (entry.key < KEY_FIRST_SWITCH) Check(entry.scan != PIN_NONE && entry.output != PIN_NONE);
        else Check(entry.key == KEY_FIRST_SWITCH + switches++);
    }
    Check(switches == layout.SwitchCount());
    for (int32_t i = 0; i < layout.SwitchCount(); ++i) {
        int32_t first = 0;
        int32_t end = 0;
        layout.GroupRange(i, first, end);
        Check(first <= i && i < end && end <= layout.SwitchCount());
        Check(a_config.selected[size_t(i)] == (i == first));
        const SwitchButton& button = layout.Button(i);
        Check(button.x >= 2 && button.x + SwitchLayout::BUTTON_WIDTH + 4 <= layout.Width());
        Check(button.y >= 0 && button.y + SwitchLayout::BUTTON_HEIGHT + 4 <= layout.Height());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_data, size_t a_size)
{
    const char* path = ProjectFuzzFile::Write(a_data, a_size);
    static SilentLog sink;
    KeyLog log;
    log.SetHostLog(&sink.iface);
    KeyConfig config;
    Check(ReadKeySection(path, log, config));
    CheckConfig(config);
    return 0;
}
