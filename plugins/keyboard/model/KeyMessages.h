// Every text the keyboard plug-in logs, with the source it logs under. Formats are
// printf-style; a line's tokens only ever fill their "%s", never the format itself.
#pragma once

constexpr const char* KEY_LOG_SOURCE = "[ZQKey]";

// Takes two string arguments, one on each side of the colon.
constexpr const char* MSG_TOKEN_ERROR = "%s : %s";
// These fixed texts have no conversions, so they can be passed with no arguments.
constexpr const char* MSG_NOT_ENOUGH = "沒有足夠的參數";
constexpr const char* MSG_USING_DEF = "using Def <scan> <output> <key>";
constexpr const char* MSG_USING_SHORT = "using Short <scan> <output>";
constexpr const char* MSG_USING_SWITCH = "using Switch <scan> <output> <value> [group]";
constexpr const char* MSG_BAD_PARAMETER = "參數錯誤";
constexpr const char* MSG_PIN_NAMES = "scan 或 output 必須為 GND , PA0~PA7 , PB0~PB7 .. PD0~PD7";
// Takes one string argument, placed before the colon.
constexpr const char* MSG_BAD_KEY = "%s : 鍵盤碼錯誤";
// Takes three string arguments, in order. The Short text below takes two.
constexpr const char* MSG_DEF_ACCEPTED = "按鍵 %s 設定在 %s %s";
constexpr const char* MSG_SHORT_ACCEPTED = "Short 設定在 %s %s";
constexpr const char* MSG_TOO_MANY_SWITCHES = "To many switch";
constexpr const char* MSG_TOO_MANY_GROUPS = "To many switch group";
constexpr const char* MSG_SCAN_NO_MEMORY = "cpu 沒有足夠的記憶體";
constexpr const char* MSG_PORT_NO_MEMORY = "cpu simulation沒有足夠的記憶體";

// These input-device texts have no conversions.
constexpr const char* MSG_INPUT_LOST = "Access to the input device has been lost. It must be reacquired";
constexpr const char* MSG_NOT_ACQUIRED = "The operation cannot be performed unless the device is acquired";
constexpr const char* MSG_DATA_PENDING = "Data is not yet available";
constexpr const char* MSG_ACQUIRED_ELSEWHERE = "The operation cannot be performed while the device is acquired";
constexpr const char* MSG_CANT_GET_KEYBOARD = "Can't get keyboard";
