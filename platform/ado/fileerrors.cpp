/*
 * Turns SQLite result codes and the findings of file checks into `ErrorEntry` values with messages
 * for the user. An engine failure enters through EngineError, and ProviderError sorts it: full
 * disk first, then the exact constraint, then a refused work file, then the general code. Problems
 * of the file itself go on to FileError, which fills a template from one table; the others become
 * Jet entries directly. EngineError adds the engine's raw message, from which InProgramWords later
 * takes the columns of a duplicate key. SQLite keeps just the latest error of a connection, so
 * EngineError must run before the connection is used again.
 */
#include "fileerrors.h"

#include "workfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace ado {

namespace {

// Cuts by length without looking whether `msg` begins with `prefix`, so that must be known
// beforehand. "no such table: Employee" less "no such table:" gives "Employee".
QString After(const QString& msg, const char* prefix)
{
    return msg.mid(int(qstrlen(prefix))).trimmed();
}

// Each problem's message: {file} is the file or folder, {detail} what the check found,
// {restore} where the README tells how to restore a backup copy.
struct Message {
    FileProblem problem;
    // Several problems share a code, so it does not identify the row. DiskFull alone has 3035
    // here, and InProgramWords relies on that.
    const char* sqlState;
    const char* text;
};

// FileError takes the first row that matches, so each problem needs one row and their order is
// free. {restore_lc} is for texts that name the backup in the middle of a sentence.
const Message Messages[] = {
    {FileProblem::ReadOnlyFile, "3027",
     "The database file '{file}' is read-only for this user, so nothing could be saved in it. Give this user permission "
     "to write it (README, \"The company's data\")."},
    {FileProblem::ReadOnlyFolder, "3027",
     "The folder '{file}' of the database file cannot be written by this user: the programs keep their working files "
     "(-wal, -shm) beside the database. Give this user permission to write the folder (README, \"The company's data\")."},
    {FileProblem::WorkFileRefused, "3051",
     "The file '{file}' beside the database file is not used, so the database file was not opened: {detail}. Nothing "
     "was read from that file or written to it, and nothing was written to the database file."},
    {FileProblem::Empty, "3049",
     "The database file '{file}' is empty ({detail}): it holds no tables and no data. {restore} Without a backup, run.sh "
     "makes a new, empty database in its place."},
    {FileProblem::DataInLog, "3049",
     "The database file '{file}' is 0 bytes long, but its log '{file}-wal' beside it still holds {detail} of the "
     "company's data. It is not opened, so that nothing in the log is lost. Delete neither file and do not make a new "
     "database in its place: close every program, copy both files aside together and keep them. "
     "{restore}"},
    {FileProblem::NotADatabase, "3343", "The file '{file}' is not a database file. {restore}"},
    {FileProblem::Truncated, "3049",
     "The database file '{file}' is cut short: it holds {detail}. It was not copied or written whole and is not used. "
     "{restore}"},
    {FileProblem::Damaged, "3049",
     "The database file '{file}' is damaged and is not used; nothing was written to it. The check found: {detail}. "
     "{restore}"},
    {FileProblem::DamagedAtRead, "3049",
     "The database file '{file}' is damaged at a place this step had to read, so the step failed; nothing was written "
     "by it. The engine found: {detail}. Do not keep working on the file: close every program and {restore_lc}"},
    {FileProblem::DamagedFoundByCheck, "3049",
     "The check of the database file '{file}' found it damaged. The check found: {detail}. The check only read the "
     "file: nothing was lost or written by it. What is not damaged can still be read, but a step that reads the damaged "
     "part fails. Do not keep working on the file: close every program and {restore_lc}"},
    {FileProblem::DiskFull, "3035",
     "The disk that holds the database file '{file}' is full. Nothing was saved by the failed step. Free space on that "
     "disk and try again."},
    {FileProblem::NewerLayout, "3343",
     "The database file '{file}' was made by a later version of the programs ({detail}). It is not used, so that this "
     "version cannot spoil it. Use the later version of the programs."},
    {FileProblem::UnknownLayout, "3343",
     "The database file '{file}' does not hold the tables of this payroll system ({detail}). It was left as it was. "
     "{restore}"},
    {FileProblem::UpgradeRefused, "3049",
     "The database file '{file}' comes from an earlier version and could not be upgraded; it was left exactly as it "
     "was. {detail}"},
    {FileProblem::UpgradeUnderway, "3218",
     "File data '{file}' sedang diperbarui ke versi program ini oleh program lain. Tunggu sebentar, lalu coba lagi."},
    {FileProblem::CannotOpen, "3051", "The Microsoft Jet database engine cannot open the file '{file}'. {detail}"},
};

} // namespace

