// "QV5820.dll" as the host loads it: the exports, the caps record, the one object and its
// interfaces, register traffic through ISimIODisplay, the window through ISimIOView and the
// project section through ISimIOConfig.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QWidget>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "plugins/display/tests/ExpectedPicture.h"
#include "plugins/display/tests/QvTestEnvironment.h"
#include "project/MessageList.h"
#include "project/ProjectTextShare.h"
#include "project/tests/TestFolder.h"
#include "host/HostObject.h"
#include "host/IOApiClassLibLoad.h"

namespace {

// Short form of SimIOMakeId for the interface tables below.
SimIOInterfaceId Id(uint32_t a_id, uint32_t a_major, uint32_t a_minor)
{
    return SimIOMakeId(a_id, a_major, a_minor);
}

class Plugin : public ::testing::Test {
protected:
    // The order is required: Setup with the host info must come before CreateObject, which fails
    // otherwise. The view and config interfaces are then taken from the display object.
    void SetUp() override
    {
        ASSERT_TRUE(m_library.Load(QV_PLUGIN_PATH));
        const SimIOHostInfo info = m_host.MakeHostInfo(&m_mainWindow, 7);
        ASSERT_TRUE(SIMIO_TRUE(m_library.Setup()(&info)));
        void* object = nullptr;
        ASSERT_TRUE(SIMIO_TRUE(m_library.CreateObject()(&object)));
        m_display = static_cast<ISimIODisplay*>(object);
        ASSERT_NE(m_display, nullptr);
        void* out = nullptr;
        ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_display, QueryInterface, Id(3, 2, 0), &out)));
        m_view = static_cast<ISimIOView*>(out);
        ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_display, QueryInterface, Id(4, 2, 0), &out)));
        m_config = static_cast<ISimIOConfig*>(out);
    }
    void TearDown() override
    {
        // UnSetup is called only when the library exports it.
        if (m_library.UnSetup() != nullptr) {
            EXPECT_TRUE(SIMIO_TRUE(m_library.UnSetup()()));
        }
    }

    void Write(uint32_t a_address, uint8_t a_value)
    {
        EXPECT_EQ(SIMIO_CALL(m_display, Write, a_address, 1, &a_value), SIMIO_S_OK);
    }
    uint8_t Read(uint32_t a_address)
    {
        // The byte is preset to 0x5A, so a read that reports success without filling it still
        // shows up as a wrong value.
        uint8_t value = 0x5A;
        EXPECT_EQ(SIMIO_CALL(m_display, Read, a_address, 1, &value), SIMIO_S_OK);
        return value;
    }
    QWidget* Window()
    {
        void* window = nullptr;
        EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, GetWindow, &window)));
        return static_cast<QWidget*>(window);
    }
    // The picture as a headless runner gets it.
    QvPixels Grab()
    {
        // The pixels are packed with red in the low byte, green next and blue above, so the grab
        // compares directly with ExpectedPicture's pixels.
        const QImage image = Window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QvPixels pixels;
        pixels.width = image.width();
        pixels.height = image.height();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                pixels.pixels.push_back(uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16);
            }
        return pixels;
    }

    // Declared first, so it is destroyed after every member below, and the plugin's window is
    // created as its child.
    QWidget m_mainWindow;
    MessageList m_messages;
    HostObject m_host{m_messages};
    IOApiClassLibLoad m_library;
    ISimIODisplay* m_display = nullptr;
    ISimIOView* m_view = nullptr;
    ISimIOConfig* m_config = nullptr;
};

TEST(PluginExports, CapsDescribeTheControllerAndRefuseAnotherSize)
{
    IOApiClassLibLoad library;
    ASSERT_TRUE(library.Load(QV_PLUGIN_PATH));
    ASSERT_NE(library.CreateObjectEx(), nullptr);
    EXPECT_EQ(library.CreateSoundObject(), nullptr);
    // A record is filled only when its size field equals sizeof(SimIOCaps); the loop then tries
    // sizes that must be refused.
    SimIOCaps caps = {sizeof(SimIOCaps), 0, 0, nullptr};
    ASSERT_TRUE(SIMIO_TRUE(library.QueryCaps()(&caps)));
    EXPECT_EQ(caps.interfaceId, 7u);
    EXPECT_EQ(caps.version, 0u);
    EXPECT_STREQ(caps.description, "qv5820 模擬器");
    for (uint32_t size : {0u, 16u, 20u, uint32_t(sizeof(SimIOCaps)) + 1}) {
        // Skipped in case sizeof(SimIOCaps) is itself 16 or 20, where the call would succeed.
        if (size == sizeof(SimIOCaps)) continue;
        SimIOCaps other = {size, 99, 99, nullptr};
        EXPECT_FALSE(SIMIO_TRUE(library.QueryCaps()(&other))) << size;
        EXPECT_EQ(other.interfaceId, 99u);
        EXPECT_EQ(other.version, 99u);
        EXPECT_EQ(other.description, nullptr);
    }
}

