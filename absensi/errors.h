#pragma once
// The terminal's error box, its error log (VOSKLOG.TXT) and the messages several screens show.

#include "ado/fileerrors.h"
#include "variant/variant.h"

#include <QString>
#include <exception>
#include <functional>

namespace pindalo {

// The database-error box for `error`: the bare text while no connection exists; the
// programs' own words for an engine error the user can act on (another program's lock, with
// what to do again for what the user was `doing`); else the provider's errors after
// "Database Errors: " or the program error after "This program has error: ".
void ShowErrors(const variant::VbError& error, ado::Doing doing = ado::Doing::Save);
void ShowErrors(const std::exception& error, ado::Doing doing = ado::Doing::Save);

// "Tanggal tidak ada di bulan ini !": shown wherever a day the month lacks is typed or
// composed.
QString NoSuchDayMessage();

// ---- error log --------------------------------------------------------------

// The log file: VOSKLOG.TXT in the program folder unless tests name another.
QString LogFilePath();
void SetLogFilePath(const QString& path);
// Writes one error as one line; empties the file at the first error of a run.
void LogError(long number, const QString& description, const QString& procedure, const QString& module);
void WriteLogLine(const QString& line);
// Starts a new run of the log (tests).
void ResetLogForTests();
// Logs whatever `body` throws under the procedure and module; returns false then.
bool Logged(const QString& procedure, const QString& module, const std::function<void()>& body);

} // namespace pindalo
