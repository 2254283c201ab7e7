#pragma once
// The program folder and the settings file (setting.ini) in it.

#include <QString>

namespace pindalo {

// The executable's folder; tests point it elsewhere (an empty text returns to it).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// The value of `key` in section "Main" of setting.ini in the program folder.
QString ReadSetting(const QString& key);

} // namespace pindalo
