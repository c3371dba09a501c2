// ZqKey.dll as the host binds it: the exports, the object's interfaces, and the demo's key
// matrix driven through the chip's memory by key events.
#include <QKeyEvent>
#include <QRadioButton>
#include <QWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "chip/Chip.h"
#include "plugins/keyboard/tests/KeyTestSupport.h"
#include "host/HostObject.h"
#include "host/IOApiClassLibLoad.h"

namespace {

// The ids the tests query. QueryInterface on the config interface answers both ROOT and KEY with
// the ISimIOKey itself.
const SimIOInterfaceId ROOT = SimIOMakeId(0, 0, 0);
const SimIOInterfaceId KEY = SimIOMakeId(5, 2, 0);
const SimIOInterfaceId VIEW = SimIOMakeId(3, 2, 0);
const SimIOInterfaceId CONFIG = SimIOMakeId(4, 2, 0);

class PluginTest : public ApplicationTest {
protected:
    // The chip is handed to the host before any Bind. Direction bytes 4, 8 and 11 at 0xFF make
    // ports A, C and D all inputs, and bytes 1, 7, 10 and 5 start high.
    void SetUp() override
    {
        ASSERT_TRUE(m_library.Load(KEY_DEVICE_PATH));
        m_host.SetChip(m_chip.get());
        m_chip->ChipMemory[4] = m_chip->ChipMemory[8] = m_chip->ChipMemory[11] = 0xFF;
        m_chip->ChipMemory[1] = m_chip->ChipMemory[7] = m_chip->ChipMemory[10] = m_chip->ChipMemory[5] = 0xFF;
    }
    // UnSetup runs only for a loaded library. A test that already called it gets false back here,
    // and that result is ignored.
    void TearDown() override
    {
        if (m_library.IsLoaded()) m_library.UnSetup()();
        m_library.Release();
    }
    // SimIOSetup and SimIOCreateObject, then the interfaces the host asks for.
    void Bind(void* a_pMainWindow)
    {
        // Setup must come before CreateObject, which fails while the library is not set up. The
        // view and config interfaces are then asked of that same object.
        SimIOHostInfo info = m_host.MakeHostInfo(a_pMainWindow, 7);
        ASSERT_TRUE(SIMIO_TRUE(m_library.Setup()(&info)));
        void* object = nullptr;
        ASSERT_TRUE(SIMIO_TRUE(m_library.CreateObject()(&object)));
        m_key = static_cast<ISimIOKey*>(object);
        void* out = nullptr;
        ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_key, QueryInterface, VIEW, &out)));
        m_view = static_cast<ISimIOView*>(out);
        ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_key, QueryInterface, CONFIG, &out)));
        m_config = static_cast<ISimIOConfig*>(out);
    }
    void Bind() { Bind(&m_mainWindow); }
    // Stores a port register byte, then calls PortWritten so the object sees the new value.
    void Write(int32_t a_reg, uint8_t a_value)
    {
        m_chip->ChipMemory[a_reg] = a_value;
        SIMIO_CALL(m_key, PortWritten, a_reg, 1, 8);
    }
    // Posts to the main window given to Setup and drains the queue, so the plugin has the event
    // before the next Scan.
    void Key(QEvent::Type a_type, int a_key, Qt::KeyboardModifiers a_modifiers = Qt::NoModifier)
    {
        QCoreApplication::postEvent(&m_mainWindow, new QKeyEvent(a_type, a_key, a_modifiers));
        QCoreApplication::processEvents();
    }
    // Uses EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
    // returns a value.
    QWidget* Window()
    {
        void* window = nullptr;
        EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, GetWindow, &window)));
        return static_cast<QWidget*>(window);
    }

    // m_messages is declared before m_host, which is built on it. m_mainWindow is made after the
    // ApplicationTest base has created the QApplication that a widget needs.
    std::unique_ptr<Chip> m_chip = std::make_unique<Chip>();
    MessageList m_messages;
    HostObject m_host{m_messages};
    QWidget m_mainWindow;
    IOApiClassLibLoad m_library;
    ISimIOKey* m_key = nullptr;
    ISimIOView* m_view = nullptr;
    ISimIOConfig* m_config = nullptr;
    TestFolder m_folder;
};

