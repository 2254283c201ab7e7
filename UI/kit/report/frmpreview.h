#pragma once
// frmPreview, the one report preview window of the program ("Print Preview"): the
// report viewer CRViewer1 above a strip with the Close button.
//
// A screen opens a report with
//     frmPreview::Display(QCoreApplication::applicationDirPath() + "\\SlipGajiAll.Rpt",
//                         "{PayCheck.PayPeriod}='" + code + "'",
//                         FormulaArray{{"kriteria", "'Periode: " + code + "'"}, {}});
// The report is run completely before the window shows it: a report that cannot be
// shown (missing file, faulty definition or formula, missing table) is reported in the
// program's error box and leaves the window as it was (not opened, or showing the
// report before).
//
// In the main window the preview is one of the toolbar's screens like any other: in front,
// it offers Print and Close (Ctrl+P, Ctrl+W) and nothing of the screen behind it.

#include "kit/report/rptviewer.h"
#include "kit/toolbar/iform.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class QMdiSubWindow;
class QPushButton;
namespace report { class Report; }

// One row of a formula array: column 0 the formula field's name, column 1 the formula
// text (a text constant carries its own quotes: 'Periode: 200605').
struct FormulaRow {
    QString name;
    QString text;
};
// The rows from the first up to, but not including, the last (the array's upper bound)
// are applied; callers leave the last row empty.
using FormulaArray = std::vector<FormulaRow>;

class frmPreview : public QWidget, public iFewCommandsForm {
    Q_OBJECT
public:
    // Opens the report, applies the selection (an empty text keeps the report's own) and
    // the formula values, and shows it. True when the report is shown.
    static bool Display(const QString& sRptFile, const QString& sFilter,
                        const std::optional<FormulaArray>& aFormulas = std::nullopt);

    // Puts the formula rows into the report's formula fields: each row but the last goes
    // to the first field whose name matches (without case, trimmed); a row matching no
    // field changes nothing.
    static void ApplyFormulas(report::Report& rpt, const FormulaArray& aFormulas);

    // The window while it is loaded, else nullptr.
    static frmPreview* loaded();

    // The connection string the reports log on with: the one of the program's shared
    // connection, else the program folder's DATA.mdb. Tests name their own database
    // (an empty text returns to the program's).
    static void SetConnectionString(const QString& connectionString);
    static QString ConnectionString();

    report::ReportViewer* viewer() const { return m_viewer; }

    // The toolbar's Print and Close; every other command does nothing here.
    void PrintOut() override;
    void CloseMe() override;
    int32_t Attributes() override { return PreviewButtons; }
    int32_t EnableAttributes() override { return PreviewButtons; }

    // The key under which the preview is registered with the toolbar router.
    static const QString ToolbarKey;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr int32_t PreviewButtons = tbPrint | tbClose;

    explicit frmPreview(QWidget* parent = nullptr);
    static frmPreview* instance();
    // Registers the preview with the toolbar router and keeps it the active screen while
    // its child window is the active one.
    void JoinToolbar();

    report::ReportViewer* m_viewer = nullptr;   // CRViewer1
    QPushButton* m_close = nullptr;             // cmdClose
    static QPointer<frmPreview> s_instance;
};
