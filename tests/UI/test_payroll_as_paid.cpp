// Generate Slip Gaji over a month that holds pay checks made before it (by hand, or by an
// earlier run), in the real main window: it pays every employee its run pays, monthly staff
// without cards too; it makes a paid pay check again with the PTKP the month was paid with,
// as a clerk's correction keeps it; and it stops only for the employees it would make a pay
// check for whose data cannot pay them rightly, all of them named in one box.

#include "test_screens_support.h"

#include "Employee.h"
#include "paycheckmatch.h"
#include "kit/pick/frmPilihan.h"
#include "payroll/frmPaycheck.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

using namespace screentest;
using variant::Variant;

namespace {

// March 2026 of a small factory: Hadi (1001, TK/0) and Sari (1002, K/1) on monthly pay with
// cards on 2 to 4 March (meal money 25,000 a day, Hadi's 3 March with two hours' overtime,
// 70,000), and their director Mulyadi (M77, K/1, 20,000,000 a month), who does not clock in.
// PTKP TK/0 4,500,000, K/1 4,875,000; 5 % up to 50,000,000.
class PayrollAsPaid : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
                               "(26, '2026-02-01 00:00:00', '2026-02-28 00:00:00', '202602'), "
                               "(27, '2026-03-01 00:00:00', '2026-03-31 00:00:00', '202603')"));
        Execute(QStringLiteral("INSERT INTO PTKP (marital, ptkp) VALUES ('TK/0', 4500000), ('K/1', 4875000)"));
        Execute(QStringLiteral("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES "
                               "('1', 0, 50000000, 0.05), ('2', 50000000, 250000000, 0.15), "
                               "('3', 250000000, 500000000, 0.25), ('4', 500000000, 1e12, 0.30)"));
        Hire("1001", "Hadi", "TK/0", 6000000, 250000, "2019-07-01", 500000);
        Hire("1002", "Sari", "K/1", 5000000, 200000, "2021-02-01");
        Hire("M77", "Mulyadi", "K/1", 20000000, 500000, "2012-01-02");
        for (const char* nip : {"1001", "1002"})
            for (int day = 2; day <= 4; ++day) {
                const bool overtime = day == 3 && QLatin1String(nip) == QLatin1String("1001");
                Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, "
                                       "OTAmount, Status, TotalUangMakan) VALUES (?, ?, 8, ?, 272727, ?, 'OUT', 25000)"),
                        {QStringLiteral("T202603%1%2").arg(day, 2, 10, QLatin1Char('0')).arg(QLatin1String(nip)),
                         QString::fromLatin1(nip), int32_t(overtime ? 2 : 0), overtime ? 70000.0 : 0.0});
            }
        MainWindowInFront();
    }

    // A monthly employee with a transport allowance of 300,000 (none for the director).
    void Hire(const char* nip, const char* nama, const char* status, double gp, double jobCost, const char* hired,
              double position = 0)
    {
        Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, Dept, Divisi, EmpType, GP, TJabatan, TKesehatan, "
                               "TLain, TTransport, Incentive, BJabatanG, TMakan, HiredDate) VALUES "
                               "(?, ?, ?, 'PRD', 'D1', 'BLN', ?, ?, 0, 0, ?, 0, ?, 25000, ?)"),
                {QString::fromLatin1(nip), QString::fromLatin1(nama), QString::fromLatin1(status), gp, position,
                 QLatin1String(nip) == QLatin1String("M77") ? 0.0 : 300000.0, jobCost,
                 QString::fromLatin1(hired) + QStringLiteral(" 00:00:00")});
    }

    // March's pay check of `nip` made by hand on Daftar Slip Gaji: New, the period and his NIP
    // typed, and the number when given, Ctrl+S.
    void MakeByHand(const QString& nip, const QString& number = QString())
    {
        ClickMenu(QStringLiteral("DaftarSlipGaji"));
        ASSERT_NE(Active<ListScreen>(), nullptr);
        Active<ListScreen>()->grid()->setFocus();
        PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
        frmPaycheck* d = Active<frmPaycheck>();
        ASSERT_NE(d, nullptr);
        Retype(d->FieldControl(QStringLiteral("PayPeriod")), QStringLiteral("202603"));
        auto* employee = qobject_cast<QComboBox*>(d->FieldControl(QStringLiteral("EmployeeID")));
        employee->lineEdit()->setFocus();
        Retype(employee->lineEdit(), nip);
        QTest::keyClick(employee->lineEdit(), Qt::Key_Tab);
        QApplication::processEvents();
        if (!number.isEmpty())
            Retype(d->FieldControl(QStringLiteral("PaycheckNo")), number);
        PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    }

    // Generate Slip Gaji from the menu tree, period `code` picked in its dialog.
    void Generate(const QString& code = QStringLiteral("202603"))
    {
        QPointer<QTimer> watch = WhenDialogShows([code](QWidget* w) {
            auto* d = qobject_cast<frmPilihan*>(w);
            ASSERT_NE(d, nullptr);
            const QList<QListWidgetItem*> found = d->List1->findItems(code, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            d->List1->setCurrentItem(found.front());
            d->cmdButtons[0]->click();
        });
        ClickMenu(QStringLiteral("GenerateSlipGaji"));
        delete watch.data();
    }
    QString Prompt(size_t i) const { return i < boxes.Calls().size() ? boxes.Calls()[i].prompt : QString(); }

    Variant Stored(const char* column, const QString& nip)
    {
        return rekamor::GetSQLValue(QStringLiteral("select %1 from Paycheck where EmployeeID=? and PayPeriod='202603'")
                                        .arg(QLatin1String(column)),
                                    {Variant(nip)});
    }
    QString Number(const QString& nip) { return Stored("PaycheckNo", nip).toString(); }
    // The stored figures of `nip`'s pay check against the hand figures.
    void ExpectFigures(const QString& nip, const std::vector<std::pair<const char*, double>>& figures)
    {
        SCOPED_TRACE(nip.toStdString());
        for (const auto& [column, value] : figures)
            EXPECT_EQ(Stored(column, nip).toDouble(), value) << column;
    }

    // The pay check of row `row` of Daftar Slip Gaji on its screen.
    frmPaycheck* OpenPayCheck(int row)
    {
        ClickMenu(QStringLiteral("DaftarSlipGaji"));
        auto* list = Active<ListScreen>();
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        Click(QStringLiteral("Refresh"));
        list->grid()->GotoRow(row);
        Click(QStringLiteral("Form"));
        return Active<frmPaycheck>();
    }
    static QString Shown(frmPaycheck* d, const char* field)
    {
        return qobject_cast<QLineEdit*>(d->FieldControl(QString::fromLatin1(field)))->text();
    }
};

} // namespace

