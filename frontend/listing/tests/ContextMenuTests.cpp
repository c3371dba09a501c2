// The listing's right-button menu: adding and removing break points at a line, the note
// taken from the line, the marks, and the lines that have no menu.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include "debug/BreakCondition.h"

#include "frontend/listing/ListingImages.h"
#include "frontend/listing/tests/ListingTestSupport.h"

namespace {

const std::vector<SourceLine> PROGRAM = {
    {-1, "   ; start-up code"},       // 0
    {0x8000, " A9 00\tLDA\t#00H"},    // 1
    {0x8002, " 85 80       STA 80H"}, // 2
    {-1, "   loop:"},                 // 3
    {0x8004, " 60          RTS"},     // 4
};

// Reads back the break point stored at a_address; a failed lookup fails the test but still returns
// the zeroed info.
BreakPointInfo Stored(Machine& a_machine, uint32_t a_address)
{
    BreakPointInfo info{};
    info.size = sizeof info;
    EXPECT_EQ(a_machine.GetBreakPoints().GetBreakPoint(a_address, &info), BP_S_OK);
    return info;
}

// True only when the item's decoration is exactly the enabled break point image; the size check
// requires a full-size image on unmarked items too.
bool HasMark(ListingModel& a_model, int a_nItem)
{
    const QImage image = a_model.data(a_model.index(a_nItem), Qt::DecorationRole).value<QPixmap>().toImage();
    EXPECT_EQ(image.size(), QSize(LISTING_IMAGE_SIZE, LISTING_IMAGE_SIZE));
    return image == MakeListingImage(LISTING_IMAGE_BREAKPOINT).toImage();
}

class ContextMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(f.Load(PROGRAM));
        f.pane->show();
    }
    PaneFixture f;
};

TEST_F(ContextMenuTest, AddsThenRemovesABreakPointAtTheLine)
{
    // Choosing the first action, Add Break point, sets an enabled break point whose note is the
    // line from its address column on.
    const MenuOutcome add = RightClickItem(f.List(), 1, true);
    ASSERT_TRUE(add.shown);
    EXPECT_EQ(add.texts, (QStringList{"Add Break point", "Edit Break Point Condition...", "Run to Cursor"}));
    EXPECT_EQ(f.List().LastHitLine(), 1);
    ASSERT_EQ(f.machine.GetBreakPoints().Count(), 1u);
    const BreakPointInfo info = Stored(f.machine, 0x8000);
    EXPECT_EQ(info.enabled, 1);
    EXPECT_STREQ(info.note, "8000 A9 00\tLDA\t#00H"); // the raw line, tabs kept
    EXPECT_TRUE(HasMark(f.Model(), 1));
    EXPECT_FALSE(HasMark(f.Model(), 2));

    // The same click now lists Remove first, so choosing the first action again deletes the break
    // point and its mark.
    const MenuOutcome remove = RightClickItem(f.List(), 1, true);
    ASSERT_TRUE(remove.shown);
    EXPECT_EQ(remove.texts, (QStringList{"Remove Break point", "Edit Break Point Condition...", "Run to Cursor"}));
    EXPECT_EQ(f.machine.GetBreakPoints().Count(), 0u);
    EXPECT_FALSE(HasMark(f.Model(), 1));
}

TEST_F(ContextMenuTest, ClosingTheMenuChangesNothing)
{
    const MenuOutcome outcome = RightClickItem(f.List(), 4, false);
    ASSERT_TRUE(outcome.shown);
    EXPECT_EQ(f.machine.GetBreakPoints().Count(), 0u);
}

TEST_F(ContextMenuTest, DisabledBreakPointOffersRemoveButShowsNoMark)
{
    ASSERT_EQ(BreakPointTable(f.machine.GetBreakPoints().Interface()).Add(0x8002, "x"), BP_S_OK);
    EXPECT_TRUE(HasMark(f.Model(), 2));
    BreakPointInfo off{};
    off.size = sizeof off;
    // Only the enabled field is written, as the mask names just BP_ENABLED; the break point stays
    // stored, which is why the menu below still offers Remove.
    off.mask = BP_ENABLED;
    off.enabled = 0;
    ASSERT_EQ(f.machine.GetBreakPoints().SetBreakPoint(0x8002, &off), BP_S_OK);
    EXPECT_FALSE(HasMark(f.Model(), 2));

    const MenuOutcome outcome = RightClickItem(f.List(), 2, false);
    ASSERT_TRUE(outcome.shown);
    EXPECT_EQ(outcome.texts, (QStringList{"Remove Break point", "Edit Break Point Condition...", "Run to Cursor"}));
}

TEST_F(ContextMenuTest, PcLineShowsTheMarkOfAnEnabledBreakPointAtPc)
{
    f.SetPc(0x8003); // inserted after line 2
    ASSERT_TRUE(f.List().IsPcLineInserted());
    EXPECT_FALSE(HasMark(f.Model(), 3));
    // The PC line's address is PC itself, so a break point there marks it although no listing line
    // has that address.
    ASSERT_EQ(BreakPointTable(f.machine.GetBreakPoints().Interface()).Add(0x8003, ""), BP_S_OK);
    EXPECT_TRUE(HasMark(f.Model(), 3));
}

