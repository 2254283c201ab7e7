/*
 * Searches attendance cards and lets the user change their status, delete, edit and print them
 * from one grid. RefreshRecord drives the reading: QueryChosen fetches employees and cards,
 * JoinDays combines them into rows, PaintRows shows them. A typed status goes from the grid's key
 * filter through Text1 to ValidateText1 and CheckAndSaveStatus, which writes it in a transaction.
 * The hidden TCID cell tells which card a row stands for and is empty on a day without one. The
 * cell helpers count rows from 1, QTableWidget from 0.
 */
#include "browser.h"

#include "cardstore.h"

#include "cardeditor.h"
#include "cardrule.h"
#include "clock.h"
#include "common.h"
#include "errors.h"
#include "fields.h"
#include "gridcelleditor.h"
#include "lookups.h"
#include "reportcriteria.h"
#include "reports.h"
#include "selekta.h"
#include "timecard.h"
#include "timetext.h"
#include "widgets.h"

#include "ui/msgbox.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace pindalo {

namespace {

// QueryChosen compares the trimmed text of the department and division boxes with this; a match
// leaves that column out of the search.
const QString kAll = QStringLiteral("<ALL>");
const QString kModule = QStringLiteral("VOSK");
// Grid column numbers. Column 0 has no name: it is the grey margin whose double click opens the
// card editor. The header labels, the widths and the cells array in PaintRows follow this order,
// so a new column has to be added in all of them.
enum Column { ColNip = 1, ColNama = 2, ColDept = 3, ColDivisi = 4, ColTanggal = 5, ColIn = 6, ColOut = 7, ColStatus = 8,
              ColKet = 9, ColTcid = 10 };

} // namespace