// Sari leaves, and her March pay is made by hand on Daftar Slip Gaji before the payroll (New,
// the period and her NIP typed, Ctrl+S). Generate Slip Gaji then pays Hadi and the director,
// who has no card, naming both with their nets; a monthly hire of 16 March is paid by the next
// run the same way, once his status names a PTKP row.
TEST_F(PayrollAsPaid, AHandMadePayCheckBeforeTheRunLeavesNoOneUnpaid)
{
    MakeByHand(QStringLiteral("1002"));
    ASSERT_EQ(boxes.Count(), 0) << Prompt(0).toStdString();
    ASSERT_EQ(Count(QStringLiteral("Paycheck")), 1);
    const QString sari = Number(QStringLiteral("1002"));
    // Sari, by hand: 5,000,000 + transport 300,000 + meals 75,000 = 5,375,000; PKP 5,375,000
    // - 200,000 - 4,875,000 = 300,000, tax 15,000; net 5,360,000.
    ASSERT_EQ(Stored("NetIncome", QStringLiteral("1002")).toDouble(), 5360000);

    // By hand. Hadi: 6,000,000 + 500,000 + 300,000 + meals 75,000 + overtime 70,000 =
    // 6,945,000; PKP 6,945,000 - 250,000 - 4,500,000 = 2,195,000, tax 109,750; net 6,835,250.
    // Mulyadi: 20,000,000; PKP 20,000,000 - 500,000 - 4,875,000 = 14,625,000, tax 731,250; net
    // 19,268,750.
    boxes.Queue(ui::vbYes);
    Generate();
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(Prompt(0).startsWith(
        QLatin1String("Slip gaji periode 202603 sudah dibuat. 2 karyawan belum punya slip gaji periode 202603 (belum "
                      "dibayar):\nNIP 1001 (Hadi): slip gaji baru, gaji bersih 6,835,250\nNIP M77 (Mulyadi): slip gaji "
                      "baru, gaji bersih 19,268,750\n\n")))
        << Prompt(0).toStdString();
    EXPECT_TRUE(Prompt(1).startsWith(QLatin1String("2 slip gaji periode 202603 dibuat untuk karyawan yang belum punya:\n"
                                                   "202603-0001 (NIP 1001)\n202603-0002 (NIP M77)")))
        << Prompt(1).toStdString();
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 3);
    ExpectFigures(QStringLiteral("1001"), {{"GrossIncome", 6945000}, {"PKP", 2195000}, {"NetIncome", 6835250}});
    ExpectFigures(QStringLiteral("M77"), {{"Salary", 20000000}, {"DayIN", 0}, {"PTKP", 4875000}, {"PKP", 14625000},
                                          {"PPH21Dibayar", 731250}, {"NetIncome", 19268750}});
    EXPECT_EQ(Number(QStringLiteral("1002")), sari);

    // Nanda joins on 16 March, no card yet, his status typed wrong in an earlier version: the
    // run stops before it asks, naming him; nothing is made.
    Hire("1050", "Nanda", "TK/9", 5000000, 250000, "2026-03-16");
    boxes.ClearCalls();
    Generate();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Prompt(0),
              QStringLiteral("Generate slip gaji periode 202603 dibatalkan:\n1 karyawan tidak bisa dibayar dengan benar:\n"
                             "NIP 1050 (Nanda): status perkawinan \"TK/9\" tidak ada di tabel PTKP\n\nGaji pokok yang kosong "
                             "terbaca 0, dan tanpa status perkawinan yang ada di tabel PTKP, PTKP-nya tidak bisa dihitung. "
                             "Perbaiki data karyawan ini di Daftar Karyawan, atau tambahkan kodenya di tabel PTKP.\n\n"
                             "Proses ini belum membuat slip gaji, periode bisa di generate lagi setelah diperbaiki."));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 3);

    // Mended, he is paid. By hand: hired 16 March, his salary is 16 of March's 31 days,
    // 5,000,000 x 16 / 31 = 2,580,645.16, 2,580,645; transport 300,000 x 16 / 31 = 154,838.71,
    // 154,839; gross 2,735,484; PKP 2,735,484 - 250,000 - 4,500,000 = -2,014,516, no tax; net
    // 2,735,484.
    Execute(QStringLiteral("UPDATE Employee SET Status='TK/0' WHERE NIP='1050'"));
    boxes.ClearCalls();
    boxes.Queue(ui::vbYes);
    Generate();
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(Prompt(0).contains(QLatin1String("1 karyawan belum punya slip gaji periode 202603 (belum dibayar):\n"
                                                 "NIP 1050 (Nanda): slip gaji baru, gaji bersih 2,735,484\n")))
        << Prompt(0).toStdString();
    EXPECT_TRUE(Prompt(1).startsWith(QLatin1String("1 slip gaji periode 202603 dibuat untuk karyawan yang belum punya:\n"
                                                   "202603-0003 (NIP 1050)")))
        << Prompt(1).toStdString();
    ExpectFigures(QStringLiteral("1050"), {{"Salary", 2580645}, {"PTKP", 4500000}, {"PKP", -2014516}, {"NetIncome", 2735484}});

    // Everyone paid: refused as before.
    boxes.ClearCalls();
    Generate();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Prompt(0), QStringLiteral("Periode tersebut sudah ada data \nTidak bisa diteruskan ?"));
}

