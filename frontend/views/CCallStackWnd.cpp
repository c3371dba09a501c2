/*
 * Shows the CPU's call stack as a flat list that is rebuilt from BuildCallStack on each Redraw.
 * Each frame gets one row, followed by one indented row per byte pushed in that frame. Only JSR,
 * IRQ and BRK frame rows store an address, and double-clicking one of them emits frameActivated
 * with that address.
 */
#include "frontend/views/CCallStackWnd.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "chip/Chip.h"

namespace {
// The item data slot holding a frame's site; rows that never set it return an invalid QVariant.
constexpr int ADDRESS_ROLE = Qt::UserRole;
}

CCallStackWnd::CCallStackWnd(const Chip& a_chip, AddressNamer a_namer, QWidget* a_parent)
    : QDialog(a_parent, Qt::Tool), m_chip(a_chip), m_namer(std::move(a_namer)), m_pwndList(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Call Stack"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pwndList);
    resize(320, 240);
    connect(m_pwndList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* a_pItem) {
        const QVariant address = a_pItem->data(ADDRESS_ROLE);
        // Pushed-byte rows, and frames of any other kind, carry no address, so double-clicking
        // them does nothing.
        if (address.isValid()) emit frameActivated(uint16_t(address.toUInt()));
    });
}

void CCallStackWnd::Redraw()
{
    // clear() deletes the previous items, so every Redraw starts from an empty list.
    m_pwndList->clear();
    for (const CallFrame& frame : BuildCallStack(m_chip)) {
        auto* item = new QListWidgetItem(QString::fromStdString(DescribeFrame(frame, m_chip, m_namer)));
        if (frame.kind == CallFrame::JSR || frame.kind == CallFrame::IRQ || frame.kind == CallFrame::BRK) {
            item->setData(ADDRESS_ROLE, unsigned(frame.site));
        }
        m_pwndList->addItem(item);
        for (uint8_t slot : frame.pushes) {
            // The slot is an offset within the stack page; the address is printed as three hex
            // digits next to the byte currently stored there.
            const uint32_t address = STACK_PAGE_BASE + slot;
            m_pwndList->addItem(QString::asprintf("    %03XH: %02XH", unsigned(address),
                                                  unsigned(m_chip.ChipMemory[address])));
        }
    }
}