// Builds the controls first, then the callbacks that use them, then the starting values. The grid
// stays empty until RefreshRecord runs. If the code lists cannot be read, the error is shown and
// the window still opens.
AttendanceBrowser::AttendanceBrowser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Pindalo"));
    setWindowTitle(QStringLiteral("Edit Absensi"));
    auto* menuBar = new QMenuBar(this);
    mnLaporan = menuBar->addMenu(QStringLiteral("&Laporan"));
    mnLaporan->setObjectName(QStringLiteral("mnLaporan"));
    // Per line: the action's object name, its caption, and the report name handed to ShowReport.
    static const char* reports[4][3] = {{"mnHarian", "&Absensi Harian", "AbsensiHarian"},
                                        {"mnDetail", "Absensi &Detail Per Karyawan", "AbsensiDetailKaryawan"},
                                        {"mnSumDept", "Absensi Per Departemen/Divisi", "AbsensiDivisi"},
                                        {"mnSumKary", "Absensi &Summary Seluruh Karyawan", "AbsensiSumKary"}};
    for (const auto& r : reports) {
        QAction* a = mnLaporan->addAction(QString::fromLatin1(r[1]));
        a->setObjectName(QString::fromLatin1(r[0]));
        const QString name = QString::fromLatin1(r[2]);
        connect(a, &QAction::triggered, this, [this, name] { ShowReport(name); });
    }
    menuBar->setGeometry(0, 0, ui::TwipsToPixelsX(14400), 24);

    auto* frame = MakeWidget<QGroupBox>(this, "Frame1", 120, 420, 14100, 1500);
    Caption(frame, QStringLiteral("Ketikan kriteria pencarian, dengan mengisi field-field di bawah ini"), 120, 60, 8000);
    chkInterval = MakeWidget<QCheckBox>(frame, "chkInterval", 120, 420, 2000);
    chkInterval->setText(QStringLiteral("Interval Tanggal"));
    chkInterval->setChecked(true);
    Caption(frame, QStringLiteral("Mulai:"), 2200, 440, 700);
    txtDate1 = MakeWidget<QDateEdit>(frame, "txtDate1", 2900, 420, 1700);
    Caption(frame, QStringLiteral("Sampai:"), 4750, 440, 800);
    txtDate2 = MakeWidget<QDateEdit>(frame, "txtDate2", 5550, 420, 1700);
    for (QDateEdit* d : {txtDate1, txtDate2}) {
        d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
        // Fixes the month names to English, so MMM gives the same text whatever the system's
        // language.
        d->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        d->setCalendarPopup(true);
    }
    Caption(frame, QStringLiteral("NIK"), 120, 900, 500);
    txtEmpl = MakeWidget<QLineEdit>(frame, "txtEmpl", 650, 880, 1500);
    cmdEmpl = MakeWidget<QPushButton>(frame, "cmdEmpl", 2170, 880, 330);
    cmdEmpl->setText(QString(QChar(0x25BC)));
    Caption(frame, QStringLiteral("Dept"), 2700, 900, 600);
    txtDept = MakeWidget<QComboBox>(frame, "txtDept", 3300, 880, 2600);
    Caption(frame, QStringLiteral("Divisi"), 6100, 900, 700);
    txtDivisi = MakeWidget<QComboBox>(frame, "txtDivisi", 6800, 880, 2600);
    cmdRefresh = MakeWidget<QPushButton>(frame, "cmdRefresh", 9700, 840, 1300, 420);
    cmdRefresh->setText(QStringLiteral("&Refresh"));
    cmdRefresh->setToolTip(QStringLiteral("Refresh data sesuai kriteria yang di cari."));
    cmdPrintGrid = MakeWidget<QPushButton>(frame, "cmdPrintGrid", 11100, 840, 1300, 420);
    cmdPrintGrid->setText(QStringLiteral("&Print"));
    cmdBatal = MakeWidget<QPushButton>(frame, "cmdBatal", 12500, 840, 1300, 420);
    cmdBatal->setText(QStringLiteral("&Close"));
    // Push buttons in a QDialog are auto-default otherwise, and Enter in a search field would
    // press one of them.
    for (QPushButton* b : {cmdEmpl, cmdRefresh, cmdPrintGrid, cmdBatal})
        b->setAutoDefault(false);

    grid = MakeWidget<QTableWidget>(this, "MSHFlexGrid1", 120, 2040, 14100, 6300);
    // The table's own editors stay off; typing goes through Text1, where a status is checked
    // before it is kept.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: #ffff00; color: black; }"));
    grid->setColumnCount(11);
    grid->setHorizontalHeaderLabels({QString(), QStringLiteral("NIP"), QStringLiteral("Nama"), QStringLiteral("Dept"),
                                     QStringLiteral("Divisi"), QStringLiteral("Tanggal"), QStringLiteral("TimeIN"),
                                     QStringLiteral("TimeOUT"), QStringLiteral("Status"), QStringLiteral("Keterangan"),
                                     QStringLiteral("TCID")});
    static const int widths[11] = {300, 1000, 3000, 900, 900, 1000, 1000, 1000, 800, 1200, 0};
    for (int c = 0; c < 11; ++c)
        grid->setColumnWidth(c, ui::TwipsToPixelsX(widths[c]));
    grid->setColumnHidden(ColTcid, true);
    Text1 = new GridCellEditor(grid, this);
    cmdSelekta = MakeWidget<QPushButton>(this, "cmdSelekta", 0, 0, 300, 300);
    cmdSelekta->setText(QString(QChar(0x25BC)));
    // Without a focus policy a click on the button leaves the focus where it is, so Text1 does not
    // lose it just because the list is opened.
    cmdSelekta->setFocusPolicy(Qt::NoFocus);
    cmdSelekta->hide();
    setFixedSize(ui::TwipsToPixelsX(14450), ui::TwipsToPixelsY(8500));

    Text1->onEnter = [this] { OnEnterText1(); };
    Text1->onEscape = [this] { cmdSelekta->hide(); };
    Text1->onBlankKey = [this] { cmdSelekta->setVisible(grid->currentColumn() == ColStatus); };
    // The list button goes away once the text is accepted. After a refusal it stays, so a valid
    // status can still be picked.
    Text1->onValidate = [this] {
        const bool ok = ValidateText1();
        if (ok)
            cmdSelekta->hide();
        return ok;
    };
    grid->installEventFilter(this);
    connect(cmdRefresh, &QPushButton::clicked, this, &AttendanceBrowser::RefreshRecord);
    connect(cmdPrintGrid, &QPushButton::clicked, this, &AttendanceBrowser::PrintGrid);
    connect(cmdBatal, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdEmpl, &QPushButton::clicked, this, &AttendanceBrowser::PickEmployee);
    connect(cmdSelekta, &QPushButton::clicked, this, &AttendanceBrowser::PickStatus);
    connect(grid, &QTableWidget::currentCellChanged, this, [this] { EnterCell(); });
    // The margin column opens the whole card, the status column opens the cell for typing over its
    // present text, and other columns do nothing.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column < 1)
            OpenCardEditor();
        else if (column == ColStatus)
            Text1->OpenWithCellText();
    });
    // Text1 and the button lie at fixed places over the grid. Left visible, they would stand over
    // a different row after scrolling. processEvents lets the hiding be painted straight away, but
    // it also lets other waiting events run at this point.
    const auto onScroll = [this] {
        Logged(QStringLiteral("Scroll"), kModule, [this] {
            Text1->Hide();
            cmdSelekta->hide();
            QApplication::processEvents();
        });
    };
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, onScroll);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, onScroll);

    // Both ends start at today, so with the interval box ticked the first search covers a single
    // day.
    const QDate today = Now().date();
    txtDate1->setDate(today);
    txtDate2->setDate(today);
    try {
        FillCodeList(txtDivisi, QStringLiteral("SELECT DivKode, DivName FROM Division ORDER BY DivName"));
        FillCodeList(txtDept, QStringLiteral("SELECT DeptCode, DeptName FROM Departments ORDER BY DeptName"));
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
}

