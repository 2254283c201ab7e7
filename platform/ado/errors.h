#pragma once
// Errors of the data layer, in the provider's style: a number, a source and a text.
// A failed operation fills the connection's error list (`Errors`) and raises `ado::Error`,
// which is a `variant::VbError`, so one handler catches runtime and database errors alike.

#include "variant/variant.h"

#include <QString>
#include <vector>

namespace ado {

// The sources that errors name.
inline const QString SourceJet = QStringLiteral("Microsoft JET Database Engine");
inline const QString SourceConnection = QStringLiteral("ADODB.Connection");
inline const QString SourceRecordset = QStringLiteral("ADODB.Recordset");
inline const QString SourceField = QStringLiteral("ADODB.Field");
inline const QString SourceCursorEngine = QStringLiteral("Microsoft Cursor Engine");

// Error numbers (negative numbers are HRESULTs, as the provider reports them).
enum ErrorCode : int {
    ErrUnspecified = -2147467259,        // 0x80004005: most engine errors (missing file, duplicate key, locked, ...)
    ErrCommandSyntax = -2147217900,      // 0x80040E14: syntax error, unknown function, unknown saved query
    ErrNoSuchTable = -2147217865,        // 0x80040E37: unknown table or query
    ErrMissingParameter = -2147217904,   // 0x80040E10: unknown column name (the engine takes it for a parameter)
    ErrTypeMismatchCriteria = -2147217913, // 0x80040E07: text that is no date compared with or written to a date column
    ErrRowNotFound = -2147217864,        // 0x80040E38: the row changed or vanished since it was read
    ErrMultipleStep = -2147217887,       // 0x80040E21: a value that does not fit its field
    ErrTypeMismatch = -2147352571,       // 0x80020005: a value of the wrong kind for a field
    ErrNoTransaction = -2147168242,      // 0x8004D00E: commit or rollback without a transaction
    ErrNoCurrentRecord = 3021,
    ErrNotUpdatable = 3251,
    ErrItemNotFound = 3265,
    ErrObjectClosed = 3704,
    ErrObjectOpen = 3705,
    ErrProviderNotFound = 3706,
    ErrConnectionUnusable = 3709,
    ErrInvalidArgument = 3001,
    ErrIllegalOperation = 3219,
};

// One entry of a connection's error list.
struct ErrorEntry {
    int number = 0;
    QString source;
    QString description;
    QString sqlState;       // the engine's own error code as text ("3022" for a duplicate key)
    int nativeError = 0;    // the SQLite extended result code, 0 when the error is not from SQLite
    QString engineText;     // the engine's own message behind it ("UNIQUE constraint failed: Employee.NIP")
};

// An entry as the database engine gives it: its number, text and own error code.
inline ErrorEntry Jet(int number, const QString& text, const char* sqlState, int native = 0)
{
    return {number, SourceJet, text, QString::fromLatin1(sqlState), native, {}};
}

// The provider errors of a connection's latest failed operation, in order.
class Errors {
public:
    int Count() const { return int(m_items.size()); }
    const ErrorEntry& Item(int index) const { return m_items.at(size_t(index)); }   // 0-based
    void Clear() { m_items.clear(); }
    void Add(const ErrorEntry& e) { m_items.push_back(e); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<ErrorEntry> m_items;
};

// A raised data-layer error.
class Error : public variant::VbError {
public:
    Error(int number, const QString& description, const QString& source)
        : variant::VbError(number, description, source), m_entry{number, source, description, {}, 0, {}} {}
    explicit Error(const ErrorEntry& e) : variant::VbError(e.number, e.description, e.source), m_entry(e) {}
    // The error list's entry it was raised with (the engine's code and message included).
    const ErrorEntry& entry() const { return m_entry; }

private:
    ErrorEntry m_entry;
};

// Raises the errors of ADO's own objects (not the engine's).
[[noreturn]] void RaiseAdo(int number, const QString& source);
QString AdoErrorText(int number);

} // namespace ado
