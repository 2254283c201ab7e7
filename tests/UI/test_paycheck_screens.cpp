// The pay-check list and detail screens, the PPh 21 worksheet and the pay-slip menu
// commands, from the menu tree to the database, the worksheet's cells and the report.

#include "test_screens_support.h"

#include "Paycheck.h"
#include "Employee.h"
#include "PeriodId.h"
#include "TimeCardDetail.h"
#include "bpph21.h"
#include "ado/recordset.h"
#include "ado/transaction.h"
#include "cardrule.h"
#include "cardstore.h"
#include "paycheckmatch.h"
#include "paycheckparts.h"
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
#include <QRegularExpression>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QToolButton>
#include <sqlite3.h>
#include <map>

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
        return WhenDialogShows([line, shown](QWidget* w) { AnswerPick(w, line, shown); });
    }

    // Answers the pick dialogs that follow one another with these lines, each as PickLine.
    QPointer<QTimer> PickLines(QStringList lines, std::vector<QStringList*> shown = {})
    {
        const QString line = lines.takeFirst();
        QStringList* seen = shown.empty() ? nullptr : shown.front();
        if (!shown.empty())
            shown.erase(shown.begin());
        return WhenDialogShows([this, line, seen, lines, shown](QWidget* w) {
            if (!lines.isEmpty())
                PickLines(lines, shown);   // watches for the next one before this closes
            AnswerPick(w, line, seen);
        });
    }
    static void AnswerPick(QWidget* w, const QString& line, QStringList* shown)
    {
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
    // March 2026 at the tax brackets and PTKP of a real site, its staff the rows `staff` of
    // (NIP, Nama, Status, Dept, Divisi, EmpType, GP, TJabatan, TKesehatan, TLain, TTransport,
    // Incentive, BJabatanG, TMakan).
    void RealSiteMarch(const char* staff)
    {
        Run("DELETE FROM Employee");
        Run("DELETE FROM PTKP");
        Run("DELETE FROM PPH");
        Run("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (3, '2026-03-01 00:00:00', "
            "'2026-03-31 00:00:00', '202603')");
        Run("INSERT INTO PTKP (marital, ptkp) VALUES ('TK/0', 4500000), ('K/1', 4875000)");
        Run("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 50000000, 0.05), "
            "('2', 50000000, 250000000, 0.15), ('3', 250000000, 500000000, 0.25), ('4', 500000000, 1e12, 0.30)");
        Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, Dept, Divisi, EmpType, GP, TJabatan, TKesehatan, "
                               "TLain, TTransport, Incentive, BJabatanG, TMakan) VALUES ")
                + QString::fromLatin1(staff));
    }
    // The stored row of the March 2026 pay check of `nip`, column by column as stored, but
    // the columns `leftOut`.
    QStringList MarchRow(const QString& nip, const QStringList& leftOut = {})
    {
        ado::Recordset rs;
        rs.Open(QStringLiteral("select * from Paycheck where EmployeeID=? and PayPeriod='202603'"),
                *gConnect->ConnnectionObject(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(nip)});
        QStringList row;
        for (int i = 0; !rs.Eof() && i < rs.Fields().Count(); ++i) {
            const QString name = rs.Fields()[i].Name();
            if (leftOut.contains(name))
                continue;
            const Variant v = rs.Fields()[i].Value();
            row << name + QLatin1Char('=') + (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        return row;
    }
    // Ctrl+N on Daftar Slip Gaji, in the active main window: the new pay check's screen.
    frmPaycheck* NewByKeys()
    {
        gMainForm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(gMainForm));
        OpenList()->grid()->setFocus();
        boxes.ClearCalls();
        PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
        return Active<frmPaycheck>();
    }
    void Generate(const QString& period)
    {
        QPointer<QTimer> watch = PickLine(period);
        ClickMenu(QStringLiteral("GenerateSlipGaji"));
        delete watch.data();
    }
    // P01 and P02 (daily, 100,000, meal 15,000) worked 2-6 March, and March's run paid both
    // 500,000 and meals 75,000; their GP raised to 150,000 since (the paid days keep their price).
    void PaidP01AndP02Raised()
    {
        RealSiteMarch("('P01', 'Putra', 'TK/0', 'PRD', 'D1', 'HRN', 100000, 0, 0, 0, 0, 0, 0, 15000),"
                      "('P02', 'Purnama', 'TK/0', 'PRD', 'D1', 'HRN', 100000, 0, 0, 0, 0, 0, 0, 15000)");
        {
            cardstore::Inputs inputs(*rekamor::SharedConnection());
            for (const char* nip : {"P01", "P02"})
                for (int day = 2; day <= 6; ++day)
                    ASSERT_TRUE(
                        cardstore::MakeCard(inputs, cardstore::NewCard{nip, QDate(2026, 3, day), 8 * 3600, 17 * 3600, "", "OUT"}));
        }
        Generate(QStringLiteral("202603"));
        ASSERT_EQ(StoredOf(QStringLiteral("Salary"), QStringLiteral("P01"), QStringLiteral("202603")).toDouble(), 500000);
        for (const char* nip : {"P01", "P02"}) {
            Employee e;
            ASSERT_TRUE(e.Load(Variant(nip)));
            e.SetGP(150000);
            ASSERT_TRUE(e.Save());
        }
        boxes.ClearCalls();
    }
    // The row of Daftar Slip Gaji that lists the pay check of `nip`; past the last when none does.
    static int ListRowOf(frmPaycheckList* list, const QString& nip)
    {
        int row = 1;
        while (row < list->grid()->Rows() && list->grid()->TextMatrix(row, 2) != nip)
            ++row;
        return row;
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
    // The deduction counts at once, as typed: gross 1,180, PKP 1,080 owes 540 of tax, all of
    // it the government's share (the tax of 950,000 - 100); deductions 25, net 1,155.
    EXPECT_EQ(Text(d, "TotalPotongan"), QStringLiteral("25"));
    EXPECT_EQ(Text(d, "NetIncome"), QStringLiteral("1155"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(StoredOf(QStringLiteral("Jamsostek"), QStringLiteral("E01")).toDouble(), 25);
    EXPECT_EQ(StoredOf(QStringLiteral("TotalPotongan"), QStringLiteral("E01")).toDouble(), 25);
    EXPECT_EQ(StoredOf(QStringLiteral("NetIncome"), QStringLiteral("E01")).toDouble(), 1155);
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
    // Leaving the box copies the employee's master data; the totals follow.
    ASSERT_TRUE(employee->hasFocus());
    d->FieldControl(QStringLiteral("PaycheckNo"))->setFocus();
    ASSERT_TRUE(d->FieldControl(QStringLiteral("PaycheckNo"))->hasFocus());
    QApplication::processEvents();
    // What the cards give comes from Ani's cards of May: she has none.
    const std::pair<const char*, const char*> copied[] = {
        {"Dept", "PRD"}, {"Divisi", "D1"}, {"Position", "Operator"}, {"EmpLevel", "L1"}, {"PayType", "BLN"},
        {"Salary", "1000"}, {"AccountNo", "ACC1"}, {"Marital", "TK"}, {"TJabatan", "10"}, {"TKesehatan", "20"},
        {"TMakan", "0"}, {"TLain", "40"}, {"TTransport", "50"}, {"Incentive", "60"}, {"DayIN", "0"},
        // Ani's parts now: 1,000 + 10 + 20 + 40 + 50 + 60; her PTKP (TK) 100
        {"GrossIncome", "1180"}, {"PTKP", "100"},
    };
    for (const auto& [field, value] : copied)
        EXPECT_EQ(Text(d, field), QString::fromLatin1(value)) << field;

    // A NIP nobody has changes only the employee number.
    Retype(employee->lineEdit(), QStringLiteral("X99"));
    d->FieldControl(QStringLiteral("PaycheckNo"))->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("EmployeeID")).toString(), QStringLiteral("X99"));
    EXPECT_EQ(Text(d, "Dept"), QStringLiteral("PRD"));

    // What the cards give is shown, not typed: keys change neither the box nor the record.
    for (const char* card : {"OTHour", "TMakan", "DayIN"}) {
        QWidget* box = d->FieldControl(QString::fromLatin1(card));
        box->setFocus();
        Type(box, QStringLiteral("3000"));
        EXPECT_EQ(Text(d, card), QStringLiteral("0")) << card;
        EXPECT_EQ(d->Record()->GetDataByName(QString::fromLatin1(card)).toDouble(), 0) << card;
    }
    // An amount the clerk emptied stays empty in its box; the record keeps the last value
    // it could hold.
    auto* salary = qobject_cast<MaskEdBox*>(d->FieldControl(QStringLiteral("Salary")));
    salary->setFocus();
    salary->selectAll();
    QTest::keyClick(salary, Qt::Key_Delete);
    EXPECT_EQ(salary->Text(), QString());
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("Salary")).toDouble(), 1000.0);

    // Cancel brings back the pay check as it was opened.
    CancelChanges();
    EXPECT_EQ(Text(d, "EmployeeID"), QStringLiteral("E02"));
    EXPECT_EQ(Text(d, "Dept"), QStringLiteral("ADM"));
    EXPECT_EQ(Text(d, "DayIN"), QStringLiteral("0"));
    EXPECT_EQ(d->EnableAttributes(), 192);
}

// The marital status typed into the pay check's box, Tab, Ctrl+S: a code that names no PTKP
// row is refused naming it; one typed with a blank after it is stored as the row names it,
// with its PTKP, and the screen says the tax was worked out again.
TEST_F(PaycheckScreens, AMaritalStatusTypedIsStoredAsThePtkpRowItNamesOrRefused)
{
    Run("INSERT INTO PTKP (marital, ptkp) VALUES ('K/1', 500)");
    Generate(QStringLiteral("200605"));
    frmPaycheck* d = OpenRow(OpenList(), 1);   // E01, TK
    ASSERT_NE(d, nullptr);
    boxes.ClearCalls();
    QWidget* marital = d->FieldControl(QStringLiteral("Marital"));
    const auto typeAndSave = [&](const char* typed) {
        d->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(0);   // Karyawan
        marital->setFocus();
        Retype(marital, QString::fromLatin1(typed));
        QTest::keyClick(marital, Qt::Key_Tab);
        QApplication::processEvents();
        PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    };
    typeAndSave("K/9");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Status perkawinan \"K/9\" slip gaji 200605-0001 tidak ada di tabel PTKP, "
                                                  "\nTolong cek tabel PTKP. Tidak bisa disimpan."));
    EXPECT_EQ(StoredOf(QStringLiteral("Marital"), QStringLiteral("E01")).toString(), QStringLiteral("TK"));
    EXPECT_EQ(StoredOf(QStringLiteral("PTKP"), QStringLiteral("E01")).toDouble(), 100);

    typeAndSave("K/1 ");
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("PPh 21 slip gaji 200605-0001 dihitung ulang dengan tabel PTKP dan PPH "
                                                  "hari ini."));
    EXPECT_EQ(boxes.Last().buttons, int(ui::vbInformation));
    // Gross 1,180 less K/1's 500: PKP 680 at 50 % owes 340, all of it the government's share
    // (the tax of 950,000 - 500 is 474,750): nothing deducted, net 1,180.
    const std::pair<const char*, double> figures[] = {{"PTKP", 500},        {"PKP", 680},          {"PPH21Terutang", 340},
                                                      {"PPH21Pemerintah", 474750}, {"PPH21Dibayar", 0}, {"NetIncome", 1180}};
    for (const auto& [column, value] : figures)
        EXPECT_EQ(StoredOf(QString::fromLatin1(column), QStringLiteral("E01")).toDouble(), value) << column;
    EXPECT_EQ(StoredOf(QStringLiteral("Marital"), QStringLiteral("E01")).toString(), QStringLiteral("K/1"));
    EXPECT_EQ(Text(d, "Marital"), QStringLiteral("K/1"));
    EXPECT_EQ(Text(d, "PTKP"), QStringLiteral("500"));
}

// A pay check another program changed while it was open: the save is refused naming it as the
// clerk knows it, the screen shows it as stored now, and the clerk types his correction again.
TEST_F(PaycheckScreens, AStaleSaveNamesThePayCheckAndShowsItAsStoredNow)
{
    Generate(QStringLiteral("200605"));
    frmPaycheck* d = OpenRow(OpenList(), 1);   // E01
    ASSERT_NE(d, nullptr);
    boxes.ClearCalls();
    Run("UPDATE Paycheck SET Jamsostek = 40, TotalPotongan = 40, NetIncome = 1140 WHERE EmployeeID = 'E01'");
    QWidget* jamsostek = d->FieldControl(QStringLiteral("Jamsostek"));
    jamsostek->setFocus();
    Type(jamsostek, QStringLiteral("25"));
    PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Slip gaji 200605-0001 (NIP E01) sudah diubah program lain; buka lagi."));
    EXPECT_EQ(Text(d, "Jamsostek"), QStringLiteral("40"));
    EXPECT_EQ(Text(d, "NetIncome"), QStringLiteral("1140"));
    EXPECT_EQ(d->EnableAttributes(), 192);
    // Typed again, saved: deductions 25 (no tax to deduct), net 1,180 - 25.
    jamsostek->setFocus();
    Type(jamsostek, QStringLiteral("25"));
    PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(StoredOf(QStringLiteral("Jamsostek"), QStringLiteral("E01")).toDouble(), 25);
    EXPECT_EQ(StoredOf(QStringLiteral("TotalPotongan"), QStringLiteral("E01")).toDouble(), 25);
    EXPECT_EQ(StoredOf(QStringLiteral("NetIncome"), QStringLiteral("E01")).toDouble(), 1155);
    // Escape goes back to the pay check as stored, never as first read.
    Type(jamsostek, QStringLiteral("30"));
    CancelChanges();
    EXPECT_EQ(Text(d, "Jamsostek"), QStringLiteral("25"));
}

TEST_F(PaycheckScreens, TabbingThroughTheEmployeeBoxKeepsThePayChecksFigures)
{
    Generate(QStringLiteral("200605"));
    // The clerk's corrections of E01's pay check, stored.
    Run("UPDATE Paycheck SET DayIN = 20, TMakan = 555, Salary = 999 WHERE EmployeeID = 'E01'");
    Run("INSERT INTO Employee (NIP, Nama, Status, GP) VALUES ('E04', 'Dedi', 'TK', 4000)");   // joined after the run
    frmPaycheck* d = OpenRow(OpenList(), 1);
    ASSERT_NE(d, nullptr);
    // The list, opening, names the corrected pay check as one its cards do not give.
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Last().prompt.contains(QLatin1String("200605-0001 (NIP E01)"))) << boxes.Last().prompt.toStdString();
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

    // Another employee typed in: his figures come over, once, and his cards' (none in May).
    employee->lineEdit()->setFocus();
    employee->lineEdit()->selectAll();
    QTest::keyClicks(employee->lineEdit(), QStringLiteral("E04"));
    QTest::keyClick(employee->lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(Text(d, "Salary"), QStringLiteral("4000"));
    EXPECT_EQ(Text(d, "DayIN"), QStringLiteral("0"));
    EXPECT_EQ(Text(d, "TMakan"), QStringLiteral("0"));
    tabThrough();
    EXPECT_EQ(Text(d, "Salary"), QStringLiteral("4000"));
    // Saved, E01's pay check is not given to E04: it pays E01's May. The run's completion and
    // the list's, then the refusal; E01's pay check stays as corrected.
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Slip gaji 200605-0001 (NIP E01, periode 200605) sudah dibuat dan "
                                                  "membayar kartu absen NIP E01 periode itu: EmployeeID tidak bisa diubah. "
                                                  "Kalau slip gaji ini salah karyawan atau periode, hapus lalu buat baru. "
                                                  "Tidak bisa disimpan."));
    EXPECT_EQ(StoredOf(QStringLiteral("Salary"), QStringLiteral("E01")).toDouble(), 999);
    EXPECT_EQ(Count(QStringLiteral("Paycheck where EmployeeID='E04'")), 0);
}

