#include "payroll/frmRinciPph21.h"

#include "Globals.h"
#include "PeriodId.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "ado/transaction.h"
#include "kit/pick/picklist.h"
#include "bpph21.h"
#include "paycheckparts.h"
#include "kit/base/connection.h"
#include "kit/base/errors.h"
#include "kit/base/library.h"
#include "kit/base/frame.h"
#include "kit/toolbar/ctoolbar.h"
#include "ui/msgbox.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using variant::Variant;

namespace {

const char* const RowLabels[26] = {
    " 1. Gaji/Pensiun/THT", " 2. Tunjangan PPH", " 3. Tunjangan Lainnya, Lembur, dsb", " 4. Honorarium",
    " 5. Premi Asuransi", " 6. Bentuk Natura", " 7. Jumlah (1 s/d 6)", " 8. Bonus, THR, dll",
    " 9. Jumlah Penghasilan (7+8)", " 10. Biaya Jabatan (Nomor 7)", " 11. Biaya Jabatan (Nomor 8)",
    " 12. Iuran Pensiun, THT", " 13. Jumlah Pengurangan (10+11+12)", " 14. Jumlah Penghasilan Netto (9-13)",
    " 15. Penghasilan Sebelumnya", " 16. Penghasilan Setahun / Disetahunkan", " 17. PTKP",
    " 18. PKP Setahuan / Disetahunkan (16-17)", " 19. Pph Setahun/Disetahunkan",
    " 20. Pph Dipotong Masa Sebelumnya", " 21. PPh 21 Terhutang atas non bonus",
    "       Pph 21 Terhutang atas bonus/thr", "22. Pph 21 Ditanggung Pemerintah",
    " 23. PPh 21 yang harus dipotong (21-22)", " 24. Pph 21 yang disetor", " 25. PPh 21 yang kurang / lebih disetor",
};
const char* const CellArrays[3] = {"txtBln", "txtBlnPrev", "txtBlnNext"};

// The headings of the three figure columns for a month (1 to 12): the month itself, and
// the stretches of the year that the two running totals cover. January has nothing of
// the year before it.
std::array<QString, 3> ColumnHeadings(int month)
{
    const QString first = MonthName(1) + QStringLiteral(" s/d ");
    return {MonthName(month), month == 1 ? QStringLiteral("-") : first + MonthName(month - 1), first + MonthName(month)};
}

// The widest text a figure cell must show whole: a sign and the fifteen significant digits
// of the worksheet's number form, with room for a decimal point.
const char* const WidestFigure = "-9999999999999999";

bool IsTotalRow(int index)
{
    return index == 6 || index == 8 || index == 12 || index == 13 || index == 20 || index == 23;
}

QString Rgb(int r, int g, int b)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(r).arg(g).arg(b);
}

// The worksheet's form of a number (the general format: plain digits, no grouping, at
// most 15 significant digits, no trailing zeros).
QString NumberText(double value)
{
    return Variant(value).toString();
}

// The pay check's parts that add into row `row` of the worksheet (1 and 3 the regular
// income, 8 the bonus, 10 the job-cost deduction).
QStringList WorksheetParts(int row)
{
    QStringList columns;
    for (const cardstore::PayCheckPart& part : cardstore::PayCheckParts())
        if (part.worksheetRow == row)
            columns << part.Column();
    return columns;
}

// One column of the worksheet: a figure per row (index 0 to 25), and whether rows 1 and 2
// hold anything at all (no pay check, or no tpph in any, shows them empty).
struct Figures {
    double cell[26] = {};
    bool salary = false, tpph = false;

    Figures& operator+=(const Figures& other)
    {
        for (int k = 0; k < 26; ++k)
            cell[k] += other.cell[k];
        salary = salary || other.salary;
        tpph = tpph || other.tpph;
        return *this;
    }
};