// Every file problem gets the number ErrUnspecified; handlers can tell them apart only by
// sqlState, `native` or the text.
ErrorEntry FileError(FileProblem problem, const QString& file, const QString& detail, int native)
{
    for (const Message& m : Messages) {
        if (m.problem != problem)
            continue;
        QString text = QString::fromUtf8(m.text);
        text.replace(QLatin1String("{restore}"),
                     QLatin1String("Restore the last backup copy (README, \"The company's data\")."));
        // The closing brace keeps "{restore}" from matching inside "{restore_lc}", so these two
        // replacements do not disturb each other.
        text.replace(QLatin1String("{restore_lc}"),
                     QLatin1String("restore the last backup copy; without one, the engine's recovery saves what can still "
                                   "be read (README, \"The company's data\")."));
        text.replace(QLatin1String("{file}"), file);
        // The detail goes in last, so braces inside an engine message are not taken for
        // placeholders.
        text.replace(QLatin1String("{detail}"), detail);
        // With an empty detail a text such as CannotOpen's ends in a blank, which trimmed() takes
        // off.
        return Jet(ErrUnspecified, text.trimmed(), m.sqlState, native);
    }
    // Reached when a problem has no row in the table: the detail is then the whole message, and
    // the file is not named.
    return Jet(ErrUnspecified, detail, "3000", native);
}

bool IsDiskFull(sqlite3* db, int rc)
{
    // The low byte is the primary code, so extended codes are accepted too: 778 (a failed write) &
    // 0xff is 10, SQLITE_IOERR.
    if ((rc & 0xff) == SQLITE_FULL)
        return true;
    // The system's error number belongs to the latest I/O or open failure. After any other code it
    // could be left from an earlier one.
    if (!db || ((rc & 0xff) != SQLITE_IOERR && (rc & 0xff) != SQLITE_CANTOPEN))
        return false;
    const int err = sqlite3_system_errno(db);
    // A used-up quota (EDQUOT) counts as a full disk, even when the disk has room for other users.
    return err == ENOSPC || err == EDQUOT;
}

