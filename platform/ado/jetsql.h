#pragma once
// The Jet SQL dialect over SQLite. Statements are written in the code as the old engine
// took them; Rewrite turns each into SQLite's dialect:
//   DELETE * FROM t          -> DELETE FROM t
//   [name], `name`           -> "name"
//   "text"                   -> 'text'         (double quotes are text literals, as in Jet)
//   #1/31/2024 8:05 AM#      -> '2024-01-31 08:05:00'   (the storage text of a date)
//   True, False              -> -1, 0
//   a & b                    -> a || b
//   a Mod b                  -> a % b
//   DISTINCTROW              -> DISTINCT
//   Left(...), Year(...) ... -> the Jet functions registered by RegisterJetFunctions
//   Left(col, n)             -> (jet_left(col, n) COLLATE NOCASE) for a column that compares
//                               so: Left, Right and Mid of a column compare as the column does
// A text literal compared with, or written to, a date column ("b.Tanggal='1/31/2024'",
// "SET TimeOUT='2024-01-31 17:00:00'", INSERT ... VALUES) becomes the storage text of that
// date; text that is no date there is refused ("Data type mismatch in criteria expression.").
// A function the dialect does not know is refused ("Undefined function 'X' in expression.").
// Nothing inside a literal is ever changed. LIKE patterns pass unchanged: the provider
// takes % and _ as its wildcards.

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <vector>

namespace ado::jet {

// A statement the dialect refuses.
struct SqlError {
    int number;
    QString description;
    QString sqlState;
};

// The database's tables and views with the types their columns declare.
class SchemaInfo {
public:
    void addColumn(const QString& table, const QString& column, const QString& declaredType, bool isView = false,
                   const QString& collation = QString());
    bool hasTable(const QString& name) const { return m_tables.contains(name.toLower()); }
    bool isView(const QString& name) const { return m_views.contains(name.toLower()); }
    bool isDateColumn(const QString& table, const QString& column) const;
    // The collating sequence a table column compares with; empty when unknown.
    QString collation(const QString& table, const QString& column) const;
    bool isEmpty() const { return m_tables.isEmpty(); }

private:
    QHash<QString, QHash<QString, QString>> m_tables;   // lower-case names -> declared types
    QSet<QString> m_views;
    QHash<QString, QHash<QString, QString>> m_collations;   // lower-case names -> collation
};

// Whether a declared column type holds dates ("DATETIME", "DATE", "TIME").
bool IsDateType(const QString& declaredType);

struct Rewritten {
    QString sql;                   // the SQLite text
    std::vector<bool> dateParams;  // per "?" in order: true when it stands for a date column's value
    bool isSelect = false;
    QString singleTable;           // a plain SELECT over one table: that table's name
    QString sqlWithRowid;          // then: the same SELECT with the row id as its first column
};

// Throws SqlError.
Rewritten Rewrite(const QString& jetSql, const SchemaInfo* schema = nullptr);

// A call of a saved query, "sp_sel_TimeCard 'T20240131A001'": its name and its argument
// literals (text, numbers, dates as their storage text). False when the text is an
// ordinary statement.
struct SavedQueryCall {
    QString name;
    std::vector<QVariant> args;
};
bool ParseSavedQueryCall(const QString& sql, SavedQueryCall* out);

// The tokens of a statement, for the other readers of the dialect (record-set filters).
enum class TokenKind { Space, Word, Name, String, Number, DateLit, Param, Op, Open, Close, Comma, Dot, Semicolon, Other };
struct Token {
    TokenKind kind;
    QString text;    // as written
    QString value;   // Word and Name: the bare name; String: the text; DateLit: the storage text
};
std::vector<Token> Tokenize(const QString& sql);   // throws SqlError

// The name the column of the row id carries in sqlWithRowid.
inline const char* RowidColumn = "__ado_rowid";

} // namespace ado::jet