// The worksheet's column of one pay check (its row of table Paycheck), which equals the pay
// check: rows 1, 3 and 8 its earnings (cardstore::PayCheckParts by their worksheet row), so
// row 9 is its gross; row 10 its job-cost deduction; row 17 the PTKP it was taxed with, so
// row 18 is its PKP; row 19 and rows 21 with the bonus row its PPh 21 owed; row 22 the share
// of it the government bears; row 23 the PPh 21 deducted from the employee. Month figures,
// never annualised. The bonus row holds what the bonus adds to the tax of the regular income
// (by today's brackets), so that row 21 and the bonus row add up to the tax owed.
Figures PayCheckFigures(ado::Recordset& row)
{
    const auto value = [&row](const QString& column) {
        const Variant v = row[column].Value();
        return v.isNull() ? 0.0 : v.toDouble();
    };
    const auto parts = [&](int worksheetRow) {
        double sum = 0;
        for (const QString& column : WorksheetParts(worksheetRow))
            sum += value(column);
        return sum;
    };
    Figures f;
    double* c = f.cell;
    f.salary = true;
    f.tpph = !row[QStringLiteral("tpph")].Value().isNull();
    c[0] = parts(1);
    c[1] = value(QStringLiteral("tpph"));
    c[2] = parts(3);
    c[6] = c[0] + c[1] + c[2] + c[3] + c[4] + c[5];
    c[7] = parts(8);
    c[8] = c[6] + c[7];
    c[9] = parts(10);
    c[11] = parts(12);
    c[12] = c[9] + c[10] + c[11];
    c[13] = c[8] - c[12];
    c[15] = c[13] + c[14];
    c[16] = value(QStringLiteral("PTKP"));
    c[17] = c[15] - c[16];
    const double owed = value(QStringLiteral("PPH21Terutang"));
    c[18] = owed;
    // The tax of the regular income alone, never more than the tax owed.
    c[20] = c[7] == 0 ? owed : std::clamp(GetPPh21(ToCurrency(c[17] - c[7])).toDouble(), 0.0, owed);
    c[21] = owed - c[20];
    c[22] = owed - value(QStringLiteral("PPH21Dibayar"));
    c[23] = c[20] + c[21] - c[22];
    return f;
}

// Shows the figures in the cells of one column.
void ShowFigures(QLineEdit* const* cells, const Figures& f)
{
    for (int k = 0; k < 26; ++k)
        cells[k]->setText(NumberText(f.cell[k]));
    if (!f.salary)
        cells[0]->setText(QString());
    if (!f.tpph)
        cells[1]->setText(QString());
}

ado::Connection& Shared()
{
    const auto& connection = rekamor::SharedConnection();
    if (!connection)
        throw variant::VbError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    return *connection;
}

