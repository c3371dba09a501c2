// The tape-out hand-off: the loaded program handed to the external Fernlow program
// (command 32805). The simulator writes a hand-off file into the temporary folder and
// starts "Fernlow.exe" from its own folder with that file's path; what Fernlow does with
// it is Fernlow's business, and the file is left to it.
//
// Hand-off file, every line ended by CR LF:
//   RK5120                                        the body word
//   msg RK5120 version number : 1.11 Alpha        "%d.%02d %s" and the release word
//   lst /full/path/demo.lst                       only when the project names a listing
//   bin /full/path/demo.bin|38000|0               per image file, in project order,
//                                                 the offset in hexadecimal ("%X")
#pragma once

#include <sys/types.h>

#include <string>

#include "project/ReadFileLists.h"
#include "project/VersionInfo.h"
#include "utility/INotifier.h"

// The hand-off file's text.
std::string FernlowHandOffText(const VersionInfo& a_version, const ProjectFileLists& a_lists);

// Where Fernlow is started from and where the hand-off file goes.
struct FernlowPlaces {
    std::string programFolder; // holds "Fernlow.exe": the simulator's own folder
    std::string tempFolder;    // the hand-off file's folder
};

// The simulator's own folder (GetModuleFolder) and $TMPDIR, or /tmp when it is not set.
FernlowPlaces DefaultFernlowPlaces();

// Makes a new hand-off file "TAP......" in the temporary folder, writes it and starts
// Fernlow with the argument vector {program path, file path} (no shell). Any failure
// shows "Can't create \"Tape out program\"." in an error box and gives false; a file
// that was made but is not handed over is removed again.
//
// The started program is not waited for: with a_pChild null a background thread reaps
// it when it ends; otherwise *a_pChild receives its process id and the caller must wait
// for it (waitpid).
bool LaunchFernlow(const VersionInfo& a_version, const ProjectFileLists& a_lists, INotifier& a_notifier,
                   const FernlowPlaces& a_places = DefaultFernlowPlaces(), pid_t* a_pChild = nullptr);