// Every export but CreateSoundObject must be present.
TEST_F(PluginTest, ExportsTheKeyboardsExports)
{
    EXPECT_NE(m_library.Setup(), nullptr);
    EXPECT_NE(m_library.UnSetup(), nullptr);
    EXPECT_NE(m_library.QueryCaps(), nullptr);
    EXPECT_NE(m_library.CreateObject(), nullptr);
    EXPECT_NE(m_library.CreateObjectEx(), nullptr);
    EXPECT_EQ(m_library.CreateSoundObject(), nullptr);
}

// QueryCaps fills the id, version and description whatever size the caller declares, 0 included. A
// null pointer gives false.
TEST_F(PluginTest, CapsAreFilledWhateverTheSize)
{
    for (uint32_t size : {uint32_t(sizeof(SimIOCaps)), 16u, 20u, 0u}) {
        SimIOCaps caps{};
        caps.size = size;
        ASSERT_TRUE(SIMIO_TRUE(m_library.QueryCaps()(&caps)));
        EXPECT_EQ(caps.interfaceId, 5u);
        EXPECT_EQ(caps.version, 1u);
        EXPECT_STREQ(caps.description, "這是給zq1203,zq1204 用的key 模理器");
    }
    EXPECT_FALSE(SIMIO_TRUE(m_library.QueryCaps()(nullptr)));
}

// Before Setup, UnSetup fails, and CreateObject fails and sets out to null.
TEST_F(PluginTest, OneObjectWhileSetUpAndNoAnswersWithoutADevice)
{
    void* out = &m_folder;
    EXPECT_FALSE(SIMIO_TRUE(m_library.UnSetup()()));
    EXPECT_FALSE(SIMIO_TRUE(m_library.CreateObject()(&out)));
    EXPECT_EQ(out, nullptr);

    Bind();
    for (SimIOInterfaceId iid : {ROOT, KEY}) {
        ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, QueryInterface, iid, &out)));
        EXPECT_EQ(out, m_key);
    }
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, QueryInterface, CONFIG, &out)));
    EXPECT_EQ(out, m_config);
    // Ids that differ in one part from an interface the object has are refused, and out is set to
    // null.
    for (SimIOInterfaceId iid : {SimIOMakeId(5, 1, 0), SimIOMakeId(2, 2, 0), SimIOMakeId(4, 2, 1)}) {
        out = &m_folder;
        EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_key, QueryInterface, iid, &out)));
        EXPECT_EQ(out, nullptr);
    }
    // While one object exists, CreateObject and CreateObjectEx both refuse another, and CheckChip
    // accepts any chip name.
    out = &m_folder;
    EXPECT_FALSE(SIMIO_TRUE(m_library.CreateObject()(&out)));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(SIMIO_TRUE(m_library.CreateObjectEx()(&out, 3)));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, CheckChip, "RK5120")));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, CheckChip, "anything")));

    // Without its input device the object answers nothing and leaves out alone.
    EXPECT_TRUE(SIMIO_TRUE(m_library.UnSetup()()));
    // Unlike the refusals above, this one leaves out as it was. A second UnSetup then fails.
    out = &m_folder;
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_key, QueryInterface, KEY, &out)));
    EXPECT_EQ(out, &m_folder);
    EXPECT_FALSE(SIMIO_TRUE(m_library.UnSetup()()));
}

// A missing file gives false. A file with a bad line still gives true, and both its messages reach
// the host's list with the prefix.
TEST_F(PluginTest, LoadConfigLogsThroughTheHost)
{
    Bind();
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, m_folder.At("none.prj").c_str())));
    std::string path = m_folder.Write("p.prj", "$[ZQKey]$\nDef PA0 PC3 a\nDef PA0\n");
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, path.c_str())));
    EXPECT_THAT(m_messages.Entries(),
                ::testing::ElementsAre(Info("按鍵 a 設定在 PA0 PC3"),
                                       Error("沒有足夠的參數 : using Def <scan> <output> <key>")));
}