// The pay period code (yyyymm) of month `month` of year `year`.
QString PeriodCode(int year, int month)
{
    return QString::number(year) + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace

// --- the navigator ---------------------------------------------------------------------

AdoNavigator::AdoNavigator(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto button = [&](const char* name, const char* text, void (AdoNavigator::*slot)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(text));
        connect(b, &QToolButton::clicked, this, slot);
        layout->addWidget(b);
    };
    button("First", "|<", &AdoNavigator::MoveFirst);
    button("Previous", "<", &AdoNavigator::MovePrevious);
    m_caption = new QLabel(QStringLiteral("Move cursor here"), this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFrameShape(QFrame::Panel);
    layout->addWidget(m_caption, 1);
    button("Next", ">", &AdoNavigator::MoveNext);
    button("Last", ">|", &AdoNavigator::MoveLast);
}

AdoNavigator::~AdoNavigator() = default;

void AdoNavigator::Refresh()
{
    m_rs.reset();
    if (!m_connection || m_connection->ConnectionString() != ConnectionString) {
        auto connection = std::make_unique<ado::Connection>();
        connection->Open(ConnectionString);
        m_connection = std::move(connection);
    }
    auto rs = std::make_unique<ado::Recordset>();
    rs->Open(RecordSource, *m_connection, ado::adOpenKeyset, ado::adLockReadOnly);
    m_rs = std::move(rs);
}

void AdoNavigator::move(void (ado::Recordset::*step)())
{
    if (!m_rs)
        return;
    if (m_rs->RecordCount() > 0) {
        if ((step == &ado::Recordset::MoveNext && m_rs->Eof()) || (step == &ado::Recordset::MovePrevious && m_rs->Bof()))
            return;
        (m_rs.get()->*step)();
        // Like the data control, the navigator never rests beyond either end.
        if (m_rs->Eof())
            m_rs->MoveLast();
        else if (m_rs->Bof())
            m_rs->MoveFirst();
    }
    emit Moved();
}

void AdoNavigator::MoveFirst() { move(&ado::Recordset::MoveFirst); }
void AdoNavigator::MovePrevious() { move(&ado::Recordset::MovePrevious); }
void AdoNavigator::MoveNext() { move(&ado::Recordset::MoveNext); }
void AdoNavigator::MoveLast() { move(&ado::Recordset::MoveLast); }

// --- the worksheet ---------------------------------------------------------------------

frmRinciPph21::frmRinciPph21(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRinciPph21"));
    setWindowTitle(QStringLiteral("Rincian Perhitungan Pph Pasal 21 Bulanan"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    const auto label = [this](QWidget* holder, int index, const QString& text, int l, int t, int w, int h) {
        auto* lbl = new QLabel(text, holder);
        lbl->setObjectName(QStringLiteral("lbl"));
        lbl->setProperty("Index", index);
        ui::PlaceWidget(lbl, l, t, w, h);
        return lbl;
    };
    const auto box = [](QWidget* holder, const char* name, int l, int t, int w, bool enabled = true) {
        auto* b = new QLineEdit(holder);
        b->setObjectName(QString::fromLatin1(name));
        b->setEnabled(enabled);
        ui::PlaceWidget(b, l, t, w, 285);
        return b;
    };

    // Everything stands on one page of the design size inside a scroll area, so the
    // window opens within the window area, however small, and cuts nothing: what does not
    // fit is scrolled to.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto* frame1 = new QGroupBox(QStringLiteral("Filter Data"), page);
    frame1->setObjectName(QStringLiteral("Frame1"));
    ui::PlaceWidget(frame1, 100, 50, 4500, 1900);
    label(frame1, 1, QStringLiteral("Department"), 150, 330, 1200, 255);
    txtDept = new QComboBox(frame1);
    txtDept->setObjectName(QStringLiteral("txtDept"));
    ui::PlaceWidget(txtDept, 1400, 300, 2900, 315);
    label(frame1, 2, QStringLiteral("D i v i s i"), 150, 700, 1200, 255);
    txtDivisi = new QComboBox(frame1);
    txtDivisi->setObjectName(QStringLiteral("txtDivisi"));
    ui::PlaceWidget(txtDivisi, 1400, 670, 2900, 315);
    label(frame1, 0, QStringLiteral("Periode"), 150, 1070, 1200, 255);
    txtTahun = new QComboBox(frame1);
    txtTahun->setObjectName(QStringLiteral("txtTahun"));
    txtTahun->setEditable(true);
    ui::PlaceWidget(txtTahun, 1400, 1040, 1000, 315);
    txtBulan = new QComboBox(frame1);
    txtBulan->setObjectName(QStringLiteral("txtBulan"));
    txtBulan->setEditable(true);
    txtBulan->setInsertPolicy(QComboBox::NoInsert);
    FillMonths(txtBulan);
    ui::PlaceWidget(txtBulan, 2450, 1040, 1850, 315);
    // Alt+R is the Record menu's: the button takes Alt+E.
    cmdRefresh = new QPushButton(QStringLiteral("R&efresh"), frame1);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    ui::PlaceWidget(cmdRefresh, 3100, 1440, 1200, 375);
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });

    auto* frame2 = new QGroupBox(QStringLiteral("Data Karyawan"), page);
    frame2->setObjectName(QStringLiteral("Frame2"));
    ui::PlaceWidget(frame2, 100, 2050, 4500, 3500);
    const char* identity[] = {"N.I.P.", "N a m a", "Jenis Kelamin", "Status Kawin", "Kebangsaan", "Metode", "Masa Penghasilan"};
    const char* names[] = {"txtNip", "txtNama", "txtKelamin", "txtStatus", "txtBangsa", "txtMetode", "txtMasa"};
    QLineEdit* boxes[7];
    for (int i = 0; i < 7; ++i) {
        label(frame2, 3 + i, QString::fromLatin1(identity[i]), 150, 330 + i * 390, 1500, 255);
        boxes[i] = box(frame2, names[i], 1700, 300 + i * 390, 2600, i < 4);
    }
    txtNip = boxes[0], txtNama = boxes[1], txtKelamin = boxes[2], txtStatus = boxes[3];
    txtBangsa = boxes[4], txtMetode = boxes[5], txtMasa = boxes[6];
    txtNip->installEventFilter(this);
    label(frame2, 10, QStringLiteral("Pph DTP"), 150, 330 + 7 * 390, 1500, 255);
    chkPphDtp = new QCheckBox(frame2);
    chkPphDtp->setObjectName(QStringLiteral("chkPphDtp"));
    chkPphDtp->setEnabled(false);
    ui::PlaceWidget(chkPphDtp, 1700, 300 + 7 * 390, 300, 255);

    adoRst = new AdoNavigator(page);
    adoRst->setObjectName(QStringLiteral("adoRst"));
    ui::PlaceWidget(adoRst, 100, 5650, 4500, 375);
    connect(adoRst, &AdoNavigator::Moved, this, [this] { adoRst_Moved(); });

    // The worksheet: a blue header line, then 26 rows of a label and three cells. The
    // label column is as wide as its longest label and each figure column as wide as its
    // widest heading or the widest figure, whichever is more, so nothing shows cut.
    const QFontMetrics metrics(this->font());
    QFont bold = this->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const int pad = 8;   // a label's indent on each side, in pixels
    int labelWidth = ui::TwipsToPixelsX(3250);
    for (const char* text : RowLabels)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(QString::fromLatin1(text)) + 2 * pad);
    int cellWidth = std::max(ui::TwipsToPixelsX(1150), metrics.horizontalAdvance(QString::fromLatin1(WidestFigure)) + 16);
    for (int month = 1; month <= 12; ++month)
        for (const QString& heading : ColumnHeadings(month))
            cellWidth = std::max(cellWidth, boldMetrics.horizontalAdvance(heading) + 2 * pad);
    const int sheetLeft = 4700, gap = 90;
    const int labelTwips = ui::PixelsToTwipsX(labelWidth), cellTwips = ui::PixelsToTwipsX(cellWidth);
    int cellLeft[3];
    for (int c = 0; c < 3; ++c)
        cellLeft[c] = sheetLeft + labelTwips + gap + c * (cellTwips + gap);
    page->setFixedSize(std::max(ui::TwipsToPixelsX(11565), ui::TwipsToPixelsX(cellLeft[2] + cellTwips + 100)),
                       ui::TwipsToPixelsY(7515));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);   // the Tab key goes from box to box, the view follows
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    resize(page->size());

    const QString headerStyle = QStringLiteral("QLabel { color: white; font-weight: bold; background: %1; }").arg(Rgb(72, 81, 251));
    for (int h = 0; h < 4; ++h) {
        m_headers[h] = label(page, 11 + h, h == 0 ? QStringLiteral("Keterangan") : QString(),
                             h == 0 ? sheetLeft : cellLeft[h - 1], 100, h == 0 ? labelTwips : cellTwips, 285);
        m_headers[h]->setStyleSheet(headerStyle);
        m_headers[h]->setIndent(pad);
        if (h > 0)
            m_headers[h]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int k = 0; k < 26; ++k) {
        const int top = 420 + k * 270;
        const QString shade = IsTotalRow(k) ? Rgb(150, 204, 254) : Rgb(221, 223, 255);
        QLabel* row = label(page, 15 + k, QString::fromLatin1(RowLabels[k]), sheetLeft, top, labelTwips, 255);
        row->setStyleSheet(QStringLiteral("QLabel { background: %1; }").arg(shade));
        for (int c = 0; c < 3; ++c) {
            QLineEdit* cell = box(page, CellArrays[c], cellLeft[c], top, cellTwips);
            cell->setProperty("Index", k);
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ui::PlaceWidget(cell, cellLeft[c], top, cellTwips, 255);
            if (IsTotalRow(k))
                cell->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(shade));
            m_cells[c][k] = cell;
        }
    }
    FormLoad();
}

