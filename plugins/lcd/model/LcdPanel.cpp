/*
 * Holds the panel state that the host's calls set and the window reads, with one relaxed atomic
 * per value and the message behind a mutex. Snapshot gathers what one picture needs.
 * SetStartAddress turns page switches into weights, which ApplyConfig resets along with the start
 * address. SaveState and RestoreState share one fixed field order.
 */
#include "plugins/lcd/model/LcdPanel.h"

#include <algorithm>

namespace {

int32_t ClampDots(int32_t a_value)
{
    // Negative sizes become 0, and 2000 becomes 1024.
    return std::clamp(a_value, int32_t(0), LCD_MAX_DOTS);
}

} // namespace

LcdPanel::LcdPanel()
{
    for (auto& weight : m_pageWeight) weight.store(1, std::memory_order_relaxed);
}

void LcdPanel::SetRows(int32_t a_rows)
{
    m_rows.store(ClampDots(a_rows), std::memory_order_relaxed);
}

void LcdPanel::SetColumns(int32_t a_columns)
{
    m_columns.store(ClampDots(a_columns), std::memory_order_relaxed);
}

void LcdPanel::SetStartAddress(uint32_t a_address, uint32_t a_control)
{
    if ((a_control & 0x80u) == 0) return;
    // The low seven bits scale the address: control 0x82 with address 0x0C00 gives 0x1800.
    const uint32_t newStart = (a_control & 0x7Fu) * a_address;
    const uint32_t shown = m_startAddress.load(std::memory_order_relaxed);
    for (int p = 0; p < m_config.pageCount; ++p) {
        // Only the first page whose address equals the start shown until now is counted. An
        // unmatched start counts nothing but is still replaced below.
        if (m_config.pageAddress[size_t(p)] != shown) continue;
        const uint32_t weight = m_pageWeight[size_t(p)].load(std::memory_order_relaxed) + 1;
        m_pageWeight[size_t(p)].store(weight, std::memory_order_relaxed);
        // Halving keeps the weights small while keeping their proportions.
        if (weight >= 16) {
            for (int q = 0; q < m_config.pageCount; ++q) {
                auto& w = m_pageWeight[size_t(q)];
                w.store(w.load(std::memory_order_relaxed) / 2, std::memory_order_relaxed);
            }
        }
        break;
    }
    m_startAddress.store(newStart, std::memory_order_relaxed);
}

bool LcdPanel::SetDisplayOn(bool a_on)
{
    // exchange returns the previous state, so only a real change gives true.
    return m_displayOn.exchange(a_on, std::memory_order_relaxed) != a_on;
}

bool LcdPanel::SetBacklight(int32_t a_index)
{
    return m_backlight.exchange(a_index, std::memory_order_relaxed) != a_index;
}

void LcdPanel::SetMessage(const char* a_zText)
{
    std::lock_guard<std::mutex> hold(m_messageLock);
    // A null text leaves an empty message, not the default one.
    m_strMessage = a_zText != nullptr ? a_zText : "";
}

std::string LcdPanel::Message() const
{
    std::lock_guard<std::mutex> hold(m_messageLock);
    return m_strMessage;
}

void LcdPanel::ApplyConfig(const LcdMatrixConfig& a_config)
{
    m_config = a_config;
    // Weights counted for the old addresses would be wrong for the new ones, so counting starts
    // over.
    for (auto& weight : m_pageWeight) weight.store(1, std::memory_order_relaxed);
    m_startAddress.store(0, std::memory_order_relaxed);
}

int32_t LcdPanel::EffectiveRowStride() const
{
    const int32_t stride = m_rowStride.load(std::memory_order_relaxed);
    // 128 columns give 16 bytes, and 100 give 12 with the remainder dropped.
    return stride > 0 ? stride : Columns() / 8;
}

PanelSnapshot LcdPanel::Snapshot() const
{
    // Fields are loaded one by one, so a snapshot taken during an update may mix old and new
    // values.
    PanelSnapshot s;
    s.rows = Rows();
    s.columns = Columns();
    s.rowStride = EffectiveRowStride();
    s.displayOn = m_displayOn.load(std::memory_order_relaxed);
    s.connected = Connected();
    s.backlight = Backlight();
    s.config = m_config;
    for (size_t p = 0; p < s.pageWeight.size(); ++p) s.pageWeight[p] = m_pageWeight[p].load(std::memory_order_relaxed);
    return s;
}

void LcdPanel::SaveState(ByteWriter& a_out) const
{
    // This order is the stream format, and RestoreState reads it back field for field.
    a_out.Put<int32_t>(Rows());
    a_out.Put<int32_t>(Columns());
    // The raw stride is saved rather than the effective one, so "none set" survives a restore.
    a_out.Put<int32_t>(m_rowStride.load(std::memory_order_relaxed));
    a_out.Put<bool>(m_displayOn.load(std::memory_order_relaxed));
    a_out.Put<bool>(Connected());
    a_out.Put<int32_t>(Backlight());
    for (const auto& weight : m_pageWeight) a_out.Put<uint32_t>(weight.load(std::memory_order_relaxed));
    a_out.Put<uint32_t>(StartAddress());
    a_out.PutText(Message());
}

bool LcdPanel::RestoreState(ByteReader& a_in)
{
    const int32_t rows = a_in.Get<int32_t>();
    const int32_t columns = a_in.Get<int32_t>();
    const int32_t stride = a_in.Get<int32_t>();
    const bool displayOn = a_in.Get<bool>();
    const bool connected = a_in.Get<bool>();
    const int32_t backlight = a_in.Get<int32_t>();
    std::array<uint32_t, LCD_MAX_PAGES> weights{};
    for (uint32_t& weight : weights) weight = a_in.Get<uint32_t>();
    const uint32_t start = a_in.Get<uint32_t>();
    const std::string message = a_in.GetText();
    // Everything is read before anything is applied, so a failed read leaves the panel untouched.
    if (!a_in.Done()) return false;
    // Rows and columns are clamped again by the setters.
    SetRows(rows);
    SetColumns(columns);
    SetRowStride(stride);
    m_displayOn.store(displayOn, std::memory_order_relaxed);
    SetConnected(connected);
    m_backlight.store(backlight, std::memory_order_relaxed);
    for (size_t p = 0; p < weights.size(); ++p) m_pageWeight[p].store(weights[p], std::memory_order_relaxed);
    m_startAddress.store(start, std::memory_order_relaxed);
    SetMessage(message.c_str());
    return true;
}
