// Every text the sound device logs, with the source it logs under. Formats are
// printf-style; a project line or a file name only ever fills a "%s".
#pragma once

constexpr const char* SOUND_LOG_SOURCE = "[Sound]";

// A line of the device's project section that was not taken: the line, then the problem.
constexpr const char* MSG_LINE_PROBLEM = "%s : %s";
constexpr const char* MSG_UNKNOWN_ENTRY = "unknown entry, using wav=<file>";
constexpr const char* MSG_NO_FILE_NAME = "no file name, using wav=<file>";

constexpr const char* MSG_CANT_WRITE_WAV = "Can't write the sound file %s.";
constexpr const char* MSG_WAV_FULL = "The sound file %s is full: recording stopped.";

constexpr const char* MSG_NO_AUDIO_OUTPUT = "No audio output device: the sound is not played.";
