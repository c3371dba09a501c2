// What the listing pane's tests share: the application object (made once, on the offscreen
// platform), the fixed font, listing files written into a temporary folder, and a pane
// over a fresh Machine.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cpu/Machine.h"
#include "frontend/common/FixedFont.h"
#include "frontend/listing/CListFileView.h"
#include "frontend/listing/CTLisView.h"
#include "frontend/listing/CTraceView.h"
#include "frontend/listing/ListingModel.h"
#include "project/ListFileRead.h"

// Readable texts in test failures.
inline void PrintTo(const QString& a_str, std::ostream* a_os)
{
    *a_os << '"' << a_str.toStdString() << '"';
}

// Makes the QApplication on first use and returns the font every view here draws with.
const FixedFont& TestFont();

// One source line of a listing: its address (-1: none) and what follows the address
// columns (column 14 on). Lines without address must start with a blank there. A line with
// the address CONTINUATION is written as a continuation line: 20 blanks, then rest.
constexpr int32_t CONTINUATION = -2;
struct SourceLine {
    int32_t address;
    std::string rest;
};

// The listing file text: the assembler's header, then the lines numbered from 1.
std::string ListingText(const std::vector<SourceLine>& a_lines);

// A pane over its own Machine, with a listing read from a temporary file.
class PaneFixture {
public:
    PaneFixture();

    // Writes a_lines as a listing, reads it and hands it to the pane as project loading
    // does; returns what the reader said.
    bool Load(const std::vector<SourceLine>& a_lines);
    // Sets PC and runs the main window's refresh of the pane.
    void SetPc(uint16_t a_pc);

    CListFileView& List() { return *pane->ListView(); }
    ListingModel& Model() { return *pane->ListView()->Model(); }
    Chip& GetChip() { return machine.GetChip(); }
    QString ItemText(int a_nItem);
    // The item the list shows as current and selected, -1 when none.
    int SelectedItem();

    QTemporaryDir folder;
    Machine machine;
    ListFileRead lines;
    std::unique_ptr<CTLisView> pane;
};

// Right-clicks item a_nItem of a_list. When a menu opens, its item texts are returned and
// its one item is chosen (a_bChoose) with the keyboard, or the menu is closed.
struct MenuOutcome {
    bool shown = false;
    QStringList texts;
};
MenuOutcome RightClickItem(CListFileView& a_list, int a_nItem, bool a_bChoose);

// The rows of an image that hold at least one pixel of a_colour.
std::vector<int> RowsWithColour(const QImage& a_image, QColor a_colour);
