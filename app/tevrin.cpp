// tevrin: the debugger. `tevrin [PROJECT.prj]` starts the simulator with its main window
// and, when a project file is named, loads it once the start-up is done. `tevrin --version`
// prints the release and `tevrin --help` the command line, without opening a window.
// SIGTERM, SIGINT and SIGHUP end it as closing the main window does (ExitSignals).
//
// Environment:
//   TEVRIN_PROGRAM_FOLDER  the folder to take the plug-ins and the template library from
//                          instead of the program's own (for testing).
//   TEVRIN_SCREENSHOT      a PNG file: once the window has been shown and painted, the
//                          program writes a picture of the screen (or, where the platform
//                          cannot picture the screen, of its main window) to that file and
//                          quits. For looking at the window without sitting in front of it.
//   TEVRIN_COMMANDS        menu command numbers, separated by commas, chosen in that order
//                          once the start-up is done (for example "32818,32794" opens the
//                          watch and I/O register windows for a TEVRIN_SCREENSHOT picture).
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/debugger/ExitSignals.h"
#include "app/headless/PictureFile.h"
#include "platform/RegistryBatchLink.h"
#include "app/headless/ProgramFolder.h"
#include "frontend/common/CommandIds.h"
#include "frontend/mainframe/CDebuggerApp.h"
#include "frontend/mainframe/CMainFrame.h"
#include "platform/OutputFile.h"
#include "project/VersionInfo.h"

namespace {

constexpr int EXIT_START_FAILED = 1;
// Time for the window manager and the first paint before the picture is taken.
constexpr int SCREENSHOT_DELAY_MS = 1500;

void TakeScreenshot(CMainFrame& a_frame, const QString& a_strPath)
{
    QPixmap picture;
    if (QScreen* screen = a_frame.screen()) picture = screen->grabWindow(0);
    if (picture.isNull()) picture = a_frame.grab();
    const std::string path = QFile::encodeName(a_strPath).toStdString();
    if (const int32_t rc = SavePngFile(picture.toImage(), path))
        std::fprintf(stderr, "tevrin: can't write the picture %s (%s)\n", path.c_str(),
                     OutputFile::ErrorText(rc).c_str());
    QApplication::quit();
}

constexpr char USAGE[] =
    "Usage: tevrin [PROJECT.prj]\n"
    "The Zq simulator and debugger: opens its main window and, when a project is named,\n"
    "loads it.\n"
    "\n"
    "  --version   print the version\n"
    "  --help      show this text\n";

} // namespace

// The plug-ins' settings code joins the program's settings batches, so that a quit is one
// change of the settings file (RegistryBatchLink.h).
extern "C" __attribute__((visibility("default"))) const RegistryBatchLinkTable* TevrinRegistryBatchLink()
{
    return RegistryBatchLink::Own();
}

int main(int argc, char** argv)
{
    // The answers that need no window come before the application, which needs a display.
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("tevrin %s\n", VersionTitle(MakeVersionInfo(), g_strBodyName).c_str());
        return 0;
    }
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tevrin"));

    // From here on a signal ends the program through the exit path below; one that comes
    // during the start-up is acted on once the event loop runs.
    CDebuggerApp debugger(ProgramFolder());
    ExitSignals exitSignals([&debugger]() {
        if (CMainFrame* frame = debugger.MainFrame()) frame->close();
        QApplication::quit();
    });
    if (!debugger.Start()) return EXIT_START_FAILED;

    // QApplication took its own options out of argv; the project's path is used byte for
    // byte, whatever its encoding.
    if (argc > 1) debugger.MainFrame()->LoadProject(argv[1]);

    // The firmware's panel and keys belong on the screen from the start: open the LCD and
    // keyboard windows as "&View LCD" does, once the main window has its place and frame.
    QTimer::singleShot(0, debugger.MainFrame(), [frame = debugger.MainFrame()]() { frame->ShowDeviceWindowsAtStart(); });

    if (const char* commands = std::getenv("TEVRIN_COMMANDS"); commands != nullptr && *commands != '\0') {
        const QStringList list = QString::fromLocal8Bit(commands).split(QLatin1Char(','), Qt::SkipEmptyParts);
        QTimer::singleShot(0, debugger.MainFrame(), [frame = debugger.MainFrame(), list]() {
            for (const QString& command : list) {
                bool isNumber = false;
                const int number = command.trimmed().toInt(&isNumber);
                if (isNumber) frame->OnCommand(number);
            }
        });
    }

    if (const char* screenshot = std::getenv("TEVRIN_SCREENSHOT"); screenshot != nullptr && *screenshot != '\0') {
        const QString path = QString::fromLocal8Bit(screenshot);
        CMainFrame* frame = debugger.MainFrame();
        QTimer::singleShot(SCREENSHOT_DELAY_MS, frame, [frame, path]() { TakeScreenshot(*frame, path); });
    }

    const int status = application.exec();
    debugger.Shutdown();
    return status;
}