frmRinciPph21::~frmRinciPph21() = default;

// --- the worksheet and the toolbar -------------------------------------------------------

const QString frmRinciPph21::ToolbarKey = QStringLiteral("frmRinciPph21");

void frmRinciPph21::JoinToolbar()
{
    JoinToolbarInFront(this, this, ToolbarKey);
}

void frmRinciPph21::Refresh()
{
    cmdRefresh_Click();
}

void frmRinciPph21::CloseMe()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmRinciPph21::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (gToolbar)
        gToolbar->Detach(ToolbarKey);
}

QLineEdit* frmRinciPph21::Cell(int column, int index) const
{
    return column >= 0 && column < 3 && index >= 0 && index < 26 ? m_cells[column][index] : nullptr;
}

QLabel* frmRinciPph21::Header(int index) const
{
    return index >= 11 && index <= 14 ? m_headers[index - 11] : nullptr;
}

void frmRinciPph21::FormLoad()
{
    try {
        FillList(txtDept, QStringLiteral("select DeptCode from Departments"));
        txtDept->setCurrentIndex(-1);
        FillList(txtDivisi, QStringLiteral("select DivKode from Division"));
        txtDivisi->setCurrentIndex(-1);
        const int year = QDate::currentDate().year();
        for (int y = year - 10; y <= year + 10; ++y)
            txtTahun->addItem(QString::number(y));
        txtTahun->setCurrentText(QString::number(year));
        txtBulan->setCurrentIndex(QDate::currentDate().month() - 1);
        ShowHeadings(Month());
        adoRst->ConnectionString = gConnect ? gConnect->ConnnectionObject()->ConnectionString() : QString();
        adoRst->RecordSource = QStringLiteral("Select * from employee order by nama");
        adoRst->Refresh();
    } catch (...) {
        ReportDatabaseError(QStringLiteral("Lumora"));
    }
}

