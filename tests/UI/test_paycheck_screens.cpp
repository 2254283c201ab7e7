// The pay-check list and detail screens, the PPh 21 worksheet and the pay-slip menu
// commands, from the menu tree to the database, the worksheet's cells and the report.

#include "test_screens_support.h"

#include "ado/recordset.h"
#include "kit/pick/frmPilihan.h"
#include "kit/report/frmpreview.h"
#include "kit/screens/fieldcontrols.h"
#include "payroll/cpaycheck.h"
#include "payroll/frmPaycheck.h"
#include "payroll/frmRinciPph21.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace screentest;
using variant::Variant;

namespace {

// Saves a picture of the main window when SALVORA_SHOTS names a folder.
void Shot(const char* name)
{
    const QString folder = qEnvironmentVariable("SALVORA_SHOTS");
    if (folder.isEmpty())
        return;
    gMainForm->resize(1500, 900);
    if (QMdiSubWindow* sub = gMainForm->MdiArea()->activeSubWindow())
        sub->move(0, 0);
    QApplication::processEvents();
    gMainForm->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

const QString SourceDir = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");

class PaycheckScreens : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        Run("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
            "(1, '2006-05-01 00:00:00', '2006-05-31 00:00:00', '200605'),"
            "(2, '2006-06-01 00:00:00', '2006-06-30 00:00:00', '200606')");
        Run("INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 100), ('K1', 1000000)");
        Run("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 1000000, 0.5), ('2', 1000000, 1e12, 0.25)");
        Run("INSERT INTO Departments (DeptCode, DeptName) VALUES ('ADM', 'Administrasi'), ('PRD', 'Produksi')");
        Run("INSERT INTO Division (DivKode, DivName) VALUES ('D1', 'Satu'), ('D2', 'Dua')");
        Run("INSERT INTO Employee (NIP, Nama, Kelamin, Status, Dept, Divisi, Position, EmpLevel, EmpType, AccountInfo, GP, "
            "TJabatan, TKesehatan, TMakan, TLain, TTransport, Incentive, BJabatanG) VALUES "
            "('E01', 'Ani', 'P', 'TK', 'PRD', 'D1', 'Operator', 'L1', 'BLN', 'ACC1', 1000, 10, 20, 30, 40, 50, 60, 0),"
            "('E02', 'Budi', 'L', 'K1', 'ADM', 'D2', 'Staf', 'L2', 'HRN', 'ACC2', 2000, 0, 0, 0, 0, 0, 0, 0),"
            "('E03', 'Citra', 'P', 'TK', 'PRD', 'D2', 'Operator', 'L1', 'BLN', 'ACC3', 3000, 0, 0, 0, 0, 0, 0, 0)");
    }
    void TearDown() override
    {
        if (frmPreview* f = frmPreview::loaded())
            delete f;
        frmPreview::SetConnectionString(QString());
        ScreenFixture::TearDown();
    }
    void Run(const char* sql) { Execute(QString::fromUtf8(sql)); }

    // Answers the pick dialog with the line `line`, or cancels it for an empty text.
    QPointer<QTimer> PickLine(const QString& line, QStringList* shown = nullptr)
    {
        return WhenDialogShows([line, shown](QWidget* w) {
            auto* d = qobject_cast<frmPilihan*>(w);
            ASSERT_NE(d, nullptr);
            QStringList lines;
            for (int i = 0; i < d->List1->count(); ++i)
                lines << d->List1->item(i)->text();
            if (shown)
                *shown = lines;
            if (line.isEmpty()) {
                d->cmdButtons[1]->click();
                return;
            }
            d->List1->setCurrentRow(int(lines.indexOf(line)));
            d->cmdButtons[0]->click();
        });
    }

