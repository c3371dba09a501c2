// "Lumsel.dll" as the host binds it: the exports, the interfaces' answers, the
// configuration and the register traffic, through the SimIO tables only.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "plugins/lcd/tests/LumselHost.h"
#include "plugins/lcd/tests/ProcessTempPath.h"

namespace {

// QueryCaps fills the structure only when size equals sizeof(SimIOCaps). A size of 16 or a null
// pointer returns false and leaves the fields zero. The library exports no CreateSoundObject.
TEST(LumselExports, CapsAreFilledOnlyForTheirOwnSize)
{
    ASSERT_TRUE(Lumsel().IsLoaded());
    ASSERT_NE(Lumsel().CreateObjectEx(), nullptr);
    EXPECT_EQ(Lumsel().CreateSoundObject(), nullptr);

    SimIOCaps caps = {};
    caps.size = sizeof(SimIOCaps);
    ASSERT_TRUE(SIMIO_TRUE(Lumsel().QueryCaps()(&caps)));
    EXPECT_EQ(caps.interfaceId, 2u);
    EXPECT_EQ(caps.version, 2u);
    EXPECT_STREQ(caps.description, "這是Lcd 模擬器");

    SimIOCaps other = {};
    other.size = 16;
    EXPECT_FALSE(SIMIO_TRUE(Lumsel().QueryCaps()(&other)));
    EXPECT_EQ(other.interfaceId, 0u);
    EXPECT_EQ(other.description, nullptr);
    EXPECT_FALSE(SIMIO_TRUE(Lumsel().QueryCaps()(nullptr)));
}

// Outside a set up, CreateObject fails and writes null over the preset pointer. Setup rejects a
// null host info.
TEST(LumselExports, CreationNeedsTheSetUp)
{
    EnsureApplication();
    void* out = &out;
    EXPECT_FALSE(SIMIO_TRUE(Lumsel().CreateObject()(&out)));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(SIMIO_TRUE(Lumsel().Setup()(nullptr)));
}

using LumselDevice = BoundLcd;

// With the fixture's object bound, both creation calls fail, clear out, and log nothing.
TEST_F(LumselDevice, ASecondObjectIsRefused)
{
    void* out = &out;
    EXPECT_FALSE(SIMIO_TRUE(Lumsel().CreateObject()(&out)));
    EXPECT_EQ(out, nullptr);
    out = &out;
    EXPECT_FALSE(SIMIO_TRUE(Lumsel().CreateObjectEx()(&out, 7)));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(m_host.messages.empty());
}

// All three interfaces answer the same table. (0,0,0), (2,2,0) and (2,2,1) give the LCD; (3,2,0)
// gives the view; (4,2,0) gives the config. Any other id returns false with null, and each out
// starts as its own address so the null is shown to be written.
TEST_F(LumselDevice, EveryInterfaceAnswersAlike)
{
    struct Answer {
        SimIOInterfaceId iid;
        void* expected;
    };
    const Answer answers[] = {
        {SimIOMakeId(0, 0, 0), m_lcd},   {SimIOMakeId(2, 2, 0), m_lcd},    {SimIOMakeId(2, 2, 1), m_lcd},
        {SimIOMakeId(3, 2, 0), m_view},  {SimIOMakeId(4, 2, 0), m_config}, {SimIOMakeId(2, 3, 0), nullptr},
        {SimIOMakeId(2, 1, 0), nullptr}, {SimIOMakeId(5, 2, 0), nullptr},  {SimIOMakeId(1, 0, 0), nullptr},
    };
    for (const Answer& a : answers) {
        void* fromLcd = &fromLcd;
        void* fromView = &fromView;
        void* fromConfig = &fromConfig;
        const bool known = a.expected != nullptr;
        EXPECT_EQ(SIMIO_TRUE(SIMIO_CALL(m_lcd, QueryInterface, a.iid, &fromLcd)), known) << a.iid.id;
        EXPECT_EQ(SIMIO_TRUE(SIMIO_CALL(m_view, QueryInterface, a.iid, &fromView)), known) << a.iid.id;
        EXPECT_EQ(SIMIO_TRUE(SIMIO_CALL(m_config, QueryInterface, a.iid, &fromConfig)), known) << a.iid.id;
        EXPECT_EQ(fromLcd, a.expected);
        EXPECT_EQ(fromView, a.expected);
        EXPECT_EQ(fromConfig, a.expected);
    }
}

// Init1, Init2 and CheckChip answer true for any chip name without logging.
TEST_F(LumselDevice, StartUpCallsAndChipCheckAnswerTrue)
{
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_lcd, Init1)));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_lcd, Init2, 40, 52)));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, CheckChip, "RK5120")));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, CheckChip, "anything")));
    EXPECT_TRUE(m_host.messages.empty());
}

// Fetches the window through GetWindow and fails the test if the call answers false.
QWidget* WindowOf(ISimIOView* a_view)
{
    void* out = nullptr;
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(a_view, GetWindow, &out)));
    return static_cast<QWidget*>(out);
}

