// The picture window: its place in the settings store, its size, its repaint timer, and
// grab() of the current picture while the window is hidden.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "plugins/display/model/QvPicture.h"
#include "plugins/display/model/QvPlacement.h"
#include "plugins/display/tests/ExpectedPicture.h"
#include "plugins/display/tests/QvTestEnvironment.h"
#include "plugins/display/window/QvWindow.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"

namespace {

// 0xAARRGGBB of the grab back to 0x00BBGGRR.
QvPixels FromImage(const QImage& a_image)
{
    const QImage image = a_image.convertToFormat(QImage::Format_RGB32);
    QvPixels pixels;
    pixels.width = image.width();
    pixels.height = image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Red goes to the low byte and blue to bits 16–23, and alpha is dropped: QRgb
            // 0xFF112233 becomes 0x00332211.
            pixels.pixels.push_back(uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16);
        }
    return pixels;
}

class Window : public ::testing::Test {
protected:
    // Removes the settings subtree under the test config home, so each test starts with no saved
    // placement.
    void SetUp() override { std::filesystem::remove_all(TestConfigHome() + "/torvane"); }

    // The frame source reads the controller's frame on every call, so later register writes show
    // in the next fit or paint. Failure texts are collected for the checks.
    QvWindow* Make()
    {
        m_window = std::make_unique<QvWindow>(
            nullptr, [this] { return m_qv.Frame(); }, [this](const char* a_zText) { m_failures.push_back(a_zText); });
        return m_window.get();
    }

    QvController& m_qv = FreshController();
    std::vector<std::string> m_failures;
    std::unique_ptr<QvWindow> m_window;
};

TEST_F(Window, PlacementRoundTripsUnderVantor)
{
    // The rectangle is stored as four dwords: Mx1 and Mx2 hold left and right, My1 and My2 hold
    // top and bottom.
    EXPECT_FALSE(LoadQvPlacement().has_value());
    SaveQvPlacement(SimIORect{10, 20, 330, 150});
    const std::optional<SimIORect> place = LoadQvPlacement();
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->left, 10);
    EXPECT_EQ(place->top, 20);
    EXPECT_EQ(place->right, 330);
    EXPECT_EQ(place->bottom, 150);
    LRegKey key;
    key.Open(LRegKey::CurrentUser(), REG_KEY_VANTOR);
    EXPECT_EQ(key.GetDword("Mx1"), 10u);
    EXPECT_EQ(key.GetDword("Mx2"), 330u);
    EXPECT_EQ(key.GetDword("My1"), 20u);
    EXPECT_EQ(key.GetDword("My2"), 150u);
}

// With My2 missing, three of the four values count as no placement at all.
TEST_F(Window, APartialPlacementIsNoPlacement)
{
    LRegKey key;
    key.Create(LRegKey::CurrentUser(), REG_KEY_VANTOR);
    key.SetDword("Mx1", 1);
    key.SetDword("Mx2", 2);
    key.SetDword("My1", 3);
    EXPECT_FALSE(LoadQvPlacement().has_value());
}

// Only the saved position survives, because the size is then fixed to the picture: 64 by 32 dots
// at 4 pixels is 256 by 128. That is why the saved right and bottom are left + 256 and top + 128.
TEST_F(Window, TakesBackItsPlaceAndSavesItWhenDestroyed)
{
    SaveQvPlacement(SimIORect{40, 50, 60, 70});
    QvWindow* window = Make();
    EXPECT_EQ(window->pos(), QPoint(40, 50));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QV5820"));
    window->move(120, 130);
    m_window.reset();
    const std::optional<SimIORect> place = LoadQvPlacement();
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->left, 120);
    EXPECT_EQ(place->top, 130);
    EXPECT_EQ(place->right, 120 + 64 * 4);
    EXPECT_EQ(place->bottom, 130 + 32 * 4);
}

// The default frame is 64 columns by 32 rows at dot size 4. After 0x84 is written to register
// 0x30, the frame is 80 by 16, so dot size 3 gives 240 by 48.
TEST_F(Window, FitsThePictureAndRepaintsEvery33Ms)
{
    QvWindow* window = Make();
    EXPECT_EQ(window->size(), QSize(256, 128));
    EXPECT_TRUE(window->RepaintRunning());
    EXPECT_EQ(window->RepaintInterval(), 33);
    m_qv.Write(0x30, 0x84);
    window->SetDotSize(3);
    EXPECT_EQ(window->size(), QSize(240, 48));
    window->StopRepaint();
    EXPECT_FALSE(window->RepaintRunning());
}

// Each line-buffer byte holds eight dots stacked vertically, 80 bytes per band. Byte 0 = 0x03 sets
// rows 0 and 1 of column 0. Byte 3*80+63 = 0x80 sets bit 7 of band 3, which is row 31 at column
// 63.
TEST_F(Window, GrabWhileHiddenGivesTheCurrentPicture)
{
    m_qv.LineBuffer().fill(0);
    m_qv.Write(0x30, 0x80);
    m_qv.LineBuffer()[0] = 0x03;
    m_qv.LineBuffer()[3 * 80 + 63] = 0x80;
    QvWindow* window = Make();
    window->SetDotSize(2);
    ASSERT_FALSE(window->isVisible());
    std::vector<std::string> rows(32);
    rows[0] = "#";
    rows[1] = "#";
    rows[31] = std::string(63, '.') + "#";
    EXPECT_TRUE(SamePicture(FromImage(window->grab().toImage()), ExpectedPicture(rows, 64, 2)));
    // A later change shows in the next grab.
    m_qv.Write(0x30, 0x00);
    EXPECT_TRUE(SamePicture(FromImage(window->grab().toImage()), ExpectedPicture(std::vector<std::string>(32), 64, 2)));
    EXPECT_TRUE(m_failures.empty());
}

} // namespace
