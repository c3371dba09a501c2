/*
 * Tests the Address tab of the BreakPoint dialog against a real BreakPointList, with message boxes
 * caught by a RecordingNotifier. The list opens with a blank row 0 followed by the engine's break
 * points, newest first. The current row decides what the fields show and which of Add, Modify and
 * Remove are enabled. Add, Modify and Remove change the engine at once, while check boxes reach
 * the engine only when the dialog is left by Exit or the close box, not by Escape. SetRules adds
 * the condition, hit count and log fields, and CDlgBreakCondition edits the rule of one address.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cpu/BreakPointList.h"
#include "frontend/breakpoints/CDlgBreakCondition.h"
#include "frontend/breakpoints/CDlgBreakPoint.h"
#include "tests/RecordingNotifier.h"
#include "frontend/breakpoints/tests/TestApplication.h"

namespace {

// Shown with the caption Input Error when the address text does not parse as a number, as with 12G
// or 1GH.
const char* const INPUT_ERROR = "Wrong format of input data.\n\nxxxxH is Hexadecimal value.   \n"
                                "xxxxO is Octave value.\n The others are decimal values.";
// Shown with the caption Error when the text parses but the engine refuses it: out of range,
// negative, or an address already set.
const char* const ADD_FAILED = "Failure to add the brake point, brake point has already been set or wrong address.";

// Each test seeds the engine as it needs and then opens its dialog with Open. The engine and the
// notifier are declared first, so they outlive the dialog.
class DlgBreakPointTest : public ::testing::Test {
protected:
    // A QApplication must exist before any widget is made.
    DlgBreakPointTest() { EnsureApplication(); }

    // Break points in the engine, in the order given.
    void Seed(uint32_t a_nAddress, const char* a_zNote, bool a_bEnabled = true)
    {
        // Adds an address break point with its note, enabled or not. On failure the ASSERT returns
        // only from this helper, not from the test.
        BreakPointInfo info{17, BP_ADDRESS | BP_ENABLED | BP_NOTE, a_nAddress, a_zNote, uint8_t(a_bEnabled)};
        ASSERT_EQ(m_engine.AddBreakPoint(&info), BP_S_OK);
    }
    CDlgBreakPoint& Open()
    {
        // Each call replaces the previous dialog, which the unique_ptr destroys, so a loop can
        // open a fresh dialog on each pass that reads the engine anew.
        m_pDlg = std::make_unique<CDlgBreakPoint>(m_engine.Interface(), m_notifier);
        // Shown so that visibility, focus and the simulated mouse clicks act on a real window.
        m_pDlg->show();
        return *m_pDlg;
    }

    // The engine's state at an address: nothing, or {enabled, note}.
    std::optional<std::pair<bool, std::string>> Engine(uint32_t a_nAddress)
    {
        BreakPointInfo out{17, 0, 0, nullptr, 0};
        // Any status other than BP_S_OK, as for an address with no break point, gives nullopt.
        if (m_engine.GetBreakPoint(a_nAddress, &out) != BP_S_OK) return std::nullopt;
        return std::make_pair(out.enabled != 0, std::string(out.note));
    }
    std::vector<uint32_t> EngineOrder()
    {
        std::vector<uint32_t> order;
        BreakPointInfo out{17, 0, 0, nullptr, 0};
        // Walks the engine from GetFirstBreakPoint through GetNextBreakPoint until a status other
        // than BP_S_OK. The tests expect this order to be the order of adding, oldest first.
        for (SimIOStatus s = m_engine.GetFirstBreakPoint(&out); s == BP_S_OK; s = m_engine.GetNextBreakPoint(&out)) {
            order.push_back(out.address);
        }
        return order;
    }

    QListWidget* List() { return m_pDlg->List(); }
    std::vector<QString> RowTexts()
    {
        std::vector<QString> texts;
        for (int i = 0; i < List()->count(); ++i) texts.push_back(List()->item(i)->text());
        return texts;
    }
    // True only for Qt::Checked. Row 0 has no check state, so it reads as unchecked.
    bool Checked(int a_nRow) { return List()->item(a_nRow)->checkState() == Qt::Checked; }
    // Clicks a row the way a user would, so the selection signals fire. With ControlModifier the
    // click toggles that row in the selection and leaves the other rows alone.
    void ClickRow(int a_nRow, Qt::KeyboardModifiers a_modifiers = Qt::NoModifier)
    {
        QRect rect = List()->visualItemRect(List()->item(a_nRow));
        // Right of any check box, on the row's text.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, a_modifiers, QPoint(rect.right() - 4, rect.center().y()));
    }
    void Click(QPushButton* a_pButton) { QTest::mouseClick(a_pButton, Qt::LeftButton); }
    void TypeAndAdd(const QString& a_strAddress, const QString& a_strNote)
    {
        m_pDlg->AddressEdit()->setText(a_strAddress);
        m_pDlg->NoteEdit()->setText(a_strNote);
        Click(m_pDlg->AddButton());
    }

    // The enabled state of the three buttons and whether the address field is read-only, compared
    // as one value through the defaulted operator==.
    struct Buttons {
        bool add, modify, remove, addressReadOnly;
        bool operator==(const Buttons&) const = default;
    };
    Buttons State()
    {
        return {m_pDlg->AddButton()->isEnabled(), m_pDlg->ModifyButton()->isEnabled(),
                m_pDlg->RemoveButton()->isEnabled(), m_pDlg->AddressEdit()->isReadOnly()};
    }

    BreakPointList m_engine;
    RecordingNotifier m_notifier;
    std::unique_ptr<CDlgBreakPoint> m_pDlg;
};

TEST_F(DlgBreakPointTest, CaptionsLabelsAndLimits)
{
    CDlgBreakPoint& dlg = Open();
    EXPECT_EQ(dlg.windowTitle(), "BreakPoint");
    // Without SetRules the dialog has only the Address tab and only these two labels.
    ASSERT_EQ(dlg.Tabs()->count(), 1);
    EXPECT_EQ(dlg.Tabs()->tabText(0), "Address");
    std::vector<QString> labels;
    for (const QLabel* label : dlg.findChildren<QLabel*>()) labels.push_back(label->text());
    EXPECT_EQ(labels, (std::vector<QString>{"addreess", "Note"}));
    EXPECT_EQ(dlg.AddButton()->text(), "&Add");
    EXPECT_TRUE(dlg.AddButton()->isDefault());
    EXPECT_EQ(dlg.ModifyButton()->text(), "&Modify");
    EXPECT_EQ(dlg.RemoveButton()->text(), "&Remove");
    EXPECT_EQ(dlg.ExitButton()->text(), "&Exit");
    // The address field takes at most 10 characters and the note at most 128.
    EXPECT_EQ(dlg.AddressEdit()->maxLength(), 10);
    EXPECT_EQ(dlg.NoteEdit()->maxLength(), 128);
    // Extended selection lets Control-click build the multi-row selections that later tests use.
    EXPECT_EQ(dlg.List()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(DlgBreakPointTest, OpeningListsTheEngineNewestFirstWithRowZeroSelected)
{
    // Seeded 8000H, 9000H, C0H. The list shows them in reverse, newest first, after the blank row.
    Seed(0x8000, "start");
    Seed(0x9000, "off", false);
    Seed(0xC0, "");
    Open();
    // A row's text is the address as four hex digits and H in brackets, then three spaces, then
    // the note. An empty note therefore leaves the trailing spaces.
    EXPECT_EQ(RowTexts(), (std::vector<QString>{"", "[00C0H]   ", "[9000H]   off", "[8000H]   start"}));
    EXPECT_FALSE(List()->item(0)->data(Qt::CheckStateRole).isValid()) << "row 0 has no check box";
    EXPECT_TRUE(Checked(1));
    EXPECT_FALSE(Checked(2));
    EXPECT_TRUE(Checked(3));
    EXPECT_EQ(List()->currentRow(), 0);
    ASSERT_EQ(List()->selectedItems().size(), 1);
    EXPECT_EQ(List()->row(List()->selectedItems().front()), 0);
    // With only the blank row selected, Add alone is enabled and the address can be edited.
    EXPECT_EQ(State(), (Buttons{true, false, false, false}));
    EXPECT_TRUE(m_pDlg->AddressEdit()->text().isEmpty());
}

TEST_F(DlgBreakPointTest, ButtonsAndFieldsFollowTheSelection)
{
    Seed(0x8000, "start");
    Seed(0x9000, "loop");
    Open(); // rows: "", 9000, 8000

    struct Step {
        int row;
        Qt::KeyboardModifiers modifiers;
        Buttons buttons;
        const char* address;
        const char* note;
    };
    // The current row decides the fields and whether Add or Modify is on. Row 0 gives empty,
    // editable fields and Add. Any other row shows its address read-only, shows its note and
    // enables Modify. Remove is on while a break point row is selected. Trace: after row 1 and
    // then Control-click on row 0, row 1 is still selected, so Remove stays on while Add takes
    // over from Modify.
    const std::vector<Step> steps = {
        {1, Qt::NoModifier, {false, true, true, true}, "9000H", "loop"},
        {0, Qt::ControlModifier, {true, false, true, false}, "", ""},   // caret on row 0 among others
        {2, Qt::ControlModifier, {false, true, true, true}, "8000H", "start"},
        {0, Qt::NoModifier, {true, false, false, false}, "", ""},       // row 0 alone
        {0, Qt::ControlModifier, {false, false, false, false}, "", ""}, // nothing selected
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.row);
        ClickRow(s.row, s.modifiers);
        EXPECT_EQ(State(), s.buttons);
        EXPECT_EQ(m_pDlg->AddressEdit()->text(), s.address);
        EXPECT_EQ(m_pDlg->NoteEdit()->text(), s.note);
    }
}

TEST_F(DlgBreakPointTest, AddRefusalsShowTheirMessagesAndChangeNothing)
{
    Seed(0x8000, "start");
    Open();
    struct Case {
        const char* address;
        const char* text; // nullptr: no message
        const char* caption;
    };
    // An empty address is ignored without a message. 32768 is 8000H in decimal, so it is refused
    // as a duplicate just like 8000H.
    const std::vector<Case> cases = {
        {"", nullptr, nullptr},
        {"12G", INPUT_ERROR, "Input Error"},
        {"1GH", INPUT_ERROR, "Input Error"},
        {"10000H", ADD_FAILED, "Error"},
        {"-1", ADD_FAILED, "Error"},
        {"8000H", ADD_FAILED, "Error"},
        {"32768", ADD_FAILED, "Error"}, // the same address in decimal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Cleared for each case, so the size check counts only that case's box.
        m_notifier.calls.clear();
        TypeAndAdd(c.address, "note");
        if (c.text == nullptr) {
            EXPECT_TRUE(m_notifier.calls.empty());
        } else {
            ASSERT_EQ(m_notifier.calls.size(), 1u);
            EXPECT_EQ(m_notifier.calls[0].text, c.text);
            EXPECT_EQ(m_notifier.calls[0].caption, c.caption);
            EXPECT_EQ(m_notifier.calls[0].icon, NotifyIcon::Warning);
            EXPECT_EQ(m_notifier.calls[0].buttons, NotifyButtons::Ok);
        }
        // Whatever is refused, the list keeps its blank row and 8000H.
        EXPECT_EQ(List()->count(), 2);
        EXPECT_EQ(EngineOrder(), std::vector<uint32_t>{0x8000});
    }
}

// 0C000H is read as hex, C000H. 300o is octal: 3 × 64 = 192 = C0H. Each new row goes in at row 1,
// so C0H, added last, sits above C000H.
TEST_F(DlgBreakPointTest, AddPutsTheNewestRowAtTheTopChecked)
{
    Open();
    TypeAndAdd("0C000H", "loop");
    m_pDlg->AddressEdit()->setText("300o");
    m_pDlg->NoteEdit()->clear();
    QTest::keyClick(m_pDlg->AddressEdit(), Qt::Key_Return); // Add is the default button
    EXPECT_TRUE(m_notifier.calls.empty());
    EXPECT_EQ(RowTexts(), (std::vector<QString>{"", "[00C0H]   ", "[C000H]   loop"}));
    EXPECT_TRUE(Checked(1));
    EXPECT_TRUE(Checked(2));
    EXPECT_EQ(Engine(0xC000), std::make_pair(true, std::string("loop")));
    EXPECT_EQ(Engine(0xC0), std::make_pair(true, std::string()));
    EXPECT_EQ(m_pDlg->AddressEdit()->text(), "300o") << "the fields keep their text";
    // After an add, the selection goes back to the blank row.
    EXPECT_EQ(List()->currentRow(), 0);
}

// Seeded 8000H disabled, then 9000H enabled. Modify writes the new note to the engine but leaves
// the engine's enabled state as seeded. The list keeps the flipped check mark.
TEST_F(DlgBreakPointTest, ModifyChangesOnlyTheNoteAndKeepsTheCheckMark)
{
    Seed(0x8000, "start", false);
    Seed(0x9000, "loop");
    Open(); // rows: "", 9000 checked, 8000 unchecked

    // Each tuple holds the row, its address and the enabled state the engine must still report.
    for (const auto& [row, address, engineEnabled] :
         {std::tuple{2, 0x8000u, false}, std::tuple{1, 0x9000u, true}}) {
        SCOPED_TRACE(address);
        ClickRow(row);
        // The user flips the check box and edits the note; Modify writes only the note.
        const bool wasChecked = Checked(row);
        List()->item(row)->setCheckState(wasChecked ? Qt::Unchecked : Qt::Checked);
        m_pDlg->NoteEdit()->setText("changed");
        Click(m_pDlg->ModifyButton());

        EXPECT_EQ(Engine(address), std::make_pair(engineEnabled, std::string("changed")));
        EXPECT_EQ(List()->item(row)->text(), CDlgBreakPoint::RowText(address, "changed"));
        EXPECT_EQ(Checked(row), !wasChecked);
        // The modified row stays current and selected.
        EXPECT_EQ(List()->currentRow(), row);
        EXPECT_TRUE(List()->item(row)->isSelected());
        EXPECT_EQ(List()->count(), 3);
    }
    // Modify leaves the engine's order of adding as it was.
    EXPECT_EQ(EngineOrder(), (std::vector<uint32_t>{0x8000, 0x9000}));
}

TEST_F(DlgBreakPointTest, RemoveTakesExactlyTheSelectedBreakPoints)
{
    for (uint32_t address : {0x1000u, 0x2000u, 0x3000u, 0x4000u}) Seed(address, "");
    // Rows 0, 1 and 3 get selected, so 4000H and 2000H are removed. The blank row in the selection
    // is passed over and stays.
    Open(); // rows: "", 4000, 3000, 2000, 1000
    ClickRow(0);
    ClickRow(1, Qt::ControlModifier);
    ClickRow(3, Qt::ControlModifier);
    Click(m_pDlg->RemoveButton());

    EXPECT_EQ(EngineOrder(), (std::vector<uint32_t>{0x1000, 0x3000}));
    EXPECT_EQ(RowTexts(), (std::vector<QString>{"", "[3000H]   ", "[1000H]   "}));
    // After Remove the fields are emptied.
    EXPECT_TRUE(m_pDlg->AddressEdit()->text().isEmpty());
    EXPECT_TRUE(m_pDlg->NoteEdit()->text().isEmpty());
    EXPECT_EQ(State(), (Buttons{true, false, false, false})) << "row 0 stays, alone";
}

// Each pass reseeds 8000H disabled and 9000H enabled, then flips both in the list. Exit and the
// close box accept and write the check marks, so 9000H ends disabled and 8000H enabled. Escape
// rejects, and the engine keeps the seeded states.
TEST_F(DlgBreakPointTest, ExitAndCloseBoxApplyTheCheckBoxesEscapeDoesNot)
{
    enum class How { Exit, CloseBox, Escape };
    for (How how : {How::Exit, How::CloseBox, How::Escape}) {
        SCOPED_TRACE(int(how));
        // Removes the previous pass's break points so Seed can add them again. On the first pass
        // there is nothing to remove, and the result is not checked.
        m_engine.RemoveBreakPoint(0x8000);
        m_engine.RemoveBreakPoint(0x9000);
        Seed(0x8000, "a", false);
        Seed(0x9000, "b", true);
        Open(); // rows: "", 9000 checked, 8000 unchecked
        List()->item(1)->setCheckState(Qt::Unchecked);
        List()->item(2)->setCheckState(Qt::Checked);

        if (how == How::Exit) Click(m_pDlg->ExitButton());
        if (how == How::CloseBox) m_pDlg->close();
        if (how == How::Escape) QTest::keyClick(List(), Qt::Key_Escape);

        // Every way of leaving hides the dialog.
        EXPECT_FALSE(m_pDlg->isVisible());
        const bool applied = how != How::Escape;
        EXPECT_EQ(Engine(0x9000), std::make_pair(!applied, std::string("b")));
        EXPECT_EQ(Engine(0x8000), std::make_pair(applied, std::string("a")));
        EXPECT_EQ(m_pDlg->result(), applied ? QDialog::Accepted : QDialog::Rejected);
    }
}

// exec runs its own event loop, and the zero-delay timer fires inside it while the dialog is the
// active modal widget. Unchecking row 1 (8000H) and clicking Exit ends exec with Accepted and
// writes the check mark, so the engine reports 8000H disabled.
TEST_F(DlgBreakPointTest, RunsModallyUntilExit)
{
    Seed(0x8000, "a");
    CDlgBreakPoint dlg(m_engine.Interface(), m_notifier);
    QTimer::singleShot(0, [&] {
        auto* active = qobject_cast<CDlgBreakPoint*>(QApplication::activeModalWidget());
        ASSERT_EQ(active, &dlg);
        active->List()->item(1)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(active->ExitButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(Engine(0x8000), std::make_pair(false, std::string("a")));
}

} // namespace

// Calling SetRules after opening adds the rule fields. The resolver knows only loop, at 8010H, so
// loop is accepted in a condition and lop is refused.
TEST_F(DlgBreakPointTest, RuleFieldsGoWithAddAndModifyAndBadTextsAreRefused)
{
    CDlgBreakPoint& dlg = Open();
    dlg.SetRules(&m_engine, [](const std::string& a_name, int32_t& a_value) {
        if (a_name != "loop") return false;
        a_value = 0x8010;
        return true;
    });
    std::vector<QString> labels;
    for (const QLabel* label : dlg.findChildren<QLabel*>()) labels.push_back(label->text());
    for (const char* caption : {"addreess", "Note", "Condition", "Hit Count", "Log"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), caption), labels.end()) << caption;

    dlg.ConditionEdit()->setText("PC == loop && X == 3");
    dlg.HitCountEdit()->setText("%2");
    TypeAndAdd("8000H", "counted");
    // The condition and the hit count are stored with the new break point at 8000H.
    ASSERT_NE(m_engine.Condition(0x8000), nullptr);
    EXPECT_EQ(m_engine.Condition(0x8000)->condition.Text(), "PC == loop && X == 3");
    EXPECT_EQ(m_engine.Condition(0x8000)->hits.Text(), "%2");
    EXPECT_TRUE(m_notifier.calls.empty());

    // A refused condition adds nothing.
    dlg.ConditionEdit()->setText("X == lop");
    dlg.HitCountEdit()->clear();
    TypeAndAdd("9000H", "");
    // The refused condition keeps 9000H out of the engine. Offset 5 is where lop starts in "X ==
    // lop".
    EXPECT_FALSE(Engine(0x9000));
    ASSERT_EQ(m_notifier.calls.size(), 1u);
    EXPECT_EQ(m_notifier.calls.back(),
              (NotifierCall{"Condition: unknown symbol 'lop' at 5", "Input Error", NotifyIcon::Warning, NotifyButtons::Ok}));

    // Selecting the row shows its rule and its hit counter.
    ClickRow(1);
    EXPECT_EQ(dlg.ConditionEdit()->text(), "PC == loop && X == 3");
    EXPECT_EQ(dlg.HitCountEdit()->text(), "%2");
    EXPECT_EQ(dlg.LogEdit()->text(), "");
    // A new break point has counted no hits yet, and Reset Hits is enabled for a break point row.
    EXPECT_EQ(dlg.HitsLabel()->text(), "Hits: 0");
    EXPECT_TRUE(dlg.ResetHitsButton()->isEnabled());

    // Modify takes the fields as it takes the note; a bad hit count changes nothing.
    dlg.HitCountEdit()->setText("0");
    dlg.NoteEdit()->setText("not taken");
    // A hit count of 0 is refused, so the whole Modify is dropped and the note typed with it is
    // not written either.
    Click(dlg.ModifyButton());
    EXPECT_EQ(m_notifier.calls.back().text, "Hit count: a hit count is a number from 1 at 0");
    EXPECT_EQ(Engine(0x8000)->second, "counted");
    EXPECT_EQ(m_engine.Condition(0x8000)->hits.Text(), "%2");

    dlg.ConditionEdit()->clear();
    dlg.HitCountEdit()->clear();
    dlg.LogEdit()->setText("x={X}");
    // An empty condition and hit count with a log text keep a rule for the address that holds only
    // the log. This time the note left out before is written.
    Click(dlg.ModifyButton());
    ASSERT_NE(m_engine.Condition(0x8000), nullptr);
    EXPECT_TRUE(m_engine.Condition(0x8000)->condition.Empty());
    EXPECT_EQ(m_engine.Condition(0x8000)->log.Text(), "x={X}");
    EXPECT_EQ(Engine(0x8000)->second, "not taken");

    dlg.LogEdit()->clear();
    // With every rule field empty, Condition returns nullptr for the address.
    Click(dlg.ModifyButton());
    EXPECT_EQ(m_engine.Condition(0x8000), nullptr); // plain again

    // The blank row clears the rule fields and the hits label, and disables Reset Hits.
    ClickRow(0);
    EXPECT_EQ(dlg.ConditionEdit()->text(), "");
    EXPECT_EQ(dlg.HitsLabel()->text(), "");
    EXPECT_FALSE(dlg.ResetHitsButton()->isEnabled());
}

TEST_F(DlgBreakPointTest, TheCaretWaitsInTheAddressField)
{
    CDlgBreakPoint& dlg = Open();
    // The address field has the focus when the dialog opens.
    EXPECT_EQ(dlg.focusWidget(), dlg.AddressEdit());
}

TEST_F(DlgBreakPointTest, TheConditionDialogOfALineAddsAndEditsTheRule)
{
    // The condition dialog is built for one address, 8123H, and its title shows that address.
    CDlgBreakCondition dlg(m_engine, 0x8123, nullptr, m_notifier);
    EXPECT_EQ(dlg.windowTitle(), "Break Point Condition [8123H]");
    EXPECT_EQ(dlg.HitsLabel()->text(), "Hits: 0");
    dlg.ConditionEdit()->setText("X == lop");
    // Accepting with an unknown symbol shows the message and adds no break point.
    dlg.accept();
    ASSERT_EQ(m_notifier.calls.size(), 1u);
    EXPECT_EQ(m_notifier.calls.back(),
              (NotifierCall{"Condition: unknown symbol 'lop' at 5", "Input Error", NotifyIcon::Warning, NotifyButtons::Ok}));
    EXPECT_FALSE(Engine(0x8123)); // nothing added

    dlg.ConditionEdit()->setText("X == 3");
    dlg.HitCountEdit()->setText(">=2");
    // A valid rule adds the break point, enabled, and stores the hit count with it.
    dlg.accept();
    ASSERT_TRUE(Engine(0x8123));
    EXPECT_TRUE(Engine(0x8123)->first);
    ASSERT_NE(m_engine.Condition(0x8123), nullptr);
    EXPECT_EQ(m_engine.Condition(0x8123)->hits.Text(), ">=2");

    // A second dialog for the same address reads the stored rule back into its fields.
    CDlgBreakCondition again(m_engine, 0x8123, nullptr, m_notifier);
    EXPECT_EQ(again.ConditionEdit()->text(), "X == 3");
    EXPECT_EQ(again.HitCountEdit()->text(), ">=2");
}