namespace {

// A failed call of the engine on the database file `name` that met a file beside it which
// is not used (workfiles.h): that file, named in its words, whatever the engine answered.
std::optional<ErrorEntry> WorkFileError(const char* name, int ext)
{
    // SQLite gives an in-memory or temporary database an empty name; no file lies beside such a
    // one.
    if (!name || !*name)
        return std::nullopt;
    const std::optional<RefusedWorkFile> work = RefusedWorkFileOf(name);
    if (!work)
        return std::nullopt;
    // The message names the work file instead of the database, while `ext` still carries what the
    // engine answered.
    return FileError(FileProblem::WorkFileRefused, QDir::toNativeSeparators(QFile::decodeName(work->path.c_str())),
                     QString::fromLocal8Bit(work->why.c_str()), ext);
}

bool MayWrite(const QByteArray& path)
{
    // AT_EACCESS asks for the effective user, as whom the process writes, and not the real one.
    // The call opens no descriptor, so the engine's locks on the file stay (datafile.h). A missing
    // path also answers no.
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

// The engine could not write: the database file's read-only words only where this user may
// really not write it, the folder's where it is the folder he may not write.
ErrorEntry ReadOnlyError(const char* name, int ext, const QString& msg, const QString& shown)
{
    if (!name || !*name || !MayWrite(QByteArray(name)))
        return FileError(FileProblem::ReadOnlyFile, shown, QString(), ext);
    const QString folder = QFileInfo(QFile::decodeName(name)).absolutePath();
    // The engine may give the plain code 8 and not 1544 (SQLITE_READONLY_DIRECTORY), so the folder
    // is tested as well.
    if (ext == SQLITE_READONLY_DIRECTORY || !MayWrite(QFile::encodeName(folder)))
        return FileError(FileProblem::ReadOnlyFolder, QDir::toNativeSeparators(folder), QString(), ext);
    // File and folder can both be written, so the cause lies elsewhere, and advice on permissions
    // would mislead. The engine's own message stays.
    return Jet(ErrUnspecified, msg, "3000", ext);
}

ErrorEntry ProviderError(sqlite3* db, int rc, const QString& sql, const QString& file)
{
    // `rc` may be the bare primary code. For a duplicate key it can be 19 where the connection's
    // extended code is 2067, which the first switch needs.
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString shown = file.isEmpty() && db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : file;
    // Asked before the switches because a full disk can arrive as SQLITE_IOERR or SQLITE_CANTOPEN,
    // which would otherwise be told as a network error or a file that cannot be opened.
    if (IsDiskFull(db, rc) || IsDiskFull(db, ext))
        return FileError(FileProblem::DiskFull, shown, QString(), ext);
    // Extended codes are compared whole here: these constraints all have the low byte 19 and would
    // be one case in the switch below.
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return Jet(ErrUnspecified,
                   QStringLiteral("The changes you requested to the table were not successful because they would create duplicate "
                                  "values in the index, primary key, or relationship. Change the data in the field or fields that "
                                  "contain duplicate data, remove the index, or redefine the index to permit duplicate entries and try again."),
                   "3022", ext);
    // The engine's message ends in table and column, so the text names the field as in
    // 'Employee.NIP'.
    case SQLITE_CONSTRAINT_NOTNULL:
        return Jet(ErrUnspecified,
                   QStringLiteral("The field '%1' cannot contain a Null value because the Required property for this field is set to "
                                  "True. Enter a value in this field.")
                       .arg(After(msg, "NOT NULL constraint failed:")),
                   "3314", ext);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return Jet(ErrUnspecified,
                   QStringLiteral("You cannot add, change or delete this record because a related record is required, or because "
                                  "related records depend on it."),
                   "3201", ext);
    case SQLITE_CONSTRAINT_CHECK:
        return Jet(ErrUnspecified, QStringLiteral("One or more values are prohibited by the validation rule set for the table."), "3317", ext);
    default:
        break;
    }
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    // Must come before the switch below, whose read-only and cannot-open cases would blame the
    // database file for a refused -wal or -shm.
    if ((ext & 0xff) == SQLITE_READONLY || (ext & 0xff) == SQLITE_CANTOPEN)
        if (auto work = WorkFileError(name, ext))
            return *work;
    switch (ext & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Jet(ErrUnspecified, QStringLiteral("Could not update; currently locked."), "3218", ext);
    case SQLITE_READONLY:
        return ReadOnlyError(name, ext, msg, shown);
    case SQLITE_IOERR:
        return Jet(ErrUnspecified, QStringLiteral("Disk or network error."), "3043", ext);
    case SQLITE_NOTADB:
        return FileError(FileProblem::NotADatabase, shown, QString(), ext);
    case SQLITE_CORRUPT:
        return FileError(FileProblem::DamagedAtRead, shown, msg, ext);
    case SQLITE_CANTOPEN:
        return FileError(FileProblem::CannotOpen, shown, msg, ext);
    // The remaining constraints keep the engine's message. InProgramWords goes by nativeError and
    // not by this 3022, so it does not call them duplicates.
    case SQLITE_CONSTRAINT:
        return Jet(ErrUnspecified, msg, "3022", ext);
    // One code covers many faults of a statement, so they are told apart by SQLite's English
    // wording. A text that matches none falls through to the general entry at the end.
    case SQLITE_ERROR:
        if (msg.startsWith(QLatin1String("no such table:")))
            return Jet(ErrNoSuchTable,
                       QStringLiteral("The Microsoft Jet database engine cannot find the input table or query '%1'. Make sure it "
                                      "exists and that its name is spelled correctly.")
                           .arg(After(msg, "no such table:")),
                       "3078", ext);
        if (msg.startsWith(QLatin1String("no such column:")))
            return Jet(ErrMissingParameter, QStringLiteral("No value given for one or more required parameters."), "3061", ext);
        // Searched anywhere in the message, since SQLite puts the offending word first: near
        // "FORM": syntax error.
        if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("incomplete input"))
            || msg.contains(QLatin1String("unrecognized token")))
            return Jet(ErrCommandSyntax, QStringLiteral("Syntax error (%1) in query expression '%2'.").arg(msg, sql), "3075", ext);
        break;
    default:
        break;
    }
    return Jet(ErrUnspecified, msg, "3000", ext);
}

} // namespace

