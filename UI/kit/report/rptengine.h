#pragma once
// The report engine: opens a report definition, logs on to the database file with a
// connection of its own, takes a record-selection formula and formula-field texts, and
// runs the report into a ReportDocument.
//
//   report::Report rpt = report::Report::open(path);        // ErrReportFileNotFound, ErrBadDefinition
//   rpt.logOn(connectionString);                             // the database the tables are read from
//   rpt.setSelectionFormula("{PayCheck.PayPeriod}='200605'"); // ErrBadFormula
//   rpt.setFormulaText(rpt.findFormulaField("kriteria"), "'Periode: 200605'");
//   std::shared_ptr<const report::ReportDocument> doc = rpt.run();   // ErrReportDatabase
//
// Every error is a variant::VbError with a number of ReportErrorNumber (or the data
// layer's own number) and a description fit for the error box.

#include "kit/report/rptdefinition.h"
#include "kit/report/rptdocument.h"
#include "kit/report/rptformula.h"

#include <memory>
#include <vector>

namespace report {

class Report {
public:
    static Report open(const QString& path);
    static Report fromDefinition(ReportDefinition def);

    const ReportDefinition& definition() const { return m_def; }

    // The database the report's tables are read from, as a connection string with its
    // "Data Source".
    void logOn(const QString& connectionString) { m_connectionString = connectionString; }
    const QString& connectionString() const { return m_connectionString; }

    // Replaces the report's own record selection. An empty text keeps the report's own.
    void setSelectionFormula(const QString& text);
    const Formula& selectionFormula() const { return m_selection; }

    // Formula fields, numbered from 1 in the order of the definition.
    int formulaFieldCount() const { return int(m_formulas.size()); }
    QString formulaFieldName(int index) const;
    void setFormulaText(int index, const QString& text);
    QString formulaText(int index) const;

    // The query the report runs: its SQL text and its bound values, in order.
    QString selectSql(std::vector<variant::Variant>& params) const;

    // Runs the query on a connection of its own and lays the result out.
    std::shared_ptr<const ReportDocument> run() const;

private:
    std::vector<FieldRef> selectedFields() const;

    ReportDefinition m_def;
    Formula m_selection;
    std::vector<Formula> m_formulas;
    QString m_connectionString;
};

} // namespace report
