#include "kit/report/frmpreview.h"
#include "kit/report/rptengine.h"

#include "kit/base/connection.h"
#include "kit/base/errors.h"
#include "kit/base/frame.h"
#include "kit/toolbar/ctoolbar.h"

#include "ado/connection.h"
#include "framework/Connect.h"
#include "ui/msgbox.h"
#include "ui/twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>

QPointer<frmPreview> frmPreview::s_instance;
const QString frmPreview::ToolbarKey = QStringLiteral("frmPreview");

namespace {

QString& connectionStringSetting()
{
    static QString value;
    return value;
}

} // namespace

frmPreview::frmPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_viewer = new report::ReportViewer(this);
    m_viewer->setObjectName(QStringLiteral("CRViewer1"));
    m_close = new QPushButton(QStringLiteral("&C l o s e"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &frmPreview::CloseMe);
    // The Close button is the window's default button: Enter presses it.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        connect(enter, &QShortcut::activated, m_close, &QPushButton::click);
    }
    // The viewer's complaints (a printer that is not ready, a file not written) in a plain box.
    connect(m_viewer, &report::ReportViewer::error, this, [](const QString& text) { ui::MsgBox(text, ui::vbOKOnly); });

    resize(ui::TwipsToPixelsX(14400), ui::TwipsToPixelsY(11400));
}

frmPreview* frmPreview::loaded()
{
    return s_instance.data();
}

frmPreview* frmPreview::instance()
{
    if (!s_instance)
        s_instance = new frmPreview;
    return s_instance.data();
}

void frmPreview::SetConnectionString(const QString& connectionString)
{
    connectionStringSetting() = connectionString;
}

QString frmPreview::ConnectionString()
{
    if (!connectionStringSetting().isEmpty())
        return connectionStringSetting();
    // The string of the program's shared connection, else the program's own DATA.mdb.
    if (gConnect) {
        if (const auto connection = gConnect->ConnnectionObject(); connection && !connection->ConnectionString().isEmpty())
            return connection->ConnectionString();
    }
    return ProgramConnectionString(QCoreApplication::applicationDirPath());
}

void frmPreview::CloseMe()
{
    // Inside the main window the child window goes with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmPreview::PrintOut()
{
    m_viewer->printReport();
}

void frmPreview::JoinToolbar()
{
    JoinToolbarInFront(this, this, ToolbarKey);
}

void frmPreview::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (gToolbar)
        gToolbar->Detach(ToolbarKey);
}

void frmPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    const int height = ui::PixelsToTwipsY(event->size().height());
    const int width = ui::PixelsToTwipsX(event->size().width());
    ui::PlaceWidget(m_close, 135, height - 400, 1170, 390);
    ui::PlaceWidget(m_viewer, 0, 0, width, std::max(0, height - 500));
}

void frmPreview::ApplyFormulas(report::Report& rpt, const FormulaArray& aFormulas)
{
    for (size_t r = 0; r + 1 < aFormulas.size(); ++r) {
        const QString name = aFormulas[r].name.trimmed().toLower();
        for (int j = 1; j <= rpt.formulaFieldCount(); ++j) {
            if (rpt.formulaFieldName(j).trimmed().toLower() == name) {
                rpt.setFormulaText(j, aFormulas[r].text);
                break;
            }
        }
    }
}

bool frmPreview::Display(const QString& sRptFile, const QString& sFilter, const std::optional<FormulaArray>& aFormulas)
{
    std::shared_ptr<const report::ReportDocument> doc;
    try {
        report::Report rpt = report::Report::open(sRptFile);
        rpt.logOn(ConnectionString());
        if (!sFilter.isEmpty())
            rpt.setSelectionFormula(sFilter);
        if (aFormulas)
            ApplyFormulas(rpt, *aFormulas);
        doc = rpt.run();
    } catch (const variant::VbError& e) {
        ReportError(e.number(), e.description(), QStringLiteral("Display"), QStringLiteral("frmPreview"));
        return false;
    }

    const bool opening = !s_instance;
    frmPreview* form = instance();
    form->m_viewer->setReportSource(std::move(doc));
    ScreenFrame* frame = MainFrame();
    if (!frame) {
        form->show();
        return true;
    }
    // A child window of the main window that takes all the room there is, so that a page
    // can be read; restored, it has its design size as far as the room allows.
    if (opening) {
        QMdiSubWindow* sub = frame->ShowChild(form);
        form->JoinToolbar();
        sub->showMaximized();
    } else {
        frame->BringToFront(form);
    }
    // The report is there: whatever the status bar said while it was made is over.
    frame->SetStatus(QString());
    return true;
}
