/*
 * Shows and edits one month of shift codes in a grid whose rows are employees and whose columns 3
 * to 33 are days 1 to 31, so the day is the column less 2. The constructor loads the employees;
 * Refresh runs LoadPlans, which finds their rows by NIP and so needs them there first. A typed
 * character or a double click opens the cell editor, whose Enter runs OnEnterText1 and then
 * SavePlanCell. The period text is read again at each step, so changing it changes the month that
 * edits go to, even before a refresh.
 */
#include "shiftplan.h"

#include "cardstore.h"
#include "clock.h"
#include "common.h"
#include "errors.h"
#include "fields.h"
#include "gridcelleditor.h"
#include "lookups.h"
#include "timecard.h"
#include "ui/msgbox.h"
#include "ui/twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace pindalo {

namespace {

const QString kModule = QStringLiteral("VOSK");

QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Reuses the cell's item when there is one, so its background and other settings stay; a new item
// belongs to the grid.
void putCell(QTableWidget* grid, int row, int column, const QString& text)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

} // namespace

ShiftPlan::ShiftPlan(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShiftEmployee"));
    setWindowTitle(QStringLiteral("SHIFT EMPLOYEE"));
    auto* label = new QLabel(QStringLiteral("Periode"), this);
    ui::PlaceWidget(label, 150, 300, 900, 300);
    m_periode = new QLineEdit(this);
    m_periode->setObjectName(QStringLiteral("txtPeriode"));
    m_periode->setMaxLength(6);
    ui::PlaceWidget(m_periode, 1100, 280, 1200, 330);
    auto* refresh = new QPushButton(QStringLiteral("&Refresh"), this);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    refresh->setToolTip(QStringLiteral("Refresh data sesuai kriteria yang di cari."));
    // Without this, Enter in the dialog could press Refresh, since push buttons in a QDialog are
    // auto-default.
    refresh->setAutoDefault(false);
    ui::PlaceWidget(refresh, 2450, 250, 1300, 400);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("MSHFlexGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: #ffff00; color: black; }"));
    m_editor = new GridCellEditor(m_grid, this);
    m_editor->onEnter = [this] { OnEnterText1(); };
    resize(ui::TwipsToPixelsX(16000), ui::TwipsToPixelsY(8000));
    // The filter sees the grid's keys before the table does, which lets typing open the editor.
    m_grid->installEventFilter(this);
    connect(refresh, &QPushButton::clicked, this, &ShiftPlan::LoadPlans);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column >= 3 && ColumnDate(column, true).isValid())
            m_editor->OpenWithCellText();
    });
    const auto hideOnScroll = [this] {
        Logged(QStringLiteral("Scroll"), kModule, [this] {
            m_editor->Hide();
            QApplication::processEvents();
        });
    };
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, hideOnScroll);
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, hideOnScroll);

    m_periode->setText(Now().date().toString(QStringLiteral("yyyyMM")));
    // The columns have to exist before LoadEmployees puts items in them.
    InitGrid();
    LoadEmployees();
}

void ShiftPlan::InitGrid()
{
    m_grid->setColumnCount(34);
    QStringList headers{QStringLiteral("Sr.No"), QStringLiteral("NIP"), QStringLiteral("Nama")};
    for (int d = 1; d <= 31; ++d)
        headers << QString::number(d);
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->setColumnWidth(0, ui::TwipsToPixelsX(500));
    m_grid->setColumnWidth(1, ui::TwipsToPixelsX(800));
    m_grid->setColumnWidth(2, ui::TwipsToPixelsX(1000));
    for (int c = 3; c < 34; ++c)
        m_grid->setColumnWidth(c, ui::TwipsToPixelsX(500));
}

// Fills one row per employee. Painting is off during the loop, so the catch has to turn it on
// again as well. The name column then grows to fit its contents but never shrinks; the cast is
// there because QTableView makes sizeHintForColumn protected, while QAbstractItemView has it
// public.
void ShiftPlan::LoadEmployees()
{
    try {
        ado::Recordset rs;
        // A client-side cursor knows its RecordCount at once, and the grid is given its rows from
        // that count before any are read.
        rs.setCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("Select * from employee"), Db(), ado::adOpenStatic, ado::adLockReadOnly);
        m_grid->setUpdatesEnabled(false);
        m_grid->setRowCount(int(rs.RecordCount()));
        for (int i = 0; !rs.Eof(); ++i, rs.MoveNext()) {
            putCell(m_grid, i, 0, QString::number(i + 1));
            m_grid->item(i, 0)->setBackground(palette().button());
            putCell(m_grid, i, 1, FieldText(rs[QStringLiteral("NIP")].Value()));
            putCell(m_grid, i, 2, FieldText(rs[QStringLiteral("Nama")].Value()));
            QApplication::processEvents();
        }
        m_grid->setUpdatesEnabled(true);
        rs.Close();
        // Names read whole.
        m_grid->setColumnWidth(2, std::max(m_grid->columnWidth(2),
                                           static_cast<QAbstractItemView*>(m_grid)->sizeHintForColumn(2) + 16));
    } catch (const std::exception& e) {
        m_grid->setUpdatesEnabled(true);
        ShowErrors(e);
    }
}

