// A stored pay check corrected after the tax tables changed: its PTKP stays the one it was
// paid with unless its Marital names another code, whatever spelling an earlier version
// stored the code in, and whether or not a row still carries it.

#include "fixture.h"

#include "Paycheck.h"
#include "ado/connection.h"
#include "paycheckmatch.h"
#include "runlock.h"

#include <functional>

using rekamor::Variant;

namespace {

class PaycheckAsPaid : public RekamorTest {
protected:
    void SetUp() override
    {
        RekamorTest::SetUp();
        Exec("INSERT INTO PTKP (marital, ptkp) VALUES ('TK/0', 4500000), ('K/1', 4875000), ('K/2', 5250000)");
        Exec("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 50000000, 0.05), "
             "('2', 50000000, 250000000, 0.15)");
        Exec("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
             "(14, '2025-02-01 00:00:00', '2025-02-28 00:00:00', '202502')");
    }

    // February 2025's pay check of NIP 1047 as the run made it: salary 8,000,000, position
    // allowance 500,000, transport 300,000, job cost 400,000, Jamsostek 160,000, status
    // `marital`; its SalaryNo.
    Variant PaidFebruary(const char* marital)
    {
        Paycheck made;
        made.SetPaycheckNo("202502-0031");
        made.SetEmployeeID("1047");
        made.SetPayPeriod("202502");
        made.SetMarital(QString::fromLatin1(marital));
        made.SetSalary(8000000);
        made.SetTJabatan(500000);
        made.SetTTransport(300000);
        made.SetBJabatanG(400000);
        made.SetJamsostek(160000);
        EXPECT_TRUE(made.Save());
        return Variant(made.SalaryNo());
    }
    Variant Stored(const Variant& no, const char* column)
    {
        return rekamor::GetSQLValue(QStringLiteral("select %1 from Paycheck where SalaryNo = ?").arg(QLatin1String(column)), {no});
    }
};

} // namespace

TEST_F(PaycheckAsPaid, ThePtkpStaysAsPaidUnlessTheMaritalNamesAnotherCode)
{
    struct Case {
        const char* what;
        const char* paidAs;      // the code the pay check was made with
        const char* storedAs;    // the text an earlier version left in its Marital
        std::function<void(Paycheck&)> correct;
        const char* marital;     // Marital after the save
        double ptkp, pkp, tax, net;
        const char* note;        // what the save tells of its tax
    };
    const auto incentive = [](Paycheck& p) { p.SetIncentive(100000); };
    const char* const kept = "PPh 21 slip gaji 202502-0031 dihitung ulang dengan tabel PPH hari ini; PTKP tetap seperti saat "
                             "dibayar.";
    // As paid with TK/0: gross 8,800,000 - 400,000 - 4,500,000 = PKP 3,900,000, tax 195,000.
    // Incentive 100,000 typed: gross 8,900,000, PKP 4,000,000, tax 5 % = 200,000; deductions
    // 160,000 + 200,000 = 360,000; net 8,540,000.
    // As paid with K/2 (5,250,000) and Incentive typed: PKP 8,900,000 - 400,000 - 5,250,000 =
    // 3,250,000, tax 162,500; net 8,900,000 - 322,500 = 8,577,500.
    const Case cases[] = {
        {"stored in small letters with a blank, Incentive corrected", "TK/0", "tk/0 ", incentive, "TK/0", 4500000,
         4000000, 200000, 8540000, kept},
        {"stored with a tab, Incentive corrected", "TK/0", "TK/0\t", incentive, "TK/0", 4500000, 4000000, 200000,
         8540000, kept},
        // The row renamed since (K/2 -> K2): the correction is saved, the PTKP as paid.
        {"a code no row carries any longer, Incentive corrected", "K/2", "K/2", incentive, "K/2", 5250000, 3250000,
         162500, 8577500, kept},
        // Retyped as the same code: nothing changed, the figures as paid (net 8,800,000 -
        // 355,000), the code as its row holds it.
        {"the same code retyped in small letters", "TK/0", "TK/0", [](Paycheck& p) { p.SetMarital(" tk/0\t"); }, "TK/0",
         4500000, 3900000, 195000, 8445000, ""},
        // Another code, typed with a tab: K/1's PTKP of today, 5,000,000 after the revision;
        // PKP 8,800,000 - 400,000 - 5,000,000 = 3,400,000, tax 170,000; net 8,800,000 -
        // 330,000 = 8,470,000.
        {"another code typed with a tab", "TK/0", "TK/0", [](Paycheck& p) { p.SetMarital("K/1\t"); }, "K/1", 5000000,
         3400000, 170000, 8470000, "PPh 21 slip gaji 202502-0031 dihitung ulang dengan tabel PTKP dan PPH hari ini."},
    };
    Exec("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP) VALUES ('1047', 'Karyawan 1047', 'TK/0', 'BLN', 8000000)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM Paycheck");
        Exec("UPDATE PTKP SET ptkp = 4500000 WHERE marital = 'TK/0'");
        Exec("UPDATE PTKP SET ptkp = 4875000 WHERE marital = 'K/1'");
        Exec("UPDATE PTKP SET marital = 'K/2' WHERE marital = 'K2'");
        const Variant no = PaidFebruary(c.paidAs);
        Exec("UPDATE Paycheck SET Marital = ? WHERE SalaryNo = ?", {Variant(QString::fromLatin1(c.storedAs)), no});
        // The yearly revision: TK/0 5,400,000, K/1 5,000,000, K/2 renamed K2.
        Exec("UPDATE PTKP SET ptkp = 5400000 WHERE marital = 'TK/0'");
        Exec("UPDATE PTKP SET ptkp = 5000000 WHERE marital = 'K/1'");
        Exec("UPDATE PTKP SET marital = 'K2' WHERE marital = 'K/2'");
        m_boxes.ClearCalls();

        Paycheck p;   // opened afresh, as a clerk opens it
        ASSERT_TRUE(p.Load(no));
        c.correct(p);
        ASSERT_TRUE(p.Save()) << (m_boxes.Count() ? m_boxes.Last().prompt.toStdString() : std::string());
        EXPECT_EQ(p.TaxNote(), QString::fromLatin1(c.note));
        EXPECT_EQ(Stored(no, "Marital").toString(), QString::fromLatin1(c.marital));
        EXPECT_EQ(Stored(no, "PTKP").toDouble(), c.ptkp);
        EXPECT_EQ(Stored(no, "PKP").toDouble(), c.pkp);
        EXPECT_EQ(Stored(no, "PPH21Dibayar").toDouble(), c.tax);
        EXPECT_EQ(Stored(no, "NetIncome").toDouble(), c.net);
        EXPECT_EQ(m_boxes.Count(), 0);
    }
}