TEST(PluginExports, NoObjectBeforeSetup)
{
    IOApiClassLibLoad library;
    ASSERT_TRUE(library.Load(QV_PLUGIN_PATH));
    // out starts non-null, so the test sees CreateObject set it to nullptr when it refuses.
    void* out = &library;
    EXPECT_FALSE(SIMIO_TRUE(library.CreateObject()(&out)));
    EXPECT_EQ(out, nullptr);
}

TEST_F(Plugin, OneObjectOnly)
{
    void* out = &m_library;
    // SetUp has already created the object, so both creation exports must refuse a second one.
    EXPECT_FALSE(SIMIO_TRUE(m_library.CreateObject()(&out)));
    EXPECT_EQ(out, nullptr);
    out = &m_library;
    EXPECT_FALSE(SIMIO_TRUE(m_library.CreateObjectEx()(&out, 5)));
    EXPECT_EQ(out, nullptr);
}

struct QueryCase {
    SimIOInterfaceId iid;
    int expected; // 0 display, 1 view, 2 config, -1 none
};

TEST_F(Plugin, EveryInterfaceAnswersTheSameTable)
{
    // Id(0,0,0) and Id(7,1,0) name the display, Id(3,2,0) the view and Id(4,2,0) the config. A
    // known id with another major or minor version is refused.
    const QueryCase cases[] = {{Id(0, 0, 0), 0}, {Id(7, 1, 0), 0},  {Id(3, 2, 0), 1},  {Id(4, 2, 0), 2},
                               {Id(7, 1, 1), -1}, {Id(7, 2, 0), -1}, {Id(2, 2, 0), -1}, {Id(5, 2, 0), -1},
                               {Id(1, 0, 0), -1}, {Id(6, 3, 0), -1}};
    void* const expected[] = {m_display, m_view, m_config};
    for (void* from : expected)
        for (const QueryCase& c : cases) {
            void* out = &m_library;
            // Each pointer is queried through its own vtable as ISimIOUnknown, so every interface
            // must give the same answers.
            const SimIOBool found = static_cast<ISimIOUnknown*>(from)->vtbl->QueryInterface(from, c.iid, &out);
            SCOPED_TRACE(std::to_string(c.iid.id) + "." + std::to_string(c.iid.major) + "." + std::to_string(c.iid.minor));
            EXPECT_EQ(SIMIO_TRUE(found), c.expected >= 0);
            // A failed query must also set out to nullptr.
            EXPECT_EQ(out, c.expected >= 0 ? expected[c.expected] : nullptr);
        }
}

TEST_F(Plugin, RegisterTrafficThroughReadAndWrite)
{
    // In mode 2, 0xC1 and 0xC2 go to 0x000100 and 0x000101; switching to mode 3 and rewriting the
    // low byte moves the address back to 0x000100 for the reads.
    Write(0x30, 0x20); // mode 2
    Write(0x31, 0x00);
    Write(0x32, 0x01);
    Write(0x33, 0x00);
    Write(0x34, 0xC1);
    Write(0x34, 0xC2);
    Write(0x30, 0x30); // mode 3
    Write(0x33, 0x00);
    EXPECT_EQ(Read(0x34), 0xC1);
    EXPECT_EQ(Read(0x34), 0xC2);
    EXPECT_EQ(Read(0x30), 0xFF);
    EXPECT_EQ(Read(0x35), 0xFF);
    EXPECT_EQ(Read(0x3A), 0xFF); // past the ten registers
}