void frmRinciPph21::cmdRefresh_Click()
{
    try {
        QString filter;
        if (!txtDept->currentText().isEmpty())
            filter = QStringLiteral(" Dept=") + ado::QuoteText(txtDept->currentText());
        if (!txtDivisi->currentText().isEmpty()) {
            if (!filter.trimmed().isEmpty())
                filter += QStringLiteral(" and ");
            filter += QStringLiteral(" Divisi=") + ado::QuoteText(txtDivisi->currentText());
        }
        if (ado::Recordset* rs = adoRst->Recordset())
            rs->setFilter(filter);
        if (filter.isEmpty())
            adoRst->Refresh();
    } catch (...) {
        ReportDatabaseError(QStringLiteral("Lumora"));
        return;
    }
    // The first employee of the filter, at once, for the year and month in the boxes; a
    // filter that matches nobody leaves no one else's figures on show.
    ado::Recordset* rs = adoRst->Recordset();
    if (rs && !rs->Eof() && !rs->Bof()) {
        adoRst_Moved();
        return;
    }
    for (QLineEdit* box : {txtNip, txtNama, txtKelamin, txtStatus})
        box->clear();
    for (auto& column : m_cells)
        for (QLineEdit* cell : column)
            cell->clear();
    if (const int16_t month = Month())
        ShowHeadings(month);
}

int16_t frmRinciPph21::Year() const
{
    return Variant(variant::Val(txtTahun->currentText())).toInteger();
}

int16_t frmRinciPph21::Month() const
{
    return int16_t(PickedMonth(txtBulan));
}

void frmRinciPph21::ShowHeadings(int month)
{
    if (month < 1 || month > 12)
        throw variant::VbError(381, QStringLiteral("Bulan \"%1\" tidak dikenal: pilih bulan dari daftar.")
                                        .arg(txtBulan->currentText()));
    const std::array<QString, 3> headings = ColumnHeadings(month);
    for (int c = 0; c < 3; ++c)
        m_headers[c + 1]->setText(headings[size_t(c)]);
}

void frmRinciPph21::adoRst_Moved()
{
    ado::Recordset* rs = adoRst->Recordset();
    if (!rs || rs->Eof() || rs->Bof())
        return;
    Display(rekamor::IfNull((*rs)["NIP"].Value(), Variant(QString())).toString(), Year(), Month());
}

bool frmRinciPph21::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtNip && event->type() == QEvent::MouseButtonDblClick)
        Display(txtNip->text(), Year(), Month());
    return QWidget::eventFilter(watched, event);
}

void frmRinciPph21::ClearDetail()
{
    for (auto& column : m_cells)
        for (QLineEdit* cell : column)
            cell->setText(QStringLiteral("0"));
}