ErrorEntry EngineError(sqlite3* db, int rc, const QString& sql, const QString& file)
{
    ErrorEntry e = ProviderError(db, rc, sql, file);
    // The description of a duplicate key no longer names its columns, so the raw message is kept
    // beside it.
    e.engineText = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    return e;
}

// An empty result means there are no special words for this error, and the caller must show
// another text. `valueOf` may be an empty function and `field` null.
QString InProgramWords(const ErrorEntry& e, Doing doing, const std::function<QString(const QString&)>& valueOf, QString* field)
{
    // A full disk in a long job's step, found by the engine's own code or by the system's
    // error behind a write (the file message's code): the step wrote nothing. A save and a
    // punch keep the file message, which the terminal shows with the engine's errors.
    if (doing == Doing::Other && ((e.nativeError & 0xff) == SQLITE_FULL || e.sqlState == QLatin1String("3035")))
        return QStringLiteral("Disk tempat file data penuh, langkah ini tidak tersimpan; data yang sudah tersimpan tetap "
                              "aman. Kosongkan ruang di disk itu, lalu coba lagi.");
    // Extended forms count as well: 517 (a busy snapshot) & 0xff is 5, SQLITE_BUSY.
    switch (e.nativeError & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Data sedang dipakai program lain. ")
            + (doing == Doing::Punch  ? QStringLiteral("Silakan absen lagi.")
               : doing == Doing::Save ? QStringLiteral("Simpan lagi sebentar lagi.")
                                      : QStringLiteral("Coba lagi sebentar lagi."));
    default:
        break;
    }
    // The whole code is compared, because a missing value (1299) shares the low byte 19 with a
    // duplicate key.
    if ((e.nativeError != SQLITE_CONSTRAINT_UNIQUE && e.nativeError != SQLITE_CONSTRAINT_PRIMARYKEY) || !valueOf)
        return QString();
    // "UNIQUE constraint failed: Employee.NIP, Employee.Tahun": each column with its value.
    const char* prefix = "UNIQUE constraint failed:";
    // Has to be checked before After cuts the prefix off blindly.
    if (!e.engineText.startsWith(QLatin1String(prefix)))
        return QString();
    QStringList named;
    for (const QString& qualified : After(e.engineText, prefix).split(QLatin1Char(','))) {
        // Takes what follows the last dot: " Employee.Tahun" gives "Tahun", and a name without a
        // dot stays whole.
        const QString column = qualified.section(QLatin1Char('.'), -1).trimmed();
        if (column.isEmpty())
            return QString();
        // `named` is empty only in the first round, so a key of several columns reports its first
        // one.
        if (field && named.isEmpty())
            *field = column;
        const QString value = valueOf(column);
        named << column + QLatin1Char(' ') + (value.isEmpty() ? QStringLiteral("kosong") : value);
    }
    // With the values 17 and 2020 the example above becomes "NIP 17, Tahun 2020 sudah ada."; an
    // empty value reads "kosong".
    return named.join(QStringLiteral(", ")) + QStringLiteral(" sudah ada.");
}

} // namespace ado
