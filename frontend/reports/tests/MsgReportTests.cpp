// The project load report: its filters, "Clear", when it opens after a load, and a
// plug-in's error logged through the host's log showing under "Error".
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

#include "frontend/reports/MsgReport.h"
#include "frontend/reports/tests/ReportTestSupport.h"
#include "project/HostLog.h"

namespace {

// Mixed levels: the second and fourth entries are problems, and the first and third are
// information.
const std::vector<MessageEntry> MESSAGES = {
    {0, "[LCD] LcdMatrix 128 x 64"},
    {2, "[ZQKey] Key map line 3 is wrong"},
    {0, "[QV5820] bin font.bin loaded"},
    {1, "Watch out"},
};

// Adds through the list's Add so the list sees the messages as a load would log them.
void Fill(MessageList& a_list, const std::vector<MessageEntry>& a_entries)
{
    for (const MessageEntry& e : a_entries) a_list.Add(e.level, e.text);
}

TEST(MessageReportText, FiltersKeepListOrderAndEndEachLineInCrLf)
{
    struct Case {
        int filter;
        std::string text;
    };
    const Case cases[] = {
        {MSG_FILTER_ALL, "[LCD] LcdMatrix 128 x 64\r\n[ZQKey] Key map line 3 is wrong\r\n"
                         "[QV5820] bin font.bin loaded\r\nWatch out\r\n"},
        {MSG_FILTER_ERROR, "[ZQKey] Key map line 3 is wrong\r\nWatch out\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageReportText(MESSAGES, c.filter), c.text) << c.filter;
        // An empty input must give empty text under both filters.
        EXPECT_EQ(MessageReportText({}, c.filter), "") << c.filter;
    }
}

TEST(LoadReportWanted, AnyMessageAboveInformationLevel)
{
    struct Case {
        std::vector<MessageEntry> entries;
        bool wanted;
    };
    const Case cases[] = {
        {{}, false},
        {{{0, "a"}, {0, "b"}}, false},
        {{{0, "a"}, {2, "b"}}, true},
        {{{1, "a"}}, true},
        // a level the plug-ins do not use is a problem as well, and "Error" shows it
        {{{5, "odd"}}, true},
    };
    for (const Case& c : cases) {
        MessageList list;
        Fill(list, c.entries);
        EXPECT_EQ(LoadReportWanted(list), c.wanted);
        // Checks that the Error filter shows something exactly when a report is wanted, so a
        // report opened for a problem is never blank.
        EXPECT_EQ(MessageReportText(c.entries, MSG_FILTER_ERROR).empty(), !c.wanted);
    }
}

// The field's text for a report text: one line per "\r\n".
QString Shown(std::string a_text)
{
    // The same line-end change ReportFieldText makes, for these ASCII texts.
    for (size_t p; (p = a_text.find("\r\n")) != std::string::npos;) a_text.replace(p, 2, "\n");
    return QString::fromStdString(a_text);
}

class MsgReportTest : public WidgetTest {
protected:
    MessageList list;
    MsgReportTest() { Fill(list, MESSAGES); }
};

TEST_F(MsgReportTest, OpensWithTheOpenersFilterSelected)
{
    // Builds one dialog per filter and checks each against the text MessageReportText gives for
    // it.
    for (int filter : {MSG_FILTER_ALL, MSG_FILTER_ERROR}) {
        CMsgReport dialog(list, filter);
        EXPECT_EQ(dialog.windowTitle(), "ProjectLoadReport");
        EXPECT_EQ(dialog.AllButton()->text(), "All");
        EXPECT_EQ(dialog.ErrorButton()->text(), "Error");
        EXPECT_EQ(dialog.ClearButton()->text(), "Clear");
        EXPECT_EQ(dialog.AllButton()->isChecked(), filter == MSG_FILTER_ALL);
        EXPECT_EQ(dialog.ErrorButton()->isChecked(), filter == MSG_FILTER_ERROR);
        EXPECT_TRUE(dialog.TextField()->isReadOnly());
        EXPECT_EQ(dialog.TextField()->toPlainText(), Shown(MessageReportText(MESSAGES, filter)));
    }
}

TEST_F(MsgReportTest, RadioButtonsRefillAndClearEmptiesListAndField)
{
    CMsgReport dialog(list, MSG_FILTER_ALL);
    dialog.show();
    // A real mouse click, so the check runs through the clicked signal and SetFilter.
    QTest::mouseClick(dialog.ErrorButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.Filter(), MSG_FILTER_ERROR);
    EXPECT_EQ(dialog.TextField()->toPlainText(), "[ZQKey] Key map line 3 is wrong\nWatch out\n");

    // Logged after the dialog opened; switching the filter must pick it up because Fill reads the
    // list again.
    list.Add(0, "logged meanwhile");
    QTest::mouseClick(dialog.AllButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.AllButton()->isChecked());
    EXPECT_TRUE(dialog.TextField()->toPlainText().endsWith("Watch out\nlogged meanwhile\n"));

    // Clear empties the fixture's own list, because the dialog keeps a pointer to it.
    QTest::mouseClick(dialog.ClearButton(), Qt::LeftButton);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(dialog.TextField()->toPlainText(), "");
    EXPECT_TRUE(dialog.isVisible()); // "Clear" does not close the report
    QTest::mouseClick(dialog.ErrorButton(), Qt::LeftButton);
    // Switching filters after Clear has nothing to show, because the list itself is empty.
    QTest::mouseClick(dialog.AllButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.TextField()->toPlainText(), "");
}

// A device plug-in logs an error while a project loads: the load is followed by the
// report with "Error" selected, showing that message.
TEST_F(MsgReportTest, PluginErrorDuringLoadOpensTheErrorReport)
{
    // A separate list fed only through the host log, as a project load would fill it.
    MessageList loadMessages;
    HostLog log(loadMessages);
    ISimIOLog* plugin = log.Interface();
    // Information level, which does not count as a problem and must be hidden under "Error".
    SIMIO_CALL(plugin, Print, SIMIO_LOG_INFO, "[LCD]", "LcdMatrix %d x %d", 128, 64);
    SIMIO_CALL(plugin, Print, SIMIO_LOG_ERROR, "[ZQKey]", "Unknown key %s", "F13");
    ASSERT_TRUE(LoadReportWanted(loadMessages));

    QString shown;
    bool errorSelected = false;
    // The callback runs while the modal dialog is open. It records what the dialog shows and
    // clicks OK so that exec returns.
    WhenModal([&](QWidget* a_modal) {
        auto* report = qobject_cast<CMsgReport*>(a_modal);
        ASSERT_NE(report, nullptr);
        shown = report->TextField()->toPlainText();
        errorSelected = report->ErrorButton()->isChecked();
        QTest::mouseClick(report->OkButton(), Qt::LeftButton);
    });
    ShowProjectLoadReport(nullptr, loadMessages, MSG_FILTER_ERROR);
    EXPECT_TRUE(errorSelected);
    // Only the error line shows; the log puts its prefix directly before the formatted message.
    EXPECT_EQ(shown, "[ZQKey]Unknown key F13\n");
    // Closing the report leaves both logged messages in the list.
    EXPECT_EQ(loadMessages.Count(), 2u); // closing keeps the list
}

} // namespace
