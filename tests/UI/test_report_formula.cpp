// The report formula language and the definition format: what becomes SQL, what is
// refused, and that the shipped definitions read.

#include "kit/report/rptdefinition.h"
#include "errornumber.h"
#include "kit/report/rptengine.h"
#include "kit/report/rptformula.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using report::Formula;
using variant::Variant;
using variant::VbError;

namespace {

// Serves as the table check handed to toSql: three table names pass, whatever their case, and a
// field of another table makes the formula fail with ErrBadFormula.
bool anyTable(const QString& t)
{
    return t.compare(QLatin1String("TimeCardHeader"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("PayCheck"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Employee"), Qt::CaseInsensitive) == 0;
}

// Turns the bound values into text so that numbers and strings compare against one plain list; a
// bound 9 and a bound "9" look the same here.
QStringList texts(const std::vector<Variant>& params)
{
    QStringList out;
    for (const Variant& v : params)
        out << v.toString();
    return out;
}

} // namespace

TEST(ReportFormula, SelectionsBecomeConditionsWithBoundValues)
{
    struct Case {
        const char* formula;
        const char* sql;
        QStringList params;
    };
    // Every constant leaves the SQL as a question mark and lands in params in the order the marks
    // appear. For left({TimeCardHeader.TCID},9)='T20060503' the length 9 comes first, then the
    // text. A blank formula yields empty SQL and no values.
    const Case cases[] = {
        {"{PayCheck.PayPeriod}='200605'", "([PayCheck].[PayPeriod] = ?)", {"200605"}},
        {"left({TimeCardHeader.TCID},9)='T20060503'", "(Left([TimeCardHeader].[TCID], ?) = ?)", {"9", "T20060503"}},
        {"{Employee.Dept}='PRD' and not ({Employee.GP} < 1000 or {Employee.Nama} <> \"A\")",
         "(([Employee].[Dept] = ?) AND (NOT (([Employee].[GP] < ?) OR ([Employee].[Nama] <> ?))))", {"PRD", "1000", "A"}},
        // A quote inside a constant stays part of the one bound value.
        {"{Employee.Dept}='x'' or ''1''=''1'", "([Employee].[Dept] = ?)", {"x' or '1'='1"}},
        {"  ", "", {}},
    };
    for (const Case& c : cases) {
        // A new list for each formula, so the comparison below sees that formula's values alone.
        std::vector<Variant> params;
        EXPECT_EQ(Formula::parse(QString::fromUtf8(c.formula)).toSql(params, anyTable), QString::fromUtf8(c.sql)) << c.formula;
        EXPECT_EQ(texts(params), c.params) << c.formula;
    }
}

TEST(ReportFormula, FaultyFormulasAreRefused)
{
    // In order: an unclosed quote, a missing right operand, a field without a column, a function
    // outside the language, text after the end, a missing comma, and a closing bracket inside a
    // field name, which would end the [..] quoting in the SQL early.
    for (const char* bad : {"{PayCheck.PayPeriod}='200605", "{PayCheck.PayPeriod}=", "{PayCheck}='1'",
                            "drop({PayCheck.PayPeriod})", "{PayCheck.PayPeriod}='1'; delete", "left({Employee.NIP} 9)='1'",
                            "{PayCheck.Pay]Period}='1'"}) {
        // Parsing and SQL building run in one lambda, so a refusal at either step satisfies the
        // test.
        EXPECT_EQ(ErrorNumberOf([&] {
                      std::vector<Variant> p;
                      Formula::parse(QString::fromUtf8(bad)).toSql(p, anyTable);
                  }),
                  report::ErrBadFormula)
            << bad;
    }
    // A field of a table the report does not read.
    EXPECT_EQ(ErrorNumberOf([] {
                  // The formula has the same shape as accepted ones; what differs is the table,
                  // for which anyTable answers false.
                  std::vector<Variant> p;
                  Formula::parse(QStringLiteral("{Users.Password}='x'")).toSql(p, anyTable);
              }),
              report::ErrBadFormula);
}

TEST(ReportFormula, EvaluatesAgainstARecord)
{
    // A record that knows one field, TCID, and looks at no table name; every other field reads as
    // Null.
    const auto record = [](const report::FieldRef& f) {
        return f.field == QLatin1String("TCID") ? Variant("T20060503A01") : Variant::null();
    };
    EXPECT_EQ(Formula::parse(QStringLiteral("'Periode: 200605'")).evaluate(record).toString(), QStringLiteral("Periode: 200605"));
    // The first nine characters of T20060503A01 are T20060503, which equals t20060503 because text
    // compares without regard to case.
    EXPECT_TRUE(Formula::parse(QStringLiteral("left({TimeCardHeader.TCID},9)='t20060503'")).evaluate(record).toBool());
    // Comparing Null with a value gives Null rather than False.
    EXPECT_TRUE(Formula::parse(QStringLiteral("{TimeCardHeader.NIP}='x'")).evaluate(record).isNull());
    // Amounts add up; one the record does not carry (Null) adds nothing.
    EXPECT_EQ(Formula::parse(QStringLiteral("1500 + {PayCheck.TLain} + 250")).evaluate(record).toDouble(), 1750.0);
    // The sum is formed before the comparison: 1500 + 250 is 1750, and that is what the equals
    // sign sees.
    EXPECT_TRUE(Formula::parse(QStringLiteral("1500 + 250 = 1750")).evaluate(record).toBool());
    EXPECT_EQ(report::quoteText(QStringLiteral("it's")), QStringLiteral("'it''s'"));
}

TEST(ReportDefinition, ShippedDefinitionsRead)
{
    // The definitions come from the source tree, located through this file's path at compile time,
    // so the sources must still be there when the test runs.
    const QString dir = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../reports");
    struct Case {
        const char* file;
        const char* table;
        // Whether the first formula field of the definition is named kriteria.
        bool kriteria;
    };
    for (const Case& c : {Case{"DaftarAbsen.Rpt", "TimeCardHeader", true}, Case{"SlipGajiAll.Rpt", "PayCheck", true},
                          Case{"SlipGaji.Rpt", "PayCheck", false}, Case{"EmployeeList.Rpt", "Employee", false}}) {
        report::Report rpt = report::Report::open(dir + QLatin1Char('/') + QLatin1String(c.file));
        EXPECT_TRUE(rpt.definition().readsTable(QLatin1String(c.table))) << c.file;
        // Formula fields count from 1. The count is tested first so that name 1 is not asked of a
        // report without fields.
        EXPECT_EQ(rpt.formulaFieldCount() > 0 && rpt.formulaFieldName(1) == QLatin1String("kriteria"), c.kriteria) << c.file;
        std::vector<Variant> params;
        EXPECT_FALSE(rpt.selectSql(params).isEmpty());
    }
}

TEST(ReportDefinition, FaultyDefinitionsNameTheLine)
{
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"[Report]\nTables=T\n[Columns]\n{T.A}|A|x\n", "line 4: bad width"},
        {"[Report]\nTables=T\nColour=red\n[Columns]\n{T.A}|A\n", "line 3: unknown key"},
        {"[Report]\nTables=T\n[Columns]\nT.A|A\n", "line 4"},
        {"[Report]\nTables=T\n", "has no [Columns]"},
        {"[Columns]\n{T.A}|A\n", "[Report] section"},
        {"[Report]\nTables=T\n[Columns]\n{@nothing}|A\n", "unknown formula field"},
    };
    for (const Case& c : cases) {
        try {
            report::ReportDefinition::parse(QString::fromUtf8(c.text), QStringLiteral("x.Rpt"));
            // Reached when parse accepts the text; without it a faulty definition that raised
            // nothing would pass unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), report::ErrBadDefinition);
            EXPECT_TRUE(e.description().contains(QLatin1String(c.says))) << e.description().toStdString();
        }
    }
    // A missing file has its own error number, apart from the one for a file that cannot be
    // understood.
    EXPECT_EQ(ErrorNumberOf([] { report::ReportDefinition::load(QStringLiteral("/nonexistent/x.Rpt")); }),
              report::ErrReportFileNotFound);
}
