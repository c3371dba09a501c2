#include "plugins/lcd/model/LcdPanel.h"

#include <algorithm>

namespace {

int32_t ClampDots(int32_t a_value)
{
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
    const uint32_t newStart = (a_control & 0x7Fu) * a_address;
    const uint32_t shown = m_startAddress.load(std::memory_order_relaxed);
    for (int p = 0; p < m_config.pageCount; ++p) {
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
    return m_displayOn.exchange(a_on, std::memory_order_relaxed) != a_on;
}

bool LcdPanel::SetBacklight(int32_t a_index)
{
    return m_backlight.exchange(a_index, std::memory_order_relaxed) != a_index;
}

void LcdPanel::SetMessage(const char* a_zText)
{
    std::lock_guard<std::mutex> hold(m_messageLock);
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
    for (auto& weight : m_pageWeight) weight.store(1, std::memory_order_relaxed);
    m_startAddress.store(0, std::memory_order_relaxed);
}

int32_t LcdPanel::EffectiveRowStride() const
{
    const int32_t stride = m_rowStride.load(std::memory_order_relaxed);
    return stride > 0 ? stride : Columns() / 8;
}

PanelSnapshot LcdPanel::Snapshot() const
{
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