// A new pay check of a month whose period runs from the 21st before to the 20th takes
// those days from the period's row, not the calendar month's.
TEST_F(PaycheckScreens, NewPayCheckTakesItsDaysFromThePeriodRow)
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const QDate start = first.addMonths(-1).addDays(20), end = first.addDays(19);
    Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES (99, ?, ?, ?)"),
            {today.toString(QStringLiteral("yyyyMM")), start.toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
             end.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))});
    OpenList();
    Click(QStringLiteral("New"));
    auto* d = Active<frmPaycheck>();
    ASSERT_NE(d, nullptr);
    const auto date = [&](const char* f) { return d->Record()->GetDataByName(QString::fromLatin1(f)).toDateTime().date(); };
    EXPECT_EQ(Text(d, "PayPeriod"), today.toString(QStringLiteral("yyyyMM")));
    EXPECT_EQ(date("PeriodStart"), start);
    EXPECT_EQ(date("PeriodEnd"), end);
}

// Ctrl+N opens on the current month; the pay check typed for another period is stored with
// that period's days, and the current month's run is not refused for days it does not pay.
TEST_F(PaycheckScreens, AHandMadePayCheckTakesTheDaysOfThePeriodTyped)
{
    gMainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(gMainForm));
    OpenList()->grid()->setFocus();
    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    auto* d = Active<frmPaycheck>();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Text(d, "PayPeriod"), QDate::currentDate().toString(QStringLiteral("yyyyMM")));
    Retype(d->FieldControl(QStringLiteral("PayPeriod")), QStringLiteral("200606"));
    Retype(qobject_cast<QComboBox*>(d->FieldControl(QStringLiteral("EmployeeID")))->lineEdit(), QStringLiteral("E01"));
    Retype(d->FieldControl(QStringLiteral("Marital")), QStringLiteral("TK"));
    PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(StoredOf(QStringLiteral("PeriodStart || ' - ' || PeriodEnd"), QStringLiteral("E01"), QStringLiteral("200606")).toString(),
              QStringLiteral("2006-06-01 00:00:00 - 2006-06-30 00:00:00"));

    // The run of the month the screen opened on pays its own days: nothing else pays them.
    boxes.ClearCalls();
    const QDate today = QDate::currentDate();
    Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (3, ?, ?, ?)"),
            {QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
             QDate(today.year(), today.month(), today.daysInMonth()).toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
             today.toString(QStringLiteral("yyyyMM"))});
    Generate(today.toString(QStringLiteral("yyyyMM")));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("Selesai di generate"))) << boxes.Last().prompt.toStdString();
}

// A card punched after the period's pay checks are made: the clerk is told which pay check
// it is not in when he opens Daftar Slip Gaji; before it, the pay slips print without a box.
TEST_F(PaycheckScreens, ThePayChecksTheCardsNoLongerMatchAreNamedWhenTheListOpens)
{
    ShipReports();
    Generate(QStringLiteral("200605"));
    boxes.ClearCalls();
    QPointer<QTimer> watch = PickLines({QStringLiteral("PRD"), QStringLiteral("200605")});
    ClickMenu(QStringLiteral("CetakSlipGaji"));
    delete watch.data();
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());

    // Citra clocks in and out on 10 May.
    cardstore::Inputs inputs(*gConnect->ConnnectionObject());
    const QDate day(2006, 5, 10);
    ASSERT_TRUE(cardstore::ClockIn(inputs, {QStringLiteral("E03"), cardrule::SheetId(day),
                                            cardrule::MomentOf(QDateTime(day, QTime(8, 0))), false})
                    .written);
    ASSERT_TRUE(cardstore::ClockOut(inputs, {QStringLiteral("E03"), cardrule::SheetId(day),
                                             cardrule::MomentOf(QDateTime(day, QTime(17, 0))), false})
                    .written);
    boxes.ClearCalls();
    OpenList();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt,
              QStringLiteral("1 slip gaji periode 200605 tidak sama dengan kartu absennya (kartu atau tanggal periode "
                             "diubah setelah slip gaji dibuat, atau slip gajinya dikoreksi):\n%1 (NIP E03)\n\nSupaya slip "
                             "gaji membayar kartu: Generate Slip Gaji periode 200605 lagi. Hanya slip gaji yang tidak sama dengan kartunya yang "
                             "dibuat ulang (hanya angka dari kartu absen dan totalnya yang berubah; nilai lain yang ada di slip "
                             "gaji tetap), dan karyawan yang belum punya slip gaji dibuatkan.")
                  .arg(StoredOf(QStringLiteral("PaycheckNo"), QStringLiteral("E03")).toString()));
    EXPECT_EQ(boxes.Last().buttons, int(ui::vbExclamation));
}

TEST_F(PaycheckScreens, NewPayCheckWithTheMonthsDefaultsAndDeletingRows)
{
    Generate(QStringLiteral("200605"));
    // The month the new pay check defaults to is a period of Daftar Periode.
    const QDate today = QDate::currentDate();
    Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (99, ?, ?, ?)"),
            {Variant(QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd 00:00:00"))),
             Variant(QDate(today.year(), today.month(), today.daysInMonth()).toString(QStringLiteral("yyyy-MM-dd 00:00:00"))),
             Variant(today.toString(QStringLiteral("yyyyMM")))});
    frmPaycheckList* list = OpenList();
    Click(QStringLiteral("New"));
    auto* d = Active<frmPaycheck>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, "PaycheckNo").left(6), today.toString(QStringLiteral("yyMMdd")));
    EXPECT_EQ(Text(d, "PaycheckNo").size(), 10);
    EXPECT_EQ(Text(d, "PayPeriod"), today.toString(QStringLiteral("yyyyMM")));
    EXPECT_EQ(Text(d, "PayType"), QStringLiteral("BLN"));
    const auto date = [&](const char* f) { return d->Record()->GetDataByName(QString::fromLatin1(f)).toDateTime().date(); };
    EXPECT_EQ(date("PeriodStart"), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(date("PeriodEnd"), QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_EQ(date("PayDate"), today);
    EXPECT_EQ(d->EnableAttributes(), 146);
    // Ani, who has no pay check of this month (her cards give it nothing).
    Retype(qobject_cast<QComboBox*>(d->FieldControl(QStringLiteral("EmployeeID")))->lineEdit(), QStringLiteral("E01"));
    Retype(d->FieldControl(QStringLiteral("Marital")), QStringLiteral("TK"));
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
    CancelChanges();
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 4);
    SelectRows(list->grid(), 1, 2);
    Click(QStringLiteral("Delete"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 2);
    EXPECT_EQ(list->grid()->Rows(), 3);
    EXPECT_EQ(list->EnableAttributes(), 4588);
}

// A paid March of two monthly employees, on whose pay checks the clerk typed what the
// payroll run does not set, at the tax brackets and PTKP of a real site.
class PaidMarch : public PaycheckScreens {
protected:
    void SetUp() override
    {
        PaycheckScreens::SetUp();
        RealSiteMarch("('1001', 'Hadi', 'TK/0', 'PRD', 'D1', 'BLN', 6000000, 500000, 0, 0, 300000, 0, 250000, 25000),"
                      "('1002', 'Sari', 'K/1', 'ADM', 'D2', 'BLN', 5000000, 0, 0, 0, 300000, 0, 200000, 25000)");
        // 2 to 4 March worked by both, meal 25,000 a day; Hadi's 3 March with two hours'
        // overtime (70,000).
        for (const char* nip : {"1001", "1002"})
            for (int day = 2; day <= 4; ++day) {
                const bool overtime = day == 3 && QLatin1String(nip) == QLatin1String("1001");
                Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, "
                                       "Status, TotalUangMakan) VALUES (?, ?, 8, ?, 272727, ?, 'OUT', 25000)"),
                        {QStringLiteral("T202603%1%2").arg(day, 2, 10, QLatin1Char('0')).arg(QLatin1String(nip)),
                         QString::fromLatin1(nip), int32_t(overtime ? 2 : 0), overtime ? 70000.0 : 0.0});
            }
        Generate(QStringLiteral("202603"));
        ASSERT_EQ(boxes.Count(), 1);
        ASSERT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("Selesai di generate")));
        boxes.ClearCalls();
    }

    // Types the clerk's values on the pay check of employee `nip` and saves it.
    void TypeOn(const QString& nip, const std::vector<std::pair<const char*, const char*>>& values)
    {
        frmPaycheckList* list = OpenList();
        ASSERT_NE(list, nullptr);
        Click(QStringLiteral("Refresh"));
        int row = 1;
        while (row < list->grid()->Rows() && list->grid()->TextMatrix(row, 2) != nip)
            ++row;
        frmPaycheck* d = OpenRow(list, row);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(Text(d, "EmployeeID"), nip);
        for (const auto& [field, value] : values) {
            d->FieldControl(QString::fromLatin1(field))->setFocus();
            Type(d->FieldControl(QString::fromLatin1(field)), QString::fromLatin1(value));
        }
        Click(QStringLiteral("Save"));
        Click(QStringLiteral("Close"));
    }

    // The stored row of the pay check of `nip`, column by column as stored.
    QStringList Row(const QString& nip) { return MarchRow(nip); }
    double Stored(const char* column, const QString& nip)
    {
        return StoredOf(QString::fromLatin1(column), nip, QStringLiteral("202603")).toDouble();
    }
};

// The clerk typed Jamsostek 50,000 and PotonganLain 25,000 on both pay checks (and on Hadi's
// UnpaidLeave 100,000 and a loan instalment of 200,000); then Hadi's 4 March became an
// absent day. Hadi's net before, by hand: gross 6,000,000 + 500,000 + 300,000 + meals 75,000
// + overtime 70,000 + UnpaidLeave 100,000 = 7,045,000; PKP 7,045,000 - 250,000 - 4,500,000 =
// 2,295,000, tax 5 % = 114,750; deductions 50,000 + 25,000 + 114,750 = 189,750; net
// 6,855,250. Generate Slip Gaji again asks, and re-makes Hadi's pay check alone, keeping
// what was typed and counting it as the run counts it.
TEST_F(PaidMarch, GenerateAgainRemakesOnlyTheStalePayCheckAndKeepsWhatWasTyped)
{
    TypeOn(QStringLiteral("1001"), {{"Jamsostek", "50000"}, {"PotonganLain", "25000"}, {"UnpaidLeave", "100000"},
                                    {"LoanInstallment", "200000"}});
    TypeOn(QStringLiteral("1002"), {{"Jamsostek", "50000"}, {"PotonganLain", "25000"}});
    ASSERT_EQ(Stored("Jamsostek", QStringLiteral("1001")), 50000);
    ASSERT_EQ(Stored("PotonganLain", QStringLiteral("1002")), 25000);
    const QString hadi = StoredOf(QStringLiteral("PaycheckNo"), QStringLiteral("1001"), QStringLiteral("202603")).toString();
    ASSERT_TRUE(hadi.startsWith(QLatin1String("202603-")));
    const QStringList sari = Row(QStringLiteral("1002")), hadiBefore = Row(QStringLiteral("1001"));
    boxes.ClearCalls();

    Execute(QStringLiteral("UPDATE TimeCardHeader SET Status='A', NormalAmount=0, TotalUangMakan=0 WHERE TCID='T202603041001'"));

    // Asked first; No changes nothing.
    boxes.Queue(ui::vbNo);
    Generate(QStringLiteral("202603"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt,
              QStringLiteral("Slip gaji periode 202603 sudah dibuat. 1 slip gaji periode 202603 tidak sama dengan kartu "
                             "absennya (kartu atau tanggal periode diubah setelah slip gaji dibuat, atau slip gajinya dikoreksi):\n%1 (NIP 1001)"
                             ": gaji bersih 6,855,250 menjadi 6,831,500\n\nBuat ulang 1 slip gaji yang tidak sama dengan kartunya "
                             "dari kartu absen sekarang? "
                             "Hanya angka dari kartu absen (hari, jam dan upah lembur, uang makan, gaji karyawan harian dan "
                             "mingguan, tanggal periode) dan yang mengikutinya yang berubah: gaji kotor, PPh 21 (dengan "
                             "tabel PPH hari ini dan PTKP seperti saat dibayar), total potongan dan gaji bersih; "
                             "nilai lain yang ada di slip "
                             "gaji tetap, dan slip gaji lain tidak diubah.")
                  .arg(hadi));
    EXPECT_EQ(boxes.Last().buttons, int(ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2));
    EXPECT_EQ(Row(QStringLiteral("1001")), hadiBefore);

    boxes.ClearCalls();
    boxes.Queue(ui::vbYes);
    Generate(QStringLiteral("202603"));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().prompt,
              QStringLiteral("1 slip gaji periode 202603 dibuat ulang dari kartu absennya:\n%1 (NIP 1001)\n\nHanya angka "
                             "dari kartu absen (hari, jam dan upah lembur, uang makan, gaji karyawan harian dan mingguan, "
                             "tanggal periode) dan yang mengikutinya yang berubah: gaji kotor, PPh 21 (dengan "
                             "tabel PPH hari ini dan PTKP seperti saat dibayar), total potongan dan gaji bersih; "
                             "nilai lain yang ada di slip gaji "
                             "tetap, slip gaji lain tidak diubah.")
                  .arg(hadi));
    EXPECT_EQ(boxes.Last().buttons, int(ui::vbInformation));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 2);

    // Hadi, by hand: 2 worked days and 1 absent, meals 2 x 25,000, overtime 70,000.
    // Gross = 6,000,000 + 500,000 + 300,000 + 50,000 + 70,000 + UnpaidLeave 100,000 = 7,020,000;
    // PKP = 7,020,000 - 250,000 - PTKP 4,500,000 = 2,270,000; tax 5 % = 113,500 (the
    // government's base 950,000 - 4,500,000 is below 0: its share is 0, so all is paid);
    // deductions = Jamsostek 50,000 + PotonganLain 25,000 + 113,500 = 188,500;
    // net = 7,020,000 - 188,500 = 6,831,500. The loan instalment stays as typed.
    const std::pair<const char*, double> expected[] = {
        {"DayIN", 2}, {"DayAlpha", 1}, {"TMakan", 50000}, {"OTHour", 2}, {"WageOverTime", 70000},
        {"Salary", 6000000}, {"GrossIncome", 7020000}, {"PTKP", 4500000}, {"PKP", 2270000},
        {"PPH21Terutang", 113500}, {"PPH21Pemerintah", 0}, {"PPH21Dibayar", 113500}, {"TotalPotongan", 188500},
        {"NetIncome", 6831500}, {"Jamsostek", 50000}, {"PotonganLain", 25000}, {"UnpaidLeave", 100000},
        {"LoanInstallment", 200000}, {"SC", 0},
    };
    for (const auto& [column, value] : expected)
        EXPECT_EQ(Stored(column, QStringLiteral("1001")), value) << column;
    EXPECT_EQ(StoredOf(QStringLiteral("PaycheckNo"), QStringLiteral("1001"), QStringLiteral("202603")).toString(), hadi);
    // Sari's pay check is exactly as it was, her typed values and her totals alike.
    EXPECT_EQ(Row(QStringLiteral("1002")), sari);

    // Every pay check now pays its cards: the period is refused as before, nothing changed.
    boxes.ClearCalls();
    const QStringList hadiAfter = Row(QStringLiteral("1001"));
    Generate(QStringLiteral("202603"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Periode tersebut sudah ada data \nTidak bisa diteruskan ?"));
    EXPECT_EQ(Row(QStringLiteral("1001")), hadiAfter);
    EXPECT_EQ(Row(QStringLiteral("1002")), sari);
}

// Hadi's March pay check, by hand: gross 6,000,000 + 500,000 + 300,000 + meals 75,000 +
// overtime 70,000 = 6,945,000; PKP 6,945,000 - 250,000 - 4,500,000 = 2,195,000, tax 5 % =
// 109,750; net 6,835,250. An amount typed, Tab, Ctrl+S: one beyond what a pay check holds,
// or deductions above the gross, are refused in words naming the box, the totals shown in
// digits, and the stored pay check stays as it was; 40,000 typed is paid, net 6,795,250.
TEST_F(PaidMarch, APayCheckThatWouldNotPayIsRefusedInWords)
{
    frmPaycheck* d = nullptr;
    {
        frmPaycheckList* list = OpenList();
        ASSERT_NE(list, nullptr);
        int row = 1;
        while (row < list->grid()->Rows() && list->grid()->TextMatrix(row, 2) != QLatin1String("1001"))
            ++row;
        d = OpenRow(list, row);
    }
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Stored("NetIncome", QStringLiteral("1001")), 6835250);
    const QString hadi = StoredOf(QStringLiteral("PaycheckNo"), QStringLiteral("1001"), QStringLiteral("202603")).toString();
    const QStringList before = Row(QStringLiteral("1001"));
    boxes.ClearCalls();
    const auto type = [&](const char* field, const char* typed) {
        QWidget* box = d->FieldControl(QString::fromLatin1(field));
        auto* pages = d->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        QWidget* page = box;
        while (page && pages->indexOf(page) < 0)
            page = page->parentWidget();
        ASSERT_NE(page, nullptr);
        pages->setCurrentWidget(page);
        box->setFocus();
        Retype(box, QString::fromLatin1(typed));
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    };
    const auto typeAndSave = [&](const char* field, const char* typed) {
        type(field, typed);
        PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    };
    const struct {
        const char* field;
        const char* typed;
        QString words;
    } refused[] = {
        {"SignAccount", "999999999999999",
         QStringLiteral("Slip gaji %1: SignAccount: jumlah 999,999,999,999,999 terlalu besar; paling banyak "
                        "9,999,999,999,999 (atau -9,999,999,999,999).\r\nTidak bisa disimpan.")
             .arg(hadi)},
        {"SignAccount", "7.000.000",
         QStringLiteral("Slip gaji %1: potongan (SignAccount 7,000,000, PPH21Dibayar 109,750) lebih besar dari gaji kotor "
                        "6,945,000; gaji bersih jadi -164,750.\nPerbaiki potongannya. Tidak bisa disimpan.")
             .arg(hadi)},
        {"Incentive", "1.000.000.000.000.000",
         QStringLiteral("Slip gaji %1: Incentive: jumlah 1,000,000,000,000,000 terlalu besar; paling banyak "
                        "9,999,999,999,999 (atau -9,999,999,999,999).\r\nTidak bisa disimpan.")
             .arg(hadi)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        boxes.ClearCalls();
        typeAndSave(c.field, c.typed);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().prompt, c.words);
        EXPECT_EQ(Row(QStringLiteral("1001")), before);
        for (const char* total : {"GrossIncome", "TotalPotongan", "NetIncome"}) {
            const QString shown = qobject_cast<QLineEdit*>(d->FieldControl(QString::fromLatin1(total)))->text();
            EXPECT_FALSE(shown.contains(QLatin1Char('E'), Qt::CaseInsensitive)) << total << " " << shown.toStdString();
        }
    }
    boxes.ClearCalls();
    type("Incentive", "0");
    typeAndSave("SignAccount", "40.000");
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Stored("SignAccount", QStringLiteral("1001")), 40000);
    EXPECT_EQ(Stored("TotalPotongan", QStringLiteral("1001")), 149750);
    EXPECT_EQ(Stored("NetIncome", QStringLiteral("1001")), 6795250);
}

