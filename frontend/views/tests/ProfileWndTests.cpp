// The "Profile" window: its columns, sorting by any column, "Reset", and the CSV export.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QMessageBox>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "debug/CycleProfile.h"
#include "debug/ProfileTable.h"
#include "frontend/views/CProfileWnd.h"
#include "frontend/views/ProfileModel.h"
#include "frontend/views/tests/ViewsTestSupport.h"

namespace {

class ProfileWndTest : public ::testing::Test {
protected:
    ProfileWndTest()
    {
        // Main: 3 instructions, 12 cycles; Sub: 2 calls, 4 instructions, 10 cycles; 78 halted.
        for (uint32_t c : {4u, 4u, 4u}) profile.CountInstruction(0x8000, c);
        // Each of the two calls to Sub runs 0x8020 for 2 cycles and 0x8021 for 3 cycles, which
        // makes 4 instructions and 10 cycles in all.
        for (int i = 0; i < 2; ++i) {
            profile.CountCall(0x8020);
            profile.CountInstruction(0x8020, 2);
            profile.CountInstruction(0x8021, 3);
        }
        // The total is 78 + 12 + 10 = 100 cycles, so every share equals its cycle count: 78.00,
        // 12.00 and 10.00.
        profile.CountHalted(78);
    }
    // The texts of one column from the top, as the view sorts them.
    static std::vector<QString> Column(const CProfileWnd& a_wnd, int a_nColumn)
    {
        std::vector<QString> texts;
        // Reads through the view's model, so it sees the rows in the order the view shows them.
        const QAbstractItemModel* model = a_wnd.Table()->model();
        for (int r = 0; r < model->rowCount(); ++r) texts.push_back(model->index(r, a_nColumn).data().toString());
        return texts;
    }

    CycleProfile profile;
    // The window reads this map through the callback given to it. The "(halted)" row matches no
    // symbol.
    std::map<std::string, int32_t> symbols{{"Main", 0x8000}, {"Sub", 0x8020}};
};

} // namespace

TEST_F(ProfileWndTest, ShowsTheColumnsWithTheMostCyclesFirst)
{
    // The lambda returns a reference to a fixture member, which outlives wnd.
    CProfileWnd wnd(profile, [this]() -> const std::map<std::string, int32_t>& { return symbols; });
    EXPECT_EQ(wnd.windowTitle(), "Profile");
    EXPECT_EQ(wnd.ResetButton()->text(), "Reset");
    EXPECT_EQ(wnd.ExportButton()->text(), "Export...");
    // Redraw fills the table from profile.
    wnd.Redraw();
    const QAbstractItemModel* model = wnd.Table()->model();
    ASSERT_EQ(model->columnCount(), 5);
    const char* const headers[] = {"Symbol", "Calls", "Instructions", "Cycles", "Share"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), headers[c]) << c;
    // Rows start in descending order of cycles: 78, 12, 10.
    EXPECT_EQ(Column(wnd, 0), (std::vector<QString>{"(halted)", "Main", "Sub"}));
    // Only Sub was counted with CountCall.
    EXPECT_EQ(Column(wnd, 1), (std::vector<QString>{"0", "0", "2"}));
    EXPECT_EQ(Column(wnd, 2), (std::vector<QString>{"0", "3", "4"}));
    EXPECT_EQ(Column(wnd, 3), (std::vector<QString>{"78", "12", "10"}));
    EXPECT_EQ(Column(wnd, 4), (std::vector<QString>{"78.00", "12.00", "10.00"}));
}

TEST_F(ProfileWndTest, SortsEveryColumnByItsValueBothWays)
{
    // Counts with more digits than others sort as numbers, not as texts.
    for (int i = 0; i < 8; ++i) profile.CountInstruction(0x8021, 1);
    // Sub now has 12 instructions and 18 cycles. As texts "12" would sort before "3", so this case
    // shows numeric order.
    CProfileWnd wnd(profile, [this]() -> const std::map<std::string, int32_t>& { return symbols; });
    wnd.Redraw();
    struct Case {
        int column;
        Qt::SortOrder order;
        std::vector<QString> symbols;
    };
    // CALLS descending names only Sub, because "(halted)" and Main tie at 0. CYCLES ascending is
    // 12, 18, 78.
    const Case cases[] = {
        {ProfileModel::SYMBOL, Qt::AscendingOrder, {"(halted)", "Main", "Sub"}},
        {ProfileModel::SYMBOL, Qt::DescendingOrder, {"Sub", "Main", "(halted)"}},
        {ProfileModel::CALLS, Qt::DescendingOrder, {"Sub"}},
        {ProfileModel::INSTRUCTIONS, Qt::DescendingOrder, {"Sub", "Main", "(halted)"}},
        {ProfileModel::INSTRUCTIONS, Qt::AscendingOrder, {"(halted)", "Main", "Sub"}},
        {ProfileModel::CYCLES, Qt::AscendingOrder, {"Main", "Sub", "(halted)"}},
        {ProfileModel::SHARE, Qt::DescendingOrder, {"(halted)", "Sub", "Main"}},
    };
    for (const Case& c : cases) {
        wnd.Table()->sortByColumn(c.column, c.order);
        const std::vector<QString> shown = Column(wnd, 0);
        // Rows of equal keys may come in any order: compare the ones the case names.
        EXPECT_EQ(std::vector<QString>(shown.begin(), shown.begin() + long(c.symbols.size())), c.symbols)
            << c.column << " " << c.order;
    }
}

