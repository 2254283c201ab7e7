/*
 * Finds the program folder, where a non-empty override wins over the executable's folder, and
 * reads settings from the setting.ini in it.
 */
#include "programfolder.h"

#include "ui/inifile.h"

#include <QCoreApplication>

namespace pindalo {

namespace {

QString& folderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString ProgramFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder) { folderOverride() = folder; }

QString ReadSetting(const QString& key)
{
    // The path is built on each call, so a changed override counts from the next read.
    ui::IniFile ini;
    ini.SetFile(ProgramFolder() + QStringLiteral("/setting.ini"));
    return ini.ReadValue(QStringLiteral("Main"), key, QString());
}

} // namespace pindalo
