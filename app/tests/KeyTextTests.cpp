// The key texts of tevrin-run --key reach the keyboard device as the key their Def line
// names: every named key, the right-hand modifier keys above all (Qt has one key for the
// left and the right one), and single characters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <string>

#include "app/run/KeyText.h"
#include "plugins/keyboard/model/KeyNames.h"
#include "plugins/keyboard/window/ApplicationKeyboard.h"

namespace {

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
}

const char* const KEY_TEXTS[] = {
    "RShift", "LShift", "RCtrl", "LCtrl", "RAlt", "LAlt", "RWin", "LWin", "rshift", "APP",
    "backspace", "esc", "enter", "return", "left", "right", "up", "down", "PageUp", "PageDown",
    "Home", "end", "ins", "del", "NUMLOCK", "NUM7", "NUM8", "NUM9", "NUM-", "NUM4",
    "NUM5", "NUM6", "NUM+", "NUM1", "NUM2", "NUM3", "NUM0", "NUMIns", "NUM.", "NUMDel",
    "NUMEnter", "NUM*", "NUM/", "tab", "CapLock", "Space", "F1", "F6", "F12", "a",
    "Z", "5", "!", "~", "/", "*",
};

TEST(KeyText, EveryKeyTextReachesTheKeyItsDefNames)
{
    EnsureApplication();
    ApplicationKeyboard keyboard;
    keyboard.Acquire();
    QWidget target;
    for (const char* text : KEY_TEXTS) {
        const std::optional<int32_t> code = KeyCodeOfText(text);
        ASSERT_TRUE(code.has_value()) << text;
        const std::optional<KeyStroke> stroke = KeyStrokeOf(text);
        ASSERT_TRUE(stroke.has_value()) << text;

        QApplication::sendEvent(&target, KeyEventOf(*stroke, true).get());
        uint8_t states[256] = {};
        ASSERT_EQ(keyboard.Read(states), KeyboardRead::Ok);
        for (int i = 0; i < 256; ++i) EXPECT_EQ(states[i], i == *code ? 0x80 : 0x00) << text << " key " << i;

        QApplication::sendEvent(&target, KeyEventOf(*stroke, false).get());
        ASSERT_EQ(keyboard.Read(states), KeyboardRead::Ok);
        EXPECT_EQ(states[*code], 0x00) << text;
    }
}

} // namespace
