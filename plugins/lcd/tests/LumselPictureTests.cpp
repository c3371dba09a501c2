// The panel's picture as the window paints it, grabbed through the window the view hands
// out (visible or not) and compared pixel for pixel with drawn expectations:
// '.' background, '0'-'F' a dot of that gray level.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <thread>

#include "plugins/lcd/model/ColourSchemes.h"
#include "plugins/lcd/model/DotLevels.h"
#include "plugins/lcd/model/GrayPalette.h"
#include "plugins/lcd/tests/LumselHost.h"
#include "plugins/lcd/tests/ProcessTempPath.h"
#include "plugins/lcd/window/LcdWindow.h"

namespace {

using Picture = std::vector<std::string>;

class LumselPicture : public BoundLcd {
protected:
    void TearDown() override
    {
        BoundLcd::TearDown();
        std::filesystem::remove(m_path);
    }

    // Two pages at 1800 and 1900, a panel of 2 rows by 8 columns, lit as below.
    void Configure(const std::string& a_extraLines)
    {
        std::ofstream(m_path, std::ios::binary) << "$[LcdMatrix]$\nPage 1800\nPage 1900\n" << a_extraLines;
        ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, m_path.c_str())));
        SIMIO_CALL(m_lcd, SetRows, 2);
        SIMIO_CALL(m_lcd, SetColumns, 8);
        SIMIO_CALL(m_lcd, SetDisplayOn, 1);
        m_host.memory[0x1800] = 0x03; // row 0: columns 0, 1 in the first page
        m_host.memory[0x1900] = 0x06; // row 0: columns 1, 2 in the second
        m_host.memory[0x1801] = 0x80; // row 1: column 7 in the first page
    }

    // The first page counted once more: weights 2 and 1.
    void WeighFirstPageDouble()
    {
        SIMIO_CALL(m_lcd, SetStartAddress, 0x1800, 0x81);
        SIMIO_CALL(m_lcd, SetStartAddress, 0x1800, 0x81);
    }

    QImage Grab()
    {
        void* out = nullptr;
        EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, GetWindow, &out)));
        return static_cast<QWidget*>(out)->grab().toImage();
    }

    void ExpectPicture(const Picture& a_expected, uint32_t a_background = SchemeColours(0).bk0)
    {
        const QImage image = Grab();
        ASSERT_EQ(image.size(), QSize(int(a_expected[0].size()), int(a_expected.size())));
        const GrayPalette palette = BuildGrayPalette(SchemeColours(0).f0, SchemeColours(0).f1);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const char c = a_expected[size_t(y)][size_t(x)];
                const uint32_t colour = c == '.' ? a_background : palette[size_t(c <= '9' ? c - '0' : c - 'A' + 10)];
                const QRgb want = qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
                EXPECT_EQ(image.pixel(x, y), want) << "pixel " << x << "," << y << " should be '" << c << "'";
            }
        }
    }

    std::string m_path = ProcessTempPath("glimra-picture");
};

TEST_F(LumselPicture, TwoPagesOfEqualWeight)
{
    Configure("");
    ExpectPicture({
        "............",
        "............",
        "..8F800000..",
        "..00000008..",
        "............",
        "............",
    });
}

TEST_F(LumselPicture, TwoPagesWeightedTwoToOne)
{
    Configure("");
    WeighFirstPageDouble();
    ExpectPicture({
        "............",
        "............",
        "..AF500000..",
        "..0000000A..",
        "............",
        "............",
    });
}

TEST_F(LumselPicture, SegMirrorCountsColumnsFromTheRight)
{
    Configure("SegMirror 1\n");
    WeighFirstPageDouble();
    ExpectPicture({
        "............",
        "............",
        "..000005FA..",
        "..A0000000..",
        "............",
        "............",
    });
}

TEST_F(LumselPicture, ComMirrorCountsRowsFromTheBottom)
{
    Configure("ComMirror 1\n");
    WeighFirstPageDouble();
    ExpectPicture({
        "............",
        "............",
        "..0000000A..",
        "..AF500000..",
        "............",
        "............",
    });
}

