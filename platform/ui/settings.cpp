/*
 * Reads and writes text settings through a QSettings store that each call opens for itself and
 * drops at its end. Only the folder override lasts between calls, so changing it affects the next
 * call.
 */
#include "ui/settings.h"

#include <QSettings>
#include <memory>

namespace ui {

namespace {

// Names the folder in both forms of the store, so a test folder has the same layout below it.
const QString organisation = QStringLiteral("VB and VBA Program Settings");

QString& directoryOverride()
{
    static QString directory;
    return directory;
}

// One application's store. A test folder keeps the store under that folder.
std::unique_ptr<QSettings> open(const QString& appName)
{
    const QString& dir = directoryOverride();
    if (!dir.isEmpty())
        return std::make_unique<QSettings>(dir + QLatin1Char('/') + organisation + QLatin1Char('/') + appName
                                               + QStringLiteral(".ini"),
                                           QSettings::IniFormat);
    // Unlike the form with a file path, this one lets QSettings fall back to wider settings when a
    // key is missing from the application's own file.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, organisation, appName);
}

} // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    auto store = open(appName);
    store->beginGroup(section);
    const QVariant value = store->value(key);
    // A stored empty text is valid and is returned as such; the default stands in only for a
    // missing key.
    return value.isValid() ? value.toString() : defaultValue;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    auto store = open(appName);
    store->beginGroup(section);
    store->setValue(key, value);
    store->endGroup();
    store->sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    auto store = open(appName);
    if (section.isEmpty()) {
        store->clear();
    } else if (key.isEmpty()) {
        // Removing a group's name also removes the keys below it.
        store->remove(section);
    } else {
        store->beginGroup(section);
        store->remove(key);
        store->endGroup();
    }
    store->sync();
}

void SetSettingsDirectory(const QString& directory)
{
    directoryOverride() = directory;
}

} // namespace ui
