// WatchList: the memory bytes the user follows in the watch window.
//
// Each entry is named by a symbol of the project's symbol map or by an address in one of
// the value text forms (C0H, 300O, 1010b, 192). The name is kept as typed; the address is
// worked out when the entry is made and again only when asked (UpdateWatchAddresses after
// the symbol file was read again, or an edit of the entry). A name that gives no address
// below 10000H makes an invalid entry, shown as "Error Input".
//
// The program keeps one list for its whole life; entries are not saved. Only the user
// interface thread reads and changes it. No Qt here: the window is a view over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SymbolTool;

struct WatchItem {
    std::string name;     // as the user typed it
    bool invalid = true;  // the name gives no usable address
    uint32_t address = 0; // meaningful only when !invalid
};

// Addresses from here up are outside the chip's memory.
constexpr uint32_t WATCH_ADDRESS_LIMIT = 0x10000;

// The "Value" text of an invalid entry.
constexpr const char* WATCH_ERROR_TEXT = "Error Input";

class WatchList {
public:
    // a_pSymbols: the symbol table to look names up in; it must outlive the list or be
    // replaced with SetSymbols. Without one, every name is read as a value text.
    explicit WatchList(const SymbolTool* a_pSymbols = nullptr) : m_pSymbols(a_pSymbols) {}
    void SetSymbols(const SymbolTool* a_pSymbols) { m_pSymbols = a_pSymbols; }

    // The entry for a_strName: a known symbol gives its value, otherwise the name is read
    // with StrToIntBySuffix. Invalid when the text is refused or the address (taken as
    // unsigned, so negative values count as large) is 10000H or more.
    WatchItem MakeWatchItem(const std::string& a_strName) const;

    // Appends the entry for a_strName.
    void Add(const std::string& a_strName);
    // Removes the entry at a_nIndex (< Count()); the others keep their order.
    void Remove(size_t a_nIndex);
    // The entry at a_nIndex (< Count()) becomes the one for a_strName.
    void Replace(size_t a_nIndex, const std::string& a_strName);
    // Every entry looked up again from its name (after the symbol file was read again).
    void UpdateWatchAddresses();

    size_t Count() const { return m_vItems.size(); }
    const WatchItem& At(size_t a_nIndex) const { return m_vItems.at(a_nIndex); }
    const std::vector<WatchItem>& Items() const { return m_vItems; }

private:
    const SymbolTool* m_pSymbols;
    std::vector<WatchItem> m_vItems;
};

// The "Value" column: "Error Input" for an invalid entry, else the byte of a_pMemory
// (the chip's 64 KB) at the entry's address as "%02Xh".
std::string WatchValueText(const WatchItem& a_item, const uint8_t* a_pMemory);
