#pragma once
// A report that has been run: its definition, the rows its query returned and its
// formula fields, laid out on A4 pages. It paints a page on any device (screen, printer,
// PDF) in points, so what the preview shows is what prints.

#include "kit/report/rptdefinition.h"
#include "kit/report/rptformula.h"

#include <QHash>
#include <QSizeF>
#include <QString>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace report {

// The data of a run: one value per selected field for each row.
struct ReportData {
    std::vector<FieldRef> fields;                          // the columns of `rows`
    std::vector<std::vector<variant::Variant>> rows;
};

class ReportDocument {
public:
    // `formulas` holds every formula field of the definition (by its position there)
    // with the formula text in force.
    ReportDocument(ReportDefinition def, ReportData data, std::vector<Formula> formulas);

    const ReportDefinition& definition() const { return m_def; }
    int rowCount() const { return int(m_data.rows.size()); }
    int pageCount() const { return int(m_pages.size()); }
    QSizeF pageSize() const;                       // in points
    QString title() const;                         // the title with its fields filled in

    // Paints page `page` (0-based) with the painter's unit being one point, the origin
    // at the paper's top left corner.
    void paintPage(QPainter& painter, int page) const;

    // Paints every page onto a paged device (printer or PDF writer) set up by the caller
    // for this report's paper; from/to are 1-based page numbers, 0 meaning all. False when
    // the device cannot be painted on (a printer that is not ready, a file not writable).
    bool paintAll(QPagedPaintDevice& device, int fromPage = 0, int toPage = 0) const;

    // Writes the report as a PDF file. Raises ErrReportOutput when the file cannot be written.
    void exportPdf(const QString& path) const;
    // Sets a printer to this report's paper and orientation.
    void setUpPrinter(QPrinter& printer) const;

private:
    struct Item {
        enum class Kind { GroupHeader, Detail, GroupTotal, GrandTotal, Slip } kind;
        double y = 0;            // top, points from the paper's top
        double height = 0;
        int row = -1;            // Detail, Slip, GroupHeader: the row
        int firstRow = 0, lastRow = -1;   // totals: the rows they add up
    };
    using Page = std::vector<Item>;

    variant::Variant fieldValue(int row, const FieldRef& ref) const;
    variant::Variant formulaValue(int row, const QString& name) const;
    variant::Variant columnValue(int row, const ColumnDef& col) const;
    QString columnText(int row, const ColumnDef& col) const;
    QString expand(const QString& text, int row) const;
    void layOut();
    double columnWidth(size_t i) const { return m_colWidths[i]; }
    void paintHeader(QPainter& p, int page) const;
    void paintItem(QPainter& p, const Item& item) const;
    QString totalText(const ColumnDef& col, int firstRow, int lastRow) const;

    ReportDefinition m_def;
    ReportData m_data;
    std::vector<Formula> m_formulas;
    QHash<QString, int> m_fieldIndex;    // FieldRef::key() -> column of m_data
    std::vector<double> m_colWidths;     // points
    double m_bodyTop = 0;
    std::vector<Page> m_pages;
    QString m_printedAt;
};

} // namespace report
