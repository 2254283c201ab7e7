#pragma once
// Small facts of the system the programs ask for: the country of the user's regional
// settings, new GUIDs and the folder where the user keeps documents.

#include <QString>

class QLocale;

namespace ui {

// The English name of the country of the user's locale in capitals ("UNITED STATES",
// "INDONESIA"); the C/POSIX locale counts as the United States.
QString RegionalCountry();
// The same for a given locale.
QString LocaleCountry(const QLocale& locale);
// Tests set the country to answer (an empty text returns to the locale's).
void SetRegionalCountryOverride(const QString& country);

// A new GUID as 32 hexadecimal digits in capitals, without braces or dashes (the data
// fields first, then the eight bytes); the empty text when none can be made.
QString CreateGUID();

// The folder where save and export dialogs start: the user's documents folder, else the
// home folder; never the program's folder or the current directory.
QString DocumentsFolder();

} // namespace ui
