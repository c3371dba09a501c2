// DapLaunch: the launch request's attributes.
//
//   project        the project file (.prj) to load; required
//   stopOnEntry    stop at the reset address before the first instruction (false)
//   realtime       runs paced to real time as the debugger's Run (true), or as fast as
//                  the host goes (false)
//   showDevices    the plug-ins' LCD, keyboard and display-controller windows on the desktop
//                  (true); without a display they stay offscreen either way
//   mainSource     the name of the listing's main source file, when the listing does not
//                  tell it
//   sourceFolders  where to look for the source files (after the project's and the
//                  listing's folders)
//   watch          names for the Watch scope: symbols or addresses, as in the watch window
//
// Relative paths are taken from the adapter's current folder when the request comes.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <string>
#include <vector>

struct DapLaunchArgs {
    std::string project;
    bool stopOnEntry = false;
    bool realtime = true;
    bool showDevices = true;
    std::string mainSource;
    std::vector<std::string> sourceFolders;
    std::vector<std::string> watch;
};

// Nothing, with a_strError set, when project is missing or an attribute has the wrong
// type.
std::optional<DapLaunchArgs> ReadLaunchArgs(const QJsonObject& a_arguments, QString& a_strError);
