/*
 * Drives a CWatchView through simulated key presses and mouse clicks, then checks the rows its
 * table model shows against bytes placed in a Chip's memory. Each test gets a fresh fixture: a
 * chip, a symbol table read from a map file in a test folder, and a shown view built on both.
 * Helpers type into the name field, press Add, click rows and read cells as strings, so every
 * check goes through the widgets a user would touch. Some tests change memory or the map after
 * adding entries, then call RedrawList or UpdateWatchAddresses to see what each one refreshes.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "chip/Chip.h"
#include "cpu/BreakPointList.h"
#include "frontend/watch/CWatchView.h"
#include "frontend/watch/tests/TestApplication.h"
#include "project/SymbolTool.h"
#include "project/tests/TestFolder.h"

namespace {

class WatchViewTest : public ::testing::Test {
protected:
    WatchViewTest()
    {
        // The application has to exist before any widget is made; the map then binds the symbol
        // counter to 0080, which the tests treat as address 0x80.
        EnsureApplication();
        LoadMap("0080 counter\n");
        m_pView = std::make_unique<CWatchView>(*m_pChip, m_symbols);
        m_pView->show();
    }

    // Writes the given lines under an ABSOLUTES: heading into prog.map and clears the table before
    // reading it, so a reload such as "0090 counter\n" moves counter to 0x90.
    void LoadMap(const std::string& a_strAbsolutes)
    {
        std::string path = m_folder.Write("prog.map", "ABSOLUTES:\n" + a_strAbsolutes + "\n");
        m_symbols.Clear();
        m_symbols.Read(path.c_str());
    }

    void Type(const QString& a_strText)
    {
        // Clearing first makes each typed name replace the field's text instead of extending it.
        m_pView->NameEdit()->clear();
        QTest::keyClicks(m_pView->NameEdit(), a_strText);
    }
    void Add(const QString& a_strText)
    {
        Type(a_strText);
        QTest::mouseClick(m_pView->AddButton(), Qt::LeftButton);
    }

    QTableView* List() { return m_pView->ListView(); }
    int Rows() { return List()->model()->rowCount(); }
    // Reads the display text, the same string the table paints.
    QString Cell(int a_nRow, int a_nColumn)
    {
        return List()->model()->index(a_nRow, a_nColumn).data().toString();
    }
    // A click on a row, with Ctrl to add it to the selection.
    void ClickRow(int a_nRow, Qt::KeyboardModifiers a_modifiers = Qt::NoModifier)
    {
        // Clicks the centre of the row's first cell so the view's own selection handling runs, not
        // a direct model change.
        QRect rect = List()->visualRect(List()->model()->index(a_nRow, 0));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, a_modifiers, rect.center());
    }

    // Members are destroyed in reverse order, so the view goes before the chip, folder and symbols
    // it was built on.
    std::unique_ptr<Chip> m_pChip = std::make_unique<Chip>();
    TestFolder m_folder;
    SymbolTool m_symbols;
    std::unique_ptr<CWatchView> m_pView;
};

TEST_F(WatchViewTest, WindowTextsAndListLayout)
{
    EXPECT_TRUE(m_pView->windowTitle().isEmpty());
    EXPECT_FALSE(m_pView->isModal());
    EXPECT_EQ(m_pView->AddButton()->text(), "Add");
    EXPECT_EQ(m_pView->DelButton()->text(), "Del");
    EXPECT_EQ(m_pView->EditButton()->text(), "edit");
    auto* model = List()->model();
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Value");
    EXPECT_EQ(List()->columnWidth(0), 100);
    EXPECT_EQ(List()->columnWidth(1), 100);
    EXPECT_TRUE(List()->showGrid());
    EXPECT_EQ(List()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(List()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(WatchViewTest, AddShowsNamesAndValuesOrErrorInput)
{
    m_pChip->ChipMemory[0xC0] = 0x5A;
    m_pChip->ChipMemory[0x80] = 0x07;
    const std::vector<std::pair<QString, QString>> rows = {
        {"0C0H", "5Ah"}, {"counter", "07h"}, {"10000H", "Error Input"},
        {"-1", "Error Input"}, {"12G", "Error Input"}, {"", "Error Input"},
    };
    // A row is added for every name, including ones that yield no value, and the rows keep their
    // order.
    for (const auto& [name, value] : rows) Add(name);
    ASSERT_EQ(Rows(), int(rows.size()));
    for (int i = 0; i < Rows(); ++i) {
        EXPECT_EQ(Cell(i, 0), rows[size_t(i)].first);
        EXPECT_EQ(Cell(i, 1), rows[size_t(i)].second);
    }
}

TEST_F(WatchViewTest, RedrawListAsksForTheValuesAgain)
{
    Add("0C0H");
    Add("counter");
    // Only one dataChanged, spanning Value cells (0,1) to (1,1), means RedrawList refreshes all
    // values with a single signal.
    QSignalSpy changed(List()->model(), &QAbstractItemModel::dataChanged);
    m_pChip->ChipMemory[0xC0] = 0xA5;
    m_pView->RedrawList();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), List()->model()->index(0, 1));
    EXPECT_EQ(changed[0][1].toModelIndex(), List()->model()->index(1, 1));
    EXPECT_EQ(Cell(0, 1), "A5h");
}

TEST_F(WatchViewTest, DelRemovesEverySelectedRow)
{
    for (const char* name : {"1", "2", "3", "4", "5"}) Add(name);
    ClickRow(0);
    // Ctrl adds rows 2 and 4 to row 0, so rows "1", "3" and "5" are deleted.
    ClickRow(2, Qt::ControlModifier);
    ClickRow(4, Qt::ControlModifier);
    QTest::mouseClick(m_pView->DelButton(), Qt::LeftButton);
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Cell(0, 0), "2");
    EXPECT_EQ(Cell(1, 0), "4");
    ASSERT_EQ(m_pView->Watches().Count(), 2u);
    // The name "4" was read as address 4, and the entry moved from index 3 to index 1.
    EXPECT_EQ(m_pView->Watches().At(1).address, 4u);
}

TEST_F(WatchViewTest, EditReplacesTheSelectedRowOnly)
{
    Add("1");
    Add("2");
    Type("counter");
    QTest::mouseClick(m_pView->EditButton(), Qt::LeftButton);
    // With no row selected, Edit leaves both rows as they were.
    EXPECT_EQ(Cell(0, 0), "1") << "no row selected: nothing changes";
    EXPECT_EQ(Cell(1, 0), "2");

    ClickRow(1);
    // The second click clears the selection but leaves row 1 current, and Edit still changes
    // nothing, so Edit follows the selection and not the current index.
    ClickRow(1, Qt::ControlModifier); // the current row, no longer selected
    QTest::mouseClick(m_pView->EditButton(), Qt::LeftButton);
    EXPECT_EQ(Cell(1, 0), "2");

    ClickRow(1);
    m_pChip->ChipMemory[0x80] = 0x33;
    // Edit reads counter's byte at 0x80, so 33h shows right after the click.
    QTest::mouseClick(m_pView->EditButton(), Qt::LeftButton);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(1, 0), "counter");
    EXPECT_EQ(Cell(1, 1), "33h");
    EXPECT_EQ(m_pView->Watches().At(1).address, 0x80u);

    Type("12G");
    QTest::mouseClick(m_pView->EditButton(), Qt::LeftButton);
    EXPECT_EQ(Cell(1, 1), "Error Input");
}

TEST_F(WatchViewTest, EntriesFollowTheMapOnlyAfterUpdateWatchAddresses)
{
    m_pChip->ChipMemory[0x80] = 0x11;
    m_pChip->ChipMemory[0x90] = 0x22;
    Add("counter");
    // Moves counter from 0x80 to 0x90 while the added entry keeps the old address.
    LoadMap("0090 counter\n");
    m_pView->RedrawList();
    // RedrawList still reads 0x80, since only UpdateWatchAddresses looks the names up again.
    EXPECT_EQ(Cell(0, 1), "11h") << "a new map alone leaves the entry";
    m_pView->UpdateWatchAddresses();
    EXPECT_EQ(Cell(0, 0), "counter");
    EXPECT_EQ(Cell(0, 1), "22h");
}

TEST_F(WatchViewTest, EnterInTheNameFieldAddsAndEscapeHides)
{
    m_pView->show();
    m_pView->NameEdit()->setFocus();
    // Return and Enter each add one row, so two rows follow.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        m_pView->NameEdit()->setText("0C0H");
        QTest::keyClick(m_pView->NameEdit(), Qt::Key(key));
        EXPECT_TRUE(m_pView->isVisible());
    }
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Cell(1, 0), "0C0H");
    QTest::keyClick(m_pView->NameEdit(), Qt::Key_Escape);
    EXPECT_FALSE(m_pView->isVisible());
    EXPECT_EQ(Rows(), 2);
}

TEST_F(WatchViewTest, EscapeAndCloseOnlyHide)
{
    QSignalSpy visible(m_pView.get(), &CWatchView::visibilityChanged);
    Add("1");
    // The value 0 stands for closing the window rather than pressing a key.
    for (int key : {int(Qt::Key_Escape), 0}) {
        SCOPED_TRACE(key);
        m_pView->show();
        ASSERT_TRUE(m_pView->isVisible());
        if (key == 0) {
            m_pView->close();
        } else {
            QTest::keyClick(m_pView->NameEdit(), Qt::Key(key));
        }
        EXPECT_FALSE(m_pView->isVisible());
        EXPECT_EQ(Rows(), 1);
    }
    ASSERT_GE(visible.count(), 2);
    // The last signal after hiding carries false, and showing the view again sends true.
    EXPECT_EQ(visible.last()[0].toBool(), false);
    m_pView->show();
    EXPECT_EQ(visible.last()[0].toBool(), true);
    EXPECT_EQ(Rows(), 1) << "the list outlives hiding";
}

} // namespace

TEST_F(WatchViewTest, BreakOnWriteAndBreakOnReadSetAWatchpointOnTheEntrysByte)
{
    Add("counter");
    Add("nonsense");
    BreakPointList breakPoints;
    // Without a break point list the menu has nothing to offer.
    {
        // Built before SetBreakPoints, so every action has to be disabled.
        QMenu* menu = m_pView->MakeContextMenu(0);
        for (QAction* action : menu->actions()) EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        menu->close();
    }
    m_pView->SetBreakPoints(&breakPoints);
    // Returns whether the named item was there and enabled and fires it only then; the menu lists
    // both items even when they are disabled.
    auto trigger = [&](int a_nRow, const QString& a_strItem) {
        QMenu* menu = m_pView->MakeContextMenu(a_nRow);
        QStringList texts;
        QAction* wanted = nullptr;
        for (QAction* action : menu->actions()) {
            texts << action->text();
            if (action->text() == a_strItem) wanted = action;
        }
        EXPECT_EQ(texts, QStringList({"Break on Write", "Break on Read"}));
        const bool enabled = wanted != nullptr && wanted->isEnabled();
        if (enabled) wanted->trigger();
        menu->close();
        return enabled;
    };
    EXPECT_TRUE(trigger(0, "Break on Write"));
    EXPECT_TRUE(trigger(0, "Break on Read"));
    EXPECT_FALSE(trigger(1, "Break on Write")); // "Error Input" has no byte
    EXPECT_FALSE(trigger(-1, "Break on Read"));  // no row
    std::vector<std::string> texts;
    for (const Watchpoint& w : breakPoints.Watchpoints()) texts.push_back(w.Text());
    // The watchpoints come in trigger order, each written as the hex address with H and then :w or
    // :r.
    EXPECT_EQ(texts, (std::vector<std::string>{"0080H:w", "0080H:r"}));
}