TEST_F(Plugin, ReservedAndControlOperations)
{
    EXPECT_EQ(SIMIO_CALL(m_display, Reserved3, 1, 2, 3, 4), SIMIO_E_NOTIMPL);
    EXPECT_EQ(SIMIO_CALL(m_display, Reset, 0), SIMIO_S_OK);
    EXPECT_EQ(SIMIO_CALL(m_display, SetTimer, 0), SIMIO_S_OK);
    EXPECT_EQ(SIMIO_CALL(m_display, SetTimer, 1), SIMIO_S_OK);
    // A null data pointer is refused with this status in both directions.
    EXPECT_EQ(SIMIO_CALL(m_display, Read, 0x34, 1, nullptr), SimIOStatus(0x80070057u));
    EXPECT_EQ(SIMIO_CALL(m_display, Write, 0x34, 1, nullptr), SimIOStatus(0x80070057u));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, CheckChip, "RK5120")));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, Configure)));
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_view, Resize, 10, 10)));
}

TEST_F(Plugin, ViewShowsMovesAndIsOwnedByTheMainWindow)
{
    QWidget* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &m_mainWindow);
    EXPECT_TRUE(window->isWindow());
    // The window starts hidden; Show(1) shows it and Show(2) hides it.
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_view, IsVisible)));
    SIMIO_CALL(m_view, Show, 1);
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, IsVisible)));
    SIMIO_CALL(m_view, Show, 2);
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_view, IsVisible)));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, MoveTo, 30, 40)));
    SimIORect rect = {};
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, GetWindowRect, &rect)));
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.top, 40);
    // The screen rectangle of the whole window, its frame included.
    EXPECT_EQ(rect.right, 30 + window->frameGeometry().width());
    EXPECT_EQ(rect.bottom, 40 + window->frameGeometry().height());
    EXPECT_GE(window->frameGeometry().width(), 256);
}

TEST_F(Plugin, ControlWriteResizesTheWindowAndTheGrabShowsThePicture)
{
    Write(0x30, 0x84); // on, 80 x 16, mode 0, page 0
    // 0x84 gives 80 x 16 dots at the default dot size of 4, which is 320 x 64 pixels.
    EXPECT_EQ(Window()->size(), QSize(320, 64));
    // Clear the noise of reset, then put one column of dots at 79 on page 1.
    for (uint8_t page = 0; page < 4; ++page) {
        // 0xA4 | page means on, mode 2, 80 x 16 on that page, so eighty writes from column 0 zero
        // the whole page.
        Write(0x30, uint8_t(0xA4 | page)); // mode 2
        Write(0x35, 0);
        for (int column = 0; column < 80; ++column) Write(0x36, 0);
    }
    // 0x85 is mode 0 on page 1.
    Write(0x30, 0x85);
    Write(0x35, 79);
    Write(0x36, 0x81);
    EXPECT_EQ(Read(0x36), 0xFF); // mode 0 reads nothing
    Write(0x39, 8);
    std::vector<std::string> rows(16);
    rows[0] = std::string(79, '.') + "#";
    rows[7] = rows[0];
    EXPECT_TRUE(SamePicture(Grab(), ExpectedPicture(rows, 80, 4)));
}

// Counts the queued calls that reach a widget.
class QueuedCallCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* a_event) override
    {
        // Queued calls arrive as MetaCall events; returning false lets each one still run.
        if (a_event->type() == QEvent::MetaCall) ++count;
        return false;
    }
    int count = 0;
};

TEST_F(Plugin, AControlRegisterFloodFromTheRunThreadKeepsOneRefitPending)
{
    QWidget* window = Window();
    QueuedCallCounter counter;
    window->installEventFilter(&counter);
    // A firmware loop writing the control register, on a thread of its own as a run is.
    std::thread run([this] {
        // Each write changes the geometry, so without coalescing every write would post its own
        // re-fit.
        for (int i = 0; i < 100000; ++i) Write(0x30, i % 2 == 0 ? 0x90 : 0x84);
    });
    run.join();
    // Delivers the posted calls on this thread; a count of one shows that 100000 writes left a
    // single pending re-fit.
    QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
    EXPECT_EQ(counter.count, 1);
    // i = 99999 is odd, so 0x84 was written last.
    EXPECT_EQ(window->size(), QSize(320, 64)); // the last write: 80 x 16

    // Once that re-fit ran, the next write asks for one again.
    std::thread([this] { Write(0x30, 0x90); }).join();
    QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(window->size(), QSize(256, 128)); // 64 x 32
    window->removeEventFilter(&counter);
}

