// "&Print" and "&Save" of the report: both write the report with its header lines first;
// Save copies it over the chosen file, Print lays it out on a printer (here a PDF file).
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/reports/ReportPrint.h"
#include "frontend/reports/ReportSave.h"
#include "frontend/reports/tests/ReportTestSupport.h"
#include "project/VersionInfo.h"
#include "frontend/reports/ReportFile.h"
#include "tests/RecordingNotifier.h"

namespace {

// Each test gets a fresh folder, a powered-on machine and a report that fills SMALL_TEMPLATE into
// 5120.htm. Declaration order matters: the folder, machine, chip and version are initialised
// before the report that uses them.
class ReportPrintSaveTest : public WidgetTest {
protected:
    TempFolder folder;
    std::unique_ptr<Machine> machine = PoweredOnMachine();
    Chip& chip = machine->GetChip();
    VersionInfo version = MakeVersionInfo();
    LReportFile report{chip, version, folder.Write("HTMtemplate", SMALL_TEMPLATE), folder.At("5120.htm")};

    // The PC is set so that the report header reads "PC=8123H", which IsPrintModeReport looks for.
    ReportPrintSaveTest() { chip.Cpu.PC = 0x8123; }
};

// Recognises print-mode output by the title paragraph together with the version line followed by
// the PC.
bool IsPrintModeReport(const std::string& a_text)
{
    return a_text.find("<p>RK5120 Report</p>") != std::string::npos &&
           a_text.find("Simulation Version : 1.11<br>PC=8123H<br>") != std::string::npos;
}

// The target starts longer than the new report, so leftover old bytes would break the equality
// with the report file. Saving onto the report's own path must also succeed.
TEST_F(ReportPrintSaveTest, SaveCopiesThePrintModeReportOverTheChosenFile)
{
    const std::string target = folder.Write("saved.htm", "an older report, longer than the new one will be " +
                                                             std::string(4000, 'x'));
    ASSERT_TRUE(SaveReportCopy(report, target));
    const std::string saved = ReadBytes(target);
    EXPECT_TRUE(IsPrintModeReport(saved)) << saved;
    EXPECT_EQ(saved, ReadBytes(report.Path()));
    EXPECT_TRUE(SaveReportCopy(report, report.Path())); // the report file itself
}

// A report without a template fails, and so does a target inside a folder that does not exist; in
// both cases the existing target keeps its bytes.
TEST_F(ReportPrintSaveTest, SaveWithoutATemplateLeavesTheTargetAlone)
{
    folder.Write("5120.htm", "stale");
    const std::string target = folder.Write("saved.htm", "mine");
    LReportFile noTemplate(chip, version, "", folder.At("5120.htm"));
    EXPECT_FALSE(SaveReportCopy(noTemplate, target));
    EXPECT_FALSE(SaveReportCopy(report, folder.At("no/such/folder/x.htm")));
    EXPECT_EQ(ReadBytes(target), "mine");
}

// The modal answer records the filter, the default suffix and whether overwriting is confirmed,
// then accepts the bare name "registers", which the suffix turns into registers.htm. A second run
// rejects the dialog, so the save returns false; neither run sends anything to the notifier.
TEST_F(ReportPrintSaveTest, SaveDialogAddsTheHtmSuffixAndAsksBeforeOverwriting)
{
    QString filter;
    QString suffix;
    bool confirms = false;
    WhenModal([&](QWidget* a_modal) {
        auto* dialog = qobject_cast<QFileDialog*>(a_modal);
        ASSERT_NE(dialog, nullptr);
        filter = dialog->nameFilters().join(";;");
        suffix = dialog->defaultSuffix();
        confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        dialog->setDirectory(QString::fromStdString(folder.Path()));
        dialog->selectFile(QStringLiteral("registers"));
        static_cast<QDialog*>(dialog)->accept(); // what the "Save" button does
    });
    RecordingNotifier notifier;
    EXPECT_TRUE(SaveReportAs(nullptr, report, notifier));
    EXPECT_EQ(filter, "Html File(*.htm)");
    EXPECT_EQ(suffix, "htm");
    EXPECT_TRUE(confirms);
    EXPECT_TRUE(IsPrintModeReport(ReadBytes(folder.At("registers.htm"))));

    WhenModal([](QWidget* a_modal) { qobject_cast<QDialog*>(a_modal)->reject(); });
    EXPECT_FALSE(SaveReportAs(nullptr, report, notifier));
    EXPECT_TRUE(notifier.calls.empty());
}

TEST_F(ReportPrintSaveTest, SaveThatCannotWriteTheChosenFileSaysSo)
{
    // A folder that went away after it was chosen.
    const std::string target = folder.At("gone/registers.htm");
    // AnyFile and DontConfirmOverwrite keep the dialog from stopping on the folder that does not
    // exist, leaving the write as the only failure. That failure must produce exactly one error
    // box naming the full path.
    WhenModal([&](QWidget* a_modal) {
        auto* dialog = qobject_cast<QFileDialog*>(a_modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog->setDirectory(QString::fromStdString(folder.Path()));
        dialog->selectFile(QStringLiteral("gone/registers.htm"));
        static_cast<QDialog*>(dialog)->accept();
    });
    RecordingNotifier notifier;
    EXPECT_FALSE(SaveReportAs(nullptr, report, notifier));
    EXPECT_EQ(notifier.calls, (std::vector<NotifierCall>{ErrorBox("Can't create " + target + " file.")}));
}

// The report is written in print mode and printed to a PDF file, which must start with "%PDF-" and
// hold a page. Printing a file that does not exist returns false and creates no output file.
TEST_F(ReportPrintSaveTest, PrintsTheReportFileOnAPdfPrinter)
{
    ASSERT_TRUE(report.Write(REPORT_MODE_PRINT));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder.At("report.pdf")));
    ASSERT_TRUE(PrintHtmlFile(report.Path(), printer));
    const std::string pdf = ReadBytes(folder.At("report.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/Type /Page"), std::string::npos);

    printer.setOutputFileName(QString::fromStdString(folder.At("missing.pdf")));
    EXPECT_FALSE(PrintHtmlFile(folder.At("no-such.htm"), printer));
    EXPECT_FALSE(std::filesystem::exists(folder.At("missing.pdf")));
}

// The answer reads the report file while the print dialog is open, which shows the file was
// already written in print mode before the dialog appeared. Rejecting the dialog makes PrintReport
// return false.
TEST_F(ReportPrintSaveTest, PrintWritesThePrintModeReportBeforeTheDialog)
{
    std::string fileWhileAsked;
    WhenModal([&](QWidget* a_modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(a_modal);
        ASSERT_NE(dialog, nullptr);
        fileWhileAsked = ReadBytes(report.Path());
        dialog->reject();
    });
    EXPECT_FALSE(PrintReport(nullptr, report));
    EXPECT_TRUE(IsPrintModeReport(fileWhileAsked));
}

} // namespace