// March is cut to 1-3 March in Daftar Periode after its payroll, April taking 4 March on in
// the same save (the worked 4 March stays in a period): both pay checks pay other days than
// the period's. The box says what to do; done, both are made again on the new days, keeping
// what was typed.
TEST_F(PaidMarch, APeriodWhoseDatesChangedAfterItsPayrollIsPaidAgainKeepingWhatWasTyped)
{
    Run("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (4, '2026-04-01 00:00:00', "
        "'2026-04-30 00:00:00', '202604')");
    TypeOn(QStringLiteral("1002"), {{"Jamsostek", "50000"}, {"PotonganLain", "25000"}});
    boxes.ClearCalls();
    const auto periods = PeriodId().LoadList();
    ASSERT_TRUE(periods);
    for (const auto& period : periods->NewEnum())
        if (period->Ket() == QLatin1String("202603"))
            period->SetDateEnd(Variant(QStringLiteral("2026-03-03 00:00:00")).toDate());
        else if (period->Ket() == QLatin1String("202604"))
            period->SetDateStart(Variant(QStringLiteral("2026-03-04 00:00:00")).toDate());
    EXPECT_TRUE(periods->Save());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.contains(QLatin1String("Supaya sesuai: Generate Data Absen periode 202603 lagi, lalu "
                                                           "Generate Slip Gaji periode 202603 lagi. Hanya slip gaji yang "
                                                           "tidak sama dengan kartunya yang dibuat ulang (hanya angka dari "
                                                           "kartu absen dan totalnya yang berubah; nilai lain yang ada di "
                                                           "slip gaji tetap), dan karyawan yang belum punya slip gaji "
                                                           "dibuatkan.")))
        << boxes.Last().prompt.toStdString();

    boxes.ClearCalls();
    boxes.Queue(ui::vbYes);
    Generate(QStringLiteral("202603"));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("2 slip gaji periode 202603 dibuat ulang")))
        << boxes.Last().prompt.toStdString();
    // Sari, by hand: 2 and 3 March worked, meals 50,000. Gross = 5,000,000 + 300,000 + 50,000
    // = 5,350,000; PKP = 5,350,000 - 200,000 - 4,875,000 = 275,000; tax 5 % = 13,750;
    // deductions = 50,000 + 25,000 + 13,750 = 88,750; net = 5,261,250.
    const std::pair<const char*, double> expected[] = {
        {"DayIN", 2}, {"TMakan", 50000}, {"GrossIncome", 5350000}, {"PKP", 275000}, {"PPH21Dibayar", 13750},
        {"TotalPotongan", 88750}, {"NetIncome", 5261250}, {"Jamsostek", 50000}, {"PotonganLain", 25000},
    };
    for (const auto& [column, value] : expected)
        EXPECT_EQ(Stored(column, QStringLiteral("1002")), value) << column;
    EXPECT_EQ(StoredOf(QStringLiteral("left(PeriodEnd,10)"), QStringLiteral("1001"), QStringLiteral("202603")).toString(),
              QStringLiteral("2026-03-03"));
    EXPECT_EQ(Stored("DayIN", QStringLiteral("1001")), 2);
}

// Del on Daftar Slip Gaji names the pay checks by their numbers and employees; those with
// typed values are named again with them, and No there deletes nothing. The toolbar's
// Delete asks the same.
TEST_F(PaidMarch, DeletingPayChecksWithTypedValuesNamesThemFirst)
{
    // Sari's record holds no incentive, no other allowance and a job-cost deduction of
    // 200,000: what the clerk typed over them is named too. Hadi's pay check holds what his
    // record and his cards give, and is not named.
    TypeOn(QStringLiteral("1002"), {{"Jamsostek", "50000"}, {"PotonganLain", "25000"}, {"Incentive", "750000"},
                                    {"TLain", "40000"}, {"BJabatanG", "20000"}});
    boxes.ClearCalls();
    frmPaycheckList* list = OpenList();
    ASSERT_NE(list, nullptr);
    Click(QStringLiteral("Refresh"));
    const QString first = list->grid()->TextMatrix(1, 1), second = list->grid()->TextMatrix(2, 1);
    ASSERT_EQ(list->grid()->TextMatrix(2, 2), QStringLiteral("1002"));
    SelectRows(list->grid(), 1, 2);
    list->grid()->FlexGrid()->setFocus();
    boxes.Queue(ui::vbYes);
    boxes.Queue(ui::vbNo);
    Press(Qt::Key_Delete);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Calls()[0].prompt,
              QStringLiteral("Hapus 2 baris yang dipilih: %1 (NIP 1001), %2 (NIP 1002)?\r\nPenghapusan disimpan dengan "
                             "Save (Ctrl+S) atau dibatalkan dengan Cancel.")
                  .arg(first, second));
    EXPECT_EQ(boxes.Calls()[1].prompt,
              QStringLiteral("1 slip gaji yang dipilih memuat nilai yang berbeda dari yang dibuat Generate Slip Gaji dari data "
                             "karyawan hari ini (nilai yang diketik, atau data karyawan yang berubah sejak slip dibuat), yang "
                             "hilang bila slip gajinya dihapus:\n"
                             "%1 (NIP 1002): TLain 40,000, Incentive 750,000, BJabatanG 20,000, Jamsostek 50,000, "
                             "PotonganLain 25,000\n\nHapus juga?")
                  .arg(second));
    EXPECT_EQ(boxes.Calls()[1].buttons, int(ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 2);

    // The toolbar's Delete, Yes: both go at Save.
    boxes.ClearCalls();
    SelectRows(list->grid(), 1, 2);
    boxes.Queue(ui::vbYes);
    Click(QStringLiteral("Delete"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("1 slip gaji yang dipilih memuat nilai yang berbeda")));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 0);
}

// March's run made four pay checks (005, 5, 55, 7, each worked 2 March). On Daftar Slip
// Gaji the first three are selected by Shift+Down twice, Del, Yes in the box shown for real
// (the focus leaves the grid and comes back), Ctrl+S, every box after answered Yes or OK: the
// three pay checks named are deleted, the fourth stays.
TEST_F(PaycheckScreens, DelOnThreeSelectedPayChecksDeletesTheThreeItsQuestionNamed)
{
    RealSiteMarch("('005', 'Adi', 'TK/0', 'PRD', 'D1', 'BLN', 5000000, 0, 0, 0, 0, 0, 0, 25000),"
                  "('5', 'Budi', 'TK/0', 'PRD', 'D1', 'BLN', 5000000, 0, 0, 0, 0, 0, 0, 25000),"
                  "('55', 'Citra', 'TK/0', 'PRD', 'D1', 'BLN', 5000000, 0, 0, 0, 0, 0, 0, 25000),"
                  "('7', 'Dewi', 'TK/0', 'PRD', 'D1', 'BLN', 5000000, 0, 0, 0, 0, 0, 0, 25000)");
    for (const char* nip : {"005", "5", "55", "7"})
        Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, NormalAmount, Status, TotalUangMakan) "
                               "VALUES (?, ?, 8, 227273, 'OUT', 25000)"),
                {QStringLiteral("T20260302") + QLatin1String(nip), QString::fromLatin1(nip)});
    Generate(QStringLiteral("202603"));
    ASSERT_EQ(Count(QStringLiteral("Paycheck")), 4) << (boxes.Count() ? boxes.Last().prompt.toStdString() : "");
    frmPaycheckList* list = OpenList();
    ASSERT_NE(list, nullptr);
    Click(QStringLiteral("Refresh"));
    QStringList named, kept;
    for (int row = 1; row <= 4; ++row)
        (row <= 3 ? named : kept) << list->grid()->TextMatrix(row, 2);
    const QStringList said = DeleteFirstThreeRowsByKeys(list);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.front().startsWith(QStringLiteral("Hapus 3 baris yang dipilih: "))) << said.front().toStdString();
    for (const QString& nip : named)
        EXPECT_TRUE(said.front().contains(QStringLiteral("(NIP %1)").arg(nip))) << said.front().toStdString();
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 1) << said.join('|').toStdString();
    EXPECT_EQ(Where(QStringLiteral("Paycheck"), QStringLiteral("EmployeeID = '%1'").arg(kept.front())), 1);
}

// P01 and P02 (daily, 100,000) worked 2-6 March, and March's run paid both 500,000. Their
// GP is raised to 150,000: the paid days keep their price. P01's pay check is deleted on
// Daftar Slip Gaji (Del, Yes, Ctrl+S) to be made again: Generate Slip Gaji pays him today's
// price, 5 x 150,000 = 750,000 (not 500,000); P02's pay check stays as it was paid.
TEST_F(PaycheckScreens, APayCheckDeletedOnTheListIsMadeAgainAtTodaysPrice)
{
    PaidP01AndP02Raised();
    const QStringList p02 = MarchRow(QStringLiteral("P02"));
    frmPaycheckList* list = OpenList();
    ASSERT_NE(list, nullptr);
    Click(QStringLiteral("Refresh"));
    const int row = ListRowOf(list, QStringLiteral("P01"));
    ASSERT_LT(row, list->grid()->Rows());
    SelectRows(list->grid(), row, row);
    list->grid()->FlexGrid()->setFocus();
    boxes.Queue(ui::vbYes);
    Press(Qt::Key_Delete);
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Count(QStringLiteral("Paycheck")), 1) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    // Once the delete is over, a box tells what his freed days pay now: with his meals,
    // 5 x 115,000 = 575,000 then, 5 x 165,000 = 825,000 now.
    ASSERT_EQ(boxes.Count(), 2);
    // and, below it, that the next run makes his pay check again.
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Slip gaji dihapus. Hari kartu absen yang dibayarnya dihitung ulang "
                                                  "dengan gaji dan tarif hari ini (upah, lembur dan uang makan, sebelum "
                                                  "-> sesudah):\nNIP P01: 5 hari, 575,000 -> 825,000\nSlip gaji yang "
                                                  "dibuat lagi membayar angka sesudahnya.\n\nGenerate Slip Gaji periode 202603 "
                                                  "akan membuat lagi slip gaji 1 karyawan yang belum punya slip gaji "
                                                  "periode ini (NIP P01)."));

    boxes.ClearCalls();
    boxes.Queue(ui::vbYes);
    Generate(QStringLiteral("202603"));
    EXPECT_EQ(StoredOf(QStringLiteral("Salary"), QStringLiteral("P01"), QStringLiteral("202603")).toDouble(), 750000)
        << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(StoredOf(QStringLiteral("TMakan"), QStringLiteral("P01"), QStringLiteral("202603")).toDouble(), 75000);
    EXPECT_EQ(MarchRow(QStringLiteral("P02")), p02);
}

// The same March: P01's pay check opened from Daftar Slip Gaji, P02 typed over his NIP (Tab,
// Ctrl+S), then the period 200606 typed over 202603: each refused in words telling to delete
// it and make a new one, the clerk's text kept; the pay check and his paid days stay as they
// were (5 x 100,000 + 5 x 15,000 = 575,000), P02's pay check too.
TEST_F(PaycheckScreens, APaidPayCheckGivenAnotherEmployeeOrPeriodByKeysIsRefused)
{
    PaidP01AndP02Raised();
    const QStringList p01 = MarchRow(QStringLiteral("P01")), p02 = MarchRow(QStringLiteral("P02"));
    frmPaycheckList* list = OpenList();
    ASSERT_NE(list, nullptr);
    Click(QStringLiteral("Refresh"));
    frmPaycheck* d = OpenRow(list, ListRowOf(list, QStringLiteral("P01")));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Text(d, "EmployeeID"), QStringLiteral("P01"));
    const QString number = Text(d, "PaycheckNo");
    const auto refusal = [&number](const char* named) {
        return QStringLiteral("Slip gaji %1 (NIP P01, periode 202603) sudah dibuat dan membayar kartu absen NIP P01 periode "
                              "itu: %2 tidak bisa diubah. Kalau slip gaji ini salah karyawan atau periode, hapus lalu "
                              "buat baru. Tidak bisa disimpan.")
            .arg(number, QLatin1String(named));
    };
    auto* employee = qobject_cast<QComboBox*>(d->FieldControl(QStringLiteral("EmployeeID")));
    employee->lineEdit()->setFocus();
    Retype(employee->lineEdit(), QStringLiteral("P02"));
    QTest::keyClick(employee->lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, refusal("EmployeeID"));
    EXPECT_EQ(Text(d, "EmployeeID"), QStringLiteral("P02"));
    CancelChanges();

    boxes.ClearCalls();
    Retype(d->FieldControl(QStringLiteral("PayPeriod")), QStringLiteral("200606"));
    PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, refusal("PayPeriod"));
    CancelChanges();

    EXPECT_EQ(MarchRow(QStringLiteral("P01")), p01);
    EXPECT_EQ(MarchRow(QStringLiteral("P02")), p02);
    const cardstore::CardSums sums = cardstore::EmployeeCardSums(*rekamor::SharedConnection(), "P01", "T20260301", "T20260331");
    EXPECT_EQ(sums.salary + sums.meal, 575000);
}