// The demo's matrix: rows PC0-PC3 and PD0 driven low one at a time, columns PA4-PA7.
struct DemoRow {
    int key;
    Qt::KeyboardModifiers modifiers;
    uint8_t pc, pd;   // the row driven; PD1 stays low as the firmware keeps it
    uint8_t columns;  // PA7-PA4 as read
};

// Key_1 with PC0 low (0xFE) pulls PA4, reading 0xE; with PC1 low instead, it reads 0xF. Escape and
// Space sit on the PD0 row, which 0xFC lowers, so Space reads 0xF when only PC0-PC3 are low.
// Keypad Up is scan code 72, not Up's 200, so it pulls nothing where Up gives 0x7.
const DemoRow DEMO_ROWS[] = {
    {Qt::Key_1, Qt::NoModifier, 0xFE, 0xFD, 0xE},      {Qt::Key_1, Qt::NoModifier, 0xFD, 0xFD, 0xF},
    {Qt::Key_Up, Qt::NoModifier, 0xFE, 0xFD, 0x7},     {Qt::Key_6, Qt::NoModifier, 0xFD, 0xFD, 0xB},
    {Qt::Key_Left, Qt::NoModifier, 0xFB, 0xFD, 0x7},   {Qt::Key_Backspace, Qt::NoModifier, 0xF7, 0xFD, 0xE},
    {Qt::Key_Return, Qt::NoModifier, 0xF7, 0xFD, 0xB}, {Qt::Key_Escape, Qt::NoModifier, 0xFF, 0xFC, 0xE},
    {Qt::Key_Space, Qt::NoModifier, 0xFF, 0xFC, 0xD},  {Qt::Key_Space, Qt::NoModifier, 0xF0, 0xFD, 0xF},
    {Qt::Key_0, Qt::NoModifier, 0xF0, 0xFC, 0xD},      {Qt::Key_Up, Qt::KeypadModifier, 0xFE, 0xFD, 0xF},
};

// The object is acquired before any key event. Each row is written, pressed and scanned, then
// released and scanned back to all columns high.
TEST_F(PluginTest, DemoMatrixThroughTheChipsMemory)
{
    Bind();
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, DEMO_PROJECT)));
    for (const MessageEntry& entry : m_messages.Entries()) EXPECT_EQ(entry.level, 0) << entry.text;
    Write(4, 0xF8);  // PA4-PA7 inputs (PA3 too), PA0-PA2 outputs
    Write(1, 0xFF);
    Write(8, 0xF0);  // PC0-PC3 outputs
    Write(11, 0xFC); // PD0, PD1 outputs
    SIMIO_CALL(m_key, Acquire);
    for (const DemoRow& row : DEMO_ROWS) {
        Write(7, row.pc);
        Write(10, row.pd);
        Key(QEvent::KeyPress, row.key, row.modifiers);
        SIMIO_CALL(m_key, Scan);
        // The high nibble of port A's data byte is PA7-PA4. A held key on the driven row clears
        // its column's bit.
        EXPECT_EQ(m_chip->ChipMemory[1] >> 4, row.columns) << std::hex << row.key << " " << int(row.pc);
        Key(QEvent::KeyRelease, row.key, row.modifiers);
        SIMIO_CALL(m_key, Scan);
        EXPECT_EQ(m_chip->ChipMemory[1] >> 4, 0xF);
    }
    // PD1 is low: Sound leaves PA3 high, Mute pulls it low.
    EXPECT_EQ(m_chip->ChipMemory[1] & 0x08, 0x08);
    // The switch buttons are found by object name. Clicking Mute takes effect at the next Scan,
    // which pulls PA3 low, and it unchecks Sound.
    QRadioButton* mute = Window()->findChild<QRadioButton*>("1002");
    ASSERT_NE(mute, nullptr);
    mute->click();
    SIMIO_CALL(m_key, Scan);
    EXPECT_EQ(m_chip->ChipMemory[1] & 0x08, 0x00);
    EXPECT_TRUE(mute->isChecked());
    EXPECT_FALSE(Window()->findChild<QRadioButton*>("1001")->isChecked());
    // Inactive: the keyboard leaves the pins alone.
    SIMIO_CALL(m_key, Unacquire);
    // After Unacquire, a Scan writes nothing, so port A keeps the 0xFF just written.
    Write(1, 0xFF);
    SIMIO_CALL(m_key, Scan);
    EXPECT_EQ(m_chip->ChipMemory[1], 0xFF);
}

