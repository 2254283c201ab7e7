#pragma once
// The per-user program-settings store: text values addressed by application, section
// and key (GetSetting/SaveSetting/DeleteSetting). Backed by an INI file per
// application under the user's configuration folder, in the organisation folder
// "VB and VBA Program Settings".

#include <QString>

namespace ui {

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
// Deletes one key, or a whole section when key is empty, or every setting of the
// application when section is empty too.
void DeleteSetting(const QString& appName, const QString& section = QString(), const QString& key = QString());

// Moves the store to another folder (tests point it at a temporary one); an empty path
// returns to the user's configuration folder.
void SetSettingsDirectory(const QString& directory);

} // namespace ui
