// The "Data" tab of the "BreakPoint" dialog: watchpoints added, changed, switched off and
// removed in the break point list, refused texts, and the "Address" tab's buttons kept to
// their own tab.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>

#include "cpu/BreakPointList.h"
#include "frontend/breakpoints/CDataBreakPage.h"
#include "frontend/breakpoints/CDlgBreakPoint.h"
#include "frontend/breakpoints/tests/TestApplication.h"
#include "tests/RecordingNotifier.h"

namespace {

// Each test gets a fresh engine, notifier and dialog. The dialog is built over the engine's
// interface and reports refusals through the recording notifier, whose calls the tests inspect.
class DataBreakPageTest : public ::testing::Test {
protected:
    DataBreakPageTest()
    {
        EnsureApplication();
        m_pDlg = std::make_unique<CDlgBreakPoint>(m_engine.Interface(), m_notifier);
        // Only the name Ticks resolves, to 1810H, and any other name is refused. So a range from
        // Ticks to Ticks+3 runs from 1810H to 1813H.
        m_pDlg->SetRules(&m_engine, [](const std::string& a_name, int32_t& a_value) {
            if (a_name != "Ticks") return false;
            a_value = 0x1810;
            return true;
        });
        // Shown so that isVisible reports the buttons' own visibility, because a widget in a
        // hidden window is never visible.
        m_pDlg->show();
    }

    // Dereferences the dialog's Data page, which in these tests is there once SetRules has been
    // called.
    CDataBreakPage& Page() { return *m_pDlg->DataPage(); }
    // Sets every field of the Data tab. The kind is picked by its text, so it must be one of the
    // box's entries: Read, Write or Access.
    void Fill(const char* a_address, const char* a_to, const char* a_bank, const char* a_kind, const char* a_condition)
    {
        Page().AddressEdit()->setText(a_address);
        Page().ToEdit()->setText(a_to);
        Page().BankEdit()->setText(a_bank);
        Page().KindBox()->setCurrentText(a_kind);
        Page().ConditionEdit()->setText(a_condition);
    }
    // The engine's watchpoints in their order, each as its text with " off" added when disabled.
    // Rows builds the same form, so one expected vector checks both.
    std::vector<std::string> Engine() const
    {
        std::vector<std::string> texts;
        for (const Watchpoint& w : m_engine.Watchpoints()) texts.push_back(w.Text() + (w.enabled ? "" : " off"));
        return texts;
    }
    // The list rows with " off" added to any row that is not fully checked.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < Page().List()->count(); ++i) {
            const QListWidgetItem* item = Page().List()->item(i);
            rows.push_back(item->text().toStdString() + (item->checkState() == Qt::Checked ? "" : " off"));
        }
        return rows;
    }

    BreakPointList m_engine;
    RecordingNotifier m_notifier;
    // Declared after the engine and the notifier, so the dialog it owns is destroyed while both
    // are still alive.
    std::unique_ptr<CDlgBreakPoint> m_pDlg;
};

} // namespace

TEST_F(DataBreakPageTest, TheDataTabFollowsTheAddressTabAndKeepsItsOwnButtons)
{
    ASSERT_EQ(m_pDlg->Tabs()->count(), 2);
    EXPECT_EQ(m_pDlg->Tabs()->tabText(0), "Address");
    EXPECT_EQ(m_pDlg->Tabs()->tabText(1), "Data");
    // The Address tab is current when the dialog opens.
    EXPECT_EQ(m_pDlg->Tabs()->currentIndex(), 0);
    EXPECT_TRUE(m_pDlg->AddButton()->isVisible());
    m_pDlg->Tabs()->setCurrentIndex(1);
    // The "Address" tab's buttons would act on the other tab: they go while this one shows.
    EXPECT_FALSE(m_pDlg->AddButton()->isVisible());
    EXPECT_FALSE(m_pDlg->ModifyButton()->isVisible());
    EXPECT_FALSE(m_pDlg->RemoveButton()->isVisible());
    EXPECT_TRUE(m_pDlg->ExitButton()->isVisible());
    // The Data page has its own Add button for this tab.
    EXPECT_TRUE(Page().AddButton()->isVisible());
    QStringList kinds;
    for (int i = 0; i < Page().KindBox()->count(); ++i) kinds << Page().KindBox()->itemText(i);
    EXPECT_EQ(kinds, QStringList({"Read", "Write", "Access"}));
    // Write is the kind picked when the page opens.
    EXPECT_EQ(Page().KindBox()->currentText(), "Write");
    m_pDlg->Tabs()->setCurrentIndex(0);
    EXPECT_TRUE(m_pDlg->AddButton()->isVisible());
}

