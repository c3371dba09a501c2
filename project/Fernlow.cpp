#include "project/Fernlow.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

#include "utility/PathHelpers.h"
#include "utility/ReleaseWord.h"

extern char** environ;

namespace {

constexpr const char* FERNLOW_PROGRAM = "Fernlow.exe";
constexpr const char* LAUNCH_FAILED = "Can't create \"Tape out program\".";

std::string Formatted(const char* a_zFormat, const std::string& a_strText, unsigned a_value)
{
    std::vector<char> text(std::snprintf(nullptr, 0, a_zFormat, a_strText.c_str(), a_value) + 1u);
    std::snprintf(text.data(), text.size(), a_zFormat, a_strText.c_str(), a_value);
    return text.data();
}

// Writes all of a_strText to a new file; false on any fault (the descriptor is closed
// either way).
bool WriteAll(int a_fd, const std::string& a_strText)
{
    size_t done = 0;
    bool ok = true;
    while (ok && done < a_strText.size()) {
        const ssize_t n = write(a_fd, a_strText.data() + done, a_strText.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else ok = false;
    }
    if (close(a_fd) != 0) ok = false;
    return ok;
}

} // namespace

std::string FernlowHandOffText(const VersionInfo& a_version, const ProjectFileLists& a_lists)
{
    const std::string crlf = "\r\n";
    std::string text = a_version.BodyWord + crlf;
    char version[64];
    std::snprintf(version, sizeof version, "%d.%02d %s", int(a_version.Major), int(a_version.Minor),
                  ReleaseWord(a_version.ReleaseKind));
    text += "msg " + a_version.BodyWord + " version number : " + version + crlf;
    if (!a_lists.listingFile.empty()) text += "lst " + a_lists.listingFile + crlf;
    for (const ImageFileEntry& image : a_lists.images) {
        text += Formatted("bin %s|%X|0", image.path, unsigned(image.offset)) + crlf;
    }
    return text;
}

FernlowPlaces DefaultFernlowPlaces()
{
    FernlowPlaces places;
    places.programFolder = GetModuleFolder();
    const char* tmp = std::getenv("TMPDIR");
    places.tempFolder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    return places;
}

bool LaunchFernlow(const VersionInfo& a_version, const ProjectFileLists& a_lists, INotifier& a_notifier,
                   const FernlowPlaces& a_places, pid_t* a_pChild)
{
    // Without the program's own folder the name would be looked up in the current
    // folder, which is the project's: never start a program from there.
    if (a_places.programFolder.empty()) {
        ShowError(a_notifier, LAUNCH_FAILED);
        return false;
    }
    std::string folder = a_places.tempFolder;
    SetTrailingBackslash(folder, 1);
    std::string handOff = folder + "TAPXXXXXX";
    const int fd = mkstemp(handOff.data());
    if (fd < 0) {
        ShowError(a_notifier, LAUNCH_FAILED);
        return false;
    }
    if (!WriteAll(fd, FernlowHandOffText(a_version, a_lists))) {
        unlink(handOff.c_str());
        ShowError(a_notifier, LAUNCH_FAILED);
        return false;
    }

    std::string program = a_places.programFolder;
    SetTrailingBackslash(program, 1);
    program += FERNLOW_PROGRAM;
    char* argv[] = {program.data(), handOff.data(), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        unlink(handOff.c_str());
        ShowError(a_notifier, LAUNCH_FAILED);
        return false;
    }
    if (a_pChild != nullptr) {
        *a_pChild = child;
    } else {
        // Fernlow runs on its own; reap it when it ends so that it leaves no zombie. Without
        // a thread it is reaped at exit: it has been started all the same.
        try {
            std::thread([child] {
                int status = 0;
                while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        } catch (const std::system_error&) {
        }
    }
    return true;
}