// March is paid; then the yearly revision raises TK/0 to 5,400,000 and renames K/1 to K1 (the
// employees' status follows), Qori is hired in May with no status yet, and Hadi's and Sari's
// 4 March become absent days. Generate Slip Gaji makes both pay checks again with the PTKP
// March was paid with, asking with the nets it will store; Qori is no part of March.
TEST_F(PayrollAsPaid, ARemakeKeepsThePtkpTheMonthWasPaidWith)
{
    Generate();
    ASSERT_EQ(boxes.Count(), 1);
    ASSERT_TRUE(Prompt(0).startsWith(QLatin1String("Selesai di generate"))) << Prompt(0).toStdString();
    ASSERT_EQ(Count(QStringLiteral("Paycheck")), 3);
    Execute(QStringLiteral("UPDATE PTKP SET ptkp=5400000 WHERE marital='TK/0'"));
    Execute(QStringLiteral("UPDATE PTKP SET marital='K1', ptkp=5100000 WHERE marital='K/1'"));
    Execute(QStringLiteral("UPDATE Employee SET Status='K1' WHERE Status='K/1'"));
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP, HiredDate) VALUES "
                           "('1063', 'Qori', '', 'BLN', 4000000, '2026-05-04 00:00:00')"));
    Execute(QStringLiteral("UPDATE TimeCardHeader SET Status='A', NormalAmount=0, TotalUangMakan=0 "
                           "WHERE TCID in ('T202603041001', 'T202603041002')"));

    // By hand, one meal of 25,000 less each. Hadi: gross 6,920,000; PKP 6,920,000 - 250,000
    // - 4,500,000 (as paid) = 2,170,000, tax 108,500; net 6,811,500 (today's 5,400,000 would
    // give 6,856,500, more for a day absent). Sari: gross 5,350,000; PKP 5,350,000 - 200,000 -
    // 4,875,000 (as paid, under the old code) = 275,000, tax 13,750; net 5,336,250.
    boxes.ClearCalls();
    boxes.Queue(ui::vbYes);
    Generate();
    ASSERT_EQ(boxes.Count(), 2);
    const QString hadi = Number(QStringLiteral("1001")), sari = Number(QStringLiteral("1002"));
    EXPECT_TRUE(Prompt(0).contains(QStringLiteral("\n%1 (NIP 1001): gaji bersih 6,835,250 menjadi 6,811,500\n"
                                                  "%2 (NIP 1002): gaji bersih 5,360,000 menjadi 5,336,250\n\n")
                                       .arg(hadi, sari)))
        << Prompt(0).toStdString();
    EXPECT_TRUE(Prompt(0).contains(QLatin1String("PPh 21 (dengan tabel PPH hari ini dan PTKP seperti saat dibayar)")));
    EXPECT_FALSE(Prompt(0).contains(QLatin1String("1063"))) << Prompt(0).toStdString();
    EXPECT_TRUE(Prompt(1).startsWith(QStringLiteral("2 slip gaji periode 202603 dibuat ulang dari kartu absennya:\n"
                                                    "%1 (NIP 1001)\n%2 (NIP 1002)")
                                         .arg(hadi, sari)))
        << Prompt(1).toStdString();
    ExpectFigures(QStringLiteral("1001"), {{"DayAlpha", 1}, {"TMakan", 50000}, {"GrossIncome", 6920000}, {"PTKP", 4500000},
                                           {"PKP", 2170000}, {"PPH21Dibayar", 108500}, {"NetIncome", 6811500}});
    ExpectFigures(QStringLiteral("1002"), {{"GrossIncome", 5350000}, {"PTKP", 4875000}, {"PKP", 275000},
                                           {"PPH21Dibayar", 13750}, {"NetIncome", 5336250}});
    EXPECT_EQ(Stored("Marital", QStringLiteral("1002")).toString(), QStringLiteral("K/1"));
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 3);
}

