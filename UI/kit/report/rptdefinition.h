#pragma once
// A report definition (*.Rpt): a small sectioned text read from the program folder.
//
//   ; comment lines begin with ';' or '#'
//   [Report]
//   Title       = Daftar Karyawan            the heading of every page (a text template)
//   Subtitle    = {@kriteria}                 second heading line (a text template), optional
//   Orientation = Portrait | Landscape        A4 paper
//   Layout      = Table | Slip                rows as table lines, or each row as a slip
//   Tables      = Employee, Departments       the tables the report reads
//   From        = Employee LEFT JOIN ...      the FROM clause; default: the first table
//   Selection   = {Employee.Dept}<>''         the report's own record selection, optional
//   OrderBy     = {Employee.NIP}, {Employee.Nama} desc
//   SlipTitle   = Slip Gaji {PayCheck.PayPeriod}   (Slip layout) the heading of a slip
//   SlipColumns = 2                           (Slip layout) columns of caption/value pairs
//   [Formulas]                                formula fields, name = formula text
//   kriteria = ''
//   [Group]                                   optional: one grouping level
//   By     = {Employee.Dept}
//   Header = Departemen: {Employee.Dept}      a text template
//   [Columns]                                 one line per column (Table) or slip line (Slip):
//   ; source        | caption | width mm | align  | format | total | shown
//   {Employee.NIP}  | NIP     | 25       | left   |        | count |
//
// A text template shows {Table.Field} and {@formula} values within its text. A column's
// source is a field or a formula field; its total is "sum", "count" or empty: a table
// prints it under each group and at the end, a slip prints that line in bold. Shown is
// empty (always) or "nonzero": a slip leaves out the line, and a table the cell, of a row
// whose value is 0 (an amount that only some rows carry). Widths are
// proportions of the paper's width (a slip ignores them). Tables and fields are read by
// their names; the selection may name only fields of the Tables.
//
// A line "<name>" stands for the lines the program gives under that name (ProvideLines),
// read in its place as lines of the same section: lines the program works out from what it
// declares elsewhere (the parts of a pay check). A name the program gives nothing under is
// a faulty definition.

#include "kit/report/rptformula.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace report {

struct ColumnDef {
    FieldRef field;          // the column's field, unless it shows a formula field
    QString formulaName;     // the formula field shown, when not empty
    QString caption;
    double widthMm = 25;
    Qt::Alignment align = Qt::AlignLeft;
    QString format;          // a Format pattern; empty: the value's text form
    enum class Total { None, Sum, Count } total = Total::None;
    bool onlyNonZero = false;   // shown only where the value is not 0
};

struct FormulaDef {
    QString name;
    QString text;
};

struct OrderDef {
    FieldRef field;
    bool descending = false;
};

struct ReportDefinition {
    QString fileName;
    QString title;
    QString subtitle;
    bool landscape = false;
    bool slipLayout = false;
    QStringList tables;
    QString from;
    QString selection;
    std::vector<OrderDef> orderBy;
    QString slipTitle;
    int slipColumns = 2;
    std::vector<FormulaDef> formulas;
    bool grouped = false;
    FieldRef groupBy;
    QString groupHeader;
    std::vector<ColumnDef> columns;

    bool readsTable(const QString& table) const;

    // Reads a definition file. A missing file raises ErrReportFileNotFound, a faulty
    // one ErrBadDefinition naming the line.
    static ReportDefinition load(const QString& path);
    static ReportDefinition parse(const QString& text, const QString& fileName);
};

// Gives the lines a definition's "<name>" stands for, worked out when a definition is read.
void ProvideLines(const QString& name, std::function<QStringList()> lines);

// The field references a text template shows: {Table.Field} (not {@formula}).
std::vector<FieldRef> templateFields(const QString& text);

} // namespace report
