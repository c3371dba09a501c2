// Pin codes: which chip pin a key map entry connects.
//
//   GND 0, PA0..PA7 1..8, PB0..PB7 9..16, PC0..PC7 17..24, PD0..PD7 25..32, Px 16 (PB7)
//
// Port pin names are exactly "P", a port letter A-D and a digit 0-7; letter case never
// matters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

constexpr uint8_t PIN_GND = 0;
constexpr uint8_t PIN_COUNT = 33;
// A switch may name pins that do not exist: it then connects nothing.
constexpr uint8_t PIN_NONE = 0xFF;

std::optional<uint8_t> PinCodeOf(const std::string& a_strName);

// Port index 0..3 (A..D) and bit of a port pin code 1..32.
inline int PortOfPin(uint8_t a_pin) { return (a_pin - 1) / 8; }
inline int BitOfPin(uint8_t a_pin) { return (a_pin - 1) % 8; }
inline bool IsPortPin(uint8_t a_pin) { return a_pin >= 1 && a_pin < PIN_COUNT; }