// Hadi's March pay check holds its Marital as an earlier version stored it, "tk/0 "; after
// the revision (TK/0 5,400,000) the clerk types an Incentive of 100,000 on it by keys. The
// screen shows, and the save stores, the tax with the PTKP March was paid with: gross
// 7,045,000; PKP 7,045,000 - 250,000 - 4,500,000 = 2,295,000, tax 114,750; net 6,930,250.
TEST_F(PayrollAsPaid, ACorrectionOnThePayCheckScreenKeepsThePtkpAsPaid)
{
    Generate();
    ASSERT_EQ(Count(QStringLiteral("Paycheck")), 3);
    Execute(QStringLiteral("UPDATE Paycheck SET Marital='tk/0 ' WHERE EmployeeID='1001'"));
    Execute(QStringLiteral("UPDATE PTKP SET ptkp=5400000 WHERE marital='TK/0'"));
    boxes.ClearCalls();

    frmPaycheck* d = OpenPayCheck(1);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Shown(d, "PaycheckNo"), Number(QStringLiteral("1001")));
    QWidget* incentive = d->FieldControl(QStringLiteral("Incentive"));
    incentive->setFocus();
    Type(incentive, QStringLiteral("100000"));
    EXPECT_EQ(Shown(d, "PTKP"), QStringLiteral("4,500,000"));
    EXPECT_EQ(Shown(d, "NetIncome"), QStringLiteral("6,930,250"));
    PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Prompt(0), QStringLiteral("PPh 21 slip gaji %1 dihitung ulang dengan tabel PPH hari ini; PTKP tetap seperti "
                                        "saat dibayar.")
                             .arg(Number(QStringLiteral("1001"))));
    ExpectFigures(QStringLiteral("1001"), {{"Incentive", 100000}, {"GrossIncome", 7045000}, {"PTKP", 4500000},
                                           {"PKP", 2295000}, {"PPH21Dibayar", 114750}, {"NetIncome", 6930250}});
    EXPECT_EQ(Stored("Marital", QStringLiteral("1001")).toString(), QStringLiteral("TK/0"));
}

