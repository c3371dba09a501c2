// LcdPanel: the state of the simulated dot-matrix panel and the host's register traffic.
//
// The host sets the size and the display state (SetRows, SetColumns, SetDisplayOn, ...)
// from the run thread while the window thread paints from the same state, so every
// field either thread writes is a relaxed atomic: a painter may see a half-finished
// update, never a torn value. The configuration part (geometry, mirrors, pages) changes
// only through ApplyConfig, on the window thread, while no run is going on.
//
// Page switch counting: a program that flips the shown page to fake gray levels calls
// SetStartAddress with bit 7 of control set; each call counts one more showing for the
// page that was shown until then, and the counts become the pages' weights.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "plugins/lcd/model/LcdMatrixConfig.h"
#include "utility/ByteStream.h"

inline constexpr char LCD_DEFAULT_MESSAGE[] = "Lcd don't connect with MCU";
// Rows and columns beyond this are clamped: a chip panel is far smaller, and a larger
// value would only make a picture too large to allocate.
inline constexpr int32_t LCD_MAX_DOTS = 1024;

// A copy of everything one picture needs, taken at once.
struct PanelSnapshot {
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t rowStride = 0; // bytes from one row to the next, as used for drawing
    bool displayOn = false;
    bool connected = true;
    int32_t backlight = 0;
    LcdMatrixConfig config;
    std::array<uint32_t, LCD_MAX_PAGES> pageWeight = {1, 1, 1, 1};
};

class LcdPanel {
public:
    LcdPanel();

    void SetRows(int32_t a_rows);
    void SetColumns(int32_t a_columns);
    // Page switch counting; nothing unless bit 7 of a_control is set.
    void SetStartAddress(uint32_t a_address, uint32_t a_control);
    // True when the state changed (the picture must be redrawn).
    bool SetDisplayOn(bool a_on);
    bool SetBacklight(int32_t a_index);
    void SetRowStride(int32_t a_bytes) { m_rowStride.store(a_bytes, std::memory_order_relaxed); }
    void SetConnected(bool a_connected) { m_connected.store(a_connected, std::memory_order_relaxed); }
    void SetMessage(const char* a_zText);

    // Replaces the configuration part and resets the weights and the start address.
    void ApplyConfig(const LcdMatrixConfig& a_config);

    int32_t Rows() const { return m_rows.load(std::memory_order_relaxed); }
    int32_t Columns() const { return m_columns.load(std::memory_order_relaxed); }
    bool Connected() const { return m_connected.load(std::memory_order_relaxed); }
    int32_t Backlight() const { return m_backlight.load(std::memory_order_relaxed); }
    uint32_t StartAddress() const { return m_startAddress.load(std::memory_order_relaxed); }
    uint32_t PageWeight(int a_page) const { return m_pageWeight[size_t(a_page)].load(std::memory_order_relaxed); }
    const LcdMatrixConfig& Config() const { return m_config; }
    std::string Message() const;

    // The distance between rows the picture uses: the one the host set, or, while it set
    // none (0 or less), columns / 8 for rows stored one after another in display RAM.
    int32_t EffectiveRowStride() const;

    PanelSnapshot Snapshot() const;

    // The machine state's part of the panel: what the host has set (size, stride, display
    // on, connection, backlight, message), the shown start address and the page weights.
    // The configuration is the project's and stays. RestoreState takes all or nothing.
    static constexpr uint32_t STATE_FORM = 1;
    void SaveState(ByteWriter& a_out) const;
    bool RestoreState(ByteReader& a_in);

private:
    std::atomic<int32_t> m_rows{0};
    std::atomic<int32_t> m_columns{0};
    std::atomic<int32_t> m_rowStride{0};
    std::atomic<bool> m_displayOn{false};
    std::atomic<bool> m_connected{true};
    std::atomic<int32_t> m_backlight{0};
    std::array<std::atomic<uint32_t>, LCD_MAX_PAGES> m_pageWeight;
    std::atomic<uint32_t> m_startAddress{0};
    LcdMatrixConfig m_config;
    mutable std::mutex m_messageLock; // the message is text, not a single value
    std::string m_strMessage = LCD_DEFAULT_MESSAGE;
};