    frmPaycheckList* OpenList()
    {
        ClickMenu(QStringLiteral("DaftarSlipGaji"));
        return Active<frmPaycheckList>();
    }
    frmPaycheck* OpenRow(frmPaycheckList* list, int row)
    {
        QApplication::setActiveWindow(gMainForm);   // after a pick dialog
        gMainForm->BringToFront(list);
        list->grid()->GotoRow(row);
        Click(QStringLiteral("Form"));
        return Active<frmPaycheck>();
    }
    static QString Text(frmPaycheck* d, const char* field)
    {
        QWidget* c = d->FieldControl(QString::fromLatin1(field));
        if (auto* m = qobject_cast<MaskEdBox*>(c))
            return m->Text();
        if (auto* l = qobject_cast<QLineEdit*>(c))
            return l->text();
        if (auto* b = qobject_cast<QComboBox*>(c))
            return b->currentText();
        return QStringLiteral("?");
    }
    Variant StoredOf(const QString& column, const QString& nip, const QString& period = QStringLiteral("200605"))
    {
        return rekamor::GetSQLValue(QStringLiteral("select %1 from Paycheck where EmployeeID='%2' and PayPeriod='%3'").arg(column, nip, period));
    }

    // The text of the report on show, through a PDF export.
    QString ShownReport()
    {
        frmPreview* form = frmPreview::loaded();
        if (!form)
            return QStringLiteral("<no preview>");
        const QString pdf = QDir(db.folder()).filePath(QStringLiteral("shown.pdf"));
        QFile::remove(pdf);
        if (!form->viewer()->exportTo(pdf))
            return QStringLiteral("<not exported>");
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    void ShipReports()
    {
        frmPreview::SetConnectionString(db.connectionString());
        for (const char* file : {"SlipGaji.Rpt", "SlipGajiAll.Rpt"}) {
            const QString target = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(file);
            ASSERT_TRUE(InstallFile(SourceDir + QStringLiteral("/reports/") + QLatin1String(file), target));
        }
    }
    void Generate(const QString& period)
    {
        QPointer<QTimer> watch = PickLine(period);
        ClickMenu(QStringLiteral("GenerateSlipGaji"));
        delete watch.data();
    }
};

TEST_F(PaycheckScreens, GenerateFromTheMenuThenListAndOpenThePayChecks)
{
    QStringList shown;
    QPointer<QTimer> watch = PickLine(QString(), &shown);
    ClickMenu(QStringLiteral("GenerateSlipGaji"));   // cancelled: no run, no message
    delete watch.data();
    EXPECT_EQ(shown, QStringList({"200605", "200606"}));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 0);
    EXPECT_EQ(boxes.Count(), 0);

    Generate(QStringLiteral("200605"));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 3);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("Selesai di generate")));

    frmPaycheckList* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Record list of Paycheck"));
    EXPECT_EQ(list->EnableAttributes(), 4588);
    DataEditGrid* grid = list->grid();
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("PaycheckNo"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("200605-0001"));
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("E03"));
    Shot("paycheck_list.png");
    // The second click brings the same screen forward.
    ClickMenu(QStringLiteral("DaftarSlipGaji"));
    EXPECT_EQ(Active<frmPaycheckList>(), list);
    EXPECT_EQ(OpenWindows(), 1);

    // Form opens the current row's pay check, on the "Potongan" page.
    frmPaycheck* d = OpenRow(list, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Paycheck"));
    EXPECT_EQ(d->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->currentWidget()->objectName(), QStringLiteral("Potongan"));
    EXPECT_EQ(Text(d, "EmployeeID"), QStringLiteral("E01"));
    EXPECT_EQ(Text(d, "GrossIncome"), QStringLiteral("1180"));
    EXPECT_EQ(Text(d, "PTKP"), QStringLiteral("100"));
    EXPECT_FALSE(d->FieldControl(QStringLiteral("SalaryNo"))->isVisible());
    EXPECT_FALSE(d->FieldControl(QStringLiteral("SalaryNo"))->isEnabled());
    EXPECT_EQ(d->EnableAttributes(), 192);

    // A correction is saved; the list shows it after Refresh only.
    Type(d->FieldControl(QStringLiteral("Jamsostek")), QStringLiteral("25"));
    EXPECT_EQ(d->EnableAttributes(), 146);
    Click(QStringLiteral("Save"));
    EXPECT_EQ(StoredOf(QStringLiteral("Jamsostek"), QStringLiteral("E01")).toDouble(), 25);
    EXPECT_EQ(StoredOf(QStringLiteral("NetIncome"), QStringLiteral("E01")).toDouble(), 1180);   // not recomputed
    EXPECT_EQ(d->EnableAttributes(), 192);
}