// Hadi's pay check made by hand on Daftar Slip Gaji (New, the period and his NIP typed, Save)
// takes from his record and his cards what the payroll run takes, his job-cost deduction of
// 250,000 with it: by hand, gross 6,000,000 + 500,000 + 300,000 + meals 75,000 + overtime
// 70,000 = 6,945,000; PKP 6,945,000 - 250,000 - 4,500,000 = 2,195,000; tax 5 % = 109,750;
// net 6,835,250, as the run made it.
TEST_F(PaidMarch, AHandMadePayCheckIsTaxedAsTheRunTaxesTheSameEmployeeAndCards)
{
    const QStringList figures = {"Dept", "Divisi", "PayType", "Marital", "BJabatanG", "Salary", "TJabatan", "TTransport",
                                 "TMakan", "WageOverTime", "DayIN", "OTHour", "GrossIncome", "PTKP", "PKP",
                                 "PPH21Terutang", "PPH21Dibayar", "TotalPotongan", "NetIncome"};
    const auto stored = [&] {
        QStringList row;
        for (const QString& column : figures)
            row << column + QLatin1Char('=') + StoredOf(column, QStringLiteral("1001"), QStringLiteral("202603")).toString();
        return row;
    };
    const QStringList run = stored();
    ASSERT_TRUE(run.contains(QStringLiteral("BJabatanG=250000"))) << run.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(run.contains(QStringLiteral("PPH21Dibayar=109750"))) << run.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(run.contains(QStringLiteral("NetIncome=6835250"))) << run.join(QLatin1Char(' ')).toStdString();
    Run("DELETE FROM Paycheck WHERE EmployeeID='1001'");

    frmPaycheck* d = NewByKeys();
    ASSERT_NE(d, nullptr);
    Retype(d->FieldControl(QStringLiteral("PayPeriod")), QStringLiteral("202603"));
    auto* employee = qobject_cast<QComboBox*>(d->FieldControl(QStringLiteral("EmployeeID")));
    employee->lineEdit()->setFocus();
    Retype(employee->lineEdit(), QStringLiteral("1001"));
    QTest::keyClick(employee->lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(Text(d, "BJabatanG"), QStringLiteral("250000"));
    EXPECT_EQ(Text(d, "TMakan"), QStringLiteral("75000"));
    EXPECT_EQ(Text(d, "PPH21Dibayar"), QStringLiteral("109750"));
    PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(stored(), run);
}

// TMakan corrected on Hadi's pay check: the box takes no key, and the record refuses a save
// that changes it, naming where it is corrected. Nina is hired after the payroll and punches
// 10 March: Generate Slip Gaji asks about her alone and pays her; every other pay check stays
// byte for byte as it was.
TEST_F(PaidMarch, WhatTheCardsGiveIsCorrectedOnTheCardsSoPayingANewHireChangesNoOtherPayCheck)
{
    TypeOn(QStringLiteral("1002"), {{"Jamsostek", "50000"}});
    const QStringList hadi = Row(QStringLiteral("1001")), sari = Row(QStringLiteral("1002"));
    frmPaycheckList* list = OpenList();
    ASSERT_NE(list, nullptr);
    Click(QStringLiteral("Refresh"));
    frmPaycheck* d = OpenRow(list, 1);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Text(d, "EmployeeID"), QStringLiteral("1001"));
    for (const char* card : {"TMakan", "WageOverTime", "DayIN", "OTHour"}) {
        QWidget* box = d->FieldControl(QString::fromLatin1(card));
        box->setFocus();
        ASSERT_TRUE(box->hasFocus()) << card;
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QStringLiteral("9"));
    }
    EXPECT_EQ(Text(d, "TMakan"), QStringLiteral("75000"));
    EXPECT_EQ(Text(d, "WageOverTime"), QStringLiteral("70000"));
    PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    Click(QStringLiteral("Close"));
    EXPECT_EQ(Row(QStringLiteral("1001")), hadi);

    // Through the record: refused, nothing stored.
    Paycheck pay;
    ASSERT_TRUE(pay.Load(StoredOf(QStringLiteral("SalaryNo"), QStringLiteral("1001"), QStringLiteral("202603")), false));
    pay.SetTMakan(300000);
    boxes.ClearCalls();
    EXPECT_FALSE(pay.Save(true));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt,
              QStringLiteral("Slip gaji %1: TMakan diambil dari kartu absen, tidak diketik di slip gaji.\nKoreksi kartu "
                             "absennya, lalu Generate Slip Gaji periode 202603 lagi. Tidak bisa disimpan.")
                  .arg(pay.PaycheckNo()));
    EXPECT_EQ(Row(QStringLiteral("1001")), hadi);

    Run("INSERT INTO Employee (NIP, Nama, Status, Dept, Divisi, EmpType, GP, TJabatan, TKesehatan, TLain, TTransport, "
        "Incentive, BJabatanG, TMakan) VALUES ('555', 'Nina', 'TK/0', 'PRD', 'D1', 'BLN', 4000000, 0, 0, 0, 0, 0, 0, 0)");
    Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, Status, "
                           "TotalUangMakan) VALUES ('T20260310555', '555', 8, 0, 0, 0, 'OUT', 0)"));
    boxes.ClearCalls();
    boxes.Queue(ui::vbYes);
    Generate(QStringLiteral("202603"));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Calls()[0].prompt.startsWith(QLatin1String(
        "Slip gaji periode 202603 sudah dibuat. 1 karyawan belum punya slip gaji periode 202603 (belum dibayar):\n"
        "NIP 555 (Nina): slip gaji baru, gaji bersih 4,000,000\n\n")))
        << boxes.Calls()[0].prompt.toStdString();
    EXPECT_EQ(Stored("NetIncome", QStringLiteral("555")), 4000000);
    EXPECT_EQ(Row(QStringLiteral("1001")), hadi);
    EXPECT_EQ(Row(QStringLiteral("1002")), sari);
}

// A day worker (HRN) and a week worker (MGN) join the paid March of the two monthly
// employees. The clerk types SignAccount 40,000, Incentive 500,000, TLain 60,000, Jamsostek
// 50,000 and PotonganLain 25,000 on the pay checks of Hadi (BLN), Dewi (HRN) and Eko (MGN);
// then a card of each changes. Generate Slip Gaji again asks with each net before and after
// and re-makes the three: every typed value stands, only what the cards give and the totals
// change. Sari's pay check, untouched, stays byte for byte.
TEST_F(PaidMarch, ARemakeChangesOnlyWhatTheCardsGiveOnPayChecksOfEveryPayType)
{
    Run("DELETE FROM Paycheck");
    Run("INSERT INTO Employee (NIP, Nama, Status, Dept, Divisi, EmpType, GP, TJabatan, TKesehatan, TLain, TTransport, "
        "Incentive, BJabatanG, TMakan) VALUES "
        "('2001', 'Dewi', 'TK/0', 'PRD', 'D1', 'HRN', 200000, 0, 0, 0, 0, 0, 0, 25000),"
        "('3001', 'Eko', 'K/1', 'PRD', 'D1', 'MGN', 1400000, 0, 0, 0, 0, 0, 0, 25000)");
    // 2 to 4 March worked by both, each day priced 200,000 (a day's wage; a seventh of Eko's
    // week) with a meal of 25,000.
    for (const char* nip : {"2001", "3001"})
        for (int day = 2; day <= 4; ++day)
            Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, "
                                   "Status, TotalUangMakan) VALUES (?, ?, 8, 0, 200000, 0, 'OUT', 25000)"),
                    {QStringLiteral("T2026030%1%2").arg(day).arg(QLatin1String(nip)), QString::fromLatin1(nip)});
    Generate(QStringLiteral("202603"));
    ASSERT_EQ(Count(QStringLiteral("Paycheck")), 4);
    const std::vector<std::pair<const char*, const char*>> typed = {
        {"SignAccount", "40000"}, {"Incentive", "500000"}, {"TLain", "60000"}, {"Jamsostek", "50000"}, {"PotonganLain", "25000"}};
    for (const char* nip : {"1001", "2001", "3001"})
        TypeOn(QString::fromLatin1(nip), typed);
    // Nets as typed, by hand. Hadi: gross 6,000,000 + 500,000 + 60,000 + 300,000 + meals
    // 75,000 + overtime 70,000 + 500,000 = 7,505,000; PKP 7,505,000 - 250,000 - 4,500,000 =
    // 2,755,000, tax 5 % = 137,750; deductions 40,000 + 50,000 + 25,000 + 137,750 = 252,750;
    // net 7,252,250. Dewi and Eko: gross 600,000 + 60,000 + 75,000 + 500,000 = 1,235,000,
    // below their PTKP (no tax); deductions 115,000; net 1,120,000.
    EXPECT_EQ(Stored("NetIncome", QStringLiteral("1001")), 7252250);
    EXPECT_EQ(Stored("NetIncome", QStringLiteral("2001")), 1120000);
    EXPECT_EQ(Stored("NetIncome", QStringLiteral("3001")), 1120000);
    std::map<QString, QStringList> before;
    for (const char* nip : {"1001", "1002", "2001", "3001"})
        before[QString::fromLatin1(nip)] = Row(QString::fromLatin1(nip));
    const auto number = [&](const char* nip) {
        return StoredOf(QStringLiteral("PaycheckNo"), QString::fromLatin1(nip), QStringLiteral("202603")).toString();
    };

    // Hadi's and Dewi's 4 March become absent days; Eko works an hour's overtime (30,000) on 3 March.
    Run("UPDATE TimeCardHeader SET Status='A', NormalAmount=0, TotalUangMakan=0 WHERE TCID in ('T202603041001', "
        "'T202603042001')");
    Run("UPDATE TimeCardHeader SET OTHours=1, OTAmount=30000 WHERE TCID='T202603033001'");
    boxes.ClearCalls();
    boxes.Queue(ui::vbYes);
    Generate(QStringLiteral("202603"));
    ASSERT_EQ(boxes.Count(), 2);
    // After, by hand. Hadi: meals 50,000; gross 7,480,000; PKP 2,730,000, tax 136,500;
    // deductions 251,500; net 7,228,500. Dewi: two days 400,000, meals 50,000; gross
    // 1,010,000; net 895,000. Eko: three days 600,000, meals 75,000, overtime 30,000; gross
    // 1,265,000; net 1,150,000.
    QStringList lines = {QStringLiteral("%1 (NIP 1001): gaji bersih 7,252,250 menjadi 7,228,500").arg(number("1001")),
                         QStringLiteral("%1 (NIP 2001): gaji bersih 1,120,000 menjadi 895,000").arg(number("2001")),
                         QStringLiteral("%1 (NIP 3001): gaji bersih 1,120,000 menjadi 1,150,000").arg(number("3001"))};
    lines.sort();   // in number order
    EXPECT_TRUE(boxes.Calls()[0].prompt.contains(lines.join(QLatin1Char('\n')))) << boxes.Calls()[0].prompt.toStdString();
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("3 slip gaji periode 202603 dibuat ulang")))
        << boxes.Last().prompt.toStdString();

    struct Expected {
        const char* nip;
        std::vector<std::pair<const char*, double>> figures;
    };
    const Expected expected[] = {
        {"1001", {{"DayIN", 2}, {"DayAlpha", 1}, {"TMakan", 50000}, {"OTHour", 2}, {"WageOverTime", 70000},
                  {"Salary", 6000000}, {"GrossIncome", 7480000}, {"PKP", 2730000}, {"PPH21Dibayar", 136500},
                  {"TotalPotongan", 251500}, {"NetIncome", 7228500}}},
        {"2001", {{"DayIN", 2}, {"DayAlpha", 1}, {"TMakan", 50000}, {"Salary", 400000}, {"GrossIncome", 1010000},
                  {"PPH21Dibayar", 0}, {"TotalPotongan", 115000}, {"NetIncome", 895000}}},
        {"3001", {{"DayIN", 3}, {"OTHour", 1}, {"WageOverTime", 30000}, {"TMakan", 75000}, {"Salary", 600000},
                  {"GrossIncome", 1265000}, {"TotalPotongan", 115000}, {"NetIncome", 1150000}}},
    };
    // What the cards give and what follows from it; every other column stands.
    const QStringList follows = {"DayIN", "DayAlpha", "TMakan", "OTHour", "WageOverTime", "Salary", "GrossIncome", "PKP",
                                 "PPH21Terutang", "PPH21Dibayar", "TotalPotongan", "NetIncome"};
    for (const Expected& e : expected) {
        const QString nip = QString::fromLatin1(e.nip);
        SCOPED_TRACE(e.nip);
        for (const auto& [column, value] : e.figures)
            EXPECT_EQ(Stored(column, nip), value) << column;
        for (const auto& [column, value] : typed)
            EXPECT_EQ(Stored(column, nip), QString::fromLatin1(value).toDouble()) << column;
        const QStringList after = Row(nip);
        ASSERT_EQ(after.size(), before[nip].size());
        for (qsizetype i = 0; i < after.size(); ++i) {
            if (!follows.contains(after[i].section(QLatin1Char('='), 0, 0))) {
                EXPECT_EQ(after[i], before[nip][i]);
            }
        }
    }
    EXPECT_EQ(Row(QStringLiteral("1002")), before[QStringLiteral("1002")]);
}