// On a first run with no settings the window sits at (100, 100). A Resize from the host is
// refused.
TEST_F(LumselDevice, TheWindowIsAToolWindowWithoutACloseBox)
{
    QWidget* window = WindowOf(m_view);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "LCD");
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(window->pos(), QPoint(100, 100)); // first run: no settings
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_view, Resize, 10, 10)));
}

// Refresh answers false while the window is hidden and true once shown. GetWindowRect reports the
// frame geometry, and Show with 2 hides the window.
TEST_F(LumselDevice, ShowHideAndMove)
{
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_view, IsVisible)));
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_lcd, Refresh, 1)));
    SIMIO_CALL(m_view, Show, 1);
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, IsVisible)));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_lcd, Refresh, 0)));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, MoveTo, 30, 40)));
    SimIORect rect = {};
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, GetWindowRect, &rect)));
    EXPECT_EQ(rect.left, WindowOf(m_view)->frameGeometry().left());
    EXPECT_EQ(rect.right - rect.left, WindowOf(m_view)->frameGeometry().width());
    SIMIO_CALL(m_view, Show, 2); // only 1 shows
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_view, IsVisible)));
}

// Adds a temporary project file, removed after the bound device is torn down.
class LumselConfig : public BoundLcd {
protected:
    void TearDown() override
    {
        BoundLcd::TearDown();
        std::filesystem::remove(m_path);
    }
    std::string Write(const std::string& a_text)
    {
        std::ofstream(m_path, std::ios::binary) << a_text;
        return m_path;
    }
    std::string m_path = ProcessTempPath("glimra-abi-demo");
};

// Each bad line is dropped, so the geometry stays 3, 2, 1. The title becomes "LCD - " plus the
// file name. SetRows 16 and SetColumns 64 then size the window to 64 * 3 + 63 + 4 = 259 by 16 * 2
// + 15 + 4 = 51.
TEST_F(LumselConfig, LoadConfigNamesTheProjectAndSizesTheNextResize)
{
    QWidget* window = WindowOf(m_view);
    const std::string path = Write("$[LcdMatrix]$\n"
                                   "Width 3\n"
                                   "Height 2\n"
                                   "Space 1\n"
                                   "Width 0\n"
                                   "Height -4\n"
                                   "Space -1\n"
                                   "SegMirror yes\n"
                                   "Page 1800H\n"
                                   "Page 1g00\n"
                                   "Bogus 1\n"
                                   "Page 1800\n");
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, path.c_str())));
    EXPECT_EQ(window->windowTitle().toStdString(), "LCD - " + std::filesystem::path(path).filename().string());
    // Bad lines are dropped without a word.
    EXPECT_TRUE(m_host.messages.empty());

    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_lcd, SetRows, 16)));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_lcd, SetColumns, 64)));
    EXPECT_EQ(window->size(), QSize(64 * 3 + 63 + 4, 16 * 2 + 15 + 4));
}

// Loading new dots resizes the window at once for the current 16 x 64. 4,4,1 gives 256 + 63 + 4 =
// 323 by 64 + 15 + 4 = 83; space 2 gives 386 by 98.
TEST_F(LumselConfig, AProjectWithOtherDotsResizesTheWindowForTheSameRowsAndColumns)
{
    QWidget* window = WindowOf(m_view);
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, Write("$[LcdMatrix]$\nWidth 3\nHeight 2\nSpace 1\n").c_str())));
    SIMIO_CALL(m_lcd, SetRows, 16);
    SIMIO_CALL(m_lcd, SetColumns, 64);
    ASSERT_EQ(window->size(), QSize(64 * 3 + 63 + 4, 16 * 2 + 15 + 4));

    struct Case {
        const char* section;
        QSize size;
    };
    const Case cases[] = {
        {"$[LcdMatrix]$\nWidth 4\nHeight 4\nSpace 1\n", QSize(64 * 4 + 63 + 4, 16 * 4 + 15 + 4)},
        {"$[LcdMatrix]$\nWidth 4\nHeight 4\nSpace 2\n", QSize(64 * 4 + 63 * 2 + 4, 16 * 4 + 15 * 2 + 4)},
        {"$[LcdMatrix]$\nWidth 3\nHeight 2\nSpace 1\n", QSize(64 * 3 + 63 + 4, 16 * 2 + 15 + 4)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, Write(c.section).c_str()))) << c.section;
        EXPECT_EQ(window->size(), c.size) << c.section;
    }
}

// A failed load leaves the title as "LCD" and logs nothing.
TEST_F(LumselConfig, AProjectThatCannotBeOpenedChangesNothing)
{
    QWidget* window = WindowOf(m_view);
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, "/no/such/folder/demo.prj")));
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, nullptr)));
    EXPECT_EQ(window->windowTitle(), "LCD");
    EXPECT_TRUE(m_host.messages.empty());
}

} // namespace
