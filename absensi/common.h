#pragma once
// The terminal's shared services: its one database connection and the error box,
// single-value and first-row lookups, the settings file, the regional check, the
// start-up routine, duration texts, the error log and the raised frame.

#include "ado/connection.h"
#include "ado/recordset.h"
#include "ado/transaction.h"
#include "variant/variant.h"

#include <QDateTime>
#include <QPixmap>
#include <QString>
#include <functional>
#include <vector>

class QPainter;
class QWidget;

namespace pindalo {

using variant::Variant;
using Params = ado::Parameters;

// ---- program folder and clock ----------------------------------------------

// The executable's folder; tests point it elsewhere (an empty text returns to it).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// The terminal's clock; tests fix it (an empty function returns to the system clock).
QDateTime Now();
void SetClockForTests(std::function<QDateTime()> clock);

// ---- the connection ---------------------------------------------------------

// The terminal's one connection, or nullptr before OpenConnection created it.
ado::Connection* TerminalConnection();
// The connection itself, raising when there is none.
ado::Connection& Db();
// Creates and opens the connection once per run; false after showing the error.
bool OpenConnection();
// The connection string OpenConnection uses for the program folder.
QString TerminalConnectionString();
// Lets the connection go (program end; tests between their databases).
void CloseTerminalConnection();

// A transaction on the terminal's connection that rolls back unless committed.
class DbTransaction : public ado::Transaction {
public:
    DbTransaction() : ado::Transaction(Db()) {}
};

// The value of `key` in section "Main" of setting.ini in the program folder.
QString ReadSetting(const QString& key);

// The database-error box for `error`: the bare text while no connection exists, else the
// provider's errors after "Database Errors: " or the program error after
// "This program has error: ".
void ShowErrors(const variant::VbError& error);
void ShowErrors(const std::exception& error);

// "Tanggal tidak ada di bulan ini !": shown wherever a day the month lacks is typed or
// composed.
QString NoSuchDayMessage();

// First column of the first row as text; "" when there is no row or the value is Null.
// A failing query raises.
QString GetValue(const QString& sql, const Params& params = {});

// The values of the first row of a query, or nothing when the query fails or gives no
// row. Never raises.
std::vector<Variant> GetRecordFields(const QString& sql, const Params& params = {});

// A client-side static recordset of the TimeCardDetail rows of a card.
void OpenTimeCardDetail(const QString& tcid, ado::Recordset& rs);

// True when the country of the user's regional settings is the United States.
bool IsRegionalSettingUS();

// The four skin pictures that StartUp loads, in the order big, little, middle, plain.
const QPixmap& SkinPicture(int index);
enum SkinIndex { SkinBig = 0, SkinLittle = 1, SkinMiddle = 2, SkinPlain = 3 };

// The checks before the main window shows: pictures, country, database.
bool StartUp();
// Keeps memory the program frees for its own later use instead of handing it back to the
// system: the day grid reads and frees a few megabytes at every refresh, and taking them
// from the system again each time costs more than the rest of the refresh.
void KeepFreedMemory();

// ---- small routines ---------------------------------------------------------

// The duration text of the grid and the hours: "0:05", "00:05:07", "8:15:00".
QString SecondsToTimeText(long long seconds);
// A duration as the grid shows hours: H:MM, whole minutes ("0:00", "1:30", "26:05"); a
// negative duration shows 0:00.
QString HoursText(long long seconds);
// The number a text begins with, as Val reads it ("8.05.00" -> 8.05, "-3x" -> -3).
double LeadingNumber(const QString& text);
// Seconds between two date-times (b - a).
long long SecondsBetween(const QDateTime& a, const QDateTime& b);

// Null-safe readers of field values.
QString FieldText(const Variant& v);
double FieldNumber(const Variant& v);
// A date-time field as QDateTime; invalid when Null or empty.
QDateTime FieldDateTime(const Variant& v);
// A clock time of a card: invalid when Null, empty or left on 30 December 1899 (the zero
// date-time and the no-date value), which is no punch, and for the overtime stamps of a card
// without overtime (1 January 1900 00:00).
QDateTime PunchTime(const Variant& v);
// The same clock value as a wall-clock date-time (no local time zone), for showing its time of
// day and subtracting it from another wall-clock value.
QDateTime PunchWallTime(const Variant& v);
// A date-time as a field value.
Variant DateValue(const QDateTime& dt);
// The zero date-time, 00:00:00 on 30 December 1899.
QDateTime ZeroDateTime();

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

// The raised border of a form: white top and left, grey bottom and right.
void Draw3DFrame(QPainter& painter, const QWidget* form);

} // namespace pindalo
