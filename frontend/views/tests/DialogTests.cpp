// The "Input Address" exchange and the value dialog, answered through their real widgets.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "frontend/views/InputAddressDialog.h"
#include "frontend/views/ValueDialog.h"
#include "frontend/views/ValueInput.h"
#include "frontend/views/tests/ViewsTestSupport.h"

namespace {

// A literal copy of VALUE_TEXT_HINT, so any change to the hint that is shown fails these checks.
const char* const HINT = "Hex : xxxH\nBIN : xxxxb\nOCT: xxxxO\nDEC : xxxx";

// Searches every QLabel child, so the hint is found wherever the layout puts it.
bool HasLabel(const QWidget& a_dialog, const QString& a_strText)
{
    for (const QLabel* label : a_dialog.findChildren<QLabel*>()) {
        if (label->text() == a_strText) return true;
    }
    return false;
}

bool HasOkAndCancel(const QWidget& a_dialog)
{
    // Requires exactly OK and Cancel: any extra standard button makes the flags differ.
    const QDialogButtonBox* box = a_dialog.findChild<QDialogButtonBox*>();
    return box != nullptr && box->standardButtons() == (QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

} // namespace

TEST(InputAddressDialogTest, ShowsTheHintAndKeepsAtMostTenCharacters)
{
    // The constructor puts the given text into the field unchanged.
    CInputAddressDlg dlg(QStringLiteral("C000H"));
    EXPECT_EQ(dlg.windowTitle(), "Input Address");
    EXPECT_TRUE(HasLabel(dlg, HINT));
    EXPECT_TRUE(HasOkAndCancel(dlg));
    EXPECT_EQ(dlg.Text(), "C000H");
    dlg.Edit()->clear();
    // Ten of the thirteen typed characters are kept; the field's maximum length drops the rest.
    QTest::keyClicks(dlg.Edit(), "123456789ABCH");
    EXPECT_EQ(dlg.Text(), "123456789A");
}

TEST(InputAddressDialogTest, OpensWithTheValueInHexAndGivesTheTypedValue)
{
    struct Case {
        uint32_t initial;
        const char* shown;
        const char* typed;
        uint32_t value;
    };
    // The initial value is shown with at least four hex digits, and each typed text is read in its
    // own form: 1010b is 10, 17o is 15 and 300 is decimal.
    const Case cases[] = {
        {0x12, "0012H", "1234H", 0x1234},
        {0xC000, "C000H", "1010b", 10},
        {0x12345, "12345H", "17o", 15},
        {0, "0000H", "300", 300},
    };
    for (const Case& c : cases) {
        RecordingNotifier notifier;
        SeenDialog seen;
        ModalAnswerer answers({TypeAndAccept(QString::fromLatin1(c.typed), &seen)});
        EXPECT_EQ(AskAddress(nullptr, c.initial, notifier), std::optional<uint32_t>(c.value)) << c.typed;
        EXPECT_EQ(seen.title, "Input Address");
        EXPECT_EQ(seen.value, c.shown);
        EXPECT_TRUE(notifier.calls.empty());
        EXPECT_EQ(answers.Unexpected(), 0);
    }
}

TEST(InputAddressDialogTest, ARefusedTextIsReportedAndOpensTheDialogAgainWithIt)
{
    // Each text must be refused, the empty one included, and the second dialog must open with the
    // refused text rather than the initial 0100H.
    for (const char* refused : {"12G", "1AB", "19O", "1GH", ""}) {
        RecordingNotifier notifier;
        SeenDialog first, second;
        ModalAnswerer answers({TypeAndAccept(QString::fromLatin1(refused), &first), Cancel(&second)});
        EXPECT_EQ(AskAddress(nullptr, 0x0100, notifier), std::nullopt) << refused;
        EXPECT_EQ(first.value, "0100H");
        EXPECT_EQ(second.value, refused);
        EXPECT_EQ(second.title, "Input Address");
        ASSERT_EQ(notifier.calls.size(), 1u) << refused;
        EXPECT_EQ(notifier.calls[0].text, "Please input a Dec, Hex(H) or Oct(O) data.");
        EXPECT_EQ(notifier.calls[0].caption, "Error");
        EXPECT_EQ(notifier.calls[0].icon, NotifyIcon::Warning);
        EXPECT_EQ(notifier.calls[0].buttons, NotifyButtons::Ok);
        // Two answers: the refused accept and the Cancel that ends the loop.
        EXPECT_EQ(answers.Answered(), 2);
    }
}

TEST(InputAddressDialogTest, AfterARefusalACorrectedTextIsTaken)
{
    RecordingNotifier notifier;
    // 19o is refused, then 17o is read as octal 15, with only one warning between them.
    ModalAnswerer answers({TypeAndAccept("19o"), TypeAndAccept("17o")});
    EXPECT_EQ(AskAddress(nullptr, 0, notifier), std::optional<uint32_t>(15));
    EXPECT_EQ(notifier.calls.size(), 1u);
}

TEST(InputAddressDialogTest, CancelGivesNothing)
{
    RecordingNotifier notifier;
    ModalAnswerer answers({Cancel()});
    EXPECT_EQ(AskAddress(nullptr, 0x8000, notifier), std::nullopt);
    // Cancel ends the exchange without any warning.
    EXPECT_TRUE(notifier.calls.empty());
}

TEST(ValueDialogTest, ShowsTheNameTheValueAndTheHint)
{
    CValueDlg dlg(QStringLiteral("0200"), QStringLiteral("FFH"));
    // Compared as UTF-8 bytes, so the check does not depend on how this source file is encoded.
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("\xE6\x9B\xB4\xE6\x94\xB9")); // 更改
    EXPECT_EQ(dlg.NameLabel()->text(), "0200");
    EXPECT_EQ(dlg.Edit()->text(), "FFH");
    EXPECT_EQ(dlg.Value(), "FFH");
    EXPECT_TRUE(HasLabel(dlg, HINT));
    EXPECT_TRUE(HasOkAndCancel(dlg));
}

TEST(ValueDialogTest, AskValueGivesTheTypedTextOnOkAndNothingOnCancel)
{
    {
        SeenDialog seen;
        ModalAnswerer answers({TypeAndAccept("12G", &seen)});
        // AskValue does no parsing: 12G, which ParseValueText refuses, comes back exactly as
        // typed.
        EXPECT_EQ(AskValue(nullptr, "PC", QString()), std::optional<QString>("12G"));
        EXPECT_EQ(seen.name, "PC");
        // An empty initial value opens an empty field.
        EXPECT_EQ(seen.value, "");
    }
    {
        ModalAnswerer answers({Cancel()});
        EXPECT_EQ(AskValue(nullptr, "A", "05H"), std::nullopt);
    }
}

TEST(ValueInputTest, ReadsTheFourFormsAndRefusesTheRest)
{
    // Suffixes are read in either case, as h, O and b show.
    EXPECT_EQ(ParseValueText("0FFh"), 255);
    EXPECT_EQ(ParseValueText("17O"), 15);
    EXPECT_EQ(ParseValueText("101b"), 5);
    // A leading minus is read as decimal.
    EXPECT_EQ(ParseValueText("-3"), -3);
    // "12 " with a trailing space is refused, so ParseValueText does not trim what is typed.
    for (const char* refused : {"", "12G", "1AB", "12 "}) EXPECT_EQ(ParseValueText(refused), std::nullopt) << refused;
}
