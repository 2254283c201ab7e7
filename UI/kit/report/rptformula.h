#pragma once
// The report formula language: the record-selection expressions and formula-field
// texts that screens hand the report engine, e.g.
//     {PayCheck.PayPeriod}='200605'
//     left({TimeCardHeader.TCID},9)='T20060503' and {Employee.Dept}<>'ADM'
//     'Periode: 200605'
//     {PayCheck.TJabatan} + {PayCheck.TLain}      amounts added, a Null adding nothing
// One parser; a selection becomes an SQL condition whose every constant is a bound
// value, a formula field is evaluated against the current record.

#include "variant/variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace report {

// A field of a report table, as written between braces: {Table.Field}.
struct FieldRef {
    QString table;
    QString field;
    QString key() const { return table.toLower() + QLatin1Char('.') + field.toLower(); }
    QString text() const { return QLatin1Char('{') + table + QLatin1Char('.') + field + QLatin1Char('}'); }
};

struct FormulaNode;

// A parsed formula. Parsing raises variant::VbError (ErrBadFormula) with the position
// and what was expected.
class Formula {
public:
    Formula() = default;
    static Formula parse(const QString& text);

    bool isEmpty() const { return !m_root; }
    const QString& text() const { return m_text; }

    // Every {Table.Field} the formula reads, in order of appearance, without repeats.
    std::vector<FieldRef> fields() const;

    // The formula as an SQLite condition. Fields become [Table].[Field]; every constant
    // is appended to `params` and written as "?". `knownTable` says whether a table is
    // one the report reads; a field of another table is an error.
    QString toSql(std::vector<variant::Variant>& params,
                  const std::function<bool(const QString&)>& knownTable) const;

    // The formula's value with `fieldValue` giving the current record's fields.
    variant::Variant evaluate(const std::function<variant::Variant(const FieldRef&)>& fieldValue) const;

private:
    QString m_text;
    std::shared_ptr<const FormulaNode> m_root;
};

// Error numbers the report engine raises (as variant::VbError).
enum ReportErrorNumber : int {
    ErrReportFileNotFound = 20501,
    ErrBadDefinition = 20502,
    ErrBadFormula = 20503,
    ErrReportDatabase = 20504,
    ErrReportOutput = 20505,
};

// A text as a constant of the formula language: in single quotes, quotes inside doubled.
// Whatever a user picked or typed goes into a formula through it.
QString quoteText(const QString& text);

// "[Table].[Field]" with the names checked: letters, digits, '_' and blanks only.
QString sqlFieldName(const FieldRef& ref);

} // namespace report