void frmRinciPph21::Display(const QString& sNip, int16_t nTahun, int16_t nBulan)
{
    // Another program may delete the month's pay check between the reads of the figures (a
    // payroll run again deletes the period's pay checks and makes them anew, one after
    // another); the sums then read as no value. The worksheet looks once more and shows what
    // is there, or tells the clerk that the pay check is gone.
    for (int look = 1;; ++look) {
        try {
            DisplayFigures(sNip, nTahun, nBulan);
            return;
        } catch (...) {
            if (ErrorOf(std::current_exception()).number != variant::ErrInvalidUseOfNull || look > 1) {
                ReportDatabaseError(QStringLiteral("Lumora"));
                return;
            }
        }
        bool there = true;
        try {
            there = rekamor::GetSQLValue(QStringLiteral("select count(*) from paycheck where PayPeriod=? and EmployeeId=?"),
                                         {Variant(PeriodCode(nTahun, nBulan)), Variant(sNip)})
                        .toLong()
                > 0;
        } catch (...) {
            ReportDatabaseError(QStringLiteral("Lumora"));
            return;
        }
        if (!there) {
            ClearDetail();
            ui::MsgBox(QStringLiteral("Slip gaji %1 bulan %2 %3 sudah dihapus program lain; buka lagi.")
                           .arg(sNip, txtBulan->currentText())
                           .arg(nTahun),
                       ui::vbExclamation);
            return;
        }
    }
}

void frmRinciPph21::DisplayFigures(const QString& sNip, int16_t nTahun, int16_t nBulan)
{
    // The identity, the month and the year's sums from one state of the file, whatever
    // another program deletes or writes meanwhile.
    const ado::ReadSnapshot snapshot(Shared());
    // The identity, and with it the PTKP, is that of the employee whose figures show.
    {
        ado::Recordset who;
        who.Open(QStringLiteral("select Nama, Kelamin, Status from Employee where NIP=?"), Shared(), ado::adOpenKeyset,
                 ado::adLockReadOnly, -1, {Variant(sNip)});
        const auto text = [&](const char* column) {
            return who.Eof() ? QString() : rekamor::IfNull(who[QString::fromLatin1(column)].Value(), Variant(QString())).toString();
        };
        txtNip->setText(sNip);
        // A leaver whose row is gone keeps the name his last pay check up to the month was
        // made with.
        QString nama = text("Nama");
        if (nama.trimmed().isEmpty())
            nama = rekamor::IfNull(rekamor::GetSQLValue(QStringLiteral("select Nama from paycheck where EmployeeId=? and "
                                                                       "PayPeriod<=? and Nama<>'' order by PayPeriod desc"),
                                                        {Variant(sNip), Variant(PeriodCode(nTahun, nBulan))}),
                                   Variant(QString()))
                       .toString();
        txtNama->setText(nama);
        txtKelamin->setText(text("Kelamin"));
        txtStatus->setText(text("Status"));
        who.Close();
    }
    const auto code = [nTahun](int month) { return PeriodCode(nTahun, month); };
    ShowHeadings(nBulan);

    ado::Recordset month;
    month.Open(QStringLiteral("select * from paycheck where PayPeriod=? and EmployeeId=?"), Shared(),
               ado::adOpenKeyset, ado::adLockReadOnly, -1, {Variant(code(nBulan)), Variant(sNip)});
    ClearDetail();
    if (month.Eof()) {
        month.Close();
        return;
    }
    ShowFigures(m_cells[0], PayCheckFigures(month));
    month.Close();

    // The running totals of the worksheet's year, pay check by pay check: January's
    // up-to-last-month column is empty.
    Figures upToLast, upToThis;
    ado::Recordset year;
    year.Open(QStringLiteral("select * from paycheck where PayPeriod>=? and PayPeriod<=? and EmployeeId=? order by PayPeriod"),
              Shared(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(code(1)), Variant(code(nBulan)), Variant(sNip)});
    for (; !year.Eof(); year.MoveNext()) {
        const Figures f = PayCheckFigures(year);
        upToThis += f;
        if (rekamor::IfNull(year[QStringLiteral("PayPeriod")].Value(), Variant(QString())).toString() < code(nBulan))
            upToLast += f;
    }
    year.Close();
    ShowFigures(m_cells[1], upToLast);
    ShowFigures(m_cells[2], upToThis);
}