// Jamsostek and PotonganLain typed by keys on Hadi's pay check: Total potongan and the net
// follow at once, on the screen, and are so stored; the totals are not to be typed.
TEST_F(PaidMarch, TypedDeductionsCountAtOnceOnThePayCheckScreen)
{
    frmPaycheckList* list = OpenList();
    ASSERT_NE(list, nullptr);
    Click(QStringLiteral("Refresh"));
    ASSERT_EQ(list->grid()->TextMatrix(1, 2), QStringLiteral("1001"));
    frmPaycheck* d = OpenRow(list, 1);
    ASSERT_NE(d, nullptr);
    // Hadi as made: gross 6,000,000 + 500,000 + 300,000 + 75,000 + 70,000 = 6,945,000; PKP
    // 2,195,000, tax 5 % = 109,750; net 6,835,250.
    EXPECT_EQ(Text(d, "TotalPotongan"), QStringLiteral("109750"));
    EXPECT_EQ(Text(d, "NetIncome"), QStringLiteral("6835250"));
    for (const QString& figure : Paycheck::Figures())
        EXPECT_TRUE(qobject_cast<QLineEdit*>(d->FieldControl(figure))->isReadOnly()) << figure.toStdString();

    d->FieldControl(QStringLiteral("Jamsostek"))->setFocus();
    Type(d->FieldControl(QStringLiteral("Jamsostek")), QStringLiteral("487000"));
    // 109,750 + 487,000 = 596,750; net 6,348,250.
    EXPECT_EQ(Text(d, "TotalPotongan"), QStringLiteral("596750"));
    EXPECT_EQ(Text(d, "NetIncome"), QStringLiteral("6348250"));
    d->FieldControl(QStringLiteral("PotonganLain"))->setFocus();
    Type(d->FieldControl(QStringLiteral("PotonganLain")), QStringLiteral("250000"));
    // + 250,000 = 846,750; net 6,098,250.
    EXPECT_EQ(Text(d, "TotalPotongan"), QStringLiteral("846750"));
    EXPECT_EQ(Text(d, "NetIncome"), QStringLiteral("6098250"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Stored("TotalPotongan", QStringLiteral("1001")), 846750);
    EXPECT_EQ(Stored("NetIncome", QStringLiteral("1001")), 6098250);
    EXPECT_EQ(Text(d, "NetIncome"), QStringLiteral("6098250"));   // reloaded as stored
}

// After the payroll Nina (555) is hired and punches 10 to 12 March, and Sari's pay check is
// deleted. Daftar Slip Gaji names both; Generate Slip Gaji makes their pay checks, numbered
// after the period's last, and leaves Hadi's as it was.
TEST_F(PaidMarch, AnEmployeeWithCardsAndNoPayCheckIsNamedAndPaid)
{
    Run("INSERT INTO Employee (NIP, Nama, Status, Dept, Divisi, EmpType, GP, TJabatan, TKesehatan, TLain, TTransport, "
        "Incentive, BJabatanG, TMakan) VALUES ('555', 'Nina', 'TK/0', 'PRD', 'D1', 'BLN', 4000000, 0, 0, 0, 0, 0, 0, 0)");
    cardstore::Inputs inputs(*gConnect->ConnnectionObject());
    for (int day = 10; day <= 12; ++day) {
        const QDate date(2026, 3, day);
        ASSERT_TRUE(cardstore::ClockIn(inputs, {QStringLiteral("555"), cardrule::SheetId(date),
                                                cardrule::MomentOf(QDateTime(date, QTime(8, 0))), false})
                        .written);
        ASSERT_TRUE(cardstore::ClockOut(inputs, {QStringLiteral("555"), cardrule::SheetId(date),
                                                 cardrule::MomentOf(QDateTime(date, QTime(16, 0))), false})
                        .written);
    }
    // A supervisor's status for her 13 March: kept, and his box says she is not paid.
    cardstore::Pricing priced;
    QString tcid;
    {
        ado::Transaction transaction(*gConnect->ConnnectionObject());
        tcid = cardstore::SetStatus(inputs, QString(), QStringLiteral("555"), QDate(2026, 3, 13), QStringLiteral("IJINP"),
                                    priced);
        transaction.Commit();
    }
    EXPECT_EQ(priced.told.join(QLatin1Char('\n')),
              QStringLiteral("Kartu %1 (NIP 555, 13/03/2026) disimpan, tetapi slip gaji periode 202603 sudah dibuat dan "
                             "NIP 555 belum punya slip gaji (belum dibayar).\nSupaya terbayar: %2")
                  .arg(tcid, cardstore::RemakeAdvice(QStringLiteral("202603"))));
    // Nina's cards are whole (the fixture's own cards were written without their clock-time rows).
    EXPECT_EQ(cardstore::CheckCardTables(*gConnect->ConnnectionObject()).filter(QStringLiteral("555")).join(QLatin1Char('\n')).toStdString(), "");
    const QStringList hadi = Row(QStringLiteral("1001"));
    const QString hadiNo = StoredOf(QStringLiteral("PaycheckNo"), QStringLiteral("1001"), QStringLiteral("202603")).toString();
    ASSERT_EQ(hadiNo, QStringLiteral("202603-0001"));
    Run("DELETE FROM Paycheck WHERE EmployeeID='1002'");

    boxes.ClearCalls();
    OpenList();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(
        QLatin1String("2 karyawan belum punya slip gaji periode 202603 (belum dibayar):\n"
                      "NIP 1002 (Sari)\nNIP 555 (Nina)\n\nSupaya slip gaji membayar kartu: Generate Slip Gaji periode "
                      "202603 lagi.")))
        << boxes.Last().prompt.toStdString();

    boxes.ClearCalls();
    boxes.Queue(ui::vbYes);
    Generate(QStringLiteral("202603"));
    ASSERT_EQ(boxes.Count(), 2);
    // Sari, by hand: gross 5,000,000 + 300,000 + meals 75,000 = 5,375,000; PKP 5,375,000 -
    // 200,000 - 4,875,000 = 300,000, tax 15,000; net 5,360,000. Nina: 4,000,000 under her
    // PTKP, no meal money: net 4,000,000.
    EXPECT_EQ(boxes.Calls()[0].prompt,
              QStringLiteral("Slip gaji periode 202603 sudah dibuat. 2 karyawan belum punya slip gaji periode 202603 "
                             "(belum dibayar):\nNIP 1002 (Sari): slip gaji baru, gaji bersih "
                             "5,360,000\nNIP 555 (Nina): slip gaji baru, gaji bersih 4,000,000\n\nBuat 2 slip gaji baru (NIP "
                             "1002, 555)? Hanya angka dari kartu "
                             "absen (hari, jam dan upah lembur, uang makan, gaji karyawan harian dan mingguan, tanggal "
                             "periode) dan yang mengikutinya yang berubah: gaji kotor, PPh 21 (dengan "
                             "tabel PPH hari ini dan PTKP seperti saat dibayar), total potongan dan gaji bersih; "
                             "nilai lain yang ada di slip gaji tetap, dan "
                             "slip gaji lain tidak diubah."));
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("2 slip gaji periode 202603 dibuat untuk karyawan yang belum "
                                                             "punya:\n202603-0002 (NIP 1002)\n202603-0003 (NIP 555)")))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 3);
    EXPECT_EQ(Stored("NetIncome", QStringLiteral("1002")), 5360000);
    EXPECT_EQ(Stored("NetIncome", QStringLiteral("555")), 4000000);
    EXPECT_EQ(Stored("DayIN", QStringLiteral("555")), 3);
    EXPECT_EQ(Stored("DayIjinP", QStringLiteral("555")), 1);
    EXPECT_EQ(Row(QStringLiteral("1001")), hadi);

    // Everyone paid: the period is refused again.
    boxes.ClearCalls();
    Generate(QStringLiteral("202603"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Periode tersebut sudah ada data \nTidak bisa diteruskan ?"));
}

// Hadi's slip, with UnpaidLeave, SignAccount, a loan instalment and SC typed: its earnings
// add up to Gaji kotor and its deductions to Total potongan; the loan and SC stand apart,
// marked as not deducted. Sari's slip carries neither and shows no such line.
// Daftar Slip Gaji, New, by keys, twice in one minute: PayPeriod 202603, the employee typed
// "b50 " (a small letter and a blank), Tab, Salary "1.500.000" and Jamsostek "25.000" as a
// clerk writes them, Ctrl+S: B50's pay check, as table Employee holds his NIP; then B51's,
// Salary "Rp 8.250.000" and Jamsostek "25.000,6", under a number of its own. " 1001", whom
// the run paid in March, is refused as his second pay check of the month; "Q999" names nobody
// and is refused. By hand, B50: gross 1,500,000 below the PTKP of 4,500,000, no tax; net
// 1,500,000 - 25,000 = 1,475,000; B51: Jamsostek "25.000,50" is 25,000.50 as in every amount
// box, held and shown so; 8,250,000 - 4,500,000 = 3,750,000 taxed 5 % = 187,500; net
// 8,250,000 - 187,500 - 25,000.50 = 8,037,499.50.
TEST_F(PaidMarch, AHandMadePayCheckNamesItsEmployeeAndTakesAmountsAsAClerkWritesThem)
{
    Run("INSERT INTO Employee (NIP, Nama, Status, Dept, Divisi, EmpType, GP, TJabatan, TKesehatan, TLain, TTransport, "
        "Incentive, BJabatanG, TMakan) VALUES ('B50', 'Bagus', 'TK/0', 'PRD', 'D1', 'BLN', 9000000, 0, 0, 0, 0, 0, 0, 0), "
        "('B51', 'Bima', 'TK/0', 'PRD', 'D1', 'BLN', 8000000, 0, 0, 0, 0, 0, 0, 0)");
    const QString hadi = StoredOf(QStringLiteral("PaycheckNo"), QStringLiteral("1001"), QStringLiteral("202603")).toString();
    frmPaycheck* d = nullptr;
    const auto make = [&](const QString& nip, const QString& salary, const QString& jamsostek = QStringLiteral("25.000")) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // the screen closed before
        d = NewByKeys();
        ASSERT_NE(d, nullptr);
        Retype(d->FieldControl(QStringLiteral("PayPeriod")), QStringLiteral("202603"));
        auto* employee = qobject_cast<QComboBox*>(d->FieldControl(QStringLiteral("EmployeeID")));
        employee->lineEdit()->setFocus();
        Retype(employee->lineEdit(), nip);
        QTest::keyClick(employee->lineEdit(), Qt::Key_Tab);
        QApplication::processEvents();
        for (const auto& [field, amount] : {std::pair{"Salary", salary}, std::pair{"Jamsostek", jamsostek}}) {
            QWidget* box = d->FieldControl(QString::fromLatin1(field));
            box->setFocus();
            Type(box, amount);
        }
        boxes.ClearCalls();
        PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    };
    const auto stored = [&](const char* column, const QString& nip) {
        return Value(QStringLiteral("select %1 from Paycheck where EmployeeID='%2'").arg(QLatin1String(column), nip));
    };
    make(QStringLiteral("b50 "), QStringLiteral("1.500.000"));
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Text(d, "EmployeeID"), QStringLiteral("B50"));
    EXPECT_EQ(stored("EmployeeID", QStringLiteral("B50")).toString(), QStringLiteral("B50"));
    EXPECT_EQ(stored("Salary", QStringLiteral("B50")).toDouble(), 1500000);
    EXPECT_EQ(stored("Jamsostek", QStringLiteral("B50")).toDouble(), 25000);
    EXPECT_EQ(stored("NetIncome", QStringLiteral("B50")).toDouble(), 1475000);
    Click(QStringLiteral("Close"));
    make(QStringLiteral("B51"), QStringLiteral("Rp 8.250.000"), QStringLiteral("25.000,50"));
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(stored("Jamsostek", QStringLiteral("B51")).toDouble(), 25000.5);
    EXPECT_EQ(stored("NetIncome", QStringLiteral("B51")).toDouble(), 8037499.5);
    EXPECT_EQ(qobject_cast<MaskEdBox*>(d->FieldControl(QStringLiteral("Jamsostek")))->FormattedText(),
              QStringLiteral("25,000.50"));
    EXPECT_NE(stored("PaycheckNo", QStringLiteral("B51")).toString(), stored("PaycheckNo", QStringLiteral("B50")).toString());
    Click(QStringLiteral("Close"));

    make(QStringLiteral(" 1001"), QStringLiteral("7.000.000"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("NIP 1001 sudah punya slip gaji periode 202603 (%1): satu karyawan satu "
                                                  "slip gaji per periode. Buka slip gaji itu untuk mengoreksinya. Tidak bisa "
                                                  "disimpan.")
                                       .arg(hadi));
    auto* employee = qobject_cast<QComboBox*>(d->FieldControl(QStringLiteral("EmployeeID")));
    employee->lineEdit()->setFocus();
    Retype(employee->lineEdit(), QStringLiteral("Q999"));
    QTest::keyClick(employee->lineEdit(), Qt::Key_Tab);
    boxes.ClearCalls();
    PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Slip gaji %1: NIP Q999 tidak ada di Daftar Karyawan. Tidak bisa disimpan.")
                                       .arg(Text(d, "PaycheckNo")));
    boxes.Queue(ui::vbNo);
    PressInMainWindow(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 4);
}

// B50 (K/2, PTKP 5,625,000) worked 2 to 5 March, meal 25,000 a day, and two hours' overtime
// on the 3rd (60,000); a leave pay of 150,000 and Jamsostek 142,500 are typed on his pay
// check. By hand: gross 10,000,000 + 500,000 + 115,000 + 300,000 + meals 100,000 + overtime
// 60,000 + leave 150,000 = 11,225,000; PKP 11,225,000 - job cost 500,000 - 5,625,000 =
// 5,100,000; tax 5 % = 255,000, none borne by the government (its base 950,000 is below the
// PTKP); net 11,225,000 - 255,000 - 142,500 = 10,827,500. The worksheet of his March equals
// it: row 3 holds the allowances with overtime and leave pay, row 9 the gross, row 10 the job
// cost, row 17 the PTKP, row 18 the PKP, rows 19, 21 and 23 the tax deducted. With a Status
// that names no PTKP row, it still shows the tax his pay check holds.
TEST_F(PaidMarch, TheWorksheetEqualsThePayCheck)
{
    Run("INSERT INTO PTKP (marital, ptkp) VALUES ('K/2', 5625000)");
    Run("INSERT INTO Employee (NIP, Nama, Kelamin, Status, Dept, Divisi, EmpType, GP, TJabatan, TKesehatan, TLain, "
        "TTransport, Incentive, BJabatanG, TMakan) VALUES ('B50', 'Bagus', 'L', 'K/2', 'PRD', 'D1', 'BLN', 10000000, 500000, "
        "115000, 0, 300000, 0, 500000, 25000)");
    for (int day = 2; day <= 5; ++day)
        Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, Status, "
                               "TotalUangMakan) VALUES (?, 'B50', 8, ?, 454545, ?, 'OUT', 25000)"),
                {QStringLiteral("T202603%1B50").arg(day, 2, 10, QLatin1Char('0')), int32_t(day == 3 ? 2 : 0),
                 day == 3 ? 60000.0 : 0.0});
    Paycheck pay;
    pay.SetPaycheckNo(QStringLiteral("202603-0003"));
    pay.SetEmployeeID(QStringLiteral("B50"));
    pay.SetPayPeriod(QStringLiteral("202603"));
    Employee emp;
    ASSERT_TRUE(emp.Load(Variant(QStringLiteral("B50"))));
    pay.Take(Paycheck::FromEmployee(emp, Variant(QStringLiteral("2026-03-01 00:00:00")).toDate(),
                                    Variant(QStringLiteral("2026-03-31 00:00:00")).toDate()));
    pay.TakeCards(TimeCardDetail::NipCardSums(QStringLiteral("B50"), QStringLiteral("T20260301"), QStringLiteral("T20260331")));
    pay.SetUnpaidLeave(150000);
    pay.SetJamsostek(142500);
    ASSERT_TRUE(pay.Save());
    ASSERT_EQ(Stored("GrossIncome", QStringLiteral("B50")), 11225000);
    ASSERT_EQ(Stored("NetIncome", QStringLiteral("B50")), 10827500);

    ClickMenu(QStringLiteral("RinciPPh21"));
    QMdiSubWindow* sub = gMainForm->MdiArea()->activeSubWindow();
    auto* w = sub ? qobject_cast<frmRinciPph21*>(sub->widget()) : nullptr;
    ASSERT_NE(w, nullptr);
    const auto show = [&] {
        w->txtNip->setText(QStringLiteral("B50"));
        w->txtTahun->setCurrentText(QStringLiteral("2026"));
        w->txtBulan->setCurrentIndex(2);
        QTest::mouseDClick(w->txtNip, Qt::LeftButton);
        QStringList cells;
        for (int k = 0; k < 26; ++k)
            cells << w->Cell(0, k)->text();
        return cells;
    };
    const QStringList march = {"10000000", "", "1225000", "0", "0", "0", "11225000", "0", "11225000", "500000", "0", "0",
                               "500000", "10725000", "0", "10725000", "5625000", "5100000", "255000", "0", "255000", "0",
                               "0", "255000", "0", "0"};
    EXPECT_EQ(show(), march);
    EXPECT_EQ(w->Cell(2, 8)->text(), QStringLiteral("11225000"));   // January to March: March alone
    EXPECT_EQ(w->Cell(2, 23)->text(), QStringLiteral("255000"));
    Run("UPDATE Employee SET Status = 'K/9' WHERE NIP = 'B50'");
    EXPECT_EQ(show(), march);
    EXPECT_EQ(w->txtStatus->text(), QStringLiteral("K/9"));
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
}