TEST_F(PaycheckScreens, DetailCopiesTheEmployeeAndRefusesWhatTheRecordCannotHold)
{
    Generate(QStringLiteral("200605"));
    frmPaycheckList* list = OpenList();
    frmPaycheck* d = OpenRow(list, 2);   // E02
    ASSERT_NE(d, nullptr);
    auto* employee = qobject_cast<QComboBox*>(d->FieldControl(QStringLiteral("EmployeeID")));
    ASSERT_NE(employee, nullptr);
    QStringList items;
    for (int i = 0; i < employee->count(); ++i)
        items << employee->itemText(i);
    EXPECT_EQ(items, QStringList({"E01/Ani", "E02/Budi", "E03/Citra"}));

    // Picking keeps the NIP alone, also for a save before the box is left.
    employee->setFocus();
    employee->setCurrentIndex(0);
    emit employee->activated(0);
    EXPECT_EQ(employee->currentText(), QStringLiteral("E01"));
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("EmployeeID")).toString(), QStringLiteral("E01"));
    // Leaving the box copies the employee's master data; the totals stay.
    ASSERT_TRUE(employee->hasFocus());
    d->FieldControl(QStringLiteral("PaycheckNo"))->setFocus();
    ASSERT_TRUE(d->FieldControl(QStringLiteral("PaycheckNo"))->hasFocus());
    QApplication::processEvents();
    const std::pair<const char*, const char*> copied[] = {
        {"Dept", "PRD"}, {"Divisi", "D1"}, {"Position", "Operator"}, {"EmpLevel", "L1"}, {"PayType", "BLN"},
        {"Salary", "1000"}, {"AccountNo", "ACC1"}, {"Marital", "TK"}, {"TJabatan", "10"}, {"TKesehatan", "20"},
        {"TMakan", "30"}, {"TLain", "40"}, {"TTransport", "50"}, {"Incentive", "60"},
        {"DayIN", "31"},   // 1 to 31 May, both days counted
        {"GrossIncome", "2000"}, {"PTKP", "1000000"},
    };
    for (const auto& [field, value] : copied)
        EXPECT_EQ(Text(d, field), QString::fromLatin1(value)) << field;

    // A NIP nobody has changes only the employee number.
    Retype(employee->lineEdit(), QStringLiteral("X99"));
    d->FieldControl(QStringLiteral("PaycheckNo"))->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("EmployeeID")).toString(), QStringLiteral("X99"));
    EXPECT_EQ(Text(d, "Dept"), QStringLiteral("PRD"));

    // A value the record cannot hold (past 32 bits) stays in its box as typed, never cut;
    // the record keeps the last value it could hold.
    QWidget* hours = d->FieldControl(QStringLiteral("OTHour"));
    hours->setFocus();
    Type(hours, QStringLiteral("3000000000"));
    EXPECT_EQ(Text(d, "OTHour"), QStringLiteral("3000000000"));
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("OTHour")).toLong(), 300000000);
    auto* salary = qobject_cast<MaskEdBox*>(d->FieldControl(QStringLiteral("Salary")));
    salary->setFocus();
    salary->selectAll();
    QTest::keyClick(salary, Qt::Key_Delete);
    EXPECT_EQ(salary->Text(), QString());
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("Salary")).toDouble(), 1000.0);

    // Cancel brings back the pay check as it was opened.
    Click(QStringLiteral("Cancel"));
    EXPECT_EQ(Text(d, "EmployeeID"), QStringLiteral("E02"));
    EXPECT_EQ(Text(d, "Dept"), QStringLiteral("ADM"));
    EXPECT_EQ(Text(d, "DayIN"), QStringLiteral("0"));
    EXPECT_EQ(d->EnableAttributes(), 192);
}