// Splits the period by position: 202612 gives year 2026 and month 12, and text that is no number
// gives 0. The old codes are cleared before the query, so if it fails the days stay blank until
// the next refresh.
void ShiftPlan::LoadPlans()
{
    const QString period = m_periode->text();
    const int year = period.left(4).toInt();
    const int month = period.right(2).toInt();
    try {
        // Codes of another period stay out of this one.
        for (int r = 0; r < m_grid->rowCount(); ++r)
            for (int c = 3; c < 34; ++c)
                if (m_grid->item(r, c))
                    m_grid->item(r, c)->setText(QString());
        ado::Recordset rs;
        rs.Open(QStringLiteral("select * from ShiftEmployee where year(Tgl)=? and Month(Tgl)=?"), Db(), ado::adOpenStatic,
                ado::adLockReadOnly, -1, {Variant(int32_t(year)), Variant(int32_t(month))});
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString nip = FieldText(rs[QStringLiteral("NIP")].Value());
            const QDateTime day = FieldDateTime(rs[QStringLiteral("Tgl")].Value());
            if (!day.isValid())
                continue;
            // The first row with the NIP takes the code; a plan whose NIP has no row is passed
            // over. Day 14 goes to column 16.
            for (int r = 0; r < m_grid->rowCount(); ++r) {
                if (cellText(m_grid, r, 1) == nip) {
                    putCell(m_grid, r, day.date().day() + 2, FieldText(rs[QStringLiteral("ShiftCode")].Value()));
                    break;
                }
            }
        }
        rs.Close();
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
}

// Column 33 is day 31, so in 202611 the date is invalid, as it is in columns 0 to 2, where the day
// would be 0 or less.
QDate ShiftPlan::ColumnDate(int column, bool tell) const
{
    const QString period = m_periode->text();
    const QDate date(period.left(4).toInt(), period.right(2).toInt(), column - 2);
    if (!date.isValid() && tell)
        ui::MsgBox(NoSuchDayMessage(), ui::vbExclamation);
    return date;
}

// Checks the day first and then the code, so a column without a date never reaches the query. The
// text is taken before the editor is hidden, and the focus goes back to the grid so that typing
// can go on there.
void ShiftPlan::OnEnterText1()
{
    Logged(QStringLiteral("OnEnterText1"), kModule, [this] {
        const QString code = m_editor->text().trimmed();
        m_editor->Hide();
        m_grid->setFocus();
        if (!ColumnDate(m_grid->currentColumn(), true).isValid())
            return;
        // GetValue gives the count as text, hence the comparison with "0".
        if (GetValue(QStringLiteral("select count(*) from Shift where Code=?"), {Variant(code)}) == QStringLiteral("0")) {
            ui::MsgBox(QStringLiteral("Kode shift tidak ada !"), ui::vbExclamation);
            return;
        }
        SavePlanCell(code);
    });
}

// Works on the grid's current cell, so that cell must still be the edited one. A refused plan
// shows the store's message and leaves the cell's old code; a written one shows verdict.code,
// which may differ from what was typed, and then the problems the store told.
void ShiftPlan::SavePlanCell(const QString& code)
{
    const int row = m_grid->currentRow();
    const int column = m_grid->currentColumn();
    const QString nip = cellText(m_grid, row, 1);
    const QString period = m_periode->text();
    const QDate date(period.left(4).toInt(), period.right(2).toInt(), column - 2);
    // OnEnterText1 has made the same check with a message; this one keeps an invalid date from the
    // store whatever the caller did.
    if (!date.isValid())
        throw variant::VbError(13, QStringLiteral("Type mismatch"));
    // The plan's rule is the card store's: the code stored is the shift's, and the day is
    // priced at once. Its transaction is over before anything is shown.
    cardstore::Inputs inputs(Db());
    const cardstore::PlanVerdict verdict = cardstore::SetPlannedShift(inputs, nip, date, code);
    if (!verdict.written) {
        ui::MsgBox(verdict.message, ui::vbExclamation);
        return;
    }
    putCell(m_grid, row, column, verdict.code);
    ShowCardProblems(verdict.told);
}

// Returning true keeps the key from the table. The flag is set before the date check, so a
// character typed on a day the month lacks is used up once the message is shown.
bool ShiftPlan::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        bool handled = false;
        Logged(QStringLiteral("Keypress"), kModule, [&] {
            // Only the days of the period take a code; NIP and name are the employee's.
            if (m_grid->currentColumn() >= 3 && GridCellEditor::OpensEditor(ke->text())) {
                handled = true;
                if (ColumnDate(m_grid->currentColumn(), true).isValid())
                    m_editor->OpenWithCharacter(ke->text());
            }
        });
        if (handled)
            return true;
        // Keys that move the current cell still work; any other typing does nothing.
        return !ke->text().isEmpty() && ke->key() != Qt::Key_Tab;
    }
    return QDialog::eventFilter(watched, event);
}

void ShiftPlan::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (isMinimized())
        return;
    // The 300 twips are the margins of 150 left and right; the 1700 are the 900 above the grid and
    // 800 below it. The floor of 50 pixels keeps the size positive in a very small window.
    const int w = std::max(50, width() - ui::TwipsToPixelsX(300));
    const int h = std::max(50, height() - ui::TwipsToPixelsY(1700));
    m_grid->setGeometry(ui::TwipsToPixelsX(150), ui::TwipsToPixelsY(900), w, h);
}

} // namespace pindalo
