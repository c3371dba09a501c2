// SectionTable: the named sections of a program and the addresses each one covers.
//
// "SECTION NAME" makes NAME the current section until the next SECTION line; everything
// placed or reserved meanwhile widens its range. A section may be resumed further down.
// The map lists each section that covers anything as "Section NAME:" with the BEG_NAME
// and END_NAME addresses (the first and the last byte), so a name must not contain "_".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zqasm {

struct Section {
    std::string name;
    uint32_t start = 0; // first address covered
    uint32_t end = 0;   // last address covered
    bool used = false;
};

class SectionTable {
public:
    // Makes a_name current, adding it on first use.
    void Open(const std::string& a_name);
    // Widens the current section (if any) by a_count bytes from a_address.
    void Cover(uint32_t a_address, uint32_t a_count);
    // Forgets the ranges, keeps the names, and leaves no section current (for a new pass).
    void Restart();

    const std::vector<Section>& All() const { return m_sections; }

private:
    std::vector<Section> m_sections;
    int m_current = -1;
};

} // namespace zqasm