// Before March's first run: Sari's status names no PTKP row, the director's is empty, and
// Hadi's was stored with a tab beside it. The run names Sari and the director in one box and
// writes nothing; Hadi's status reads as TK/0. Mended, the month runs whole.
TEST_F(PayrollAsPaid, EveryEmployeeTheRunCannotPayIsNamedInOneBox)
{
    Execute(QStringLiteral("UPDATE Employee SET Status='K/9' WHERE NIP='1002'"));
    Execute(QStringLiteral("UPDATE Employee SET Status='' WHERE NIP='M77'"));
    Execute(QStringLiteral("UPDATE Employee SET Status=? WHERE NIP='1001'"), {QStringLiteral("\tTK/0")});
    Generate();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(Prompt(0).startsWith(QLatin1String("Generate slip gaji periode 202603 dibatalkan:\n2 karyawan tidak bisa "
                                                   "dibayar dengan benar:\nNIP 1002 (Sari): status perkawinan \"K/9\" "
                                                   "tidak ada di tabel PTKP\nNIP M77 (Mulyadi): status perkawinan "
                                                   "kosong\n\n")))
        << Prompt(0).toStdString();
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 0);

    Execute(QStringLiteral("UPDATE Employee SET Status='K/1' WHERE NIP in ('1002', 'M77')"));
    boxes.ClearCalls();
    Generate();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(Prompt(0).startsWith(QLatin1String("Selesai di generate"))) << Prompt(0).toStdString();
    EXPECT_EQ(Stored("Marital", QStringLiteral("1001")).toString(), QStringLiteral("TK/0"));
    ExpectFigures(QStringLiteral("1001"), {{"PTKP", 4500000}, {"PKP", 2195000}, {"NetIncome", 6835250}});
}