TEST_F(DataBreakPageTest, AddModifySwitchOffAndRemoveChangeTheListAtOnce)
{
    m_pDlg->Tabs()->setCurrentIndex(1);
    // Access is written rw in the text. The end of the range comes from Ticks+3: 1810H + 3 =
    // 1813H.
    Fill("Ticks", "Ticks+3", "", "Access", "value == 0");
    QTest::mouseClick(Page().AddButton(), Qt::LeftButton);
    // A single address has no end part, and a bank follows the address after @, as in 4000H@3:r.
    Fill("4000H", "", "3", "Read", "");
    QTest::mouseClick(Page().AddButton(), Qt::LeftButton);
    // IER is not a name the fixture's resolver knows, yet the expected text gives it as 000EH.
    Fill("IER", "", "", "Write", "value & 80H");
    QTest::mouseClick(Page().AddButton(), Qt::LeftButton);
    // Each text is the address, an optional end, the kind letters and an optional condition,
    // joined by colons, in the order added.
    const std::vector<std::string> added = {"1810H:1813H:rw:value == 0", "4000H@3:r", "000EH:w:value & 80H"};
    EXPECT_EQ(Engine(), added);
    EXPECT_EQ(Rows(), added);
    // Accepted entries show no message.
    EXPECT_TRUE(m_notifier.calls.empty());
    EXPECT_TRUE(m_engine.HasEnabledWatchpoints());

    // Selecting a row shows its fields; Modify takes them back.
    Page().List()->setCurrentRow(0);
    EXPECT_EQ(Page().AddressEdit()->text(), "1810H");
    EXPECT_EQ(Page().ToEdit()->text(), "1813H");
    EXPECT_EQ(Page().BankEdit()->text(), "");
    EXPECT_EQ(Page().KindBox()->currentText(), "Access");
    EXPECT_EQ(Page().ConditionEdit()->text(), "value == 0");
    Page().KindBox()->setCurrentText("Read");
    Page().ToEdit()->clear();
    // With the end cleared and the kind set to Read, row 0 becomes a single-address read
    // watchpoint that keeps its condition.
    QTest::mouseClick(Page().ModifyButton(), Qt::LeftButton);
    EXPECT_EQ(Engine()[0], "1810H:r:value == 0");

    // A check box switches its watchpoint off at once.
    Page().List()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Engine()[1], "4000H@3:r off");

    // Remove takes every selected row.
    Page().List()->clearSelection();
    Page().List()->item(0)->setSelected(true);
    Page().List()->item(2)->setSelected(true);
    // Rows 0 and 2 go, and row 1, switched off earlier, stays. With no enabled watchpoint left,
    // HasEnabledWatchpoints turns false.
    QTest::mouseClick(Page().RemoveButton(), Qt::LeftButton);
    EXPECT_EQ(Engine(), std::vector<std::string>{"4000H@3:r off"});
    EXPECT_EQ(Rows(), std::vector<std::string>{"4000H@3:r off"});
    EXPECT_FALSE(m_engine.HasEnabledWatchpoints());
}

// Each message names the field and, for an unknown symbol, its offset in that field's text: in
// "value == lop" the name starts at offset 9.
TEST_F(DataBreakPageTest, ARefusedFieldIsNamedAndNothingChanges)
{
    struct Case {
        const char* address;
        const char* to;
        const char* bank;
        const char* condition;
        const char* message;
    } const cases[] = {
        {"1800H", "", "", "value == lop", "Condition: unknown symbol 'lop' at 9"},
        {"lop", "", "", "", "Address: unknown symbol 'lop' at 0"},
        {"1900H", "1800H", "", "", "To: 1800H is before 1900H"},
        {"4000H", "", "16", "", "Bank: not a bank (0-15)"},
    };
    for (const Case& c : cases) {
        // Cleared on each pass, so every case must add exactly one box.
        m_notifier.calls.clear();
        Fill(c.address, c.to, c.bank, "Write", c.condition);
        QTest::mouseClick(Page().AddButton(), Qt::LeftButton);
        // The engine stays empty, so no refused case adds a watchpoint.
        EXPECT_TRUE(m_engine.Watchpoints().empty()) << c.message;
        ASSERT_EQ(m_notifier.calls.size(), 1u) << c.message;
        EXPECT_EQ(m_notifier.calls[0], (NotifierCall{c.message, "Input Error", NotifyIcon::Warning, NotifyButtons::Ok}));
    }
}

// A watchpoint put in the engine before a second dialog is built appears in that dialog's list.
// With first equal to last, its text has no end part.
TEST_F(DataBreakPageTest, WatchpointsSetElsewhereShowWhenTheDialogOpens)
{
    Watchpoint w;
    w.first = w.last = 0x1800;
    w.kind = WATCH_READ;
    m_engine.AddWatchpoint(w);
    CDlgBreakPoint dlg(m_engine.Interface(), m_notifier);
    dlg.SetRules(&m_engine, nullptr);
    ASSERT_NE(dlg.DataPage(), nullptr);
    ASSERT_EQ(dlg.DataPage()->List()->count(), 1);
    EXPECT_EQ(dlg.DataPage()->List()->item(0)->text(), "1800H:r");
}
