// The picture made from the line-buffer ring: rows from startLine on, wrapping from ring
// row 31 to 0, each dot a size × size square.
#include <gtest/gtest.h>

#include "plugins/display/model/QvPicture.h"
#include "plugins/display/tests/ExpectedPicture.h"
#include "plugins/display/tests/QvTestEnvironment.h"

namespace {

// Writes cells through the line-buffer register (mode 0): page, column, byte.
void Put(QvController& a_qv, uint8_t a_control, uint32_t a_page, uint32_t a_column, uint8_t a_value)
{
    a_qv.Write(0x30, uint8_t((a_control & ~0x73) | a_page)); // mode 0 on that page
    a_qv.Write(0x35, uint8_t(a_column));
    a_qv.Write(0x36, a_value);
}

TEST(Picture, RingWrapsFromRow31ToRow0)
{
    QvController& qv = FreshController();
    qv.LineBuffer().fill(0);
    const uint8_t wide = 0x84; // on, 80 x 16
    Put(qv, wide, 3, 0, 0xF0); // ring rows 28-31
    Put(qv, wide, 0, 0, 0x01); // row 0
    Put(qv, wide, 1, 0, 0x08); // row 11
    Put(qv, wide, 2, 0, 0xFF); // rows 16-23: not shown
    Put(qv, wide, 3, 1, 0x10); // row 28
    Put(qv, wide, 0, 1, 0x80); // row 7
    Put(qv, wide, 1, 1, 0x10); // row 12: just past the last row shown
    Put(qv, wide, 1, 79, 0x01); // row 8 in the last column
    qv.Write(0x39, 28);
    const std::string last(79, '.');
    const QvPixels expected = ExpectedPicture({"##",  // row 28
                                               "#.",  // 29
                                               "#.",  // 30
                                               "#.",  // 31
                                               "#.",  // 0
                                               "..", "..", "..", "..", "..", "..",
                                               ".#",  // 7
                                               last + "#", // 8
                                               "", "",
                                               "#."}, // 11
                                              80, 1);
    EXPECT_TRUE(SamePicture(RenderQvPicture(qv.Frame(), 1), expected));
}

TEST(Picture, DotsAreSquaresOfTheSizeWithBitZeroOnTop)
{
    QvController& qv = FreshController();
    qv.LineBuffer().fill(0);
    const uint8_t narrow = 0x80; // on, 64 x 32
    Put(qv, narrow, 0, 0, 0x01);
    Put(qv, narrow, 0, 1, 0x02);
    Put(qv, narrow, 0, 2, 0x04);
    Put(qv, narrow, 0, 3, 0x08);
    Put(qv, narrow, 3, 63, 0x80);
    Put(qv, narrow, 0, 64, 0xFF); // columns 64-79 are not shown in 64 x 32
    std::vector<std::string> rows(32);
    rows[0] = "#";
    rows[1] = ".#";
    rows[2] = "..#";
    rows[3] = "...#";
    rows[31] = std::string(63, '.') + "#";
    EXPECT_TRUE(SamePicture(RenderQvPicture(qv.Frame(), 2), ExpectedPicture(rows, 64, 2)));
}

TEST(Picture, StartLine31ShowsRow31FirstThenRow0)
{
    QvController& qv = FreshController();
    qv.LineBuffer().fill(0);
    Put(qv, 0x80, 3, 5, 0x80);
    Put(qv, 0x80, 0, 6, 0x01);
    qv.Write(0x39, 31);
    std::vector<std::string> rows(32);
    rows[0] = ".....#";
    rows[1] = "......#";
    EXPECT_TRUE(SamePicture(RenderQvPicture(qv.Frame(), 1), ExpectedPicture(rows, 64, 1)));
}

TEST(Picture, DisplayOffShowsEveryDotOff)
{
    QvController& qv = FreshController();
    qv.LineBuffer().fill(0xFF);
    qv.Write(0x30, 0x04); // off, 80 x 16
    EXPECT_TRUE(SamePicture(RenderQvPicture(qv.Frame(), 3), ExpectedPicture(std::vector<std::string>(16), 80, 3)));
}

TEST(Picture, ColoursAreTheFixedOffAndOnColours)
{
    QvFrame frame;
    frame.displayOn = true;
    frame.lineBuffer[0] = 0x01;
    const QvPixels picture = RenderQvPicture(frame, 1);
    EXPECT_EQ(picture.At(0, 0), 0x00000000u);
    EXPECT_EQ(picture.At(1, 0), 0x0077A287u);
}

} // namespace