// Who a run pays is decided at the period's first run, and everyone it leaves is named.
// Lukas (L01, monthly 8,000,000, K/1, job cost 375,000) is paid for February and leaves;
// Bambang (B89, the owner's brother, 20,000,000 a month, no cards) had his hire date typed
// 2062-01-05 for 2026-01-05. After March's run Nurdin (N01) is added without a hire date (he
// starts in May), Nanda is hired on 16 March, and Hadi's 4 March becomes an absent day.
TEST_F(PayrollAsPaid, WhoARunPaysIsDecidedAtTheFirstRunAndEveryoneLeftIsNamed)
{
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, Dept, EmpType, GP, BJabatanG, HiredDate) VALUES "
                           "('L01', 'Lukas', 'K/1', 'PRD', 'BLN', 8000000, 375000, '2015-03-02 00:00:00'), "
                           "('B89', 'Bambang', 'K/1', 'PRD', 'BLN', 20000000, 500000, '2062-01-05 00:00:00')"));
    const QString bambang = QStringLiteral("NIP B89 (Bambang): tanggal masuk kerja 05/01/2062, setelah periode ini");

    // February: Lukas by hand, 8,000,000; PKP 8,000,000 - 375,000 - 4,875,000 = 2,750,000,
    // tax 137,500; net 7,862,500. Bambang is left out, and named.
    Generate(QStringLiteral("202602"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(Prompt(0).startsWith(QLatin1String("Selesai di generate"))) << Prompt(0).toStdString();
    EXPECT_TRUE(Prompt(0).contains(QStringLiteral("1 karyawan tidak dibayar generate slip gaji periode 202602 (tidak ada "
                                                  "slip gajinya):\n%1\n\n")
                                       .arg(bambang)))
        << Prompt(0).toStdString();
    EXPECT_EQ(rekamor::GetSQLValue(QStringLiteral("select NetIncome from Paycheck where EmployeeID='L01' and "
                                                  "PayPeriod='202602'"))
                  .toDouble(),
              7862500);

    // Lukas leaves. A card of 2 March is his, and March is not paid: his delete is refused,
    // naming it. Once the card goes (he did not come), every day of his is paid, so his row
    // goes; February's pay check stays.
    // March, not yet run, would pay him: the clerk answers its question Yes.
    const auto leave = [this] {
        boxes.ClearCalls();
        Employee lukas;
        EXPECT_TRUE(lukas.Load(Variant("L01")));
        lukas.Delete();
        lukas.SaveRules().AnswerRemoval(cardstore::RemovalAnswer::Yes());
        return lukas.Save();
    };
    Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20260302L01', 'L01', 'A')"));
    EXPECT_TRUE(cardstore::EmployeeDeleteRefusal(*rekamor::SharedConnection(), QStringLiteral("L01"))
                    .startsWith(QLatin1String("Karyawan L01 tidak dapat dihapus: masih ada 1 kartu absen (T20260302L01) "
                                              "pada hari yang belum dibayar")));
    Execute(QStringLiteral("DELETE FROM TimeCardHeader WHERE TCID='T20260302L01'"));
    ASSERT_TRUE(leave()) << Prompt(0).toStdString();
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 4);
    EXPECT_EQ(rekamor::GetSQLValue(QStringLiteral("select count(*) from Employee where NIP='L01'")).toLong(), 0);

    // March's first run pays Hadi, Sari and the director; not Lukas, named once as removed
    // while March owed him, and Bambang is named.
    boxes.ClearCalls();
    Generate();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(Prompt(0).contains(bambang)) << Prompt(0).toStdString();
    EXPECT_TRUE(Prompt(0).contains(QLatin1String("sudah dihapus dari Daftar Karyawan tanpa slip gaji periode itu, dan tidak "
                                                 "dibayar generate ini:\nNIP L01")))
        << Prompt(0).toStdString();
    EXPECT_EQ(rekamor::GetSQLValue(QStringLiteral("select count(*) from Paycheck where PayPeriod='202603'")).toLong(), 3);
    EXPECT_EQ(Number(QStringLiteral("L01")), QString());

    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP, HiredDate) VALUES "
                           "('N01', 'Nurdin', 'TK/0', 'BLN', 7000000, '1899-12-30 12:00:00')"));
    Hire("1050", "Nanda", "TK/0", 5000000, 250000, "2026-03-16");
    Execute(QStringLiteral("UPDATE TimeCardHeader SET Status='A', NormalAmount=0, TotalUangMakan=0 "
                           "WHERE TCID='T202603041001'"));

    // By hand. Hadi, one meal of 25,000 less: gross 6,920,000; PKP 2,170,000, tax 108,500;
    // net 6,811,500. Nanda, hired 16 March: 5,000,000 x 16 / 31 = 2,580,645 (2,580,645.16) +
    // transport 300,000 x 16 / 31 = 154,839 (154,838.71): 2,735,484; PKP 2,735,484 - 250,000 -
    // 4,500,000 below 0, no tax; net 2,735,484.
    // Nurdin: not paid, named.
    const QString hadi = Number(QStringLiteral("1001"));
    const QString nurdin = QStringLiteral("NIP N01 (Nurdin): tidak punya kartu absen dan tanggal masuk kerja di periode ini");
    boxes.ClearCalls();
    boxes.Queue(ui::vbYes);
    Generate();
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(Prompt(0).contains(QStringLiteral("\n%1 (NIP 1001): gaji bersih 6,835,250 menjadi 6,811,500\n\n1 karyawan "
                                                  "belum punya slip gaji periode 202603 (belum dibayar):\nNIP 1050 (Nanda): "
                                                  "slip gaji baru, gaji bersih 2,735,484\n\n1 karyawan tidak dibayar generate "
                                                  "slip gaji periode 202603 (tidak ada slip gajinya):\n%2\n\n")
                                       .arg(hadi, nurdin)))
        << Prompt(0).toStdString();
    EXPECT_TRUE(Prompt(0).contains(QLatin1String("\n\nBuat ulang 1 slip gaji yang tidak sama dengan kartunya dari kartu "
                                                 "absen sekarang dan buat 1 slip gaji baru (NIP 1050)? ")))
        << Prompt(0).toStdString();
    for (const char* gone : {"B89", "L01"})
        EXPECT_FALSE(Prompt(0).contains(QLatin1String(gone))) << gone;
    EXPECT_TRUE(Prompt(1).startsWith(QStringLiteral("1 slip gaji periode 202603 dibuat ulang dari kartu absennya:\n"
                                                    "%1 (NIP 1001)\n\n1 slip gaji periode 202603 dibuat untuk karyawan "
                                                    "yang belum punya:\n202603-0004 (NIP 1050)")
                                         .arg(hadi)))
        << Prompt(1).toStdString();
    EXPECT_TRUE(Prompt(1).contains(nurdin)) << Prompt(1).toStdString();
    ExpectFigures(QStringLiteral("1001"), {{"DayAlpha", 1}, {"GrossIncome", 6920000}, {"NetIncome", 6811500}});
    ExpectFigures(QStringLiteral("1050"), {{"Salary", 2580645}, {"PKP", -2014516}, {"NetIncome", 2735484}});
    EXPECT_EQ(Number(QStringLiteral("N01")), QString());

    // Nothing left to make: refused, Nurdin named again.
    boxes.ClearCalls();
    Generate();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(Prompt(0).startsWith(QLatin1String("Periode tersebut sudah ada data \nTidak bisa diteruskan ?\n\n1 karyawan "
                                                   "tidak dibayar")))
        << Prompt(0).toStdString();
    EXPECT_TRUE(Prompt(0).contains(nurdin));
}

