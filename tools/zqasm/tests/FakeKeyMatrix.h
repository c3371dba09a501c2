// A key matrix standing in for the keyboard plug-in: keys wired between two port pins as a
// project's $[ZQKey]$ Def lines wire them, pressed and released by the test.
//
// Pins are numbered as the plug-in numbers them: 0 GND, PA0-PA7 1-8, PB0-PB7 9-16,
// PC0-PC7 17-24, PD0-PD7 25-32. A key pulls its output pin low while it is pressed and
// its scan pin is an output driving 0.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "chip/Chip.h"
#include "simio/SimIO.h"

class FakeKeyMatrix {
public:
    struct Wire {
        int scan;
        int output;
        std::string key;
    };

    FakeKeyMatrix(Chip& a_chip, std::vector<Wire> a_wires) : m_chip(a_chip), m_wires(std::move(a_wires))
    {
        m_object.base.vtbl = &kVtbl;
        m_object.owner = this;
    }
    FakeKeyMatrix(const FakeKeyMatrix&) = delete;
    FakeKeyMatrix& operator=(const FakeKeyMatrix&) = delete;

    ISimIOKey* Interface() { return &m_object.base; }
    void Press(const std::string& a_key) { m_pressed.insert(a_key); }
    void Release(const std::string& a_key) { m_pressed.erase(a_key); }

    // "PA4" -> 5
    static int Pin(const std::string& a_name)
    {
        if (a_name == "GND") return 0;
        return (a_name[1] - 'A') * 8 + (a_name[2] - '0') + 1;
    }

private:
    // The interface comes first, so that the pointer the chip passes back leads here.
    struct Object {
        ISimIOKey base;
        FakeKeyMatrix* owner;
    };

    static FakeKeyMatrix* Owner(ISimIOKey* a_self) { return reinterpret_cast<Object*>(a_self)->owner; }

    static SimIOBool QueryInterface(ISimIOKey*, SimIOInterfaceId, void**) { return 0; }
    static void Scan(ISimIOKey* a_self) { Owner(a_self)->DoScan(); }
    static void PortWritten(ISimIOKey* a_self, int32_t, int32_t, int32_t) { Owner(a_self)->DoPortWritten(); }
    static void Nothing(ISimIOKey*) {}

    static constexpr ISimIOKeyVtbl kVtbl = {QueryInterface, Scan, PortWritten, Nothing, Nothing};

    // Scan lines: output pins (direction bit 0) driving 0, and GND.
    void DoPortWritten()
    {
        const uint8_t* m = m_chip.ChipMemory;
        m_lines.assign(33, false);
        m_lines[0] = true;
        const uint8_t active[4] = {uint8_t(~m[4] & ~m[1]), uint8_t(~m[5]), uint8_t(~m[8] & ~m[7]),
                                   uint8_t(~m[11] & ~m[10])};
        for (int port = 0; port < 4; ++port) {
            for (int bit = 0; bit < 8; ++bit) m_lines[size_t(port * 8 + bit + 1)] = (active[port] >> bit) & 1;
        }
    }

    void DoScan()
    {
        if (m_lines.empty()) DoPortWritten();
        uint8_t* m = m_chip.ChipMemory;
        uint8_t level[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        uint8_t mask[4] = {0, 0, 0, 0};
        for (const Wire& w : m_wires) {
            if (!m_lines[size_t(w.scan)] || w.output == 0) continue;
            const int port = (w.output - 1) / 8;
            const int bit = (w.output - 1) % 8;
            mask[port] |= uint8_t(1 << bit);
            if (m_pressed.count(w.key) != 0) level[port] &= uint8_t(~(1 << bit));
        }
        const int data[4] = {1, 5, 7, 10};
        const int io[4] = {4, -1, 8, 11};
        for (int port : {0, 2, 3}) {
            const uint8_t a = uint8_t(mask[port] & m[io[port]]);
            if (a != 0) m[data[port]] = uint8_t((m[data[port]] & ~a) | (level[port] & a));
        }
    }

    Chip& m_chip;
    std::vector<Wire> m_wires;
    std::set<std::string> m_pressed;
    std::vector<bool> m_lines;
    Object m_object{};
};
