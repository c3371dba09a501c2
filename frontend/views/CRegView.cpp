/*
 * Paints the CPU registers and flags as fixed-font text, one Text() line per cell row. Text reads
 * the live snapshot when one is set and otherwise the chip's own CPU. A context menu built on each
 * request switches between hex and decimal. A double-click maps the clicked cell to a register
 * field, asks for a value and stores it in the chip's CPU.
 */
#include "frontend/views/CRegView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

#include "chip/Chip.h"
#include "cpu/ViewSnapshot.h"
#include "frontend/common/CommandIds.h"
#include "frontend/views/CellPainter.h"
#include "frontend/views/RegisterFields.h"
#include "frontend/views/ValueDialog.h"
#include "frontend/views/ValueInput.h"

namespace {

// Where the menu opens when the request came from no point inside the view.
constexpr int MENU_INSET = 5;

} // namespace

CRegView::CRegView(Chip& a_chip, const FixedFont& a_font, QWidget* a_parent)
    : QWidget(a_parent), m_chip(a_chip), m_font(a_font)
{
}

void CRegView::SetMode(int a_nMode)
{
    // Any mode other than MODE_DECIMAL is treated as hex.
    m_nMode = a_nMode == MODE_DECIMAL ? MODE_DECIMAL : MODE_HEX;
    update();
}

QString CRegView::Text() const
{
    // During a live-update run the copy is shown instead of the chip, whose registers the run
    // thread may be changing.
    const CpuState& cpu = m_pLive != nullptr ? m_pLive->Cpu : m_chip.Cpu;
    // PreviousPC and LowestSP appear in parentheses after PC and SP.
    QString text = QString::asprintf("PC= %04XH(%04XH)\n", unsigned(cpu.PC), unsigned(cpu.PreviousPC));
    text += QString::asprintf("SP= %02XH(%02XH)\n", unsigned(cpu.SP), unsigned(cpu.LowestSP));
    if (m_nMode == MODE_DECIMAL) {
        // Each register is shown unsigned, then as a signed byte, e.g. A = 0xFF prints "A=
        // 255(-1)".
        text += QString::asprintf("A= %d(%d)\nX= %d(%d)\n", int(cpu.A), int(int8_t(cpu.A)), int(cpu.X),
                                  int(int8_t(cpu.X)));
    } else {
        text += QString::asprintf("A= %02XH\nX= %02XH\n", unsigned(cpu.A), unsigned(cpu.X));
    }
    text += QStringLiteral("N Z C I D V B\n");
    // Each flag prints as 0 or 1 beneath its letter on the line above.
    text += QString::asprintf("%d %d %d %d %d %d %d\n", int(cpu.N), int(cpu.Z), int(cpu.C), int(cpu.I),
                              int(cpu.D), int(cpu.V), int(cpu.B));
    return text;
}

void CRegView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    CellPainter cells(painter, m_font);
    // The trailing '\n' produces one empty last element, which paints as a blank row.
    const QStringList lines = Text().split(QLatin1Char('\n'));
    for (int row = 0; row < lines.size(); ++row) {
        cells.MoveTo(0, row);
        cells.Put(lines[row], Qt::black);
    }
}

void CRegView::contextMenuEvent(QContextMenuEvent* a_event)
{
    QMenu menu(this);
    menu.setTitle(QStringLiteral("RegView"));
    QAction* hex = menu.addAction(QStringLiteral("&Hex"));
    hex->setData(int(ID_REGVIEW_HEX));
    hex->setCheckable(true);
    hex->setChecked(m_nMode == MODE_HEX);
    QAction* dec = menu.addAction(QStringLiteral("&Dex"));
    dec->setData(int(ID_REGVIEW_DEC));
    dec->setCheckable(true);
    dec->setChecked(m_nMode == MODE_DECIMAL);
    // The menu is local to this call, so these connections end when it is destroyed after exec
    // returns.
    connect(hex, &QAction::triggered, this, [this] { SetMode(MODE_HEX); });
    connect(dec, &QAction::triggered, this, [this] { SetMode(MODE_DECIMAL); });

    // The menu opens at the cursor only for a mouse request inside the view; keyboard requests
    // open near the top-left corner.
    const bool fromPoint = a_event->reason() == QContextMenuEvent::Mouse && rect().contains(a_event->pos());
    menu.exec(fromPoint ? a_event->globalPos() : mapToGlobal(QPoint(MENU_INSET, MENU_INSET)));
    a_event->accept();
}

void CRegView::mouseDoubleClickEvent(QMouseEvent* a_event)
{
    if (a_event->button() != Qt::LeftButton) return;
    const QPoint at = a_event->position().toPoint();
    // The cell is found by integer division, e.g. y = 35 with a 16-pixel line height gives row 2;
    // RegFieldAt returns nothing for cells without a field.
    const std::optional<RegField> field = RegFieldAt(at.y() / m_font.lineHeight, at.x() / m_font.charWidth);
    if (!field || !EditAllowed(m_fnEditGate)) return;

    // The prompt starts empty and is titled with the field's name.
    const std::optional<QString> text = AskValue(this, QString::fromLatin1(RegFieldName(*field)), QString());
    if (!text) return;
    const std::optional<int32_t> value = ParseValueText(*text);
    if (!value) return; // a refused text changes nothing, silently
    // The edit goes to the chip's CPU, not to the live copy that may be on display.
    StoreRegField(m_chip.Cpu, *field, *value);
    update();
}