TEST_F(ProfileWndTest, ResetClearsTheCountsAndTheTable)
{
    CProfileWnd wnd(profile, [this]() -> const std::map<std::string, int32_t>& { return symbols; });
    wnd.Redraw();
    // Counts each profileReset that the window emits.
    QSignalSpy reset(&wnd, &CProfileWnd::profileReset);
    // While the machine runs, Reset and Export are disabled.
    wnd.SetStopped(false);
    EXPECT_FALSE(wnd.ResetButton()->isEnabled());
    EXPECT_FALSE(wnd.ExportButton()->isEnabled());
    wnd.SetStopped(true);
    ASSERT_TRUE(wnd.ResetButton()->isEnabled());
    // Reset clears the shared profile as well as the table, and emits profileReset once.
    QTest::mouseClick(wnd.ResetButton(), Qt::LeftButton);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(profile.TotalCycles(), 0u);
    EXPECT_EQ(profile.Calls(0x8020), 0u);
    EXPECT_EQ(wnd.Table()->model()->rowCount(), 0);
}

TEST_F(ProfileWndTest, ExportWritesTheTableAsCsvOrSaysWhyNot)
{
    CProfileWnd wnd(profile, [this]() -> const std::map<std::string, int32_t>& { return symbols; });
    wnd.Redraw();
    // A file in the test temp directory, removed once it has been read.
    const std::string path = testing::TempDir() + "/profile_wnd_test.csv";
    ASSERT_TRUE(wnd.ExportCsv(QString::fromStdString(path)));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The header is lowercase and the rows follow the table's current order, with share to two
    // decimals.
    EXPECT_EQ(text.str(), "symbol,calls,instructions,cycles,share\n"
                          "(halted),0,0,78,78.00\n"
                          "Main,0,3,12,12.00\n"
                          "Sub,2,4,10,10.00\n");
    std::remove(path.c_str());

    // A file that cannot be written: a warning box, dismissed here.
    QString boxText;
    {
        // The answer takes the modal warning, checks that it is a QMessageBox, records its title
        // and text, and accepts it.
        ModalAnswerer answers({[&boxText](QWidget* a_pBox) {
            auto* box = qobject_cast<QMessageBox*>(a_pBox);
            ASSERT_NE(box, nullptr);
            boxText = box->windowTitle() + ": " + box->text();
            box->accept();
        }});
        // The folder does not exist, so ExportCsv returns false after one box and no other modal.
        EXPECT_FALSE(wnd.ExportCsv(QString::fromStdString(testing::TempDir() + "/no/such/folder/p.csv")));
        EXPECT_EQ(answers.Answered(), 1);
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    // Only the start of the box text is checked, because the rest of it is not fixed here.
    EXPECT_TRUE(boxText.startsWith("Error: Can't write the profile ")) << boxText.toStdString();
}

TEST_F(ProfileWndTest, DoubleClickingASymbolNamesItsAddress)
{
    CProfileWnd wnd(profile, [this]() -> const std::map<std::string, int32_t>& { return symbols; });
    wnd.Redraw();
    QSignalSpy activated(&wnd, &CProfileWnd::symbolActivated);
    const QAbstractItemModel* model = wnd.Table()->model();
    // Row 0 of the sorted view is "(halted)", which matches no symbol, so no signal is emitted.
    emit wnd.Table()->doubleClicked(model->index(0, 0)); // "(halted)" has no address
    // Row 2 is Sub. A double click on any column of the row emits its address, 0x8020.
    emit wnd.Table()->doubleClicked(model->index(2, 3));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.first()[0].value<uint16_t>(), 0x8020);
}
