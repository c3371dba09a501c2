// The key-state table fed by the application's key events.
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <ostream>

#include "plugins/keyboard/model/XkbKeyCodes.h"
#include "plugins/keyboard/tests/KeyTestSupport.h"
#include "plugins/keyboard/window/ApplicationKeyboard.h"
#include "plugins/keyboard/window/QtKeyCodes.h"

namespace {

// One expectation for ScanCodeOfQtKey: a Qt key and its modifiers against the scan code they must
// give, or -1 where they must give none.
struct QtKeyRow {
    int key;
    Qt::KeyboardModifiers modifiers;
    int32_t code; // -1: no key
};

// In these rows an extended key's code is its plain code plus 128, and the keypad modifier picks
// between them. Enter with it gives 156 = 128 + 28, while Return gives 28. Up without it gives
// 200, while keypad Up gives 72, the code of keypad 8. A character gives the key that types it
// whatever the shift state, so Asterisk off the keypad is 9, the 8 key.
const QtKeyRow QT_KEY_ROWS[] = {
    {Qt::Key_A, Qt::NoModifier, 30},          {Qt::Key_A, Qt::ShiftModifier, 30},
    {Qt::Key_Exclam, Qt::ShiftModifier, 2},   {Qt::Key_AsciiTilde, Qt::NoModifier, 41},
    {Qt::Key_Escape, Qt::NoModifier, 1},      {Qt::Key_Return, Qt::NoModifier, 28},
    {Qt::Key_Enter, Qt::KeypadModifier, 156}, {Qt::Key_Space, Qt::NoModifier, 57},
    {Qt::Key_Backspace, Qt::NoModifier, 14},  {Qt::Key_Up, Qt::NoModifier, 200},
    {Qt::Key_Up, Qt::KeypadModifier, 72},     {Qt::Key_8, Qt::KeypadModifier, 72},
    {Qt::Key_8, Qt::NoModifier, 9},           {Qt::Key_Asterisk, Qt::KeypadModifier, 55},
    {Qt::Key_Asterisk, Qt::NoModifier, 9},    {Qt::Key_Slash, Qt::KeypadModifier, 181},
    {Qt::Key_Minus, Qt::KeypadModifier, 74},  {Qt::Key_Plus, Qt::KeypadModifier, 78},
    {Qt::Key_Period, Qt::KeypadModifier, 83}, {Qt::Key_Shift, Qt::ShiftModifier, 42},
    {Qt::Key_Control, Qt::NoModifier, 29},    {Qt::Key_Alt, Qt::NoModifier, 56},
    {Qt::Key_AltGr, Qt::NoModifier, 184},     {Qt::Key_F1, Qt::NoModifier, 59},
    {Qt::Key_F12, Qt::NoModifier, 88},        {Qt::Key_Delete, Qt::NoModifier, 211},
    {Qt::Key_Super_R, Qt::NoModifier, 220},   {Qt::Key_Menu, Qt::NoModifier, 221},
    {Qt::Key_CapsLock, Qt::NoModifier, 58},   {Qt::Key_NumLock, Qt::NoModifier, 69},
    {Qt::Key_unknown, Qt::NoModifier, -1},    {Qt::Key_Eacute, Qt::NoModifier, -1},
};

// value_or(-1) lets a key with no scan code, such as Key_Eacute, be compared with the -1 rows; a
// failing key is printed in hex.
TEST(QtKeyCodes, QtKeysGiveTheirScanCodes)
{
    for (const QtKeyRow& row : QT_KEY_ROWS)
        EXPECT_EQ(ScanCodeOfQtKey(row.key, row.modifiers).value_or(-1), row.code) << std::hex << row.key;
}

class ApplicationKeyboardTest : public ::testing::Test {
protected:
    // The application must exist before any widget is made. Acquire comes last, because an
    // unacquired keyboard's Read answers NotAcquired.
    void SetUp() override
    {
        EnsureApplication();
        m_keyboard = std::make_unique<ApplicationKeyboard>();
        m_target = std::make_unique<QWidget>();
        m_keyboard->Acquire();
    }
    // Posts to a widget the keyboard is never given, then drains the queue, so the keyboard must
    // pick up key events sent to any widget of the application. a_native carries an xkb keycode,
    // or 0 where the test gives none.
    void Post(QEvent::Type a_type, int a_key, Qt::KeyboardModifiers a_modifiers, quint32 a_native = 0,
              bool a_repeat = false)
    {
        QCoreApplication::postEvent(m_target.get(),
                                    new QKeyEvent(a_type, a_key, a_modifiers, a_native, 0, 0, QString(), a_repeat));
        QCoreApplication::processEvents();
    }
    // Reads the whole 256-entry table and returns one entry: 0x80 for a held key, 0 otherwise.
    uint8_t State(int32_t a_code)
    {
        uint8_t states[256] = {};
        EXPECT_EQ(m_keyboard->Read(states), KeyboardRead::Ok);
        return states[a_code];
    }