TEST_F(LumselPicture, DotsOfSeveralPixelsWithGaps)
{
    Configure("Width 2\nHeight 1\nSpace 1\n");
    SIMIO_CALL(m_lcd, SetRows, 1);
    SIMIO_CALL(m_lcd, SetColumns, 8);
    ExpectPicture({
        "...........................",
        "...........................",
        "..88.FF.88.00.00.00.00.00..",
        "...........................",
        "...........................",
    });
}

TEST_F(LumselPicture, ADisplayThatIsOffShowsEveryDotOff)
{
    Configure("");
    SIMIO_CALL(m_lcd, SetDisplayOn, 0);
    ExpectPicture({
        "............",
        "............",
        "..00000000..",
        "..00000000..",
        "............",
        "............",
    });
}

TEST_F(LumselPicture, TheBacklightSelectsTheSecondBackground)
{
    Configure("");
    SIMIO_CALL(m_lcd, SetBacklight, 1);
    ExpectPicture(
        {
            "............",
            "............",
            "..8F800000..",
            "..00000008..",
            "............",
            "............",
        },
        SchemeColours(0).bk1);
}

TEST_F(LumselPicture, TheHostsRowStrideWins)
{
    Configure("");
    SIMIO_CALL(m_lcd, SetRowStride, 0x80);
    m_host.memory[0x1880] = 0x01;
    ExpectPicture({
        "............",
        "............",
        "..8F800000..",
        "..80000000..",
        "............",
        "............",
    });
}

TEST_F(LumselPicture, TheRunThreadOnlyQueuesWork)
{
    Configure("");
    QWidget* window = nullptr;
    SIMIO_CALL(m_view, GetWindow, reinterpret_cast<void**>(&window));
    std::thread run([this] {
        SIMIO_CALL(m_lcd, SetRows, 3);
        SIMIO_CALL(m_lcd, SetColumns, 16);
        SIMIO_CALL(m_lcd, Refresh, 0);
    });
    run.join();
    EXPECT_EQ(window->size(), QSize(12, 6)); // the window thread has not run yet
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(20, 7));
}

TEST_F(LumselPicture, TheLargestDotsStayWithinThePixelBudget)
{
    // The largest dots and gaps the section takes: 2 rows by 8 columns still fit.
    Configure("Width 256\nHeight 256\nSpace 256\n");
    EXPECT_EQ(Grab().size(), QSize(3844, 772));
    EXPECT_TRUE(m_host.messages.empty());
    // The chip's largest panel does not.
    SIMIO_CALL(m_lcd, SetColumns, 64);
    SIMIO_CALL(m_lcd, SetRows, 48);
    for (int i = 0; i < 3; ++i) SIMIO_CALL(m_lcd, Refresh, 0);
    const QImage image = Grab();
    EXPECT_EQ(image.size(), QSize(LCD_TOO_LARGE_WIDTH, LCD_TOO_LARGE_HEIGHT));
    EXPECT_LE(int64_t(image.width()) * image.height(), LCD_MAX_PICTURE_PIXELS);
    // Said once for each size past the budget, naming the limit.
    ASSERT_EQ(m_host.messages.size(), 2u);
    EXPECT_EQ(m_host.messages.back().level, SIMIO_LOG_ERROR);
    EXPECT_EQ(m_host.messages.back().text,
              "[LCD]The panel's picture of 32516 x 24324 pixels is larger than the limit of 4194304 pixels: the dots "
              "are not drawn. Make Width, Height or Space smaller.");

    // Smaller dots on the next load are drawn again, at their own size.
    Configure("Width 2\nHeight 1\nSpace 1\n");
    EXPECT_EQ(Grab().size(), QSize(2 * 8 + 7 + 4, 2 * 1 + 1 + 4)); // 2 rows by 8 columns
    EXPECT_NE(Grab().pixel(2, 2), Grab().pixel(0, 0));             // a dot, not the background
    EXPECT_EQ(m_host.messages.size(), 2u);
}

} // namespace