TEST_F(PaycheckScreens, TabbingThroughTheEmployeeBoxKeepsThePayChecksFigures)
{
    Generate(QStringLiteral("200605"));
    // The clerk's corrections of E01's pay check, stored.
    Run("UPDATE Paycheck SET DayIN = 20, TMakan = 555, Salary = 999 WHERE EmployeeID = 'E01'");
    Run("INSERT INTO Employee (NIP, Nama, GP) VALUES ('E04', 'Dedi', 4000)");   // joined after the run
    frmPaycheck* d = OpenRow(OpenList(), 1);
    ASSERT_NE(d, nullptr);
    auto* employee = qobject_cast<QComboBox*>(d->FieldControl(QStringLiteral("EmployeeID")));
    ASSERT_EQ(Text(d, "EmployeeID"), QStringLiteral("E01"));
    const auto tabThrough = [&] {
        employee->lineEdit()->setFocus();
        QTest::keyClick(employee->lineEdit(), Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_FALSE(employee->hasFocus());
    };
    tabThrough();
    EXPECT_EQ(Text(d, "DayIN"), QStringLiteral("20"));
    EXPECT_EQ(Text(d, "TMakan"), QStringLiteral("555"));
    EXPECT_EQ(Text(d, "Salary"), QStringLiteral("999"));
    EXPECT_EQ(d->EnableAttributes(), 192);   // nothing changed, nothing to save

    // Another employee typed in: his figures come over, once.
    employee->lineEdit()->setFocus();
    employee->lineEdit()->selectAll();
    QTest::keyClicks(employee->lineEdit(), QStringLiteral("E04"));
    QTest::keyClick(employee->lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(Text(d, "Salary"), QStringLiteral("4000"));
    EXPECT_EQ(Text(d, "DayIN"), QStringLiteral("31"));
    Type(d->FieldControl(QStringLiteral("DayIN")), QStringLiteral("22"));
    tabThrough();
    EXPECT_EQ(Text(d, "DayIN"), QStringLiteral("22"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(StoredOf(QStringLiteral("DayIN"), QStringLiteral("E04")).toLong(), 22);
    EXPECT_EQ(boxes.Count(), 1);   // the run's completion only
}

TEST_F(PaycheckScreens, NewPayCheckWithTheMonthsDefaultsAndDeletingRows)
{
    Generate(QStringLiteral("200605"));
    frmPaycheckList* list = OpenList();
    Click(QStringLiteral("New"));
    auto* d = Active<frmPaycheck>();
    ASSERT_NE(d, nullptr);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(Text(d, "PaycheckNo").left(6), today.toString(QStringLiteral("yyMMdd")));
    EXPECT_EQ(Text(d, "PaycheckNo").size(), 10);
    EXPECT_EQ(Text(d, "PayPeriod"), today.toString(QStringLiteral("yyyyMM")));
    EXPECT_EQ(Text(d, "PayType"), QStringLiteral("BLN"));
    const auto date = [&](const char* f) { return d->Record()->GetDataByName(QString::fromLatin1(f)).toDateTime().date(); };
    EXPECT_EQ(date("PeriodStart"), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(date("PeriodEnd"), QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_EQ(date("PayDate"), today);
    EXPECT_EQ(d->EnableAttributes(), 146);
    Retype(qobject_cast<QComboBox*>(d->FieldControl(QStringLiteral("EmployeeID")))->lineEdit(), QStringLiteral("E09"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 4);
    EXPECT_EQ(Text(d, "SalaryNo"), QStringLiteral("4"));   // reloaded with the number the table gave

    // Delete two rows, Cancel: nothing goes; Delete and Save: they go.
    gMainForm->BringToFront(list);
    Click(QStringLiteral("Refresh"));
    EXPECT_EQ(list->grid()->Rows(), 5);
    SelectRows(list->grid(), 1, 2);
    Click(QStringLiteral("Delete"));
    EXPECT_EQ(list->EnableAttributes(), 4254);
    Click(QStringLiteral("Cancel"));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 4);
    SelectRows(list->grid(), 1, 2);
    Click(QStringLiteral("Delete"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 2);
    EXPECT_EQ(list->grid()->Rows(), 3);
    EXPECT_EQ(list->EnableAttributes(), 4588);
}

TEST_F(PaycheckScreens, PaySlipCommandsReachTheReportWithTheirSelection)
{
    ShipReports();
    Generate(QStringLiteral("200605"));
    Run("INSERT INTO Paycheck (EmployeeID, Dept, PayPeriod, Salary, NetIncome) VALUES ('E02', 'ADM', '200606', 7777, 7000)");
    boxes.ClearCalls();

    // Cetak Slip Gaji: the slips of the picked department only.
    QStringList shown;
    QPointer<QTimer> watch = PickLine(QStringLiteral("PRD"), &shown);
    ClickMenu(QStringLiteral("CetakSlipGaji"));
    delete watch.data();
    EXPECT_EQ(shown, QStringList({"ADM", "PRD"}));
    ASSERT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    QString text = ShownReport();
    for (const char* s : {"E01", "Ani", "E03", "Citra", "1,180"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    for (const char* s : {"Budi", "7,777"})
        EXPECT_FALSE(text.contains(QLatin1String(s))) << s;

    // A cancelled pick opens nothing.
    delete frmPreview::loaded();
    watch = PickLine(QString());
    ClickMenu(QStringLiteral("CetakSlipGaji"));
    delete watch.data();
    EXPECT_EQ(frmPreview::loaded(), nullptr);

    // Print on the list screen: the pay-slip list of the picked period.
    frmPaycheckList* list = OpenList();
    ASSERT_NE(list, nullptr);
    watch = PickLine(QStringLiteral("200606"));
    Click(QStringLiteral("Print"));
    delete watch.data();
    text = ShownReport();
    EXPECT_TRUE(text.contains(QLatin1String("Periode: 200606"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("7,777")));
    EXPECT_FALSE(text.contains(QLatin1String("Ani")));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PaycheckScreens, PaySlipListTotalsOfALargeCompanyReadWhole)
{
    ShipReports();
    Run("DELETE FROM Employee");
    for (int i = 1; i <= 300; ++i)
        Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, Dept, GP) VALUES (?, ?, 'K1', 'PRD', 7500000)"),
                {QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Karyawan %1").arg(i)});
    Generate(QStringLiteral("200605"));
    ASSERT_EQ(Count(QStringLiteral("Paycheck")), 300);
    frmPaycheckList* list = OpenList();
    ASSERT_NE(list, nullptr);
    QPointer<QTimer> watch = PickLine(QStringLiteral("200605"));
    Click(QStringLiteral("Print"));
    delete watch.data();
    const QString text = ShownReport();
    // Each: gross 7,500,000; PKP 7,500,000 - 1,000,000 (K1) = 6,500,000, taxed 1,000,000 at
    // 50 % + 5,500,000 at 25 % = 1,875,000, all paid by the employee; net 5,625,000.
    // Times 300, in the department's subtotal and in the grand total:
    for (const char* total : {"2,250,000,000", "562,500,000", "1,687,500,000"})
        EXPECT_GE(text.count(QLatin1String(total)), 2) << total << "\n" << text.right(1500).toStdString();
    EXPECT_FALSE(text.contains(QChar(0x2026)));   // no figure cut short
}

// --- the worksheet ---------------------------------------------------------------------

class Worksheet : public PaycheckScreens {
protected:
    frmRinciPph21* Open()
    {
        ClickMenu(QStringLiteral("RinciPPh21"));
        QMdiSubWindow* sub = gMainForm->MdiArea()->activeSubWindow();
        return sub ? qobject_cast<frmRinciPph21*>(sub->widget()) : nullptr;
    }
    static QStringList Column(frmRinciPph21* w, int column)
    {
        QStringList cells;
        for (int k = 0; k < 26; ++k)
            cells << w->Cell(column, k)->text();
        return cells;
    }
    // Pay checks of E01 with Salary s, allowances a each, Incentive i, Jamsostek j.
    void Pay(const char* period, double s, double a, double i, double j, const char* nip = "E01")
    {
        Execute(QStringLiteral("INSERT INTO Paycheck (EmployeeID, PayPeriod, Salary, TJabatan, TTransport, TMakan, "
                               "TKesehatan, TLain, Incentive, Jamsostek) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                {QString::fromLatin1(nip), QString::fromLatin1(period), s, a, a, a, a, a, i, j});
    }
    void Show(frmRinciPph21* w, const QString& nip, int year, int month)
    {
        w->txtNip->setText(nip);
        w->txtTahun->setCurrentText(QString::number(year));
        w->txtBulan->setCurrentIndex(month - 1);
        QTest::mouseDClick(w->txtNip, Qt::LeftButton);
    }
};

TEST_F(Worksheet, MonthAndCumulativeColumns)
{
    Pay("200512", 500, 1, 0, 3);            // an earlier year counts in neither cumulative column
    Pay("200604", 200, 2, 100, 5);
    Pay("200605", 350, 10, 0, 7);
    Pay("200605", 1, 1, 1, 1, "E02");       // another employee's
    Run("UPDATE Paycheck SET tpph = 4 WHERE PayPeriod = '200604'");
    frmRinciPph21* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Rincian Perhitungan Pph Pasal 21 Bulanan"));
    EXPECT_EQ(w->Header(12)->text(), QStringLiteral("Pebruari"));
    // The navigator on Ani: the identity comes from it, the PTKP from her status (TK: 100).
    w->adoRst->MoveFirst();
    EXPECT_EQ(w->txtNama->text(), QStringLiteral("Ani"));
    Show(w, QStringLiteral("E01"), 2006, 5);
    EXPECT_EQ(w->txtStatus->text(), QStringLiteral("TK"));
    EXPECT_EQ(w->Header(12)->text(), QStringLiteral("May"));
    EXPECT_EQ(w->Header(13)->text(), QStringLiteral(" s/d April"));
    EXPECT_EQ(w->Header(14)->text(), QStringLiteral(" s/d May"));

    // Month: 350, tpph empty, 5 x 10; row 7 = 400, 9 = 400, 12 = 7; tax of 400 - 100 at 50 %
    // = 150; no bonus, so the bonus adds no tax.
    const QStringList month = {"350", "", "50", "0", "0", "0", "400", "0", "400", "0", "0", "7", "0", "0", "0", "0",
                               "0", "0", "0", "0", "150", "0", "0", "0", "0", "0"};
    EXPECT_EQ(Column(w, 0), month);
    // Up to April of 2006 (April alone): 200, tpph 4, allowances 10, incentive 100, jamsostek 5;
    // row 7 = 214, tax of 114 = 57; row 9 = 314, tax of 214 = 107, of which the bonus adds 50.
    const QStringList upToLast = {"200", "4", "10", "0", "0", "0", "214", "100", "314", "0", "0", "5", "0", "0", "0", "0",
                                  "0", "0", "0", "0", "57", "50", "0", "0", "0", "0"};
    EXPECT_EQ(Column(w, 1), upToLast);
    // Up to May (April and May): 550, 4, 60; row 7 = 614, tax of 514 = 257; row 9 = 714, tax
    // of 614 = 307, so the bonus adds 50; row 23 = 257 + 50 = 307, the tax of the whole income.
    const QStringList upToThis = {"550", "4", "60", "0", "0", "0", "614", "100", "714", "0", "0", "12", "12", "702",
                                  "0", "0", "0", "0", "0", "0", "257", "50", "0", "307", "0", "0"};
    EXPECT_EQ(Column(w, 2), upToThis);
    Shot("pph21_worksheet.png");

    // A month without a pay check: every cell 0, nothing computed.
    Show(w, QStringLiteral("E01"), 2006, 3);
    EXPECT_EQ(Column(w, 0), QStringList(26, QStringLiteral("0")));
    EXPECT_EQ(Column(w, 2), QStringList(26, QStringLiteral("0")));

    // January: nothing of the year lies before it, so the up-to-last-month column is empty
    // (December 2005 does not count); the first month of a year shows empty rows 1 and 2.
    Pay("200601", 10, 0, 0, 0);
    Show(w, QStringLiteral("E01"), 2006, 1);
    EXPECT_EQ(w->Header(13)->text(), QStringLiteral(" s/d December"));
    EXPECT_EQ(w->Cell(1, 0)->text(), QString());
    EXPECT_EQ(w->Cell(1, 6)->text(), QStringLiteral("0"));
    EXPECT_EQ(w->Cell(2, 0)->text(), QStringLiteral("10"));
    Show(w, QStringLiteral("E01"), 2005, 12);
    EXPECT_EQ(w->Cell(1, 0)->text(), QString());
    EXPECT_EQ(w->Cell(1, 1)->text(), QString());
    EXPECT_EQ(w->Cell(1, 6)->text(), QStringLiteral("0"));
    EXPECT_EQ(w->Cell(1, 20)->text(), QStringLiteral("0"));   // no negative tax below the PTKP
    EXPECT_EQ(boxes.Count(), 0);

    // A NIP with a quote is one value; no pay check, no error.
    Show(w, QStringLiteral("E01' or '1'='1"), 2006, 5);
    EXPECT_EQ(Column(w, 0), QStringList(26, QStringLiteral("0")));
    EXPECT_EQ(boxes.Count(), 0);

    // No month chosen: the error box, the cells as they were.
    w->txtBulan->setEditText(QStringLiteral("Mei"));
    QTest::mouseDClick(w->txtNip, Qt::LeftButton);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.contains(QLatin1String("Module: Lumora")));

    // The menu brings the open worksheet forward.
    ClickMenu(QStringLiteral("RinciPPh21"));
    EXPECT_EQ(Open(), w);
}

TEST_F(Worksheet, ATypedNipShowsThatEmployeesNameStatusAndPtkp)
{
    Pay("200605", 1500000, 0, 0, 0, "E02");
    frmRinciPph21* w = Open();
    ASSERT_NE(w, nullptr);
    w->txtTahun->setCurrentText(QStringLiteral("2006"));
    w->txtBulan->setCurrentIndex(4);
    w->adoRst->MoveFirst();   // the navigator on Ani (TK)
    ASSERT_EQ(w->txtNama->text(), QStringLiteral("Ani"));
    // The clerk types Budi's NIP over Ani's and double-clicks it.
    w->txtNip->setFocus();
    w->txtNip->selectAll();
    QTest::keyClicks(w->txtNip, QStringLiteral("E02"));
    QTest::mouseDClick(w->txtNip, Qt::LeftButton);
    EXPECT_EQ(w->txtNip->text(), QStringLiteral("E02"));
    EXPECT_EQ(w->txtNama->text(), QStringLiteral("Budi"));
    EXPECT_EQ(w->txtKelamin->text(), QStringLiteral("L"));
    EXPECT_EQ(w->txtStatus->text(), QStringLiteral("K1"));
    // Budi's PTKP (K1, 1,000,000): PKP 500,000, all in the first bracket at 50 % = 250,000.
    // (Ani's 100 would give 500,000 + 499,900 x 25 % = 624,975.)
    EXPECT_EQ(w->Cell(0, 0)->text(), QStringLiteral("1500000"));
    EXPECT_EQ(w->Cell(0, 20)->text(), QStringLiteral("250000"));
    // A NIP nobody has: no name and no status beside it.
    w->txtNip->selectAll();
    QTest::keyClicks(w->txtNip, QStringLiteral("X99"));
    QTest::mouseDClick(w->txtNip, Qt::LeftButton);
    EXPECT_EQ(w->txtNama->text(), QString());
    EXPECT_EQ(w->txtStatus->text(), QString());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(Worksheet, NavigatorFollowsTheFilter)
{
    Pay("200605", 350, 10, 0, 7, "E03");
    frmRinciPph21* w = Open();
    ASSERT_NE(w, nullptr);
    QStringList depts;
    for (int i = 0; i < w->txtDept->count(); ++i)
        depts << w->txtDept->itemText(i);
    EXPECT_EQ(depts, QStringList({"ADM", "PRD"}));
    EXPECT_EQ(w->txtDept->currentText(), QString());
    w->txtTahun->setCurrentText(QStringLiteral("2006"));
    w->txtBulan->setCurrentIndex(4);

    w->txtDept->setCurrentIndex(1);     // PRD
    w->txtDivisi->setCurrentIndex(1);   // D2
    w->cmdRefresh->click();
    EXPECT_EQ(w->adoRst->Recordset()->Filter(), QStringLiteral(" Dept='PRD' and  Divisi='D2'"));
    w->adoRst->findChild<QToolButton*>(QStringLiteral("First"))->click();
    EXPECT_EQ(w->txtNip->text(), QStringLiteral("E03"));
    EXPECT_EQ(w->txtNama->text(), QStringLiteral("Citra"));
    EXPECT_EQ(w->Cell(0, 0)->text(), QStringLiteral("350"));
    w->adoRst->findChild<QToolButton*>(QStringLiteral("Next"))->click();
    EXPECT_EQ(w->txtNip->text(), QStringLiteral("E03"));   // the only one
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
