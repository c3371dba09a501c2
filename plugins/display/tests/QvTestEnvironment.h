// What every display test shares: a widget application on the offscreen platform and a
// settings store in a temporary folder (the window saves its place there), both made once
// for the whole program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plugins/display/model/QvController.h"

// The settings store's folder for this test program (XDG_CONFIG_HOME).
const std::string& TestConfigHome();

// One controller for the tests that only need a fresh state: its banks are allocated
// once, and each call puts back what a new controller has (register base, bank 0,
// display off, no handshake) and resets it.
QvController& FreshController();
