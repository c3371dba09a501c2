// The "Call Stack" window: a row per frame with its pushes under it, and a double-click
// that names the frame's address.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "chip/Chip.h"
#include "frontend/views/CCallStackWnd.h"
#include "frontend/views/tests/ViewsTestSupport.h"

TEST(CallStackWndTest, ShowsFramesWithTheirPushesAndNamesTheDoubleClickedOne)
{
    auto chip = std::make_unique<Chip>();
    // A JSR at 8004H (return address 8006H pushed at 1FEH/1FFH), then a PHA at 1FDH.
    chip->Cpu.SP = 0xFC;
    chip->Cpu.StackBase = 0xFF;
    chip->ChipMemory[0x1FF] = 0x80;
    chip->ChipMemory[0x1FE] = 0x06;
    chip->ChipMemory[0x1FD] = 0x2A;
    chip->Cpu.StackSlotKinds[0xFF] = SLOT_JSR_HIGH;
    chip->Cpu.StackSlotKinds[0xFE] = SLOT_JSR_LOW;
    chip->Cpu.StackSlotKinds[0xFD] = SLOT_PUSHED;

    CCallStackWnd wnd(*chip, [](uint16_t a) { return a == 0x8004 ? std::string("Main+4") : std::string(); });
    EXPECT_EQ(wnd.windowTitle(), "Call Stack");
    wnd.Redraw();
    ASSERT_EQ(wnd.List()->count(), 2);
    EXPECT_EQ(wnd.List()->item(0)->text(), "JSR from 8004H  Main+4");
    EXPECT_EQ(wnd.List()->item(1)->text(), "    1FDH: 2AH");

    QSignalSpy activated(&wnd, &CCallStackWnd::frameActivated);
    emit wnd.List()->itemDoubleClicked(wnd.List()->item(1)); // a push names nothing
    emit wnd.List()->itemDoubleClicked(wnd.List()->item(0));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.first()[0].value<uint16_t>(), 0x8004);
}