// Sari's advance is made by hand before the run, its number typed in the run's own pattern,
// 202603-0001. The run is still the period's first: it pays Hadi and the director, who has no
// card, numbering after hers, and every pay check keeps the name it was made for.
TEST_F(PayrollAsPaid, AnAdvanceNumberedAsTheRunNumbersLeavesTheRunAFirstRun)
{
    MakeByHand(QStringLiteral("1002"), QStringLiteral("202603-0001"));
    ASSERT_EQ(boxes.Count(), 0) << Prompt(0).toStdString();
    ASSERT_EQ(Number(QStringLiteral("1002")), QStringLiteral("202603-0001"));

    // By hand, as before: Hadi 6,835,250; Mulyadi 20,000,000 less tax 731,250 = 19,268,750.
    boxes.Queue(ui::vbYes);
    Generate();
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(Prompt(0).contains(QLatin1String("2 karyawan belum punya slip gaji periode 202603 (belum dibayar):\nNIP "
                                                 "1001 (Hadi): slip gaji baru, gaji bersih 6,835,250\nNIP M77 (Mulyadi): "
                                                 "slip gaji baru, gaji bersih 19,268,750\n")))
        << Prompt(0).toStdString();
    EXPECT_TRUE(Prompt(1).startsWith(QLatin1String("2 slip gaji periode 202603 dibuat untuk karyawan yang belum punya:\n"
                                                   "202603-0002 (NIP 1001)\n202603-0003 (NIP M77)")))
        << Prompt(1).toStdString();
    ExpectFigures(QStringLiteral("M77"), {{"Salary", 20000000}, {"NetIncome", 19268750}});
    ExpectFigures(QStringLiteral("1001"), {{"NetIncome", 6835250}});
    for (const auto& [nip, nama] : {std::pair{"1001", "Hadi"}, std::pair{"1002", "Sari"}, std::pair{"M77", "Mulyadi"}})
        EXPECT_EQ(Stored("Nama", QString::fromLatin1(nip)).toString(), QString::fromLatin1(nama)) << nip;
    EXPECT_EQ(rekamor::GetSQLValue(QStringLiteral("select count(*) from Paycheck where RunUnfinished<>0")).toLong(), 0);
}

