#pragma once
// A stand-in for the machine registry places the programs read. The values live in an
// INI file whose sections are the full key paths under their root:
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]
//   PATH=/usr/bin/hardinfo
//
// The file is "registry.ini" in the program folder unless set otherwise. Key paths and
// value names are compared without regard to case. Nothing writes it.

#include <QString>

namespace ui {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// The text of a value; empty with *found false when the file, key or value is missing.
QString RegistryGetString(RegistryRoot root, const QString& keyPath, const QString& valueName,
                          bool* found = nullptr);

// The backing file (tests point it at their own; empty returns to the default).
void SetRegistryFile(const QString& fileName);
QString RegistryFile();

} // namespace ui