TEST_F(PluginTest, TheWindowShowsTheSwitchesAndSizesItselfToThem)
{
    Bind();
    // The window exists from Bind on, as a tool window parented to the main window, with 100 radio
    // buttons before any project is loaded. Configure answers false.
    QWidget* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &m_mainWindow);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window->windowTitle(), "Key");
    EXPECT_EQ(window->findChildren<QRadioButton*>().size(), 100);
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_view, Configure)));

    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, DEMO_PROJECT)));
    // The two demo switches fit one row 24 high: Sound at x 2 and Mute at x 77, each 75 by 20. The
    // window is 77 + 79 = 156 wide.
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, Resize, 500, 40)));
    EXPECT_EQ(window->size(), QSize(77 + 79, 0 + 24)); // one row
    QRadioButton* sound = window->findChild<QRadioButton*>("1001");
    QRadioButton* mute = window->findChild<QRadioButton*>("1002");
    EXPECT_EQ(sound->text(), "Sound");
    EXPECT_EQ(sound->geometry(), QRect(2, 0, 75, 20));
    EXPECT_EQ(mute->geometry(), QRect(77, 0, 75, 20));
    EXPECT_TRUE(sound->isChecked());
    EXPECT_FALSE(mute->isChecked());
    // Buttons past the project's switches stay hidden.
    EXPECT_TRUE(window->findChild<QRadioButton*>("1003")->isHidden());

    // Show with 2 makes the window visible and Show with 0 hides it. GetWindowRect reports the
    // position MoveTo set and the size above.
    SIMIO_CALL(m_view, Show, 2);
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, IsVisible)));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, MoveTo, 40, 50)));
    SimIORect rect{};
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, GetWindowRect, &rect)));
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.right - rect.left, 156);
    EXPECT_EQ(rect.bottom - rect.top, 24);
    // The user drags the frameless window by its body, between the buttons.
    const QPoint grab(window->width() - 2, window->height() - 2);
    // The press lands at the bottom-right corner, off both buttons. Moving the cursor 30 right and
    // 70 down moves the window from 40, 50 to 70, 120.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(grab), QPointF(window->mapToGlobal(grab)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    const QPoint to = window->mapToGlobal(grab) + QPoint(30, 70);
    QMouseEvent drag(QEvent::MouseMove, QPointF(window->mapFromGlobal(to)), QPointF(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window, &drag);
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_view, GetWindowRect, &rect)));
    EXPECT_EQ(rect.left, 70);
    EXPECT_EQ(rect.top, 120);
    SIMIO_CALL(m_view, Show, 0);
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_view, IsVisible)));

    // A project without switches: no window size at all.
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(m_config, LoadConfig, m_folder.Write("p.prj", "$[ZQKey]$\n").c_str())));
    // With no switches, the window shrinks to 0 by 0 and hides every button.
    EXPECT_EQ(window->size(), QSize(0, 0));
    EXPECT_TRUE(sound->isHidden());
}

// A main-window handle that is no widget is not taken as a parent, so the window has none.
TEST_F(PluginTest, AHandleThatIsNoWidgetIsNotFollowed)
{
    Bind(reinterpret_cast<void*>(uintptr_t{0x1234}));
    EXPECT_EQ(Window()->parentWidget(), nullptr);
}

// When the owner is deleted first, the view answers false to IsVisible and GetWindow, and UnSetup
// still succeeds.
TEST_F(PluginTest, TheOwnerMayDeleteTheWindowFirst)
{
    auto owner = std::make_unique<QWidget>();
    Bind(owner.get());
    owner.reset();
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_view, IsVisible)));
    void* window = &m_folder;
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(m_view, GetWindow, &window)));
    EXPECT_TRUE(SIMIO_TRUE(m_library.UnSetup()()));
}

} // namespace