TEST_F(Plugin, LoadConfigReadsTheSectionAndRetitlesTheWindow)
{
    TestFolder folder;
    folder.Write("font.bin", "\x11\x22");
    const std::string project =
        folder.Write("game.prj", "$[QV5820]$\nRegBase 40\nsize 2\nfreq 50\nbin font.bin 1 10\n");
    Write(0x30, 0x94); // 80 x 16 before the load: the load resets to 64 x 32
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, project.c_str())));
    QWidget* window = Window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QV5820 - game.prj"));
    EXPECT_EQ(window->size(), QSize(128, 64));
    // Registers now start at 40H; data from the preload in bank 1.
    Write(0x47, 1);
    Write(0x40, 0x30);
    Write(0x43, 0x10);
    EXPECT_EQ(Read(0x44), 0x11);
    EXPECT_EQ(Read(0x44), 0x22);
    EXPECT_EQ(Read(0x34), 0xFF);
    EXPECT_TRUE(m_messages.Entries().empty());
}

TEST_F(Plugin, LoadConfigTakesTheSectionFromTheTextTheHostRead)
{
    TestFolder folder;
    const std::string path = folder.At("game.prj"); // never written: only the host has it
    const std::string text = "$[QV5820]$\nRegBase 40\n";
    {
        // The Publication lasts only for this block. The path was never written, so the load can
        // only come from the published text, and the same load after the block fails.
        const ProjectTextShare::Publication published(&m_host.ProjectText(), path, text);
        ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, path.c_str())));
    }
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("QV5820 - game.prj"));
    Write(0x40, 0x84); // the control register now at 40H: 80 x 16
    EXPECT_EQ(Window()->size(), QSize(320, 64));
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, path.c_str()))) << "no longer published";
}

TEST_F(Plugin, ABinFileThatIsNoRegularFileOrLargerThanABankIsRefusedWithAMessage)
{
    TestFolder folder;
    // A fifo and a symlink to /dev/zero are not regular files, and the 40 GiB sparse file is over
    // the limit; each entry gets its own message, in entry order.
    ASSERT_EQ(::mkfifo(folder.At("fifo.bin").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.At("zero.bin"));
    {
        std::ofstream huge(folder.At("huge.bin"), std::ios::binary);
    }
    std::filesystem::resize_file(folder.At("huge.bin"), uintmax_t(40) << 30); // sparse
    const std::string project =
        folder.Write("bins.prj", "$[QV5820]$\nbin fifo.bin 0 0\nbin zero.bin 1 0\nbin huge.bin 0 10\n");
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, project.c_str())));
    // 4194304 is 0x400000, one more than the highest address 0x3FFFFF.
    const std::vector<MessageEntry> expected = {
        {SIMIO_LOG_ERROR, "[QV5820]" + folder.At("fifo.bin") + " is not a regular file: it was not read."},
        {SIMIO_LOG_ERROR, "[QV5820]" + folder.At("zero.bin") + " is not a regular file: it was not read."},
        {SIMIO_LOG_ERROR,
         "[QV5820]" + folder.At("huge.bin") + " is larger than the limit of 4194304 bytes: it was not read."},
    };
    EXPECT_EQ(m_messages.Entries(), expected);
}

TEST_F(Plugin, LoadConfigFailsOnlyWhenTheFileCannotBeOpened)
{
    // Only a file that cannot be opened fails, and it leaves the title unchanged; an empty file
    // succeeds and sets nothing.
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, "/no/such/project.prj")));
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("QV5820"));
    TestFolder folder;
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, folder.Write("empty.prj", "").c_str())));
}

TEST_F(Plugin, TheDemoProjectLoadsWithoutMessages)
{
    TestFolder folder;
    std::ifstream demo(std::string(DEMO_PROJECT_DIR) + "/demo.prj", std::ios::binary);
    std::stringstream text;
    text << demo.rdbuf();
    folder.Write("demo.bin", "FONT");
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, folder.Write("demo.prj", text.str()).c_str())));
    // 192 x 96 is 64 x 32 at a dot size of 3, and the mode 1 read returns the first byte of
    // demo.bin.
    EXPECT_EQ(Window()->size(), QSize(64 * 3, 32 * 3));
    Write(0x30, 0x10);
    EXPECT_EQ(Read(0x34), 'F');
    EXPECT_TRUE(m_messages.Entries().empty());
}

} // namespace