// February 2025 holds one pay check, made by hand before its run. Its first run pays
// everyone but an employee hired after the month without a card in it (a card there is his
// earlier employment under the same NIP, kept: the run pays the days it holds, whatever his
// pay type): those left are the unpaid, the others left out. Once the month had its run (the
// run's own record of it, with a pay check it made), a later run pays only those with a card
// in it or hired within it; the rest are named, not paid.
TEST_F(PaycheckAsPaid, TheUnpaidOfAMonthAreThoseItsNextRunPaysWithoutAPayCheck)
{
    // 'U': unpaid (the next run pays him), 'L': left out and named, '-': no part of the month.
    struct Hire {
        const char* nip;
        const char* hired;   // nullptr: never recorded
        bool card;           // a card on 28 February
        char beforeRun, afterRun;
    };
    const Hire hires[] = {
        {"1001", "2025-02-28 00:00:00", false, 'U', 'U'},   // hired on the last day
        {"1002", "2025-03-01 00:00:00", false, 'L', '-'},   // after the month, no card
        {"1003", "2025-03-01 00:00:00", true, 'U', 'U'},    // hired after it, a kept card in it: paid its day
        {"1004", nullptr, false, 'U', 'L'},                 // added later without a hire date
        {"1005", "1899-12-30 12:00:00", false, 'U', 'L'},   // the base day: no hire date
        {"1008", "2025-02-01 00:00:00", false, 'U', 'U'},   // hired on the first day
        {"1009", "2025-01-31 23:00:00", false, 'U', 'L'},   // hired the day before, no card
        {"1007", "2025-03-03 08:00:00", true, 'L', '-'},    // hired after, his card a day of March
    };
    for (const Hire& h : hires) {
        Exec("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP, HiredDate) VALUES (?, ?, 'TK/0', 'BLN', 5000000, ?)",
             {Variant(h.nip), Variant(QStringLiteral("Nama %1").arg(QLatin1String(h.nip))),
              h.hired ? Variant(h.hired) : Variant::null()});
        if (h.card)
            Exec("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES (?, ?, 'OUT')",
                 {Variant(QStringLiteral("T%1%2").arg(QLatin1String(h.nip) == QLatin1String("1007") ? "20250303" : "20250228",
                                                      QLatin1String(h.nip))),
                  Variant(h.nip)});
    }
    Exec("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP) VALUES ('1006', 'Nama 1006', 'TK/0', 'BLN', 5000000)");
    Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, Marital) VALUES ('2502281430', '1006', '202502', 'TK/0')");

    ado::Connection& db = *rekamor::SharedConnection();
    const auto nips = [](const std::vector<cardstore::UnpaidEmployee>& found) {
        QStringList named;
        for (const cardstore::UnpaidEmployee& u : found)
            named << u.nip + (u.hiredAfter.isValid() ? u.hiredAfter.toString(QStringLiteral(" dd/MM/yyyy")) : QString());
        return named;
    };
    for (const bool run : {false, true}) {
        SCOPED_TRACE(run ? "after the month's run" : "before it");
        if (run) {   // the run's pay check of one more employee, and the run's record of its end
            Exec("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP) VALUES ('1010', 'Nama 1010', 'TK/0', 'BLN', 5000000)");
            Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, Marital) VALUES ('202502-0001', '1010', '202502', "
                 "'TK/0')");
            RunLock::MarkRan(db, "202502");
        }
        EXPECT_EQ(cardstore::HadItsRun(db, "202502"), run);
        QStringList unpaid, left;
        for (const Hire& h : hires) {
            const char state = run ? h.afterRun : h.beforeRun;
            const QString hired = h.hired && QLatin1String(h.hired) > QLatin1String("2025-03")
                ? QDate::fromString(QString::fromLatin1(h.hired).left(10), QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral(" dd/MM/yyyy"))
                : QString();
            if (state != '-')
                (state == 'U' ? unpaid : left) << QString::fromLatin1(h.nip) + hired;
        }
        unpaid.sort();
        left.sort();
        EXPECT_EQ(nips(cardstore::UnpaidEmployees(db, "202502")), unpaid);
        EXPECT_EQ(nips(cardstore::LeftUnpaid(db, "202502", run ? cardstore::RunKind::Later : cardstore::RunKind::First)), left);
    }
}