// Leo (L04) is paid by the day, 145,000: March's run pays his cards of 23 to 27 March,
// 725,000. His card of 30 March is typed after it: his pay check no longer matches his cards
// and his delete is refused, naming it. Generate Slip Gaji makes it again for six days,
// 870,000. An overtime line of his on 1 April, a day no pay check pays, holds him as a card
// does; once it goes, so does he, and his March pay check stays.
TEST_F(PayrollAsPaid, ALeaverWhosePayCheckNoLongerMatchesHisCardsGoesOnlyOnceItIsMadeAgain)
{
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, Dept, EmpType, GP, HiredDate) VALUES "
                           "('L04', 'Leo', 'TK/0', 'PRD', 'HRN', 145000, '2020-01-06 00:00:00')"));
    const auto card = [this](int day) {
        Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, Status, "
                               "TotalUangMakan) VALUES (?, 'L04', 8, 0, 145000, 0, 'OUT', 0)"),
                {QStringLiteral("T202603%1L04").arg(day)});
    };
    for (int day = 23; day <= 27; ++day)
        card(day);
    Generate();
    ASSERT_EQ(boxes.Count(), 1);
    ExpectFigures(QStringLiteral("L04"), {{"DayIN", 5}, {"Salary", 725000}, {"NetIncome", 725000}});
    const QString leo = Number(QStringLiteral("L04"));
    EXPECT_EQ(Stored("Nama", QStringLiteral("L04")).toString(), QStringLiteral("Leo"));

    const auto leave = [this] {
        boxes.ClearCalls();
        Employee gone;
        EXPECT_TRUE(gone.Load(Variant("L04")));
        gone.Delete();
        return gone.Save();
    };
    card(30);
    EXPECT_FALSE(leave());
    EXPECT_TRUE(Prompt(0).contains(QStringLiteral("Karyawan L04 tidak dapat dihapus: slip gaji %1 tidak sama dengan kartu "
                                                  "absennya")
                                       .arg(leo)))
        << Prompt(0).toStdString();

    boxes.ClearCalls();
    boxes.Queue(ui::vbYes);
    Generate();
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(Prompt(0).contains(QStringLiteral("%1 (NIP L04): gaji bersih 725,000 menjadi 870,000").arg(leo)))
        << Prompt(0).toStdString();
    ExpectFigures(QStringLiteral("L04"), {{"DayIN", 6}, {"Salary", 870000}, {"NetIncome", 870000}});

    Execute(QStringLiteral("INSERT INTO OvertimeDetail (HeaderId, Tanggal, NIP, TimeIn, TimeOut, TimeTotal) VALUES "
                           "('L2604', '2026-04-01 00:00:00', 'L04', '2026-04-01 17:00:00', '2026-04-01 19:00:00', 2)"));
    EXPECT_FALSE(leave());
    EXPECT_TRUE(Prompt(0).contains(QLatin1String("Karyawan L04 tidak dapat dihapus: masih ada 1 perintah lembur "
                                                 "(01/04/2026) pada hari yang belum dibayar")))
        << Prompt(0).toStdString();
    Execute(QStringLiteral("DELETE FROM OvertimeDetail"));
    ASSERT_TRUE(leave()) << Prompt(0).toStdString();
    EXPECT_EQ(rekamor::GetSQLValue(QStringLiteral("select count(*) from Employee where NIP='L04'")).toLong(), 0);
    ExpectFigures(QStringLiteral("L04"), {{"NetIncome", 870000}});
}

// Sari's March advance typed by hand as 202603-0001, then the run; the run's two pay checks
// deleted on Daftar Slip Gaji (rows marked, Delete, Save) to make the month again: the delete
// says what the next run makes, and Generate Slip Gaji pays Hadi and the director, who has
// no card, as the first run did (by hand above: nets 6,835,250 and 19,268,750).
TEST_F(PayrollAsPaid, AMonthMadeAgainOnTheListPaysEveryoneTheFirstRunPaid)
{
    MakeByHand(QStringLiteral("1002"), QStringLiteral("202603-0001"));
    ASSERT_EQ(boxes.Count(), 0) << Prompt(0).toStdString();
    boxes.Queue(ui::vbYes);
    Generate();
    ASSERT_EQ(Count(QStringLiteral("Paycheck")), 3);

    ClickMenu(QStringLiteral("DaftarSlipGaji"));
    auto* list = Active<ListScreen>();
    ASSERT_NE(list, nullptr);
    Click(QStringLiteral("Refresh"));
    SelectRows(list->grid(), 2, 3);
    Click(QStringLiteral("Delete"));
    boxes.ClearCalls();
    Click(QStringLiteral("Save"));
    ASSERT_EQ(Count(QStringLiteral("Paycheck")), 1);
    EXPECT_EQ(Number(QStringLiteral("1002")), QStringLiteral("202603-0001"));
    EXPECT_TRUE(boxes.Count() > 0
                && boxes.Last().prompt.contains(QLatin1String("Generate Slip Gaji periode 202603 akan membuat lagi slip gaji "
                                                              "2 karyawan yang belum punya slip gaji periode ini (NIP 1001, "
                                                              "M77).")));

    boxes.ClearCalls();
    boxes.Queue(ui::vbYes);
    Generate();
    ASSERT_EQ(boxes.Count(), 2) << Prompt(0).toStdString();
    EXPECT_TRUE(Prompt(0).contains(QLatin1String("2 karyawan belum punya slip gaji periode 202603 (belum dibayar):\n"
                                                 "NIP 1001 (Hadi): slip gaji baru, gaji bersih 6,835,250\nNIP M77 "
                                                 "(Mulyadi): slip gaji baru, gaji bersih 19,268,750\n\n")))
        << Prompt(0).toStdString();
    ExpectFigures(QStringLiteral("1001"), {{"NetIncome", 6835250}});
    ExpectFigures(QStringLiteral("M77"), {{"Salary", 20000000}, {"NetIncome", 19268750}});
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 3);
}
