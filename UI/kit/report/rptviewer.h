#pragma once
// The report viewer: shows a run report page by page with zoom, prints it through the
// print dialog and exports it to PDF. A failure to print or export is told through
// `error`, never shown by the viewer itself.

#include "kit/report/rptdocument.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace report {

class PageView;

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);

    // The report shown (replaces the one before; nullptr shows nothing).
    void setReportSource(std::shared_ptr<const ReportDocument> doc);
    const std::shared_ptr<const ReportDocument>& reportSource() const { return m_doc; }

    int currentPage() const { return m_page; }       // 0-based
    void showPage(int page);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);                        // 1.0: actual size

    // Print: asks with the print dialog, then prints the chosen pages.
    void printReport();
    // Prints on a printer set up by the caller (all pages, or its chosen range).
    bool printTo(QPrinter& printer);
    // Export: asks for the file name, then writes the PDF.
    void exportReport();
    bool exportTo(const QString& path);

signals:
    void error(const QString& text);

private:
    void refresh();

    std::shared_ptr<const ReportDocument> m_doc;
    int m_page = 0;
    double m_zoom = 1.0;
    PageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QToolButton* m_print = nullptr;
    QToolButton* m_export = nullptr;
};

} // namespace report