// Rows count from 1, so row 1 reads item row 0. A cell without an item reads as empty text, and so
// does row 0, which is what currentRow() + 1 gives when no cell is current.
QString AttendanceBrowser::cellText(int row, int column) const
{
    const QTableWidgetItem* item = grid->item(row - 1, column);
    return item ? item->text() : QString();
}

// Creates the item on first use; the grid owns it from then on. The row must exist already, so
// PaintRows sets the row count before it calls this.
void AttendanceBrowser::setCellText(int row, int column, const QString& text)
{
    QTableWidgetItem* item = grid->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row - 1, column, item);
    }
    item->setText(text);
}

// What one search read: the employees in the order the rows will take within a day, and the cards,
// which JoinDays matches to them by NIP and date.
struct AttendanceBrowser::Chosen {
    struct Employee {
        QString nip, nama, dept, divisi;
    };
    struct Card {
        QString tcid, nip;
        QDate tanggal;
        Variant timeIn, timeOut;
        QString status, keterangan;
    };
    std::vector<Employee> employees;
    std::vector<Card> cards;
};

// Reading and joining finish before anything is painted, so an error on the way leaves the rows
// already on screen as they were.
void AttendanceBrowser::RefreshRecord()
{
    try {
        const Chosen chosen = QueryChosen();
        PaintRows(JoinDays(chosen));
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
}

// Builds two queries side by side: e for employees with the parameters ep, c for cards with cp.
// Placeholders are filled by position, so a condition and its value have to be added together and
// in the same order. A typed NIK wins over the department and division boxes, which are then
// ignored.
AttendanceBrowser::Chosen AttendanceBrowser::QueryChosen() const
{
    QString e = QStringLiteral("SELECT NIP, Nama, Dept, Divisi FROM Employee");
    QString c = QStringLiteral("SELECT a.TCID, c.NIP, c.Dept, c.Divisi, b.Tanggal, b.TimeIN, b.TimeOUT, a.Status, a.Keterangan "
                               "FROM (TimeCardHeader a INNER JOIN TimeCardDetail b ON a.TCID=b.TCID) "
                               "INNER JOIN Employee c ON a.NIP=c.NIP ");
    Params ep, cp;
    // Adds one condition to the card query. The first one opens the WHERE, later ones join with
    // AND: with the interval ticked, a department adds " AND c.Dept=?", without it " WHERE
    // c.Dept=?".
    const auto filter = [&](const QString& column, const QString& value) {
        c += (c.contains(QStringLiteral("WHERE")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + column
            + QStringLiteral("=?");
        cp.push_back(Variant(value));
    };
    if (chkInterval->isChecked()) {
        // The ids' bounds too (a card lies on its id's day): one employee's cards of the days
        // are read without his other years.
        c += QStringLiteral(" WHERE b.Tanggal BETWEEN ? AND ? AND a.TCID>=? AND a.TCID<? ");
        // Four values for the four marks above. The date range includes both ends, while the upper
        // id is the sheet id of the day after the last and is itself excluded: for 1 to 3 March
        // the ids run from that of the 1st up to, but not including, that of the 4th.
        cp.push_back(Variant::fromDate(txtDate1->date()));
        cp.push_back(Variant::fromDate(txtDate2->date()));
        cp.push_back(Variant(cardrule::SheetId(txtDate1->date())));
        cp.push_back(Variant(cardrule::SheetId(txtDate2->date().addDays(1))));
    }
    const QString deptCode = txtDept->currentData().toString();
    const QString divCode = txtDivisi->currentData().toString();
    const bool deptAll = txtDept->currentText().trimmed() == kAll;
    const bool divAll = txtDivisi->currentText().trimmed() == kAll;
    if (!txtEmpl->text().trimmed().isEmpty()) {
        e += QStringLiteral(" WHERE NIP=?");
        ep.push_back(Variant(txtEmpl->text()));
        filter(QStringLiteral("a.NIP"), txtEmpl->text());
    } else if (divAll) {
        if (deptAll) {
            e += QStringLiteral(" ORDER BY Nama");
        } else {
            e += QStringLiteral(" WHERE Dept=? ORDER BY Dept, Nama");
            ep.push_back(Variant(deptCode));
            filter(QStringLiteral("c.Dept"), deptCode);
        }
    } else {
        // Called for both branches below, so the card query has its WHERE by the time the
        // department condition is added with a plain AND.
        filter(QStringLiteral("c.Divisi"), divCode);
        if (deptAll) {
            e += QStringLiteral(" WHERE Divisi=? ORDER BY Divisi, Nama");
            ep.push_back(Variant(divCode));
        } else {
            e += QStringLiteral(" WHERE Divisi=? AND Dept=? ORDER BY Dept, Divisi, Nama");
            ep.push_back(Variant(divCode));
            ep.push_back(Variant(deptCode));
            c += QStringLiteral(" AND c.Dept=?");
            cp.push_back(Variant(deptCode));
        }
    }
    Chosen chosen;
    ado::Recordset emp;
    emp.Open(e, Db(), ado::adOpenStatic, ado::adLockReadOnly, -1, ep);
    for (; !emp.Eof(); emp.MoveNext())
        chosen.employees.push_back({FieldText(emp[0].Value()), FieldText(emp[1].Value()), FieldText(emp[2].Value()),
                                    FieldText(emp[3].Value())});
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseClient);
    rs.Open(c, Db(), ado::adOpenStatic, ado::adLockReadOnly, -1, cp);
    // Fields 2 and 3, the department and division, are skipped: JoinDays takes them from the
    // employee. The braces fill Card in its declared order, so a changed select list has to be
    // matched here.
    for (; !rs.Eof(); rs.MoveNext())
        chosen.cards.push_back({FieldText(rs[0].Value()), FieldText(rs[1].Value()), FieldDateTime(rs[4].Value()).date(),
                                rs[5].Value(), rs[6].Value(), FieldText(rs[7].Value()), FieldText(rs[8].Value())});
    rs.Close();
    emp.Close();
    return chosen;
}

// Lays out the days as the outer loop and the employees as the inner one, with at least one row
// for each pair. Three days and two employees give 6 rows; if one of them has two cards on one
// day, 7. A card whose NIP is not among the chosen employees gets no row.
std::vector<AttendanceBrowser::Row> AttendanceBrowser::JoinDays(const Chosen& chosen) const
{
    QDate first, last;
    if (chkInterval->isChecked()) {
        first = txtDate1->date();
        last = txtDate2->date();
    } else if (!chosen.cards.empty()) {
        // With no interval asked for, the cards themselves set the range: cards of the 5th, 2nd
        // and 9th give the 2nd to the 9th, including the days between that have no card.
        first = last = chosen.cards.front().tanggal;
        for (const Chosen::Card& card : chosen.cards) {
            if (card.tanggal.isValid() && card.tanggal < first)
                first = card.tanggal;
            if (card.tanggal > last)
                last = card.tanggal;
        }
    } else {
        first = last = Now().date();
    }
    std::vector<Row> rows;
    std::vector<const Chosen::Card*> found;
    // A start date after the end date gives no rows at all.
    for (QDate d = first; d.isValid() && d <= last; d = d.addDays(1)) {
        for (const Chosen::Employee& employee : chosen.employees) {
            Row row;
            row.nip = employee.nip;
            row.nama = employee.nama;
            row.dept = employee.dept;
            row.divisi = employee.divisi;
            row.tanggal = d;
            // Each of his cards of the day is a row of its own, the day's order of the card
            // rule (the main sheet's first), so the supervisor reaches every one of them.
            found.clear();
            // NIPs are matched without regard to case, so a card stored under a12 belongs to
            // employee A12.
            for (const Chosen::Card& card : chosen.cards)
                if (card.tanggal == d && card.nip.compare(row.nip, Qt::CaseInsensitive) == 0)
                    found.push_back(&card);
            // The stable sort keeps the order of the query for cards that the rule does not rank.
            std::stable_sort(found.begin(), found.end(), [](const Chosen::Card* a, const Chosen::Card* b) {
                return cardrule::ComesFirstInDay(a->tcid, a->nip, b->tcid, b->nip);
            });
            // A day without a card is shown with status A and an empty TCID. That empty id is how
            // the editing and deleting methods later recognise it.
            if (found.empty()) {
                row.status = QStringLiteral("A");
                rows.push_back(row);
            }
            for (const Chosen::Card* card : found) {
                Row cardRow = row;
                cardRow.tcid = card->tcid;
                cardRow.timeIn = ClockText(FieldDateTime(card->timeIn));
                cardRow.timeOut = ClockText(FieldDateTime(card->timeOut));
                cardRow.status = card->status;
                cardRow.keterangan = card->keterangan;
                rows.push_back(std::move(cardRow));
            }
        }
    }
    return rows;
}

// Takes over the rows, fills the grid and records each status as read. m_rows is kept because
// PrintGrid prints from it, not from the cells.
void AttendanceBrowser::PaintRows(std::vector<Row> rows)
{
    m_rows = std::move(rows);
    // The edit box and button belong to a cell of the old rows, so they are put away before the
    // rows are replaced.
    Text1->Hide();
    cmdSelekta->hide();
    grid->setRowCount(int(m_rows.size()));
    for (int r = 1; r <= int(m_rows.size()); ++r) {
        const Row& row = m_rows[size_t(r - 1)];
        // In the order of Column. The date is written as M/d/yyyy, and CheckAndSaveStatus and
        // OpenCardEditor read it back with the same pattern; changing one means changing all
        // three.
        const QString cells[11] = {QString(), row.nip, row.nama, row.dept, row.divisi, row.tanggal.toString(QStringLiteral("M/d/yyyy")),
                                   row.timeIn, row.timeOut, row.status, row.keterangan, row.tcid};
        for (int col = 0; col < 11; ++col)
            setCellText(r, col, cells[col]);
        grid->item(r - 1, 0)->setBackground(palette().button());
        setStatusRead(r, row.status);
    }
    // Dates, times and departments read whole.
    for (int c = ColNip; c <= ColKet; ++c)
        if (c != ColNama)
            grid->setColumnWidth(c, std::max(grid->columnWidth(c), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c) + 16));
    // Focus and cursor are set only in a visible window. Placing the cursor fires
    // currentCellChanged and with it EnterCell.
    if (grid->rowCount() > 0 && isVisible()) {
        grid->setFocus();
        grid->setCurrentCell(0, ColNip);
    }
}

// The status of the row's card as this window last read or wrote it, beside its cell: a
// change typed on a card another program changed since is refused.
QString AttendanceBrowser::statusRead(int row) const
{
    const QTableWidgetItem* item = grid->item(row - 1, ColStatus);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// Kept as item data, so it does not show. A cell without an item is passed over.
void AttendanceBrowser::setStatusRead(int row, const QString& status)
{
    if (QTableWidgetItem* item = grid->item(row - 1, ColStatus))
        item->setData(Qt::UserRole, status);
}

// Writes the rows as fixed-width text and returns the same lines; an empty grid returns none and
// writes no file. The width of 104 is the sum of the fields, 8+20+8+8+7+7+7+30 = 95, and 9 bars. A
// changed field width needs the header and the rules changed with it.
QStringList AttendanceBrowser::PrintGrid()
{
    if (grid->rowCount() < 1)
        return {};
    QStringList out;
    out << QStringLiteral("ABSENSI KARYAWAN ") << QString() << QString(104, QLatin1Char('-'))
        << QStringLiteral("|NIP     |Nama                |Dept    |Divisi  |TimeIN |TimeOUT|Status |Keterangan")
               + QString(20, QLatin1Char(' ')) + QLatin1Char('|')
        << QString(104, QLatin1Char('-'));
    // The 7-character time fields take hours and minutes whole ("07:52"); the seconds
    // would be cut in half.
    for (const Row& r : m_rows)
        out << QLatin1Char('|') + TextCell(r.nip, 8) + QLatin1Char('|') + TextCell(r.nama, 20) + QLatin1Char('|')
                + TextCell(r.dept, 8) + QLatin1Char('|') + TextCell(r.divisi, 8) + QLatin1Char('|') + TextCell(r.timeIn.left(5), 7)
                + QLatin1Char('|') + TextCell(r.timeOut.left(5), 7) + QLatin1Char('|') + TextCell(r.status, 7) + QLatin1Char('|')
                + TextCell(r.keterangan, 30) + QLatin1Char('|');
    out << QString(104, QLatin1Char('-'));
    WritePrintFile(out);
    return out;
}

void AttendanceBrowser::PickEmployee()
{
    PickEmployeeInto(this, m_selekta, txtEmpl, QStringLiteral("select NIP, Nama from Employee ORDER BY NIP"));
}

// Opens the status list at Text1. A chosen status is put into the box and takes the same path as a
// typed one, through ValidateText1. CheckAndSaveStatus also calls this when a typed status is not
// in the table.
void AttendanceBrowser::PickStatus()
{
    NewPicker(this, m_selekta, QStringLiteral("select [ID], [Status], [Description] from [Employee Status] ORDER BY ID"));
    // Connected before the list is shown, so its closing is not missed. A list closed without a
    // choice, or one opened for another control, changes nothing.
    connect(m_selekta, &Selekta::AfterListClose, this, [this](QWidget* anchor, const QHash<QString, QString>& values) {
        if (!m_selekta->Selected() || !anchor || anchor->objectName() != QStringLiteral("Text1"))
            return;
        Text1->setText(values.value(QStringLiteral("Status")));
        if (ValidateText1()) {
            Text1->Hide();
            cmdSelekta->hide();
            grid->setFocus();
        }
    });
    try {
        m_selekta->ShowList(Text1, -1, -1);
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
}

void AttendanceBrowser::ShowReport(const QString& reportName)
{
    ReportCriteria criteria(reportName, this);
    criteria.exec();
}

// Puts the list button to the right of the current status cell and hides it in any other column.
void AttendanceBrowser::EnterCell()
{
    Logged(QStringLiteral("EnterCell"), kModule, [this] {
        const int row = grid->currentRow();
        const int col = grid->currentColumn();
        if (row >= 0 && col == ColStatus) {
            const QRect cell = grid->visualRect(grid->model()->index(row, col));
            // The cell's place is given in the viewport's coordinates, but the button is a child
            // of the dialog, so the point has to be translated.
            const QPoint at = grid->viewport()->mapTo(this, cell.topRight());
            cmdSelekta->setGeometry(at.x() + 1, at.y(), cell.height(), cell.height());
            cmdSelekta->raise();
            cmdSelekta->show();
        } else {
            cmdSelekta->hide();
        }
    });
}

void AttendanceBrowser::OnEnterText1()
{
    Logged(QStringLiteral("OnEnterText1"), kModule, [this] {
        // The status column is checked and written as the box hands the focus back.
        const bool status = grid->currentColumn() == ColStatus;
        // A refused status leaves the box open with its text for correction.
        if (status && !ValidateText1())
            return;
        // Read before the box is hidden; the other columns take it into the cell alone, with
        // nothing written to the database.
        const QString text = Text1->text();
        Text1->Hide();
        cmdSelekta->hide();
        if (!status)   // the status cell already shows the status as the table writes it
            setCellText(grid->currentRow() + 1, grid->currentColumn(), text);
        grid->setFocus();
    });
}

// Returns whether the box may be left. Columns other than the status pass unchecked. An empty
// status is accepted and blanks the cell without storing anything. An error is shown and holds the
// user in the box.
bool AttendanceBrowser::ValidateText1()
{
    if (grid->currentColumn() != ColStatus)
        return true;
    const QString text = Text1->text();
    // Remembered before the typed text overwrites the cell, so CheckAndSaveStatus can put it back
    // if the change is refused.
    const QString before = cellText(grid->currentRow() + 1, ColStatus);
    setCellText(grid->currentRow() + 1, ColStatus, text);
    if (text.isEmpty())
        return true;
    try {
        return CheckAndSaveStatus(text, before);
    } catch (const std::exception& e) {
        ShowErrors(e);
        return false;
    }
}

// Looks the status up, stores it on the row's card, then brings the row up to date. False means
// the status is not in the table and the list was opened instead. True means the box can close,
// which includes a change refused because of pricing problems: the old status is back in the cell
// by then.
bool AttendanceBrowser::CheckAndSaveStatus(const QString& status, const QString& shownStatus)
{
    const int row = grid->currentRow() + 1;
    ado::Recordset rs;
    rs.Open(QStringLiteral("select Status, Description from [Employee Status] WHERE Status=?"), Db(), ado::adOpenStatic,
            ado::adLockReadOnly, -1, {Variant(status)});
    if (rs.Eof()) {
        rs.Close();
        PickStatus();
        return false;
    }
    // The table's own spelling replaces what was typed, in the cell and on the card.
    const QString stored = FieldText(rs[0].Value());
    rs.Close();
    setCellText(row, ColStatus, stored);
    QString tcid = cellText(row, ColTcid);
    QDate day;
    // A row without a card has to supply the day for the one to be made. With a card its id is
    // enough, and day stays unset.
    if (tcid.isEmpty()) {
        day = QDate::fromString(cellText(row, ColTanggal), QStringLiteral("M/d/yyyy"));
        if (!day.isValid())
            throw variant::VbError(13, QStringLiteral("Type mismatch"));
    }
    // The card carries what its new status gives (an absent day nothing), as in the desktop
    // program; a status the day cannot be worked out with is refused as it is there, nothing
    // written, and told once the transaction is over.
    cardstore::Pricing priced;
    const QString before = cellText(row, ColTcid);
    QString told;   // the pay check of the period the change is not in
    {
        // The inner block ends the transaction before any message is shown, so it does not stay
        // open while a dialog waits for the user.
        DbTransaction transaction;
        cardstore::Inputs inputs(Db());
        // The row's own card, as the row read it: one changed or removed meanwhile is refused,
        // and so is a card of his made or given to him since the row was read without one.
        const std::optional<QString> read =
            tcid.isEmpty() ? std::nullopt : std::optional<QString>(statusRead(row));
        // Returns the id of the card written to, which for a row without a card was not known
        // before. The employee comes from the row's NIP cell.
        tcid = cardstore::SetStatus(inputs, tcid, cellText(row, ColNip), day, stored, priced, read);
        if (priced.problems.isEmpty())
            transaction.Commit();
        told = priced.told.join(QLatin1Char('\n'));
    }
    if (!priced.problems.isEmpty()) {
        ShowCardProblems(priced.problems);
        // Status and card id go back to what the row showed before the attempt.
        setCellText(row, ColStatus, shownStatus);
        setCellText(row, ColTcid, before);
        Text1->Hide();
        cmdSelekta->hide();
        return true;
    }

    // Without this, a second change to the same row would be compared with the outdated status and
    // refused as if another program had changed the card.
    setStatusRead(row, stored);
    ShowCardProblems({told});
    // A card made just now is known to the row from here on, so deleting or opening it finds the
    // right one.
    setCellText(row, ColTcid, tcid);
    Text1->Hide();
    cmdSelekta->hide();
    return true;
}

// Deletes the card of the current row after a confirmation and adjusts the grid in place, without
// a new search. An error is shown and leaves the row as it was.
void AttendanceBrowser::DeleteCurrentCard()
{
    const int row = grid->currentRow() + 1;
    // At least the NIP column, since the current column may be the margin or, with no cell chosen,
    // -1. The cursor returns to it afterwards.
    const int column = std::max(grid->currentColumn(), int(ColNip));
    if (row < 1)
        return;
    const QString tcid = cellText(row, ColTcid);
    if (tcid.isEmpty())
        return;   // a day without a card: nothing to delete
    // The second button, No, is the default, so a hasty Enter does not delete.
    if (ui::MsgBox(QStringLiteral("Hapus kartu %1 (%2, %3) ?").arg(tcid, cellText(row, ColNip), cellText(row, ColTanggal)),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2)
        != ui::vbYes) {
        grid->setFocus();
        return;
    }
    // The card goes whole, its clock times and its header, and the day's other cards are
    // priced again; what could not be worked out is told once the transaction is over.
    cardstore::Pricing priced;
    QString told;   // the pay check of the period the deletion is not in
    try {
        DbTransaction transaction;
        cardstore::Inputs inputs(Db());
        priced = cardstore::DeleteCard(inputs, tcid);
        transaction.Commit();
        told = priced.told.join(QLatin1Char('\n'));
    } catch (const std::exception& e) {
        ShowErrors(e);
        return;
    }
    ShowCardProblems(priced.problems + QStringList(told));
    if (priced.refused)
        return;   // the card stays, and so does its row
    // A card beside another of his that day goes with its row; the day's last card leaves
    // the row as the employee's day, now without a card, and the cursor stays on it.
    const auto sameDay = [&](int other) {
        return other >= 1 && other <= grid->rowCount() && cellText(other, ColNip) == cellText(row, ColNip)
            && cellText(other, ColTanggal) == cellText(row, ColTanggal);
    };
    // Looking at the two neighbours is enough: JoinDays puts one employee's cards of a day in
    // consecutive rows.
    if (sameDay(row - 1) || sameDay(row + 1)) {
        Text1->clear();
        Text1->Hide();
        grid->removeRow(row - 1);
        grid->setFocus();
        // The cursor goes to the row that moved up, or to the new last one: deleting row 2 of 5
        // gives index 1, deleting row 5 of 5 gives min(5, 4) - 1 = 3.
        grid->setCurrentCell(std::min(row, grid->rowCount()) - 1, column);
        return;
    }
    // Employee and date stay. The emptied TCID and the status A give the row the same form
    // JoinDays gives a day without a card.
    for (const int c : {int(ColIn), int(ColOut), int(ColKet), int(ColTcid)})
        setCellText(row, c, QString());
    setCellText(row, ColStatus, QStringLiteral("A"));
    setStatusRead(row, QStringLiteral("A"));
    Text1->clear();
    Text1->Hide();
    grid->setFocus();
    grid->setCurrentCell(row - 1, column);
}

// Loads the row's card into the modal editor. The detail is read first because it decides the date
// and id; a row without one gets a date from its cell and an id from CardId, ready for a new card.
void AttendanceBrowser::OpenCardEditor()
{
    const int row = grid->currentRow() + 1;
    if (row < 1)
        return;
    try {
        const QString nip = cellText(row, ColNip);
        QString tcid = cellText(row, ColTcid);
        StoredCard card;
        ReadCardDetail(QStringLiteral("sp_TimeCardDetail ") + ado::QuoteText(tcid), {}, card);
        QDate tanggal = card.tanggal;
        if (!card.hasDetail) {
            tanggal = QDate::fromString(cellText(row, ColTanggal), QStringLiteral("M/d/yyyy"));
            tcid = cardrule::CardId(tanggal, nip);
            card.status = cellText(row, ColStatus);
        }
        // Read under tcid as it now stands, so on a row without a detail the header is looked for
        // under the id just derived.
        ReadCardHeader(QStringLiteral("sp_sel_TimeCard ") + ado::QuoteText(tcid), {}, card);

        CardEditor editor(this);
        editor.ShowCard(tcid, nip, tanggal, card);
        // Employee and date are locked, as the id passed to the editor goes with exactly these
        // two.
        editor.txtNIK->setEnabled(false);
        editor.txtTanggal->setEnabled(false);
        const QDateTime dayStart(tanggal, QTime(0, 0));
        // Ticks a pair of times when its start time is present. Otherwise both fields are set to
        // midnight of the card's day, so a time entered later falls on the right date.
        const auto tick = [&](QCheckBox* check, QDateTimeEdit* in, QDateTimeEdit* out, const QString& tin) {
            check->setChecked(!tin.isEmpty());
            if (tin.isEmpty()) {
                in->setDateTime(dayStart);
                out->setDateTime(dayStart);
            }
        };
        tick(editor.chkTimeIO, editor.txtTIN, editor.txtTOUT, card.times[0]);
        tick(editor.chkOTIO, editor.txtOTIN, editor.txtOTOUT, card.times[2]);
        // A save reads the whole search again, because the row's times, status and card id may all
        // have changed.
        editor.onSaved = [this] { RefreshRecord(); };
        editor.exec();
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
}

// Handles the grid's keys ahead of the table: Enter is swallowed, Delete removes the card, and a
// character that OpensEditor accepts opens Text1 with it. Returning true keeps the key from the
// table and from the dialog.
bool AttendanceBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            Logged(QStringLiteral("OnEnter"), kModule, [this] {
                if (grid->currentRow() >= 0 && cellText(grid->currentRow() + 1, ColStatus).isEmpty())
                    cmdSelekta->hide();
            });
            return true;
        }
        if (ke->key() == Qt::Key_Delete) {
            DeleteCurrentCard();
            return true;
        }
        bool opened = false;
        Logged(QStringLiteral("Keypress"), kModule, [&] {
            if (grid->currentRow() >= 0 && grid->currentColumn() >= 1 && GridCellEditor::OpensEditor(ke->text())) {
                Text1->OpenWithCharacter(ke->text());
                opened = true;
            }
        });
        if (opened)
            return true;
        // Other keys that carry text are swallowed, which keeps the table's search by typing from
        // moving the cursor. Tab and keys without text, such as the arrows, pass on for moving
        // around.
        return !ke->text().isEmpty() && ke->key() != Qt::Key_Tab;
    }
    // On gaining focus the cursor is moved to the NIP column if no cell is current or it stands in
    // the margin. The event then takes its normal course.
    if (watched == grid && event->type() == QEvent::FocusIn) {
        if (grid->rowCount() > 0 && grid->currentRow() < 0)
            grid->setCurrentCell(0, ColNip);
        else if (grid->currentColumn() == 0)
            grid->setCurrentCell(grid->currentRow(), ColNip);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pindalo
