/*
 * Answers a registry lookup by joining the root's full name and the key path into one INI section
 * name and searching the backing file for it. The file name is worked out again at each lookup, so
 * an override counts from the next call on.
 */
#include "ui/registry.h"

#include "ui/inifile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ui {

namespace {

QString& fileOverride()
{
    static QString fileName;
    return fileName;
}

QString rootName(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegistryRoot::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryRoot::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegistryRoot::Users: return QStringLiteral("HKEY_USERS");
    }
    return QString();
}

} // namespace

QString RegistryFile()
{
    if (!fileOverride().isEmpty())
        return fileOverride();
    // applicationDirPath() needs an application object; with neither that nor an override, the
    // file name is empty.
    if (!QCoreApplication::instance())
        return QString();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/registry.ini");
}

void SetRegistryFile(const QString& fileName)
{
    fileOverride() = fileName;
}

QString RegistryGetString(RegistryRoot root, const QString& keyPath, const QString& valueName, bool* found)
{
    const auto value = FindIniValue(RegistryFile(), rootName(root) + QLatin1Char('\\') + keyPath, valueName);
    // Tells a value that is present but empty from a missing one, since both return empty text.
    if (found)
        *found = value.has_value();
    return value.value_or(QString());
}

} // namespace ui
