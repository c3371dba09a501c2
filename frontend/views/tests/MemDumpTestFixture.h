// A memory dump over a fresh Machine, shown with room for ten rows below the header.
#pragma once

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "cpu/Machine.h"
#include "frontend/views/CMemDump.h"
#include "frontend/views/tests/ViewsTestSupport.h"

class MemDumpTest : public ::testing::Test {
protected:
    // The number of memory rows the fixture's height is sized for.
    static constexpr int ROWS = 10;

    MemDumpTest()
    {
        const FixedFont& font = TestFont();
        // The dump is 80 characters wide, and its height is ROWS and a half lines, so the last row
        // is cut off at the bottom.
        dump.resize(80 * font.charWidth, ROWS * font.lineHeight + font.lineHeight / 2);
        dump.show();
    }

    QScrollBar& Bar() { return *dump.verticalScrollBar(); }
    // Scales an address onto 0..SCROLL_MAX and truncates the result. The 64-bit product keeps
    // 0xFFFF * SCROLL_MAX from overflowing, and with 30000, 0x8000 maps to 15000.
    static int ThumbOf(uint32_t a_nTop) { return int(int64_t(a_nTop) * CMemDump::SCROLL_MAX / 0x10000); }
    // Grabs the viewport, so cell coordinates start at its top-left.
    QImage Rendering() { return dump.viewport()->grab().toImage(); }
    void DoubleClickCell(int a_nColumn, int a_nRow)
    {
        QTest::mouseDClick(dump.viewport(), Qt::LeftButton, Qt::NoModifier, CellCenter(a_nColumn, a_nRow));
    }

    Machine machine;
    // Members are built in this order, so chip is bound before dump takes it.
    Chip& chip = machine.GetChip();
    RecordingNotifier notifier;
    CMemDump dump{chip, TestFont(), notifier};
};