    std::unique_ptr<ApplicationKeyboard> m_keyboard;
    std::unique_ptr<QWidget> m_target;
};

TEST_F(ApplicationKeyboardTest, PressAndReleaseByQtKey)
{
    Post(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(State(30), 0x80);
    // Keypad Enter is a key of its own, 156. Return's 28 stays up, and releasing A later leaves
    // 156 held.
    Post(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(State(156), 0x80);
    EXPECT_EQ(State(28), 0x00);
    Post(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(State(30), 0x00);
    EXPECT_EQ(State(156), 0x80);
}

TEST_F(ApplicationKeyboardTest, TheNativeScanCodeTellsLeftFromRight)
{
    // The native code of right Shift, 54, wins over the plain Key_Shift, which by itself gives
    // left Shift, 42. With Key_unknown, the native code alone names right Ctrl, 157.
    Post(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, *XkbKeycodeOfScanCode(54));
    EXPECT_EQ(State(54), 0x80);
    EXPECT_EQ(State(42), 0x00);
    Post(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, *XkbKeycodeOfScanCode(157));
    EXPECT_EQ(State(157), 0x80);
    // A native code that is no known key: the Qt key decides.
    Post(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, 300);
    // Native code 300 turns into no scan code, so Key_B decides: 48.
    EXPECT_EQ(State(48), 0x80);
}

TEST_F(ApplicationKeyboardTest, AutoRepeatDoesNotReleaseTheKey)
{
    // Qt's auto-repeat sends a release and a press that are both marked as repeats. The marked
    // release is ignored, so Z (44) stays held.
    Post(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier);
    Post(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, 0, true);
    Post(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, 0, true);
    EXPECT_EQ(State(44), 0x80);
}

TEST_F(ApplicationKeyboardTest, UnacquiredGivesNothingAndForgetsHeldKeys)
{
    Post(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // Unacquire makes Read answer NotAcquired and drops the held A, so after a new Acquire, A
    // reads as up.
    m_keyboard->Unacquire();
    uint8_t states[256] = {};
    EXPECT_EQ(m_keyboard->Read(states), KeyboardRead::NotAcquired);
    m_keyboard->Acquire();
    EXPECT_EQ(State(30), 0x00);
}

// Def GND PC3 NUMEnter ties PC3 to ground while keypad Enter is held. Byte 8 at 0xFF makes port C
// all inputs, and byte 7 holds its pins. Holding the key clears bit 3, turning 0xFF into 0xF7, and
// the release sets it back.
TEST_F(ApplicationKeyboardTest, FeedsTheModelsScan)
{
    // The whole way: a key event, Scan, the pin in memory.
    MessageList messages;
    HostLog log(messages);
    TestMemory memory;
    KeyboardModel model;
    model.SetHost(log.Interface(), memory.Interface());
    model.SetKeyboard(m_keyboard.get());
    TestFolder folder;
    ASSERT_TRUE(model.LoadConfig(folder.Write("k.prj", "$[ZQKey]$\nDef GND PC3 NUMEnter\n").c_str()));
    memory.bytes[8] = 0xFF;
    memory.bytes[7] = 0xFF;
    model.Acquire();
    Post(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    model.Scan();
    EXPECT_EQ(memory.bytes[7], 0xF7);
    Post(QEvent::KeyRelease, Qt::Key_Enter, Qt::KeypadModifier);
    model.Scan();
    EXPECT_EQ(memory.bytes[7], 0xFF);
}

} // namespace