TEST_F(PaidMarch, ThePaySlipsLinesAddUp)
{
    ShipReports();
    TypeOn(QStringLiteral("1001"), {{"UnpaidLeave", "100000"}, {"SignAccount", "40000"}, {"Jamsostek", "50000"},
                                    {"PotonganLain", "25000"}, {"LoanInstallment", "200000"}, {"SC", "15000"}});
    boxes.ClearCalls();
    QPointer<QTimer> watch = PickLines({QStringLiteral("PRD"), QStringLiteral("202603")});
    ClickMenu(QStringLiteral("CetakSlipGaji"));
    delete watch.data();
    ASSERT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    const QString text = ShownReport();
    const auto amount = [&text](const QString& caption) {
        const QRegularExpression line(QRegularExpression::escape(caption) + QStringLiteral("\\s+([0-9,]+)"));
        const QRegularExpressionMatch m = line.match(text);
        return m.hasMatch() ? m.captured(1).remove(QLatin1Char(',')).toDouble() : -1.0;
    };
    // By hand: 6,000,000 + 500,000 + 300,000 + 75,000 + 70,000 + 100,000 = 7,045,000; PKP
    // 2,295,000, tax 114,750; deductions 40,000 + 50,000 + 25,000 + 114,750 = 229,750; net
    // 6,815,250.
    double earnings = 0, deductions = 0;
    for (const char* caption : {"Gaji pokok", "Tunjangan jabatan", "Tunjangan kesehatan", "Tunjangan transport",
                                "Tunjangan lain", "Uang makan", "Upah lembur", "Insentif", "Uang cuti"})
        earnings += amount(QString::fromLatin1(caption));
    for (const char* caption : {"Potongan rekening", "Jamsostek", "Potongan lain", "PPh 21"})
        deductions += amount(QString::fromLatin1(caption));
    EXPECT_EQ(amount(QStringLiteral("Uang cuti")), 100000);
    EXPECT_EQ(amount(QStringLiteral("Potongan rekening")), 40000);
    EXPECT_EQ(earnings, 7045000) << text.toStdString();
    EXPECT_EQ(amount(QStringLiteral("Gaji kotor")), 7045000);
    EXPECT_EQ(deductions, 229750) << text.toStdString();
    EXPECT_EQ(amount(QStringLiteral("Total potongan")), 229750);
    EXPECT_EQ(amount(QStringLiteral("Gaji bersih")), 6815250);
    EXPECT_EQ(amount(QStringLiteral("Cicilan (tidak dipotong)")), 200000);
    EXPECT_EQ(amount(QStringLiteral("SC (tidak dipotong)")), 15000);

    // Daftar Slip Gaji's line of Hadi: earnings 6,000,000 + allowances 800,000 + meals 75,000
    // + overtime 70,000 + incentive and leave 100,000 = gross 7,045,000; deductions 115,000 +
    // tax 114,750 = 229,750; net 6,815,250; then the loan and SC, not deducted.
    frmPaycheckList* list = OpenList();
    ASSERT_NE(list, nullptr);
    watch = PickLine(QStringLiteral("202603"));
    Click(QStringLiteral("Print"));
    delete watch.data();
    const QString listed = ShownReport();
    EXPECT_TRUE(listed.contains(QLatin1String("Cicilan dan SC tidak dipotong"))) << listed.toStdString();
    QString hadiLine;
    for (const QString& line : listed.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("Hadi")))
            hadiLine = line;
    QStringList figures;
    for (auto it = QRegularExpression(QStringLiteral("[0-9][0-9,]*")).globalMatch(hadiLine.section(QStringLiteral("Hadi"), 1));
         it.hasNext();)
        figures << it.next().captured(0).remove(QLatin1Char(','));
    EXPECT_EQ(figures, QStringList({"6000000", "800000", "75000", "70000", "100000", "7045000", "115000", "114750", "229750",
                                    "6815250", "200000", "15000"}))
        << hadiLine.toStdString();

    // Sari's slip: no loan, no SC, no line for them.
    watch = PickLines({QStringLiteral("ADM"), QStringLiteral("202603")});
    ClickMenu(QStringLiteral("CetakSlipGaji"));
    delete watch.data();
    const QString sari = ShownReport();
    EXPECT_TRUE(sari.contains(QLatin1String("Sari"))) << sari.toStdString();
    EXPECT_FALSE(sari.contains(QLatin1String("tidak dipotong"))) << sari.toStdString();
}

// Ctrl+N on the pay-slip list, Ctrl+W and Yes to "save it?": a pay check without an
// employee is refused naming the field, and stays on screen; nothing is stored.
// March 2026 of a site with every pay type. M07 is paid weekly (MGN) 1,000,003: a day is
// 1,000,003 / 7 = 142,857.5714; he worked 2 to 13 March, ten days: 1,428,575.71, under his
// PTKP (TK/0, 4,500,000), so no tax and a net of 1,428,575.71. F01 is monthly (BLN)
// 5,000,000 with a job cost of 23,247.81 and a meal of 25,000 on his two days: gross
// 5,050,000, PKP 5,050,000 - 23,247.81 - 4,500,000 = 526,752.19. H05 is daily (HRN) with
// three days of 150,000 + 25,000. The payroll run pays the three; their pay checks deleted,
// the clerk makes each by hand on Daftar Slip Gaji (New, the NIP typed as " m07 ", the
// period 202603, Ctrl+S) without typing a figure: each is saved, equal to the run's.
class EveryPayType : public PaycheckScreens {
protected:
    void SetUp() override
    {
        PaycheckScreens::SetUp();
        RealSiteMarch("('M07', 'Maman', 'TK/0', 'PRD', 'D1', 'MGN', 1000003, 0, 0, 0, 0, 0, 0, 0),"
                      "('F01', 'Fajar', 'TK/0', 'ADM', 'D2', 'BLN', 5000000, 0, 0, 0, 0, 0, 23247.81, 25000),"
                      "('H05', 'Hana', 'TK/0', 'PRD', 'D1', 'HRN', 150000, 0, 0, 0, 0, 0, 0, 25000)");
        const auto card = [this](const QString& nip, int day, double amount, double meal) {
            Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, "
                                   "Status, TotalUangMakan) VALUES (?, ?, 8, 0, ?, 0, 'OUT', ?)"),
                    {QStringLiteral("T202603%1%2").arg(day, 2, 10, QLatin1Char('0')).arg(nip), nip, amount, meal});
        };
        for (int day : {2, 3, 4, 5, 6, 9, 10, 11, 12, 13})
            card(QStringLiteral("M07"), day, 1000003.0 / 7, 0);
        for (int day : {2, 3})
            card(QStringLiteral("F01"), day, 0, 25000);
        for (int day : {2, 3, 4})
            card(QStringLiteral("H05"), day, 150000, 25000);
    }

    // The stored pay check of `nip` column by column, but its number, key and pay date.
    QStringList Row(const QString& nip)
    {
        return MarchRow(nip, {QStringLiteral("PaycheckNo"), QStringLiteral("SalaryNo"), QStringLiteral("PayDate")});
    }
};

TEST_F(EveryPayType, AHandMadePayCheckOfEveryPayTypeEqualsTheRunsOfTheSameCards)
{
    Generate(QStringLiteral("202603"));
    ASSERT_EQ(boxes.Count(), 1);
    ASSERT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("Selesai di generate"))) << boxes.Last().prompt.toStdString();
    const auto stored = [this](const char* column, const char* nip) {
        return StoredOf(QString::fromLatin1(column), QString::fromLatin1(nip), QStringLiteral("202603")).toDouble();
    };
    EXPECT_NEAR(stored("Salary", "M07"), 1428575.71, 0.01);
    EXPECT_NEAR(stored("NetIncome", "M07"), 1428575.71, 0.01);
    EXPECT_NEAR(stored("BJabatanG", "F01"), 23247.81, 0.001);
    EXPECT_NEAR(stored("GrossIncome", "F01"), 5050000, 0.001);
    EXPECT_NEAR(stored("PKP", "F01"), 526752.19, 0.001);
    EXPECT_NEAR(stored("Salary", "H05") + stored("TMakan", "H05"), 525000, 0.001);
    std::map<QString, QStringList> run;
    for (const char* nip : {"M07", "F01", "H05"})
        run[QString::fromLatin1(nip)] = Row(QString::fromLatin1(nip));
    Run("DELETE FROM Paycheck");

    for (const char* typed : {" m07 ", "F01", "h05"}) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // the screen closed before
        frmPaycheck* d = NewByKeys();
        ASSERT_NE(d, nullptr);
        Retype(d->FieldControl(QStringLiteral("PayPeriod")), QStringLiteral("202603"));
        auto* employee = qobject_cast<QComboBox*>(d->FieldControl(QStringLiteral("EmployeeID")));
        employee->lineEdit()->setFocus();
        Retype(employee->lineEdit(), QString::fromLatin1(typed));
        QTest::keyClick(employee->lineEdit(), Qt::Key_Tab);
        QApplication::processEvents();
        const QString nip = QString::fromLatin1(typed).trimmed().toUpper();
        if (nip == QLatin1String("M07")) {
            EXPECT_EQ(qobject_cast<MaskEdBox*>(d->FieldControl(QStringLiteral("Salary")))->FormattedText(),
                      QStringLiteral("1,428,575.7143"));   // 10,000,030 / 7, shown as held to four places
        }
        PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(boxes.Count(), 0) << typed << ": " << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
        EXPECT_EQ(Row(nip).join(QLatin1Char(' ')), run[nip].join(QLatin1Char(' '))) << typed;
        Click(QStringLiteral("Close"));
    }
}

TEST_F(PaycheckScreens, APayCheckWithoutAnEmployeeIsNotStored)
{
    Generate(QStringLiteral("200605"));
    frmPaycheck* d = NewByKeys();
    ASSERT_NE(d, nullptr);
    boxes.Queue(ui::vbYes);
    PressInMainWindow(Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 3);
    EXPECT_EQ(Active<frmPaycheck>(), d);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Last().prompt.contains(QStringLiteral("EmployeeID"))) << boxes.Last().prompt.toStdString();
}

