/*
 * Turns typed names into watch entries and keeps them in order. Each address comes from the symbol
 * table if the name is a symbol, otherwise from reading the name as a value text. It is then
 * checked against WATCH_ADDRESS_LIMIT. WatchValueText formats the byte at that address.
 */
#include "frontend/watch/WatchList.h"

#include <cstdio>

#include "project/SymbolTool.h"
#include "utility/LException.h"
#include "utility/ValueText.h"

WatchItem WatchList::MakeWatchItem(const std::string& a_strName) const
{
    WatchItem item;
    item.name = a_strName;

    int32_t value = 0;
    // The symbol is looked up first, so a symbol named like a number (such as "C0H") hides the
    // number.
    if (m_pSymbols == nullptr || !m_pSymbols->Lookup(a_strName, value)) {
        try {
            // The decimal form reads up to the NUL, which c_str() provides.
            value = StrToIntBySuffix(a_strName.c_str(), int32_t(a_strName.size()));
        } catch (const LException&) {
            // The item keeps its default invalid = true.
            return item; // invalid
        }
    }
    item.address = uint32_t(value);
    // A value of -1 becomes 0xFFFFFFFF, which is at or above the limit, so the entry is invalid.
    item.invalid = item.address >= WATCH_ADDRESS_LIMIT;
    return item;
}

void WatchList::Add(const std::string& a_strName)
{
    m_vItems.push_back(MakeWatchItem(a_strName));
}

void WatchList::Remove(size_t a_nIndex)
{
    // An index out of range is ignored.
    if (a_nIndex < m_vItems.size()) m_vItems.erase(m_vItems.begin() + std::ptrdiff_t(a_nIndex));
}

void WatchList::Replace(size_t a_nIndex, const std::string& a_strName)
{
    // Unlike Remove, a bad index throws std::out_of_range from at().
    m_vItems.at(a_nIndex) = MakeWatchItem(a_strName);
}

void WatchList::UpdateWatchAddresses()
{
    for (WatchItem& item : m_vItems) item = MakeWatchItem(item.name);
}

std::string WatchValueText(const WatchItem& a_item, const uint8_t* a_pMemory)
{
    if (a_item.invalid) return WATCH_ERROR_TEXT;
    char text[8];
    // A byte of 0x0A gives "0Ah"; three characters and the NUL fit in the buffer.
    std::snprintf(text, sizeof text, "%02Xh", unsigned(a_pMemory[a_item.address]));
    return text;
}
