/*
 * Reads the launch request's arguments into a DapLaunchArgs and checks each attribute's JSON type.
 * A missing or null attribute keeps the struct's default. A wrong type stops the reading with a
 * message naming that attribute. Paths are made absolute against the current folder at the time of
 * the call.
 */
#include "app/dap/DapLaunch.h"

#include <QDir>
#include <QJsonArray>

namespace {

bool ReadBool(const QJsonObject& a_args, const char* a_zName, bool& a_value, QString& a_strError)
{
    const QJsonValue v = a_args.value(QLatin1String(a_zName));
    // Absent and null are treated alike and leave a_value at its default.
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isBool()) {
        a_strError = QStringLiteral("The launch attribute \"%1\" must be true or false.").arg(a_zName);
        return false;
    }
    a_value = v.toBool();
    return true;
}

bool ReadTexts(const QJsonObject& a_args, const char* a_zName, std::vector<std::string>& a_out, QString& a_strError)
{
    const QJsonValue v = a_args.value(QLatin1String(a_zName));
    if (v.isUndefined() || v.isNull()) return true;
    // For a non-array, toArray is empty, so the loop does nothing and ok stays false.
    bool ok = v.isArray();
    for (const QJsonValue& item : v.toArray()) {
        // A wrong item does not stop the loop: every item is pushed, a non-string one as an empty
        // text, and the error comes only after.
        ok &= item.isString();
        a_out.push_back(item.toString().toStdString());
    }
    if (!ok) a_strError = QStringLiteral("The launch attribute \"%1\" must be a list of texts.").arg(a_zName);
    return ok;
}

std::string Absolute(const QString& a_strPath)
{
    return QDir::current().absoluteFilePath(a_strPath).toStdString();
}

} // namespace

std::optional<DapLaunchArgs> ReadLaunchArgs(const QJsonObject& a_arguments, QString& a_strError)
{
    DapLaunchArgs args;
    const QJsonValue project = a_arguments.value(QLatin1String("project"));
    // An empty project text is refused like a missing one.
    if (!project.isString() || project.toString().isEmpty()) {
        a_strError = QStringLiteral("launch needs \"project\": the path of the project file (.prj).");
        return std::nullopt;
    }
    args.project = Absolute(project.toString());
    const QJsonValue main = a_arguments.value(QLatin1String("mainSource"));
    if (!main.isUndefined() && !main.isNull()) {
        if (!main.isString()) {
            a_strError = QStringLiteral("The launch attribute \"mainSource\" must be a text.");
            return std::nullopt;
        }
        // mainSource is kept as given and not made absolute.
        args.mainSource = main.toString().toStdString();
    }
    // The || chain stops at the first failing attribute, so a_strError names only that one, and
    // args is then dropped.
    if (!ReadBool(a_arguments, "stopOnEntry", args.stopOnEntry, a_strError) ||
        !ReadBool(a_arguments, "realtime", args.realtime, a_strError) ||
        !ReadBool(a_arguments, "showDevices", args.showDevices, a_strError) ||
        !ReadTexts(a_arguments, "sourceFolders", args.sourceFolders, a_strError) ||
        !ReadTexts(a_arguments, "watch", args.watch, a_strError))
        return std::nullopt;
    // Folders are made absolute only after every attribute has been read without error.
    for (std::string& folder : args.sourceFolders) folder = Absolute(QString::fromStdString(folder));
    return args;
}