// Cetak Slip Gaji prints a slip for every pay check of the period picked: May's run paid
// Ani, Budi and Citra, and Budi has no department. "(Semua karyawan)" at the head of the
// department list prints the three; at a site that set up no departments only the period
// is asked, and the three print; with no period to pick the clerk is told so.
TEST_F(PaycheckScreens, CetakSlipGajiPrintsTheSlipOfEveryPayCheckOfThePeriod)
{
    ShipReports();
    Run("UPDATE Employee SET Dept = NULL WHERE NIP = 'E02'");
    Generate(QStringLiteral("200605"));
    ASSERT_EQ(Count(QStringLiteral("Paycheck")), 3);
    const auto slips = [this](const QStringList& picks, QStringList* asked = nullptr) {
        boxes.ClearCalls();
        delete frmPreview::loaded();
        QPointer<QTimer> watch = asked ? PickLines(picks, {asked}) : PickLines(picks);
        ClickMenu(QStringLiteral("CetakSlipGaji"));
        delete watch.data();
        EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
        return ShownReport();
    };
    QString text = slips({QStringLiteral("(Semua karyawan)"), QStringLiteral("200605")});
    EXPECT_EQ(text.count(QLatin1String("SLIP GAJI")), 3) << text.toStdString();
    for (const char* s : {"Ani", "Budi", "Citra"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s;
    text = slips({QStringLiteral("PRD"), QStringLiteral("200605")});
    EXPECT_EQ(text.count(QLatin1String("SLIP GAJI")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Budi")));

    // A site without departments: one pick, of the period.
    Run("DELETE FROM Departments");
    Run("UPDATE Employee SET Dept = NULL");
    Run("UPDATE Paycheck SET Dept = NULL");
    QStringList periods;
    text = slips({QStringLiteral("200605")}, &periods);
    EXPECT_EQ(periods, QStringList({"200605", "200606"}));
    EXPECT_EQ(text.count(QLatin1String("SLIP GAJI")), 3) << text.toStdString();
    for (const char* s : {"Ani", "Budi", "Citra"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s;

    // No period to pick: said in words, nothing opens.
    Run("DELETE FROM PeriodID");
    boxes.ClearCalls();
    delete frmPreview::loaded();
    ClickMenu(QStringLiteral("CetakSlipGaji"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Belum ada periode gaji yang bisa dipilih: daftarnya masih kosong.");
    EXPECT_EQ(frmPreview::loaded(), nullptr);
}

TEST_F(PaycheckScreens, PaySlipCommandsReachTheReportWithTheirSelection)
{
    ShipReports();
    Generate(QStringLiteral("200605"));
    Run("INSERT INTO Paycheck (EmployeeID, Dept, PayPeriod, Salary, NetIncome) VALUES ('E02', 'ADM', '200606', 7777, 7000)");
    // June's slip of a PRD employee, to be left out of May's slips.
    Run("INSERT INTO Paycheck (EmployeeID, Dept, PayPeriod, Salary, GrossIncome, NetIncome) "
        "VALUES ('E01', 'PRD', '200606', 6666, 6666, 6000)");
    boxes.ClearCalls();

    // Cetak Slip Gaji: the picked department's slips of the picked pay period only.
    QStringList depts, periods;
    QPointer<QTimer> watch = PickLines({QStringLiteral("PRD"), QStringLiteral("200605")}, {&depts, &periods});
    ClickMenu(QStringLiteral("CetakSlipGaji"));
    delete watch.data();
    EXPECT_EQ(depts, QStringList({"(Semua karyawan)", "ADM", "PRD"}));
    EXPECT_EQ(periods, QStringList({"200605", "200606"}));   // as the pay-slip list asks
    ASSERT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    QString text = ShownReport();
    for (const char* s : {"E01", "Ani", "E03", "Citra", "1,180", "Periode 200605"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    for (const char* s : {"Budi", "7,777", "6,666", "200606"})
        EXPECT_FALSE(text.contains(QLatin1String(s))) << s;
    EXPECT_EQ(text.count(QLatin1String("SLIP GAJI")), 2);   // one slip each for Ani and Citra

    // June of the same department: Ani's June slip alone.
    watch = PickLines({QStringLiteral("PRD"), QStringLiteral("200606")});
    ClickMenu(QStringLiteral("CetakSlipGaji"));
    delete watch.data();
    text = ShownReport();
    EXPECT_EQ(text.count(QLatin1String("SLIP GAJI")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("6,666")));
    EXPECT_FALSE(text.contains(QLatin1String("Citra")));

    // A cancelled pick, of the department or of the period, opens nothing.
    for (const QStringList& answers : {QStringList{QString()}, QStringList{QStringLiteral("PRD"), QString()}}) {
        delete frmPreview::loaded();
        watch = PickLines(answers);
        ClickMenu(QStringLiteral("CetakSlipGaji"));
        delete watch.data();
        EXPECT_EQ(frmPreview::loaded(), nullptr);
    }
    // June holds the pay checks of Ani and Budi alone: its slips name Citra, whom its run
    // pays, as not paid, once for each print of June.
    const auto citraUnpaid = [this](int prints) {
        ASSERT_EQ(boxes.Count(), prints);
        for (const auto& box : boxes.Calls())
            EXPECT_TRUE(box.prompt.startsWith(
                QLatin1String("1 karyawan belum punya slip gaji periode 200606 (belum dibayar):\nNIP E03 (Citra)\n")))
                << box.prompt.toStdString();
    };
    citraUnpaid(1);

    // Print on the list screen: the pay-slip list of the picked period.
    frmPaycheckList* list = OpenList();
    ASSERT_NE(list, nullptr);
    watch = PickLine(QStringLiteral("200606"));
    Click(QStringLiteral("Print"));
    delete watch.data();
    text = ShownReport();
    EXPECT_TRUE(text.contains(QLatin1String("Periode: 200606"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("7,777")));
    EXPECT_TRUE(text.contains(QLatin1String("6,666")));
    EXPECT_FALSE(text.contains(QLatin1String("Citra")));   // May's only
    citraUnpaid(2);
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
    EXPECT_FALSE(text.contains(QChar(0x2026))) << text.left(3000).toStdString();   // no figure cut short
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
    // Pay checks of E01 with Salary s, allowances a each, Incentive i, Jamsostek j, taxed at
    // the PTKP of the employee's status, added up as every save adds a pay check up.
    void Pay(const char* period, double s, double a, double i, double j, const char* nip = "E01")
    {
        Paycheck pay;
        pay.SetMarital(rekamor::GetSQLValue(QStringLiteral("select Status from Employee where NIP=?"),
                                            {Variant(QString::fromLatin1(nip))})
                           .toString());
        pay.SetSalary(s);
        for (const char* allowance : {"TJabatan", "TTransport", "TMakan", "TKesehatan", "TLain"})
            pay.SetDataByName(QString::fromLatin1(allowance), Variant(a));
        pay.SetIncentive(i);
        pay.SetJamsostek(j);
        TaxTables taxes;
        pay.AddUp(taxes);
        QStringList columns = {QStringLiteral("EmployeeID"), QStringLiteral("PayPeriod"), QStringLiteral("Marital")};
        std::vector<Variant> values = {Variant(QString::fromLatin1(nip)), Variant(QString::fromLatin1(period)), Variant(pay.Marital())};
        for (const cardstore::PayCheckPart& part : cardstore::PayCheckParts())
            if (part.IsAmount()) {
                columns << part.Column();
                values.push_back(pay.GetDataByName(part.Column()));
            }
        Execute(QStringLiteral("INSERT INTO Paycheck (%1) VALUES (%2)")
                    .arg(columns.join(QLatin1Char(',')), QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                values);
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
    // Before any employee shows, the headings already name the month in the month box.
    EXPECT_EQ(w->Header(12)->text(), w->txtBulan->currentText());
    EXPECT_EQ(w->Header(14)->text(), QStringLiteral("Januari s/d ") + w->txtBulan->currentText());
    // The navigator on Ani: the identity comes from it, the PTKP from her status (TK: 100).
    w->adoRst->MoveFirst();
    EXPECT_EQ(w->txtNama->text(), QStringLiteral("Ani"));
    Show(w, QStringLiteral("E01"), 2006, 5);
    EXPECT_EQ(w->txtStatus->text(), QStringLiteral("TK"));
    EXPECT_EQ(w->Header(12)->text(), QStringLiteral("Mei"));
    EXPECT_EQ(w->Header(13)->text(), QStringLiteral("Januari s/d April"));
    EXPECT_EQ(w->Header(14)->text(), QStringLiteral("Januari s/d Mei"));

    // Each column equals the pay checks it reads. May: 350, tpph empty, 5 x 10; row 7 = 400 =
    // row 9, the gross; no job-cost deduction, so row 14 = 16 = 400; PTKP (TK) 100, PKP 300,
    // tax 50 % = 150, no bonus; the government bears 50 % of 950,000 - 100 = 474,950, all of
    // the 150, so row 22 = 150 and nothing is deducted (row 23). Jamsostek lowers no tax.
    const QStringList month = {"350", "", "50", "0", "0", "0", "400", "0", "400", "0", "0", "0", "0", "400", "0", "400",
                               "100", "300", "150", "0", "150", "0", "150", "0", "0", "0"};
    EXPECT_EQ(Column(w, 0), month);
    // Up to April of 2006 (April alone): 200, tpph 4, allowances 10, incentive 100; row 7 =
    // 214, row 9 = 314 = rows 14, 16; PTKP 100, row 18 = 214. Its pay check's gross (without
    // tpph, which no pay check counts) is 310, PKP 210, tax 105; the regular income's PKP
    // 114 is taxed 57, so the bonus adds 48; the government bears the 105.
    const QStringList upToLast = {"200", "4", "10", "0", "0", "0", "214", "100", "314", "0", "0", "0", "0", "314", "0",
                                  "314", "100", "214", "105", "0", "57", "48", "105", "0", "0", "0"};
    EXPECT_EQ(Column(w, 1), upToLast);
    // Up to May: April and May added row by row: 550, 4, 60; row 7 = 614, row 9 = 714; two
    // PTKPs 200, row 18 = 514; tax 105 + 150 = 255, of which 57 + 150 = 207 on the regular
    // income and 48 the bonus's; all borne by the government.
    const QStringList upToThis = {"550", "4", "60", "0", "0", "0", "614", "100", "714", "0", "0", "0", "0", "714", "0",
                                  "714", "200", "514", "255", "0", "207", "48", "255", "0", "0", "0"};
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
    EXPECT_EQ(w->Header(13)->text(), QStringLiteral("-"));   // no month of the year before January
    EXPECT_EQ(w->Header(14)->text(), QStringLiteral("Januari s/d Januari"));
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

    // A month typed as the list names it counts; anything else is refused in the error box.
    w->txtBulan->lineEdit()->selectAll();
    QTest::keyClicks(w->txtBulan->lineEdit(), QStringLiteral("mei"));
    QTest::mouseDClick(w->txtNip, Qt::LeftButton);
    EXPECT_EQ(w->Header(12)->text(), QStringLiteral("Mei"));
    EXPECT_EQ(boxes.Count(), 0);
    w->txtBulan->lineEdit()->selectAll();
    QTest::keyClicks(w->txtBulan->lineEdit(), QStringLiteral("Mai"));
    QTest::mouseDClick(w->txtNip, Qt::LeftButton);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.contains(QLatin1String("Module: Lumora")));
    EXPECT_TRUE(boxes.Last().prompt.contains(QLatin1String("Bulan \"Mai\" tidak dikenal")));
    EXPECT_EQ(w->Header(12)->text(), QStringLiteral("Mei"));

    // The menu brings the open worksheet forward.
    ClickMenu(QStringLiteral("RinciPPh21"));
    EXPECT_EQ(Open(), w);
}

// A file of layout 7 (the tables of a4cb28e) with Ani's pay check of May 2006 as the payroll
// run wrote it, every part with its value. Opened, the file is brought to the newest layout:
// every part of the pay check holds a value (a part added since, its layout step's), and the
// worksheet shows May as the first worksheet test does: salary 350, allowances 5 x 10,
// Jamsostek 7; row 7 = 400; the tax of 400 - PTKP 100 at 50 % = 150.
TEST_F(Worksheet, PayChecksOfAFileOfAnEarlierLayoutShowWhole)
{
    const char* const rows = R"(
INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 100);
INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 1000000, 0.5), ('2', 1000000, 1e12, 0.25);
INSERT INTO Employee (NIP, Nama, Kelamin, Status, Dept, EmpType, GP) VALUES ('E01', 'Ani', 'P', 'TK', 'PRD', 'BLN', 350);
INSERT INTO Paycheck (PaycheckNo, EmployeeID, Dept, Divisi, EmpLevel, AccountNo, PayDate, PeriodStart, PeriodEnd,
    PayPeriod, PayType, Position, BJabatanG, DayAlpha, DayIjinK, DayIjinP, DayIN, DaySDSK, DaySTSK, GrossIncome,
    Incentive, Jamsostek, LoanInstallment, Marital, NetIncome, OTHour, PKP, PotonganLain, PPH21Dibayar,
    PPH21Pemerintah, PPH21Terutang, PTKP, Salary, SC, SignAccount, TJabatan, TKesehatan, TLain, TMakan,
    TotalPotongan, TTransport, UnpaidLeave, WageOverTime) VALUES
    ('200605-0001', 'E01', 'PRD', '', '', '', '2006-05-31 00:00:00', '2006-05-01 00:00:00', '2006-05-31 00:00:00',
    '200605', 'BLN', '', 0, 0, 0, 0, 2, 0, 0, 400, 0, 7, 0, 'TK', 393, 0, 300, 0, 0, 474950, 150, 100, 350, 0, 0,
    10, 10, 10, 10, 7, 10, 0, 0);
)";
    gConnect->Disconnect();
    ASSERT_EQ(WriteEarlierFile(db.path(), SourceDir + QStringLiteral("/tests/platform/ado/layouts/schema-a4cb28e.sql"),
                               rows, 7)
                  .toStdString(),
              "");
    ASSERT_TRUE(gConnect->Connect(db.connectionString(), 2));
    for (const cardstore::PayCheckPart& part : cardstore::PayCheckParts()) {
        if (part.IsAmount()) {
            EXPECT_EQ(Value(QStringLiteral("select count(*) from Paycheck where %1 is null").arg(part.Column())).toLong(), 0)
                << part.column;
        }
    }

    frmRinciPph21* w = Open();
    ASSERT_NE(w, nullptr);
    Show(w, QStringLiteral("E01"), 2006, 5);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    // As the first worksheet test shows May: the pay check's PTKP 100, PKP 300, tax 150 borne
    // by the government.
    const QStringList month = {"350", "", "50", "0", "0", "0", "400", "0", "400", "0", "0", "0", "0", "400", "0", "400",
                               "100", "300", "150", "0", "150", "0", "150", "0", "0", "0"};
    EXPECT_EQ(Column(w, 0), month);
    EXPECT_EQ(Column(w, 2)[6], QStringLiteral("400"));
}

// Another program deletes the month's pay check (a payroll run again) after the worksheet
// found it and before it read the year's sums: the worksheet shows its figures from one
// state of the file, the month and the year to date as they were read, with no box. The deletion is
// made by a second connection to the file at the moment the sums' statement starts.
TEST_F(Worksheet, APayCheckDeletedWhileTheWorksheetReadsItShowsOneStateOfTheFile)
{
    Pay("200605", 350, 10, 0, 7);
    frmRinciPph21* w = Open();
    ASSERT_NE(w, nullptr);
    // The figures as the file holds them before the deletion.
    Show(w, QStringLiteral("E01"), 2006, 5);
    const QStringList month = Column(w, 0), toDate = Column(w, 2);
    ASSERT_NE(month, QStringList(26, QStringLiteral("0")));
    boxes.ClearCalls();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(db.path()).constData(), &other), SQLITE_OK);
    struct Deletion {
        sqlite3* other;
        bool armed = true;
    } deletion{other};
    sqlite3_trace_v2(
        gConnect->ConnnectionObject()->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            auto* d = static_cast<Deletion*>(context);
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            if (d->armed && sql && QByteArray(sql).toLower().contains("payperiod>=")) {
                d->armed = false;
                sqlite3_exec(d->other, "DELETE FROM Paycheck WHERE EmployeeID = 'E01' AND PayPeriod = '200605'", nullptr,
                             nullptr, nullptr);
            }
            return 0;
        },
        &deletion);
    Show(w, QStringLiteral("E01"), 2006, 5);
    sqlite3_trace_v2(gConnect->ConnnectionObject()->handle(), 0, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(deletion.armed);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Column(w, 0), month);
    EXPECT_EQ(Column(w, 2), toDate);
    // Opened again, the worksheet shows what is there: no pay check for May.
    Show(w, QStringLiteral("E01"), 2006, 5);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(Column(w, 2), QStringList(26, QStringLiteral("0")));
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
    // Budi's pay check, taxed at his PTKP (K1, 1,000,000): PKP 500,000, all in the first
    // bracket at 50 % = 250,000. (Ani's 100 would give 500,000 + 499,900 x 25 % = 624,975.)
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

TEST_F(Worksheet, RefreshShowsTheFiltersFirstEmployeeForTheChosenMonthAtOnce)
{
    Pay("200605", 350, 10, 0, 7, "E03");
    Pay("200604", 999, 0, 0, 0, "E03");
    frmRinciPph21* w = Open();
    ASSERT_NE(w, nullptr);
    QStringList depts;
    for (int i = 0; i < w->txtDept->count(); ++i)
        depts << w->txtDept->itemText(i);
    EXPECT_EQ(depts, QStringList({"ADM", "PRD"}));
    EXPECT_EQ(w->txtDept->currentText(), QString());

    // The clerk types the year and the month, picks PRD and D2 and presses Refresh.
    Retype(w->txtTahun->lineEdit(), QStringLiteral("2006"));
    Retype(w->txtBulan->lineEdit(), QStringLiteral("Mei"));
    w->txtDept->setFocus();
    QTest::keyClicks(w->txtDept, QStringLiteral("P"));
    w->txtDivisi->setFocus();
    QTest::keyClicks(w->txtDivisi, QStringLiteral("D2"));
    ASSERT_EQ(w->txtDept->currentText(), QStringLiteral("PRD"));
    ASSERT_EQ(w->txtDivisi->currentText(), QStringLiteral("D2"));
    QTest::mouseClick(w->cmdRefresh, Qt::LeftButton);
    EXPECT_EQ(w->adoRst->Recordset()->Filter(), QStringLiteral(" Dept='PRD' and  Divisi='D2'"));
    // Citra and her May figures at once, under May's headings.
    EXPECT_EQ(w->txtNip->text(), QStringLiteral("E03"));
    EXPECT_EQ(w->txtNama->text(), QStringLiteral("Citra"));
    EXPECT_EQ(w->Header(12)->text(), QStringLiteral("Mei"));
    EXPECT_EQ(w->Header(13)->text(), QStringLiteral("Januari s/d April"));
    EXPECT_EQ(w->Header(14)->text(), QStringLiteral("Januari s/d Mei"));
    EXPECT_EQ(w->Cell(0, 0)->text(), QStringLiteral("350"));
    EXPECT_EQ(w->Cell(1, 0)->text(), QStringLiteral("999"));
    EXPECT_EQ(w->Cell(2, 0)->text(), QStringLiteral("1349"));
    w->adoRst->findChild<QToolButton*>(QStringLiteral("Next"))->click();
    EXPECT_EQ(w->txtNip->text(), QStringLiteral("E03"));   // the only one

    // Another month and Refresh again: the same employee in April.
    Retype(w->txtBulan->lineEdit(), QStringLiteral("April"));
    QTest::mouseClick(w->cmdRefresh, Qt::LeftButton);
    EXPECT_EQ(w->Header(12)->text(), QStringLiteral("April"));
    EXPECT_EQ(w->Cell(0, 0)->text(), QStringLiteral("999"));

    // A filter that matches nobody (ADM and D1) leaves nobody's figures on show.
    w->txtDivisi->setFocus();
    QTest::keyClick(w->txtDivisi, Qt::Key_Up);
    w->txtDept->setFocus();
    QTest::keyClick(w->txtDept, Qt::Key_Up);
    ASSERT_EQ(w->txtDept->currentText(), QStringLiteral("ADM"));
    ASSERT_EQ(w->txtDivisi->currentText(), QStringLiteral("D1"));
    QTest::mouseClick(w->cmdRefresh, Qt::LeftButton);
    EXPECT_EQ(w->txtNip->text(), QString());
    EXPECT_EQ(w->txtNama->text(), QString());
    EXPECT_EQ(Column(w, 0), QStringList(26, QString()));
    EXPECT_EQ(Column(w, 2), QStringList(26, QString()));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(Worksheet, OneTrillionShowsWholeUnderHeadingsApartAndWholeLabels)
{
    // Today's brackets (5/15/25/30/35 %) and a PTKP of 54,000,000 for TK.
    Run("DELETE FROM PPH");
    Run("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 60000000, 0.05), "
        "('2', 60000000, 250000000, 0.15), ('3', 250000000, 500000000, 0.25), ('4', 500000000, 5000000000, 0.3), "
        "('5', 5000000000, 100000000000000, 0.35)");
    Run("UPDATE PTKP SET ptkp = 54000000 WHERE marital = 'TK'");
    // Ani earns a trillion a month, five allowances of 1,000,000, a bonus of 100,000,000
    // and pays 2,000,000 Jamsostek, January to March 2006.
    for (const char* period : {"200601", "200602", "200603"})
        Pay(period, 1e12, 1e6, 1e8, 2e6);
    frmRinciPph21* w = Open();
    ASSERT_NE(w, nullptr);
    Retype(w->txtTahun->lineEdit(), QStringLiteral("2006"));
    Retype(w->txtBulan->lineEdit(), QStringLiteral("Maret"));
    w->txtDept->setFocus();
    QTest::keyClicks(w->txtDept, QStringLiteral("P"));
    QTest::mouseClick(w->cmdRefresh, Qt::LeftButton);   // PRD by name: Ani first
    ASSERT_EQ(w->txtNama->text(), QStringLiteral("Ani"));

    // The tax of a PKP above 5,000,000,000: 3,000,000 + 28,500,000 + 62,500,000 +
    // 1,350,000,000 = 1,444,000,000 for the first four layers, plus 35 % of the rest.
    // March: gross 1,000,105,000,000, PKP 1,000,051,000,000, rest 995,051,000,000 x 35 % =
    // 348,267,850,000, tax 349,711,850,000, all deducted (the PTKP is above the government's
    // base); without the bonus the PKP is 999,951,000,000, taxed 349,676,850,000, so the
    // bonus adds 35,000,000.
    const QStringList month = {"1000000000000", "", "5000000", "0", "0", "0", "1000005000000", "100000000",
                               "1000105000000", "0", "0", "0", "0", "1000105000000", "0", "1000105000000", "54000000",
                               "1000051000000", "349711850000", "0", "349676850000", "35000000", "0", "349711850000",
                               "0", "0"};
    EXPECT_EQ(Column(w, 0), month);
    // January and February: twice March.
    const QStringList upToLast = {"2000000000000", "", "10000000", "0", "0", "0", "2000010000000", "200000000",
                                  "2000210000000", "0", "0", "0", "0", "2000210000000", "0", "2000210000000", "108000000",
                                  "2000102000000", "699423700000", "0", "699353700000", "70000000", "0", "699423700000",
                                  "0", "0"};
    EXPECT_EQ(Column(w, 1), upToLast);
    // January to March: three times March.
    const QStringList upToThis = {"3000000000000", "", "15000000", "0", "0", "0", "3000015000000", "300000000",
                                  "3000315000000", "0", "0", "0", "0", "3000315000000", "0", "3000315000000",
                                  "162000000", "3000153000000", "1049135550000", "0", "1049030550000", "105000000", "0",
                                  "1049135550000", "0", "0"};
    EXPECT_EQ(Column(w, 2), upToThis);
    EXPECT_EQ(w->Header(12)->text(), QStringLiteral("Maret"));
    EXPECT_EQ(w->Header(13)->text(), QStringLiteral("Januari s/d Februari"));
    EXPECT_EQ(w->Header(14)->text(), QStringLiteral("Januari s/d Maret"));

    // Every figure whole in its box, every label whole, the headings apart and whole.
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 26; ++k) {
            QLineEdit* cell = w->Cell(c, k);
            QStyleOptionFrame option;
            option.initFrom(cell);
            option.rect = cell->rect();
            option.lineWidth = cell->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, cell);
            const QRect inside = cell->style()->subElementRect(QStyle::SE_LineEditContents, &option, cell);
            EXPECT_LE(cell->fontMetrics().horizontalAdvance(cell->text()) + 4, inside.width()) << c << "," << k;
        }
    for (QLabel* label : w->findChildren<QLabel*>(QStringLiteral("lbl"))) {
        if (label->property("Index").toInt() < 11)
            continue;
        const int room = label->contentsRect().width() - std::max(label->indent(), 0);
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), room) << label->text().toStdString();
    }
    for (int h = 11; h < 14; ++h)
        EXPECT_LT(w->Header(h)->geometry().right(), w->Header(h + 1)->geometry().left()) << h;
    // The longest heading of the year, and the widest figure a sum can reach, fit too.
    QLabel* heading = w->Header(13);
    const int room = heading->contentsRect().width() - heading->indent();
    EXPECT_LE(QFontMetrics(heading->font()).horizontalAdvance(QStringLiteral("Januari s/d September")), room);
    Shot("pph21_worksheet_trillion.png");
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace

// A slip prints under the department it was paid in, with the name it was paid with: May's
// run pays Ani and Citra in PRD; then Ani moves to ADM and Citra leaves (her row deleted).
// Cetak Slip Gaji for PRD still prints both May slips, Citra's with her name; ADM's holds
// Budi's alone.
TEST_F(PaycheckScreens, ASlipPrintsUnderTheDepartmentItWasPaidInWithTheNameItWasPaidWith)
{
    ShipReports();
    Generate(QStringLiteral("200605"));
    ASSERT_EQ(Count(QStringLiteral("Paycheck")), 3);
    Run("UPDATE Employee SET Dept = 'ADM' WHERE NIP = 'E01'");
    Run("DELETE FROM Employee WHERE NIP = 'E03'");
    const auto slips = [this](const QString& dept) {
        boxes.ClearCalls();
        delete frmPreview::loaded();
        QPointer<QTimer> watch = PickLines({dept, QStringLiteral("200605")});
        ClickMenu(QStringLiteral("CetakSlipGaji"));
        delete watch.data();
        return ShownReport();
    };
    QString text = slips(QStringLiteral("PRD"));
    EXPECT_EQ(text.count(QLatin1String("SLIP GAJI")), 2) << text.toStdString();
    for (const char* s : {"Ani", "Citra"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Budi")));
    text = slips(QStringLiteral("ADM"));
    EXPECT_EQ(text.count(QLatin1String("SLIP GAJI")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Budi")));
    EXPECT_FALSE(text.contains(QLatin1String("Ani")));
}

// Five of March's pay checks struck on Daftar Slip Gaji, one Del at a time, and saved once:
// one box. P01, P02 and P03 (daily, 100,000 a day, meal 15,000) and M01 and M02 (monthly,
// GP 4,000,000, meal 15,000) worked 2-6 March; March's run paid each daily employee
// 5 x 115,000 = 575,000, each monthly one his GP and meals, 4,000,000 + 75,000 = 4,075,000.
// Raised since: P01 and P02 to 150,000 a day, M01 to 4,400,000. The box names what the next
// run pays those three for their freed days: P01 and P02 5 x (150,000 + 15,000) = 825,000;
// M01 his GP 4,400,000 + 75,000 = 4,475,000, as the run pays a monthly employee (not his
// cards' day prices). P03 and M02 are paid as before and not named.
TEST_F(PaycheckScreens, FiveStruckPayChecksSavedAreToldInOneBoxWithWhatTheNextRunPays)
{
    RealSiteMarch("('P01', 'Putra', 'TK/0', 'PRD', 'D1', 'HRN', 100000, 0, 0, 0, 0, 0, 0, 15000),"
                  "('P02', 'Purnama', 'TK/0', 'PRD', 'D1', 'HRN', 100000, 0, 0, 0, 0, 0, 0, 15000),"
                  "('P03', 'Prapti', 'TK/0', 'PRD', 'D1', 'HRN', 100000, 0, 0, 0, 0, 0, 0, 15000),"
                  "('M01', 'Made', 'TK/0', 'ADM', 'D2', 'BLN', 4000000, 0, 0, 0, 0, 0, 0, 15000),"
                  "('M02', 'Mira', 'TK/0', 'ADM', 'D2', 'BLN', 4000000, 0, 0, 0, 0, 0, 0, 15000)");
    {
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        for (const char* nip : {"P01", "P02", "P03", "M01", "M02"})
            for (int day = 2; day <= 6; ++day)
                ASSERT_TRUE(
                    cardstore::MakeCard(inputs, cardstore::NewCard{nip, QDate(2026, 3, day), 8 * 3600, 17 * 3600, "", "OUT"}));
    }
    Generate(QStringLiteral("202603"));
    ASSERT_EQ(Count(QStringLiteral("Paycheck")), 5);
    ASSERT_EQ(StoredOf(QStringLiteral("Salary + TMakan + WageOverTime"), QStringLiteral("M01"), QStringLiteral("202603")).toDouble(),
              4075000);
    for (const auto& [nip, gp] : {std::pair{"P01", 150000.0}, std::pair{"P02", 150000.0}, std::pair{"M01", 4400000.0}}) {
        Employee e;
        ASSERT_TRUE(e.Load(Variant(nip)));
        e.SetGP(gp);
        ASSERT_TRUE(e.Save());
    }
    frmPaycheckList* list = OpenList();
    ASSERT_NE(list, nullptr);
    Click(QStringLiteral("Refresh"));
    ASSERT_EQ(list->grid()->Rows(), 6);
    list->grid()->FlexGrid()->setFocus();
    boxes.ClearCalls();
    // Yes to each Del's question; M01's row is asked again, for the salary his raise makes
    // one the run would not give.
    for (int row = 1; row <= 5; ++row) {
        SelectRows(list->grid(), row, row);
        boxes.Queue(ui::vbYes);
        if (row == ListRowOf(list, QStringLiteral("M01")))
            boxes.Queue(ui::vbYes);
        Press(Qt::Key_Delete);
    }
    const int asked = boxes.Count();
    ASSERT_EQ(asked, 6);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 0);
    ASSERT_EQ(boxes.Count(), asked + 1);
    EXPECT_EQ(boxes.Last().prompt,
              QStringLiteral("Slip gaji dihapus. Hari kartu absen yang dibayarnya dihitung ulang dengan gaji dan tarif hari "
                             "ini (upah, lembur dan uang makan, sebelum -> sesudah):\nNIP M01: 5 hari, 4,075,000 -> 4,475,000\n"
                             "NIP P01: 5 hari, 575,000 -> 825,000\nNIP P02: 5 hari, 575,000 -> 825,000\nSlip gaji yang dibuat "
                             "lagi membayar angka sesudahnya.\n\nGenerate Slip Gaji periode 202603 akan membuat lagi slip gaji "
                             "5 karyawan yang belum punya slip gaji periode ini (NIP M01, M02, P01, P02, P03)."));
}

// Two offices on March's pay checks. Office A has Daftar Slip Gaji open; office B types
// PotonganLain 100,000 on Hadi's pay check and saves (by hand: deductions 109,750 + 100,000 =
// 209,750, net 6,945,000 - 209,750 = 6,735,250). A's Del on Hadi's row asks about B's
// deduction as a fresh list would; No keeps it. Struck, then changed by B again (Jamsostek
// 50,000) before A's Save: refused, named. Sari's pay check deleted by B and made anew by the
// run under another number while A's list shows the old one: A's delete names it, and
// deletes nothing.
TEST_F(PaidMarch, APayCheckChangedOrMadeAnewByAnotherOfficeIsAskedOrRefusedNeverDeletedSilently)
{
    ado::Connection officeB;
    officeB.Open(db.connectionString());
    const QString hadi = StoredOf(QStringLiteral("PaycheckNo"), QStringLiteral("1001"), QStringLiteral("202603")).toString();
    const QString sari = StoredOf(QStringLiteral("PaycheckNo"), QStringLiteral("1002"), QStringLiteral("202603")).toString();
    frmPaycheckList* list = OpenList();
    ASSERT_NE(list, nullptr);
    Click(QStringLiteral("Refresh"));
    const int hadiRow = ListRowOf(list, QStringLiteral("1001"));
    ASSERT_LT(hadiRow, list->grid()->Rows());
    officeB.Execute(QStringLiteral("UPDATE Paycheck SET PotonganLain=100000, TotalPotongan=209750, NetIncome=6735250 "
                                   "WHERE EmployeeID='1001'"));

    const auto strike = [&](int row, int typedAnswer) {
        boxes.ClearCalls();
        SelectRows(list->grid(), row, row);
        list->grid()->FlexGrid()->setFocus();
        boxes.Queue(ui::vbYes);
        boxes.Queue(typedAnswer);
        Press(Qt::Key_Delete);
    };
    strike(hadiRow, ui::vbNo);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().prompt,
              QStringLiteral("1 slip gaji yang dipilih memuat nilai yang berbeda dari yang dibuat Generate Slip Gaji dari data "
                             "karyawan hari ini (nilai yang diketik, atau data karyawan yang berubah sejak slip dibuat), yang "
                             "hilang bila slip gajinya dihapus:\n"
                             "%1 (NIP 1001): PotonganLain 100,000\n\nHapus juga?")
                  .arg(hadi));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Stored("PotonganLain", QStringLiteral("1001")), 100000);

    strike(hadiRow, ui::vbYes);
    officeB.Execute(QStringLiteral("UPDATE Paycheck SET Jamsostek=50000, TotalPotongan=259750, NetIncome=6685250 "
                                   "WHERE EmployeeID='1001'"));
    boxes.ClearCalls();
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Slip gaji %1 (NIP 1001) sudah diubah program lain (Jamsostek, "
                                                  "NetIncome, TotalPotongan); buka lagi.\nTidak ada slip gaji yang dihapus.")
                                       .arg(hadi))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 2);
    EXPECT_EQ(Stored("NetIncome", QStringLiteral("1001")), 6685250);

    // Escape drops the struck row; the list shows the file again.
    CancelChanges();
    const int sariRow = ListRowOf(list, QStringLiteral("1002"));
    ASSERT_LT(sariRow, list->grid()->Rows());
    officeB.Execute(QStringLiteral("DELETE FROM Paycheck WHERE EmployeeID='1002'"));
    officeB.Execute(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, Salary) "
                                   "VALUES ('202603-0003', '1002', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', "
                                   "5000000)"));
    strike(sariRow, ui::vbYes);
    boxes.ClearCalls();
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Slip gaji %1 (NIP 1002) sudah dihapus program lain, dan slip gaji "
                                                  "202603-0003 dibuat lagi untuk NIP 1002 periode 202603; buka lagi.\n"
                                                  "Tidak ada slip gaji yang dihapus.")
                                       .arg(sari))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 2);
    EXPECT_EQ(Stored("Salary", QStringLiteral("1002")), 5000000);
}

