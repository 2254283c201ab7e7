/*
 * Shows a report document one page at a time in a scroll area, below a bar of print, export, page
 * and zoom controls. The page buttons and the zoom box go through showPage and setZoom, which
 * clamp and store what they get and then call refresh. Refresh alone hands document, page and zoom
 * to the page widget and derives the label and button states from them. Printing and export each
 * have a dialog step and a worker, printTo and exportTo, that can also be called directly; their
 * failures leave through the error signal.
 */
#include "kit/report/rptviewer.h"

#include "ui/system.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace report {

namespace {
const QColor DeskColour(0x8a, 0x93, 0x9c);
}

// One page on screen: the paper with a soft shadow on a grey desk.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("PageView")); }

    // The fixed size makes the scroll area scroll once the page outgrows it. A page 600 points
    // wide at 96 dpi and zoom 1.5 has scale 2, so the widget is 600 * 2 + 2 * 16 = 1232 pixels
    // wide. Without a document only the margins remain, 32 by 32.
    void set(const ReportDocument* doc, int page, double zoom)
    {
        m_doc = doc;
        m_page = page;
        m_zoom = zoom;
        const QSizeF paper = doc ? doc->pageSize() : QSizeF(0, 0);
        setFixedSize(int(paper.width() * scale()) + 2 * Desk, int(paper.height() * scale()) + 2 * Desk);
        // Another page of the same size changes no geometry, so the repaint has to be asked for.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), DeskColour);
        if (!m_doc)
            return;
        const QSizeF paper = m_doc->pageSize() * scale();
        const QRectF sheet(Desk, Desk, paper.width(), paper.height());
        // Drawn before the sheet, so only a 3 pixel strip at the right and bottom stays visible.
        p.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 70));
        p.fillRect(sheet, Qt::white);
        // Moving before scaling keeps the margin at 16 pixels at every zoom; after both, the page
        // paints in points from the sheet's corner.
        p.translate(sheet.topLeft());
        p.scale(scale(), scale());
        m_doc->paintPage(p, m_page);
    }

private:
    static constexpr int Desk = 16;
    double scale() const { return m_zoom * logicalDpiX() / 72.0; }
    const ReportDocument* m_doc = nullptr;
    int m_page = 0;
    double m_zoom = 1.0;
};

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent)
{
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 3, 4, 3);
    // Buttons land in the bar in the order of these calls. One without an icon shows its text, one
    // with an icon only the picture, so its tip has to name it.
    auto button = [&](const char* name, const QString& text, std::optional<QStyle::StandardPixmap> icon,
                      const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        if (icon)
            b->setIcon(style()->standardIcon(*icon));
        b->setToolButtonStyle(icon ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    m_print = button("cmdPrint", tr("Print..."), std::nullopt, tr("Print the report"));
    m_export = button("cmdExport", tr("Export PDF..."), std::nullopt, tr("Export the report to a PDF file"));
    bar->addSpacing(12);
    m_first = button("cmdFirst", QString(), QStyle::SP_MediaSkipBackward, tr("First page"));
    m_prev = button("cmdPrev", QString(), QStyle::SP_MediaSeekBackward, tr("Previous page"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(70);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    m_next = button("cmdNext", QString(), QStyle::SP_MediaSeekForward, tr("Next page"));
    m_last = button("cmdLast", QString(), QStyle::SP_MediaSkipForward, tr("Last page"));
    bar->addSpacing(12);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    // Index 2 is 100%, matching the initial m_zoom of 1.0. The box is not connected yet, so this
    // does not reach refresh, which needs m_view.
    m_zoomBox->setCurrentIndex(2);
    bar->addWidget(m_zoomBox);
    bar->addStretch();

    m_view = new PageView(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PageArea"));
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The area around a page smaller than the window takes the desk colour too, so no edge shows
    // where PageView ends.
    QPalette desk = m_scroll->palette();
    desk.setColor(QPalette::Window, DeskColour);
    m_scroll->setPalette(desk);
    m_scroll->setBackgroundRole(QPalette::Window);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_print, &QToolButton::clicked, this, &ReportViewer::printReport);
    connect(m_export, &QToolButton::clicked, this, &ReportViewer::exportReport);
    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    // May ask for page -1; showPage clamps it.
    connect(m_prev, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(m_doc ? m_doc->pageCount() - 1 : 0); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    refresh();
}

// PageView holds a plain pointer, and the assignment may free the old document, so refresh must
// follow before anything is painted. The page goes back to the first; the zoom stays.
void ReportViewer::setReportSource(std::shared_ptr<const ReportDocument> doc)
{
    m_doc = std::move(doc);
    m_page = 0;
    refresh();
}

void ReportViewer::showPage(int page)
{
    if (!m_doc)
        return;
    // With 5 pages, a request for 7 shows index 4 and -1 shows index 0.
    m_page = std::clamp(page, 0, m_doc->pageCount() - 1);
    refresh();
}

void ReportViewer::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    refresh();
}

void ReportViewer::refresh()
{
    const int pages = m_doc ? m_doc->pageCount() : 0;
    m_view->set(m_doc.get(), m_page, m_zoom);
    m_pageLabel->setText(pages ? tr("%1 / %2").arg(m_page + 1).arg(pages) : QString());
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    // Pages count from 0: on the last of 5, 4 + 1 < 5 is false and both forward buttons go grey.
    m_next->setEnabled(m_page + 1 < pages);
    m_last->setEnabled(m_page + 1 < pages);
    m_print->setEnabled(pages > 0);
    m_export->setEnabled(pages > 0);
}

// Page numbers from the printer count from 1; 0 and 0 are passed when no range was chosen. Having
// no document returns false without a signal, while a failed print also emits error.
bool ReportViewer::printTo(QPrinter& printer)
{
    if (!m_doc)
        return false;
    const bool range = printer.printRange() == QPrinter::PageRange;
    if (m_doc->paintAll(printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0))
        return true;
    emit error(tr("The report could not be printed: the printer is not ready."));
    return false;
}

void ReportViewer::printReport()
{
    if (!m_doc)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Comes before the dialog, so that what the user changes there is applied last.
    m_doc->setUpPrinter(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_doc->pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

bool ReportViewer::exportTo(const QString& path)
{
    if (!m_doc)
        return false;
    try {
        m_doc->exportPdf(path);
        return true;
    } catch (const variant::VbError& e) {
        emit error(e.description());
        return false;
    }
}

void ReportViewer::exportReport()
{
    if (!m_doc)
        return;
    // Only the last extension is replaced: "pay.2006.rpt" suggests "pay.2006.pdf".
    const QString name = QDir(ui::DocumentsFolder())
                             .filePath(QFileInfo(m_doc->definition().fileName).completeBaseName() + QStringLiteral(".pdf"));
    // A name typed without an extension gets ".pdf", before the dialog asks whether to
    // replace a file of that name.
    QFileDialog dialog(this, tr("Export PDF"), name, tr("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.selectedFiles().value(0);
    if (!path.isEmpty())
        exportTo(path);
}

} // namespace report
