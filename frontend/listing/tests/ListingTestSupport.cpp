/*
 * Shared helpers for the listing pane tests. App makes one QApplication on the offscreen platform,
 * which TestFont needs before it builds the font. PaneFixture writes ListingText's output into its
 * temporary folder, reads it and passes the result to its pane. RightClickItem drives a right
 * click through Qt's events and inspects the menu from a zero-delay timer, and RowsWithColour
 * scans rendered images for a colour.
 */
#include "frontend/listing/tests/ListingTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

QApplication& App()
{
    // argc and argv are static because QApplication keeps referring to them for its whole life.
    static int argc = 1;
    static char name[] = "fe_listing_tests";
    static char* argv[] = {name, nullptr};
    // The last argument 0 keeps a platform already set in the environment; the variable has to be
    // set before QApplication is constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication* app = new QApplication(argc, argv); // lives until the process ends
    return *app;
}

// Counts the menu requests a widget receives.
class MenuRequestCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* a_event) override
    {
        // Returning false lets the event reach the viewport, so counting never stops the menu.
        if (a_event->type() == QEvent::ContextMenu) ++count;
        return false;
    }
};

} // namespace

const FixedFont& TestFont()
{
    App();
    static const FixedFont font = FixedFont::Create();
    return font;
}

std::string ListingText(const std::vector<SourceLine>& a_lines)
{
    std::string text = "Zq assembler listing\n\n";
    int number = 1;
    for (const SourceLine& line : a_lines) {
        if (line.address == CONTINUATION) {
            // Continuation lines take no line number.
            text += std::string(20, ' ') + line.rest + '\n';
            continue;
        }
        char head[32];
        std::snprintf(head, sizeof head, " %5d    ", number++);
        text += head;
        if (line.address >= 0) {
            char address[16];
            std::snprintf(address, sizeof address, "%04X", unsigned(line.address));
            text += address;
        } else {
            text += "    ";
        }
        text += line.rest;
        text += '\n';
    }
    return text;
}

PaneFixture::PaneFixture()
{
    pane = std::make_unique<CTLisView>(machine, TestFont());
    pane->resize(600, 300);
}

bool PaneFixture::Load(const std::vector<SourceLine>& a_lines)
{
    const std::string path = folder.filePath("program.lst").toStdString();
    // The temporary stream is flushed and closed at the end of this statement, before Read opens
    // the file.
    std::ofstream(path, std::ios::binary) << ListingText(a_lines);
    const bool read = lines.Read(path.c_str());
    pane->ListingLoaded(lines, read);
    return read;
}

void PaneFixture::SetPc(uint16_t a_pc)
{
    GetChip().Cpu.PC = a_pc;
    pane->LocatePc();
}

QString PaneFixture::ItemText(int a_nItem)
{
    return Model().data(Model().index(a_nItem), Qt::DisplayRole).toString();
}

int PaneFixture::SelectedItem()
{
    const QModelIndexList selected = List().selectionModel()->selectedIndexes();
    if (selected.size() != 1 || selected.first() != List().currentIndex()) return -1;
    return selected.first().row();
}

MenuOutcome RightClickItem(CListFileView& a_list, int a_nItem, bool a_bChoose)
{
    MenuOutcome outcome;
    const QRect rect = a_list.visualRect(a_list.model()->index(a_nItem, 0));
    EXPECT_TRUE(rect.isValid());
    const QPoint pos(rect.left() + 40, rect.center().y());
    QWidget* viewport = a_list.viewport();

    // A zero timer runs at the next event processing: within the open menu's event loop, or at
    // processEvents below when no menu opened; outcome lives until then.
    QTimer::singleShot(0, &a_list, [&outcome, a_bChoose] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        outcome.shown = true;
        for (QAction* action : menu->actions()) outcome.texts << action->text();
        if (a_bChoose && !menu->actions().isEmpty()) {
            menu->setActiveAction(menu->actions().first());
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    // The button as the user presses it, then the menu request the window system makes
    // of a right click, unless the click already made one.
    MenuRequestCounter requests;
    viewport->installEventFilter(&requests);
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, pos);
    // Whether a mouse click alone yields a context menu event differs by platform; sending one
    // only when none came keeps the menu from opening twice.
    if (requests.count == 0) {
        QContextMenuEvent request(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
        QApplication::sendEvent(viewport, &request);
    }
    viewport->removeEventFilter(&requests);
    QCoreApplication::processEvents(); // the check above, when no menu ran it
    return outcome;
}

std::vector<int> RowsWithColour(const QImage& a_image, QColor a_colour)
{
    // RGB32 makes every scan line an array of QRgb; the comparison below masks off the top byte.
    const QImage image = a_image.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = a_colour.rgb();
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == (wanted & 0xFFFFFF)) {
                rows.push_back(y);
                // One match is enough, so each row is recorded once.
                break;
            }
        }
    }
    return rows;
}
