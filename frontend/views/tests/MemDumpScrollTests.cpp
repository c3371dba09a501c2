// Scrolling a memory dump and going to an address.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QWheelEvent>

#include "frontend/views/tests/MemDumpTestFixture.h"

namespace {

// The ways the dump is moved in ScrollRules. int(scroll) in failure messages is the position in
// this list.
enum class Scroll { LineUp, LineDown, PageUp, PageDown, Thumb, KeyPageDown, KeyUp, WheelDown, WheelUp };

} // namespace

TEST_F(MemDumpTest, TheScrollBarCoversTheAddressSpace)
{
    EXPECT_EQ(Bar().minimum(), 0);
    // The bar has a fixed range of 0..30000, not one step per row, and ThumbOf maps an address
    // onto it.
    EXPECT_EQ(Bar().maximum(), 30000);
    EXPECT_EQ(dump.TopAddr(), 0u);
    EXPECT_EQ(dump.Rows(), ROWS);
}

TEST_F(MemDumpTest, ScrollRules)
{
    struct Case {
        uint32_t start;
        Scroll scroll;
        int thumb; // Scroll::Thumb: where the thumb is released
        uint32_t top;
    };
    // A page is ten rows, 0xA0 bytes: 0x1000 pages up to 0x0F60 and down to 0x10A0. The last page
    // starts at 0xFF60, because 0xFF60 + 9 * 16 = 0xFFF0. Thumb 15000 gives 15000 * 0x10000 /
    // 30000 = 0x8000. Thumb 1 gives about 2 bytes, which rounds down to row 0. Keys move like the
    // bar, and a wheel notch moves three rows, 0x30 bytes.
    const Case cases[] = {
        {0x0020, Scroll::LineUp, 0, 0x0010},
        {0x0000, Scroll::LineUp, 0, 0x0000},
        {0xFFE0, Scroll::LineDown, 0, 0xFFF0},
        {0xFFF0, Scroll::LineDown, 0, 0xFFF0},
        {0x0020, Scroll::PageUp, 0, 0x0000},
        {0x1000, Scroll::PageUp, 0, 0x0F60},
        {0x1000, Scroll::PageDown, 0, 0x10A0},
        {0xFF00, Scroll::PageDown, 0, 0xFFA0},
        {0xFFA0, Scroll::PageDown, 0, 0xFF60}, // the last page: FFF0H is the bottom row
        {0x0000, Scroll::Thumb, 30000, 0xFF60},
        {0x0000, Scroll::Thumb, 15000, 0x8000},
        {0x4000, Scroll::Thumb, 1, 0x0000},
        {0x12340, Scroll::LineUp, 0, 0xFF60}, // past FFFFH a scroll brings the last page
        {0x12340, Scroll::LineDown, 0, 0xFF60},
        {0x0100, Scroll::KeyPageDown, 0, 0x01A0},
        {0x0100, Scroll::KeyUp, 0, 0x00F0},
        {0x0100, Scroll::WheelDown, 0, 0x0130},
        {0x0100, Scroll::WheelUp, 0, 0x00D0},
    };
    // The wheel cases assume three lines per notch, so the test stops if the platform setting
    // differs.
    ASSERT_EQ(QApplication::wheelScrollLines(), 3);
    for (const Case& c : cases) {
        dump.GoTo(c.start);
        ASSERT_EQ(dump.TopAddr(), c.start);
        switch (c.scroll) {
        case Scroll::LineUp: Bar().triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case Scroll::LineDown: Bar().triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case Scroll::PageUp: Bar().triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case Scroll::PageDown: Bar().triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case Scroll::Thumb:
            // What the scroll bar does for a drag: the dump follows only on release.
            Bar().setSliderDown(true);
            Bar().setSliderPosition(c.thumb);
            // While the slider is down the top does not move.
            EXPECT_EQ(dump.TopAddr(), c.start);
            Bar().setSliderDown(false);
            break;
        case Scroll::KeyPageDown: QTest::keyClick(&dump, Qt::Key_PageDown); break;
        case Scroll::KeyUp: QTest::keyClick(&dump, Qt::Key_Up); break;
        case Scroll::WheelDown:
        case Scroll::WheelUp: {
            const QPointF at(20, 20);
            // An angle delta of 120 is one notch, and a positive value scrolls up.
            QWheelEvent wheel(at, dump.viewport()->mapToGlobal(at), QPoint(),
                              QPoint(0, c.scroll == Scroll::WheelUp ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(dump.viewport(), &wheel);
            break;
        }
        }
        EXPECT_EQ(dump.TopAddr(), c.top) << std::hex << c.start << " " << int(c.scroll);
        // The thumb is set back to the value of the new top. A drag to 1 therefore ends at
        // ThumbOf(0), which is 0.
        EXPECT_EQ(Bar().value(), ThumbOf(c.top)) << std::hex << c.start << " " << int(c.scroll);
    }
}

TEST_F(MemDumpTest, RightClickGoesToTheTypedAddressRoundedDown)
{
    dump.GoTo(0x0100);
    SeenDialog seen;
    // The dialog is answered with "1234H", and SeenDialog records its title and the value it
    // opened with.
    ModalAnswerer answers({TypeAndAccept("1234H", &seen)});
    const QPoint at = CellCenter(20, 4);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, dump.viewport()->mapToGlobal(at));
    QApplication::sendEvent(dump.viewport(), &event);

    EXPECT_EQ(seen.title, "Input Address");
    // The dialog opens with the current top as four hex digits and an H suffix.
    EXPECT_EQ(seen.value, "0100H");
    // 0x1234 is rounded down to the row start 0x1230.
    EXPECT_EQ(dump.TopAddr(), 0x1230u);
    EXPECT_EQ(Bar().value(), ThumbOf(0x1230));
    // Row 1 is a dump row again, so its background is black.
    EXPECT_EQ(CellBackground(Rendering(), 0, 1), QColor(0, 0, 0));
}

TEST_F(MemDumpTest, GoingPastTheEndShowsNoRowsUntilTheNextScroll)
{
    // 0x12345 lies past the 16-bit space. It is rounded down to 0x12340 and kept as it is.
    ModalAnswerer answers({TypeAndAccept("12345H")});
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), dump.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(dump.viewport(), &event);
    EXPECT_EQ(dump.TopAddr(), 0x12340u);
    // The thumb is held at the maximum.
    EXPECT_EQ(Bar().value(), 30000);
    const QImage image = Rendering();
    EXPECT_EQ(CellBackground(image, 0, 0), QColor(255, 255, 0));
    // Below the header no row is drawn and the background is white.
    EXPECT_EQ(CellBackground(image, 0, 1), QColor(255, 255, 255));

    Bar().triggerAction(QAbstractSlider::SliderSingleStepSub);
    // One line up from past the end gives the last page, not 0x12330.
    EXPECT_EQ(dump.TopAddr(), 0xFF60u);
}

TEST_F(MemDumpTest, ARefusedGoToIsReportedAndCancelKeepsTheTop)
{
    dump.GoTo(0x0200);
    // "12G" is refused, so the dialog is asked again and then cancelled. That makes two answers
    // and one notifier message.
    ModalAnswerer answers({TypeAndAccept("12G"), Cancel()});
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), dump.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(dump.viewport(), &event);
    EXPECT_EQ(answers.Answered(), 2);
    ASSERT_EQ(notifier.calls.size(), 1u);
    EXPECT_EQ(notifier.calls[0].text, "Please input a Dec, Hex(H) or Oct(O) data.");
    EXPECT_EQ(dump.TopAddr(), 0x0200u);
}