// The staff and a month's pay checks are matched by NIP as the file compares them: a letter
// in either case is the same (e01 is E01's), an accented letter is not folded (é03 is not
// É03's), a NIP that begins another is not it (E1 is not E10), and a pay check naming no one
// has no employee. Who is unpaid, which pay checks lost their employee and which owed men
// were removed follow from that, whether everyone is matched or not.
TEST_F(PaycheckAsPaid, TheStaffAndAMonthsPayChecksAreMatchedByNipAsTheFileComparesThem)
{
    for (const char* nip : {"E01", "e02", "E10", "\xC3\x89" "03", "E2"})
        Exec("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP) VALUES (?, ?, 'TK/0', 'BLN', 5000000)",
             {Variant(QString::fromUtf8(nip)), Variant(QStringLiteral("Nama %1").arg(QString::fromUtf8(nip)))});
    int number = 0;
    const auto payCheck = [this, &number](const char* period, const Variant& nip) {
        Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, Marital) VALUES (?, ?, ?, 'TK/0')",
             {Variant(QStringLiteral("%1-%2").arg(QLatin1String(period)).arg(++number, 4, 10, QLatin1Char('0'))), nip,
              Variant(period)});
    };
    // Matched: e01 (E01), E02 (e02). Without an employee: é03, none named, E1. Without a pay
    // check of February: E10 (his is January's), É03, E2.
    for (const char* nip : {"e01", "E02", "\xC3\xA9" "03", "E1"})
        payCheck("202502", Variant(QString::fromUtf8(nip)));
    payCheck("202502", Variant::null());
    Exec("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
         "(13, '2025-01-01 00:00:00', '2025-01-31 00:00:00', '202501')");
    payCheck("202501", Variant("E10"));
    // February owes E01 (as e01), É03 and X9 (removed, no pay check).
    for (const char* nip : {"e01", "\xC3\x89" "03", "X9"})
        Exec("INSERT INTO PayPeriodOwed (PayPeriod, NIP) VALUES ('202502', ?)", {Variant(QString::fromUtf8(nip))});

    ado::Connection& db = *rekamor::SharedConnection();
    const auto nips = [](const std::vector<cardstore::UnpaidEmployee>& found) {
        QStringList named;
        for (const cardstore::UnpaidEmployee& u : found)
            named << u.nip;
        return named;
    };
    EXPECT_EQ(cardstore::PayChecksWithoutEmployee(db, "202502"), 3);
    // The walk's two statements stand whatever the connection keeps: also with its cache of
    // statements one short of where it lets go of all it keeps, so that preparing the second
    // would take the first away.
    for (int kept = 185; kept <= 200; ++kept) {
        ado::Connection other;
        other.Open(ConnectionString());
        for (int i = 0; i < kept; ++i)
            other.prepareNative(QStringLiteral("SELECT %1").arg(i));
        ASSERT_EQ(cardstore::PayChecksWithoutEmployee(other, "202502"), 3) << kept << " statements kept";
    }
    EXPECT_EQ(nips(cardstore::UnpaidEmployees(db, "202502")), QStringList({"E10", "E2", QString::fromUtf8("\xC3\x89" "03")}));
    EXPECT_EQ(cardstore::OwedAndRemovedWords(db, "202502"),
              QStringLiteral("1 karyawan yang dibayar periode 202502 sudah dihapus dari Daftar Karyawan tanpa slip gaji "
                             "periode itu, dan tidak dibayar generate ini:\nNIP X9"));

    // Everyone given a pay check of February, the removed man's owed row gone: none unpaid,
    // none removed; the three pay checks without an employee stay counted.
    for (const char* nip : {"e10", "E2", "\xC3\x89" "03"})
        payCheck("202502", Variant(QString::fromUtf8(nip)));
    Exec("DELETE FROM PayPeriodOwed WHERE NIP = 'X9'");
    EXPECT_EQ(cardstore::PayChecksWithoutEmployee(db, "202502"), 3);
    EXPECT_TRUE(cardstore::UnpaidEmployees(db, "202502").empty());
    EXPECT_TRUE(cardstore::LeftUnpaid(db, "202502", cardstore::RunKind::First).empty());
    EXPECT_EQ(cardstore::OwedAndRemovedWords(db, "202502"), QString());
}