// 1003 (monthly, meal 20,000) worked 1-19 April and clocked in on the 20th. His April pay
// check typed by hand (Ctrl+N, period 202604, NIP 1003: DayIN 19 shown, meals 380,000), an
// incentive of 100,000 typed; the terminal completes his 20 April meanwhile (its own
// connection). Ctrl+S stores the pay check as his cards stand, and the screen shows it: DayIN
// 20, meals 20 x 20,000 = 400,000, the incentive as typed; no box.
TEST_F(PaycheckScreens, AHandMadePayCheckTakesTheCardsAsTheyStandWhenItIsSaved)
{
    RealSiteMarch("('1003', 'Joko', 'TK/0', 'PRD', 'D1', 'BLN', 4000000, 0, 0, 0, 0, 0, 0, 20000)");
    Run("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (4, '2026-04-01 00:00:00', "
        "'2026-04-30 00:00:00', '202604')");
    {
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        for (int day = 1; day <= 19; ++day)
            ASSERT_TRUE(cardstore::MakeCard(
                inputs, cardstore::NewCard{"1003", QDate(2026, 4, day), 8 * 3600, 17 * 3600, "", "OUT"}));
    }
    ado::Connection terminal;
    terminal.Open(db.connectionString());
    cardstore::Inputs atTheGate(terminal);
    const auto punch = [&](bool in, int hour) {
        const cardstore::Punch p{QStringLiteral("1003"), cardrule::SheetId(QDate(2026, 4, 20)),
                                 cardrule::MomentOf(QDateTime(QDate(2026, 4, 20), QTime(hour, 0))), false};
        const cardstore::PunchVerdict v = in ? cardstore::ClockIn(atTheGate, p) : cardstore::ClockOut(atTheGate, p);
        EXPECT_TRUE(v.written) << v.message.toStdString();
    };
    punch(true, 8);

    frmPaycheck* d = NewByKeys();
    ASSERT_NE(d, nullptr);
    Retype(d->FieldControl(QStringLiteral("PayPeriod")), QStringLiteral("202604"));
    auto* employee = qobject_cast<QComboBox*>(d->FieldControl(QStringLiteral("EmployeeID")));
    employee->lineEdit()->setFocus();
    Retype(employee->lineEdit(), QStringLiteral("1003"));
    QTest::keyClick(employee->lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(Text(d, "DayIN"), QStringLiteral("19"));
    QWidget* incentive = d->FieldControl(QStringLiteral("Incentive"));
    incentive->setFocus();
    Retype(incentive, QStringLiteral("100.000"));
    QTest::keyClick(incentive, Qt::Key_Tab);

    punch(false, 17);
    boxes.ClearCalls();
    PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(StoredOf(QStringLiteral("DayIN"), QStringLiteral("1003"), QStringLiteral("202604")).toLong(), 20);
    EXPECT_EQ(StoredOf(QStringLiteral("TMakan"), QStringLiteral("1003"), QStringLiteral("202604")).toDouble(), 400000);
    EXPECT_EQ(StoredOf(QStringLiteral("Incentive"), QStringLiteral("1003"), QStringLiteral("202604")).toDouble(), 100000);
    EXPECT_EQ(Text(d, "DayIN"), QStringLiteral("20"));
}