TEST_F(ContextMenuTest, NoMenuOnLinesWithoutAddressOrOnTheInsertedPcLine)
{
    f.SetPc(0x8003);
    ASSERT_EQ(f.Model().LineOfItem(3), -1);
    for (int item : {0, 3, 4}) { // "start-up code", the PC line, "loop:"
        const MenuOutcome outcome = RightClickItem(f.List(), item, true);
        EXPECT_FALSE(outcome.shown) << "item " << item;
        EXPECT_EQ(f.List().LastHitLine(), -1);
    }
    EXPECT_EQ(f.machine.GetBreakPoints().Count(), 0u);
}

struct NoteCase {
    size_t length; // of the line's text
    bool cut;
};

void PrintTo(const NoteCase& a_c, std::ostream* a_os)
{
    *a_os << a_c.length << " characters";
}

class NoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(NoteTest, KeepsTheFirst123CharactersOfTheLine)
{
    // A line this long is written as the assembler does: its tail on continuation lines.
    const NoteCase c = GetParam();
    // The head is 22 characters; letters follow until the text reaches the case's length.
    const std::string head = "8000 A9 00\tLDA\t#00H ; ";
    std::string text = head;
    while (text.size() < c.length) text += char('a' + text.size() % 26);
    // The first rest leaves out the four address characters the listing writer puts back and ends
    // at index 64; continuations hold 80 each, e.g. 200 characters give 4-63, 64-143 and 144-199.
    std::vector<SourceLine> lines = {{0x8000, text.substr(4, 60)}};
    for (size_t at = 64; at < text.size(); at += 80) lines.push_back({CONTINUATION, text.substr(at, 80)});

    PaneFixture f;
    ASSERT_TRUE(f.Load(lines));
    ASSERT_EQ(f.Model().LineText(0), text);
    f.pane->show();
    ASSERT_TRUE(RightClickItem(f.List(), 0, true).shown);

    // A note keeps at most 123 characters; a longer line is cut there and ends in three dots.
    const std::string expected = c.cut ? text.substr(0, 123) + "..." : text;
    EXPECT_EQ(Stored(f.machine, 0x8000).note, expected);
}

// 122 and 123 fit; 124 is the first length cut, and 200 needs two continuation lines.
INSTANTIATE_TEST_SUITE_P(Listing, NoteTest, ::testing::Values(NoteCase{122, false}, NoteCase{123, false},
                                                              NoteCase{124, true}, NoteCase{200, true}));

} // namespace

TEST_F(ContextMenuTest, CtrlF9TogglesTheSelectedLineAndRunToCursorNamesItsAddress)
{
    // Waiting for activation makes the key presses below arrive in an active window, as a user's
    // would.
    f.pane->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.pane.get()));
    f.List().setCurrentIndex(f.Model().index(2));
    QTest::keyClick(&f.List(), Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(f.machine.GetBreakPoints().IsBreakPoint(0x8002), BP_S_OK);
    EXPECT_TRUE(HasMark(f.Model(), 2));
    QTest::keyClick(&f.List(), Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(f.machine.GetBreakPoints().Count(), 0u);

    QSignalSpy runTo(&f.List(), &CListFileView::runToRequested);
    QTest::keyClick(&f.List(), Qt::Key_F10, Qt::ControlModifier);
    ASSERT_EQ(runTo.count(), 1);
    EXPECT_EQ(runTo.first()[0].value<uint16_t>(), 0x8002);

    f.List().setCurrentIndex(f.Model().index(0)); // no address: nothing
    QTest::keyClick(&f.List(), Qt::Key_F9, Qt::ControlModifier);
    QTest::keyClick(&f.List(), Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(f.machine.GetBreakPoints().Count(), 0u);
    EXPECT_EQ(runTo.count(), 1);
}

TEST_F(ContextMenuTest, AConditionalBreakPointHasItsOwnMark)
{
    ASSERT_EQ(BreakPointTable(f.machine.GetBreakPoints().Interface()).Add(0x8002, ""), BP_S_OK);
    BreakCondition rule;
    std::string error;
    // A compiled condition on the break point switches its decoration to the condition image
    // instead of the plain break point image.
    ASSERT_TRUE(CompileBreakCondition("A == 0", "", "", nullptr, rule, error));
    ASSERT_TRUE(f.machine.GetBreakPoints().SetCondition(0x8002, std::move(rule)));
    const QImage image =
        f.Model().data(f.Model().index(2), Qt::DecorationRole).value<QPixmap>().toImage();
    EXPECT_EQ(image, MakeListingImage(LISTING_IMAGE_CONDITION).toImage());
    EXPECT_NE(image, MakeListingImage(LISTING_IMAGE_BREAKPOINT).toImage());
}
