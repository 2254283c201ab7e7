// A file of an earlier layout upgraded in the middle of a month: the cards the earlier
// generator made ahead and nobody punched take the employee's punches as a generated card
// does, whatever hours his department's run gave them; a card a supervisor corrected keeps
// his correction. Both a file of layout 1 and one the previous programs upgraded to layout 2
// (which freed only the month's most common generated hours) come out so.
#include "terminal_fixture.h"

#include "Connect.h"
#include "payroll/cpaycheck.h"
#include "ado/connection.h"
#include "cardrule.h"
#include "cardstore.h"
#include "clockdialog.h"
#include "crypto/password.h"
#include "password.h"
#include "ui/msgbox.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <sqlite3.h>

using namespace pindalo;
using namespace pindalo::test;

namespace {

// The terminal opens, in place of the fresh file, a data file written by an earlier version:
// the schema of that layout and `rows` run on a new file, stamped `version`. It upgrades it.
class EarlierFileTest : public TerminalTest {
protected:
    void OpenEarlierFile(const QString& schemaPath, const QByteArray& rows, int version)
    {
        CloseTerminalConnection();
        ASSERT_EQ(WriteEarlierFile(m_db.path(), schemaPath, rows, version).toStdString(), "");
        ASSERT_TRUE(OpenConnection());
    }
};


// The upgrade happens today; the generator made the cards of the next three days ahead.
QDate Ahead(int days)
{
    return QDate::currentDate().addDays(days);
}

QString Day(const QDate& day)
{
    return day.toString(QStringLiteral("yyyyMMdd"));
}

// A card as the earlier programs stored it: header, clock-time row; `origin` for a file of
// layout 2, which keeps it in its own column.
QString CardRows(const QString& nip, const QDate& day, const QString& status, const QString& in, const QString& out,
                 const char* remark, const char* origin)
{
    const QString tcid = QStringLiteral("T") + Day(day) + nip;
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    QString header = origin ? QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, "
                                             "OTAmount, TotalUangMakan, Keterangan, Origin) VALUES ('%1', '%2', '%3', 9, 0, "
                                             "150000, 0, 0, %4, '%5');\n")
                                  .arg(tcid, nip, status, remark ? QStringLiteral("'%1'").arg(QLatin1String(remark)) : QStringLiteral("NULL"),
                                       QLatin1String(origin))
                            : QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, "
                                             "OTAmount, TotalUangMakan, Keterangan) VALUES ('%1', '%2', '%3', 9, 0, 150000, 0, "
                                             "0, %4);\n")
                                  .arg(tcid, nip, status, remark ? QStringLiteral("'%1'").arg(QLatin1String(remark)) : QStringLiteral("NULL"));
    return header
        + QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode, "
                         "BeriUangMakan) VALUES ('%1', '%2 00:00:00', '%2 %3', '%2 %4', '1900-01-01 00:00:00', "
                         "'1900-01-01 00:00:00', 'O', -1);\n")
              .arg(tcid, date, in, out);
}

struct Layout {
    const char* schema;   // the build whose schema made the file
    int version;
};

void PrintTo(const Layout& layout, std::ostream* os)
{
    *os << "layout " << layout.version << " of " << layout.schema;
}

// The earlier generator's run for production made P1's and P2's cards of the next days at
// 08:00-17:00 (P1's first three, P2's first five), the office's run A1's first three at
// 07:00-16:00 (its remark on each). A supervisor then marked P2 absent on the second day
// (status alone, remark and times kept) and cut his third day to 08:00-12:00. P1's day before the upgrade was punched at the terminal (the
// punch took the remark off). In a file of layout 2 the previous programs' upgrade took only
// the month's most common hours as the generator's: production's cards are Generated, the
// rest Corrected.
QString OldRows(bool layout2)
{
    const auto origin = [layout2](bool common) { return layout2 ? (common ? "Generated" : "Corrected") : nullptr; };
    const QDate first = Ahead(-5);
    QString rows = QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (1, '%1', '%2', '%3');\n")
                       .arg(first.toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
                            Ahead(25).toString(QStringLiteral("yyyy-MM-dd 00:00:00")), first.toString(QStringLiteral("yyyyMM")));
    rows += CardRows(QStringLiteral("P1"), Ahead(-1), QStringLiteral("OUT"), QStringLiteral("07:45:12"),
                     QStringLiteral("16:30:40"), nullptr, origin(false));
    for (int d = 1; d <= 3; ++d) {
        rows += CardRows(QStringLiteral("P1"), Ahead(d), QStringLiteral("OUT"), QStringLiteral("08:00:00"),
                         QStringLiteral("17:00:00"), "AutoGenerated", origin(true));
        rows += CardRows(QStringLiteral("A1"), Ahead(d), QStringLiteral("OUT"), QStringLiteral("07:00:00"),
                         QStringLiteral("16:00:00"), "AutoGenerated", origin(false));
    }
    for (int d : {1, 4, 5})
        rows += CardRows(QStringLiteral("P2"), Ahead(d), QStringLiteral("OUT"), QStringLiteral("08:00:00"),
                         QStringLiteral("17:00:00"), "AutoGenerated", origin(true));
    rows += CardRows(QStringLiteral("P2"), Ahead(2), QStringLiteral("A"), QStringLiteral("08:00:00"),
                     QStringLiteral("17:00:00"), "AutoGenerated", origin(false));
    rows += CardRows(QStringLiteral("P2"), Ahead(3), QStringLiteral("OUT"), QStringLiteral("08:00:00"),
                     QStringLiteral("12:00:00"), "AutoGenerated", origin(false));
    return rows;
}

class UpgradedCards : public EarlierFileTest, public ::testing::WithParamInterface<Layout> {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        OpenEarlierFile(QFileInfo(TempDatabase::schemaPath()).absolutePath()
                            + QStringLiteral("/../tests/platform/ado/layouts/schema-%1.sql").arg(QLatin1String(GetParam().schema)),
                        OldRows(GetParam().version == 2).toUtf8(), GetParam().version);
    }

    QString Card(const QString& nip, int day) { return QStringLiteral("T") + Day(Ahead(day)) + nip; }
    QString Origin(const QString& tcid)
    {
        return Value(QStringLiteral("select Origin from TimeCardHeader where TCID=?"), {Variant(tcid)});
    }
    // The card's clock times as "HH:MM:SS - HH:MM:SS".
    QString Times(const QString& tcid)
    {
        const QString both = Value(QStringLiteral("select TimeIn || ' - ' || TimeOut from TimeCardDetail where TCID=?"),
                                   {Variant(tcid)});
        return both.mid(11, 8) + QStringLiteral(" - ") + both.mid(33, 8);
    }
};

TEST_P(UpgradedCards, EveryCardMadeAheadTakesThePunchesWhateverItsHoursAndACorrectionStays)
{
    // The upgrade keeps how each card came to be.
    for (int d = 1; d <= 3; ++d) {
        EXPECT_EQ(Origin(Card(QStringLiteral("P1"), d)), QStringLiteral("Generated")) << d;
        EXPECT_EQ(Origin(Card(QStringLiteral("A1"), d)), QStringLiteral("Generated")) << d;
    }
    for (int d : {1, 4, 5})
        EXPECT_EQ(Origin(Card(QStringLiteral("P2"), d)), QStringLiteral("Generated")) << d;
    EXPECT_EQ(Origin(Card(QStringLiteral("P1"), -1)), QStringLiteral("Corrected"));
    EXPECT_EQ(Origin(Card(QStringLiteral("P2"), 2)), QStringLiteral("Corrected"));
    EXPECT_EQ(Origin(Card(QStringLiteral("P2"), 3)), QStringLiteral("Corrected"));

    // Daily-paid at 150,000, overtime at 20,000 an hour; A1 has an order 17:00-19:00 on the
    // first day ahead.
    for (const char* nip : {"P1", "P2", "A1"}) {
        AddEmployee(QString::fromLatin1(nip), QString::fromLatin1(nip), QString::fromLatin1(nip[0] == 'A' ? "ADM" : "PRD"),
                    QStringLiteral("V1"), 150000, 20000, 0, QStringLiteral("HRN"));
        AddUser(QString::fromLatin1(nip), QStringLiteral("absen1"), false);
    }
    Exec(QStringLiteral("INSERT INTO OvertimeDetail (HeaderId, Tanggal, NIP, TimeIn, TimeOut) VALUES "
                        "('O1', ?, 'A1', '1899-12-30 17:00:00', '1899-12-30 19:00:00')"),
         {Variant(Ahead(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")))});
    Exec(QStringLiteral("INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 1100000)"));
    Exec(QStringLiteral("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 1e12, 0.05)"));

    QDateTime now;
    SetClockForTests([&now] { return now; });
    const auto restore = qScopeGuard([] { SetPasswordVerifier({}); });
    SetPasswordVerifier([](const QString&, const QString& typed) { return typed == QLatin1String("absen1"); });
    ui::ScopedMsgBoxResponder boxes;
    const auto punch = [&](const char* nip, const char* type, int day, QTime at) {
        now = QDateTime(Ahead(day), at);
        ClockDialog dialog;
        dialog.txtNIK()->setText(QString::fromLatin1(nip));
        dialog.m_TCID = cardrule::SheetId(now.date());
        dialog.m_Tgl = now.date();
        dialog.m_Type = QString::fromLatin1(type);
        dialog.show();
        dialog.txtPassword()->setText(QStringLiteral("absen1"));
        KeyClick(dialog.txtPassword(), Qt::Key_Return);
    };

    // The office's A1 clocks in at 06:58 and out at 19:00, P1 at 07:55 and 17:00: all taken.
    punch("A1", "IN", 1, QTime(6, 58));
    punch("A1", "N", 1, QTime(19, 0));
    punch("P1", "IN", 1, QTime(7, 55));
    punch("P1", "N", 1, QTime(17, 0));
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Times(Card(QStringLiteral("A1"), 1)), QStringLiteral("06:58:00 - 19:00:00"));
    EXPECT_EQ(Times(Card(QStringLiteral("P1"), 1)), QStringLiteral("07:55:00 - 17:00:00"));
    EXPECT_EQ(Value(QStringLiteral("select Status || ' ' || OTHours || ' ' || OTAmount from TimeCardHeader where TCID=?"),
                    {Variant(Card(QStringLiteral("A1"), 1))}),
              QStringLiteral("OUT 2 40000.0"));

    // P2's card whose times the supervisor set keeps them: a punch is refused.
    punch("P2", "IN", 3, QTime(7, 50));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt,
              QStringLiteral("Kartu %1 sudah dikoreksi supervisor, tidak bisa absen.").arg(Card(QStringLiteral("P2"), 3)));
    EXPECT_EQ(Times(Card(QStringLiteral("P2"), 3)), QStringLiteral("08:00:00 - 12:00:00"));

    // The payroll pays A1 his three days (450,000) and the two hours ordered (40,000).
    boxes.ClearCalls();
    rekamor::Connect library;
    ASSERT_TRUE(library.Connect(m_db.connectionString(), 2));
    CPayCheck().AutoGenerated(Ahead(-5).toString(QStringLiteral("yyyyMM")));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("Selesai di generate"))) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select DayIN || ' ' || Salary || ' ' || OTHour || ' ' || WageOverTime from Paycheck "
                                   "where EmployeeID='A1'")),
              QStringLiteral("3 450000.0 2 40000.0"));
}

// Layout 1 is the layout of 5d75687; layout 2 the one of 1a36731, as the previous programs'
// upgrade left it.
INSTANTIATE_TEST_SUITE_P(Layouts, UpgradedCards, ::testing::Values(Layout{"5d75687", 1}, Layout{"1a36731", 2}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return std::string("Layout") + std::to_string(info.param.version);
                         });

} // namespace

namespace {

class MovedCardsUpgraded : public EarlierFileTest {
protected:
    // The terminal opens a file of the layout before the one that renames moved cards.
    void SetUp() override
    {
        TerminalTest::SetUp();
        OpenEarlierFile(TempDatabase::schemaPath(), kMovedCardRows, 2);
    }
};

} // namespace

TEST_F(MovedCardsUpgraded, AMovedCardTakesItsEmployeesIdAndTheOldEmployeesPunchIsTaken)
{
    for (const char* table : {"TimeCardHeader", "TimeCardDetail"}) {
        EXPECT_EQ(Value(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))), QStringLiteral("4"));
        for (const char* tcid : {"T20260310M02", "T20260311H01", "T20260311M02", "T20260312-1M02"})
            EXPECT_EQ(Value(QStringLiteral("select count(*) from %1 where TCID='%2'").arg(QLatin1String(table), QLatin1String(tcid))),
                      QStringLiteral("1"))
                << table << " " << tcid;
    }
    // The one card that could not be renamed is named by the card tables' check.
    EXPECT_EQ(cardstore::CheckCardTables(Db()),
              (QStringList{QStringLiteral("Kartu T20260311H01 adalah kartu NIP M02: id-nya bukan lembarnya dan NIP-nya."),
                          QStringLiteral("NIP M02 punya dua kartu di lembar T20260311: T20260311H01 dan T20260311M02.")}));

    // H01's punches of 10 March: taken, and her day paid.
    cardstore::Inputs inputs(Db());
    const QDate day(2026, 3, 10);
    const auto at = [&day](int h, int m) { return cardrule::MomentOf(QDateTime(day, QTime(h, m))); };
    const cardstore::PunchVerdict in =
        cardstore::ClockIn(inputs, cardstore::Punch{QStringLiteral("H01"), cardrule::SheetId(day), at(7, 55), false});
    EXPECT_TRUE(in.written) << in.message.toStdString();
    const cardstore::PunchVerdict out =
        cardstore::ClockOut(inputs, cardstore::Punch{QStringLiteral("H01"), cardrule::SheetId(day), at(17, 5), false});
    EXPECT_TRUE(out.written) << out.message.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select NIP || ' ' || Status || ' ' || NormalAmount || ' ' || TotalUangMakan from "
                                   "TimeCardHeader where TCID='T20260310H01'")),
              QStringLiteral("H01 OUT 150000.0 15000.0"));
    EXPECT_EQ(Value(QStringLiteral("select NIP || ' ' || NormalAmount from TimeCardHeader where TCID='T20260310M02'")),
              QStringLiteral("M02 100000.0"));
}

namespace {

// A file of layout 7 as the previous programs left it: cards and an overtime line stored with
// the NIP as the clerk typed it. Wati (1008) worked 07:55-20:05 on 2 March under "1008 ", her
// order line of 17:00-19:00 typed with a tab before her NIP; H12's card was typed "h12";
// H09 has his own card of 3 March and a card given to him as " h09" under K77's id there.
const char* const kTypedNipRows = R"(
INSERT INTO Employee (NIP, Nama, GP, RateOT, TMakan, EmpType) VALUES
  ('1008', 'Wati', 100000, 20000, 10000, 'HRN'), ('H09', 'Hadi', 150000, 0, 15000, 'HRN'),
  ('H12', 'Hana', 120000, 0, 12000, 'HRN'), ('K77', 'Kiki', 90000, 0, 9000, 'HRN');
INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan, Origin) VALUES
  ('T202603021008', '1008 ', 'OUT', 0, 0, 0, 0, 0, 'Punched'),
  ('T20260302h12', 'h12', 'OUT', 0, 0, 0, 0, 0, 'Punched'),
  ('T20260303H09', 'H09', 'OUT', 9, 0, 150000, 0, 15000, 'Punched'),
  ('T20260303K77', ' h09', 'OUT', 0, 0, 0, 0, 0, 'Corrected');
INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode, BeriUangMakan) VALUES
  ('T202603021008', '2026-03-02 00:00:00', '2026-03-02 07:55:00', '2026-03-02 20:05:00', '1900-01-01 00:00:00', '1900-01-01 00:00:00', '', -1),
  ('T20260302h12', '2026-03-02 00:00:00', '2026-03-02 08:00:00', '2026-03-02 17:00:00', '1900-01-01 00:00:00', '1900-01-01 00:00:00', '', -1),
  ('T20260303H09', '2026-03-03 00:00:00', '2026-03-03 08:00:00', '2026-03-03 17:00:00', '1900-01-01 00:00:00', '1900-01-01 00:00:00', '', -1),
  ('T20260303K77', '2026-03-03 00:00:00', '2026-03-03 08:00:00', '2026-03-03 17:00:00', '1900-01-01 00:00:00', '1900-01-01 00:00:00', '', -1);
INSERT INTO OvertimeHeader (HeaderId, Tanggal) VALUES ('OT1', '2026-03-02 00:00:00');
INSERT INTO OvertimeDetail (HeaderId, Tanggal, NIP, TimeIn, TimeOut) VALUES
  ('OT1', '2026-03-02 00:00:00', char(9) || '1008', '1899-12-30 17:00:00', '1899-12-30 19:00:00');
INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('P', '1899-12-30 06:00:00', '1899-12-30 14:00:00');
INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('H09 ', '2026-03-03 00:00:00', 'p ');
)";

} // namespace

TEST_F(EarlierFileTest, ANipStoredAsTypedIsMendedToTheEmployeesItsDayPaidAndAnAmbiguousCardNamed)
{
    OpenEarlierFile(TempDatabase::schemaPath(), kTypedNipRows, 7);
    // Each card under its employee's NIP as the employee list holds it, its id read with it
    // and its clock-time row along; H09's second card of 3 March is left as it was, named.
    // An overtime line and a plan row take his NIP too.
    for (const auto& [tcid, nip] : {std::pair{"T202603021008", "1008"}, std::pair{"T20260302H12", "H12"},
                                    std::pair{"T20260303H09", "H09"}, std::pair{"T20260303K77", " h09"}}) {
        SCOPED_TRACE(tcid);
        EXPECT_EQ(Value(QStringLiteral("select '[' || NIP || ']' from TimeCardHeader where TCID = ? collate binary"),
                        {Variant(QString::fromLatin1(tcid))}),
                  QStringLiteral("[%1]").arg(QString::fromLatin1(nip)));
        EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardDetail where TCID = ? collate binary"),
                        {Variant(QString::fromLatin1(tcid))}),
                  QStringLiteral("1"));
    }
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader")), QStringLiteral("4"));
    EXPECT_EQ(Value(QStringLiteral("select '[' || NIP || ']' from OvertimeDetail")), QStringLiteral("[1008]"));
    EXPECT_EQ(Value(QStringLiteral("select '[' || NIP || ']' from ShiftEmployee")), QStringLiteral("[H09]"));
    EXPECT_EQ(Value(QStringLiteral("select TCID || '|' || NIP || '|' || count(*) from UpgradeNotice")),
              QStringLiteral("T20260303K77| h09|1"));

    // The days mended are priced again at the desktop's next start: Wati's is paid by her
    // order, 100,000, the meal and 2 hours of overtime at 20,000 (17:00-19:00), not the 3
    // hours to 20:05 of a day without an order; H12's day 120,000 and the meal. Then they
    // are done with.
    EXPECT_EQ(cardstore::PriceUpgradedDays(Db()).problems, QStringList());
    EXPECT_EQ(Value(QStringLiteral("select NormalAmount || ' ' || OTHours || ' ' || OTAmount || ' ' || TotalUangMakan from "
                                   "TimeCardHeader where TCID = 'T202603021008'")),
              QStringLiteral("100000.0 2 40000.0 10000.0"));
    EXPECT_EQ(Value(QStringLiteral("select NormalAmount || ' ' || TotalUangMakan from TimeCardHeader where TCID = "
                                   "'T20260302H12'")),
              QStringLiteral("120000.0 12000.0"));
    // Hadi's plan of 3 March, shift P (06:00-14:00), is read once its NIP is his: 08:00-14:00
    // is 6 normal hours and 14:00-17:00 3 of overtime (he has no overtime rate), not the
    // working day's 9; the day's 150,000 stays.
    EXPECT_EQ(Value(QStringLiteral("select NormalHours || ' ' || OTHours || ' ' || NormalAmount from TimeCardHeader where "
                                   "TCID = 'T20260303H09'")),
              QStringLiteral("6 3 150000.0"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from UpgradeReprice")), QStringLiteral("0"));
}

namespace {

// A file of layout 7 whose cards hold the NIP as the clerk typed it, a blank or a tab around
// it, and ids the earlier programs made with it: Ahmad's (1003) of 2, 4 and 6 January on the
// days' sheets, of 8 January on the further sheet T20240108-2; Bayu's (1004) of 9 January on
// T20240109-2 with a blank before his NIP, beside his card of 10 January typed right. In
// February Ahmad has two cards of the 5th, the second under an id with a blank after his
// NIP, and Citra's card (1005) of the 6th, typed " 1005", is on T20240206-1 under Kiki's id.
// The earlier version left the typed cards unpriced.
QString TypedIdRows()
{
    QString rows = QStringLiteral(
        "INSERT INTO Employee (NIP, Nama, GP, RateOT, TMakan, EmpType, Status) VALUES ('1003', 'Ahmad', 150000, 0, 15000, "
        "'HRN', 'TK'), ('1004', 'Bayu', 150000, 0, 15000, 'HRN', 'TK'), ('1005', 'Citra', 150000, 0, 15000, 'HRN', 'TK'), "
        "('K77', 'Kiki', 90000, 0, 9000, 'HRN', 'TK');\n"
        "INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (1, '2024-01-01 00:00:00', '2024-01-31 00:00:00', "
        "'202401');\n"
        "INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 1100000);\n"
        "INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 1e12, 0.05);\n");
    const struct {
        const char *tcid, *nip;   // SQL texts
        int amount;
    } cards[] = {
        {"'T202401021003' || char(9)", "'1003' || char(9)", 0}, {"'T20240104 1003'", "' 1003'", 0},
        {"'T202401061003 '", "'1003 '", 0},                     {"'T20240108-21003' || char(9)", "'1003' || char(9)", 0},
        {"'T20240109-2 1004'", "' 1004'", 0},                   {"'T202401101004'", "'1004'", 150000},
        {"'T202402051003'", "'1003'", 0},                       {"'T202402051003 '", "'1003'", 0},
        {"'T20240206-1K77'", "' 1005'", 0},
    };
    for (const auto& c : cards) {
        const QString day = QStringLiteral("substr(%1, 2, 4) || '-' || substr(%1, 6, 2) || '-' || substr(%1, 8, 2)")
                                .arg(QLatin1String(c.tcid));
        rows += QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, "
                               "TotalUangMakan, Origin) VALUES (%1, %2, 'OUT', 9, 0, %3, 0, %4, 'Punched');\n"
                               "INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode, "
                               "BeriUangMakan) VALUES (%1, %5 || ' 00:00:00', %5 || ' 07:55:00', %5 || ' 17:05:00', "
                               "'1900-01-01 00:00:00', '1900-01-01 00:00:00', '', -1);\n")
                    .arg(QLatin1String(c.tcid), QLatin1String(c.nip))
                    .arg(c.amount)
                    .arg(c.amount / 10)
                    .arg(day);
    }
    return rows;
}

// The first column of every row of `sql`, as text.
QStringList Lines(ado::Connection& db, const QString& sql)
{
    QStringList lines;
    ado::Recordset rs;
    rs.Open(sql, db, ado::adOpenForwardOnly, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        lines << rs[0].Value().toString();
    return lines;
}

} // namespace

// The cards of TypedIdRows in a file of `layout`: a file of layout 7 as the earlier versions
// left it, or one that the previous programs upgraded to layout 9, whose step kept the ids
// with blanks it could not read; the same file comes out either way.
class TypedIds : public EarlierFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(TypedIds, AnIdTypedWithTheNipsBlanksTakesItsSheetAndNipOrIsNamed)
{
    OpenEarlierFile(TempDatabase::schemaPath(), TypedIdRows().toUtf8(), GetParam());
    // Every card of January is its sheet and its employee's NIP, its clock-time row along;
    // Ahmad's second card of 5 February (his id is taken) and Citra's (its id names no sheet
    // with her NIP) are left as they were and named for the clerk.
    EXPECT_EQ(Lines(Db(), QStringLiteral("select '[' || h.TCID || '|' || h.NIP || '|' || d.TCID || ']' from "
                                   "TimeCardHeader h left join TimeCardDetail d on d.TCID = h.TCID collate binary "
                                   "order by h.TCID")),
              (QStringList{QStringLiteral("[T202401021003|1003|T202401021003]"),
                           QStringLiteral("[T202401041003|1003|T202401041003]"),
                           QStringLiteral("[T202401061003|1003|T202401061003]"),
                           QStringLiteral("[T20240108-21003|1003|T20240108-21003]"),
                           QStringLiteral("[T20240109-21004|1004|T20240109-21004]"),
                           QStringLiteral("[T202401101004|1004|T202401101004]"),
                           QStringLiteral("[T202402051003|1003|T202402051003]"),
                           QStringLiteral("[T202402051003 |1003|T202402051003 ]"),
                           QStringLiteral("[T20240206-1K77| 1005|T20240206-1K77]")}));
    EXPECT_EQ(Lines(Db(), QStringLiteral("select '[' || TCID || '|' || NIP || ']' from UpgradeNotice order by id")),
              (QStringList{QStringLiteral("[T202402051003 |1003]"), QStringLiteral("[T20240206-1K77| 1005]")}));
    EXPECT_EQ(cardstore::CheckCardTables(Db()),
              (QStringList{QStringLiteral("Kartu T202402051003  adalah kartu NIP 1003: id-nya bukan lembarnya dan NIP-nya."),
                          QStringLiteral("NIP 1003 punya dua kartu di lembar T20240205: T202402051003 dan T202402051003 ."),
                          QStringLiteral("Kartu T20240206-1K77 adalah kartu NIP 1005: id-nya bukan lembarnya dan NIP-nya.")}));

    // The days mended are priced at the desktop's start; January's payroll then pays Ahmad
    // four days and Bayu two, 150,000 each, and names no card for another NIP than its id's.
    EXPECT_EQ(cardstore::PriceUpgradedDays(Db()).problems, QStringList());
    ui::ScopedMsgBoxResponder boxes;
    rekamor::Connect library;
    ASSERT_TRUE(library.Connect(m_db.connectionString(), 2));
    CPayCheck().AutoGenerated(QStringLiteral("202401"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QLatin1String("Selesai di generate"))) << boxes.Last().prompt.toStdString();
    EXPECT_FALSE(boxes.Last().prompt.contains(QLatin1String("NIP lain"))) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Lines(Db(), QStringLiteral("select EmployeeID || ' ' || DayIN || ' ' || Salary from Paycheck "
                                         "where DayIN > 0 order by EmployeeID")),
              (QStringList{QStringLiteral("1003 4 600000.0"), QStringLiteral("1004 2 300000.0")}));
}

INSTANTIATE_TEST_SUITE_P(Layouts, TypedIds, ::testing::Values(7, 9));

namespace {

// A file of layout 10, before the table of what an upgrade names kept words of its own. On
// 2 March 2026 H01 (HRN 100,000, 20,000 an overtime hour) worked 07:55-17:05 and H04
// 07:55-20:05; order O20260302 of that day holds a line of each with its times left as the
// grid made them (12:00 and 12:00), which the earlier programs priced as a 24-hour order:
// H01 12:00-17:05 5 h, 100,000; H04 12:00-20:05 8 h, 160,000. H07's line of 3 March is
// 00:00-00:00 (his card there was 07:55-17:05, priced 9 h, 180,000), H09's has no TimeIn and
// TimeOut 18:00 (his card 07:55-18:10 was priced 00:00-18:00 of it, 10 h, 200,000); H12's line 17:00-19:00 is sound, and a line without a NIP orders nobody. The
// plan holds two rows for H01 on 3 March (S1, then S2) and one for H04.
const char* const kWindowlessRows = R"(
ALTER TABLE UpgradeNotice DROP COLUMN Note;
INSERT INTO Employee (NIP, Nama, GP, RateOT, TMakan, EmpType) VALUES
  ('H01', 'Hari', 100000, 20000, 0, 'HRN'), ('H04', 'Heru', 100000, 20000, 0, 'HRN'),
  ('H07', 'Hesti', 100000, 20000, 0, 'HRN'), ('H09', 'Hadi', 100000, 20000, 0, 'HRN'),
  ('H12', 'Hana', 100000, 20000, 0, 'HRN');
INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan, Origin) VALUES
  ('T20260302H01', 'H01', 'OUT', 4.0, 5, 100000, 100000, 0, 'Punched'),
  ('T20260302H04', 'H04', 'OUT', 4.0, 8, 100000, 160000, 0, 'Punched'),
  ('T20260303H07', 'H07', 'OUT', 0.0833, 9, 100000, 180000, 0, 'Punched'),
  ('T20260303H09', 'H09', 'OUT', 0, 10, 100000, 200000, 0, 'Punched');
INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode, BeriUangMakan) VALUES
  ('T20260302H01', '2026-03-02 00:00:00', '2026-03-02 07:55:00', '2026-03-02 17:05:00', '2026-03-02 12:00:00', '2026-03-02 17:05:00', '', -1),
  ('T20260302H04', '2026-03-02 00:00:00', '2026-03-02 07:55:00', '2026-03-02 20:05:00', '2026-03-02 12:00:00', '2026-03-02 20:05:00', '', -1),
  ('T20260303H07', '2026-03-03 00:00:00', '2026-03-03 07:55:00', '2026-03-03 17:05:00', '2026-03-03 07:55:00', '2026-03-03 17:05:00', '', -1),
  ('T20260303H09', '2026-03-03 00:00:00', '2026-03-03 07:55:00', '2026-03-03 18:10:00', '2026-03-03 07:55:00', '2026-03-03 18:00:00', '', -1);
INSERT INTO OvertimeHeader (HeaderId, Tanggal) VALUES ('O20260302', '2026-03-02 00:00:00'), ('O20260303', '2026-03-03 00:00:00');
INSERT INTO OvertimeDetail (HeaderId, Tanggal, NIP, TimeIn, TimeOut) VALUES
  ('O20260302', '2026-03-02 00:00:00', 'H01', '1899-12-30 12:00:00', '1899-12-30 12:00:00'),
  ('O20260302', '2026-03-02 00:00:00', 'H04', '1899-12-30 12:00:00', '1899-12-30 12:00:00'),
  ('O20260302', '2026-03-02 00:00:00', 'H12', '1899-12-30 17:00:00', '1899-12-30 19:00:00'),
  ('O20260302', '2026-03-02 00:00:00', '', '1899-12-30 12:00:00', '1899-12-30 12:00:00'),
  ('O20260303', '2026-03-03 00:00:00', 'H07', '1899-12-30 00:00:00', '1899-12-30 00:00:00'),
  ('O20260303', '2026-03-03 00:00:00', 'H09', NULL, '1899-12-30 18:00:00');
INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S1', '1899-12-30 07:00:00', '1899-12-30 15:00:00'),
  ('S2', '1899-12-30 07:00:00', '1899-12-30 16:00:00');
INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('H01', '2026-03-03 00:00:00', 'S1'),
  ('H04', '2026-03-03 00:00:00', 'S1'), ('H01', '2026-03-03 00:00:00', 'S2');
)";

// A file of layout 9: shift " N1" (08:00-19:00) stored with the blank its clerk typed, and a
// shift " P" beside a shift P. H01 (HRN, 150,000 a day, 20,000 an hour of overtime, 15,000
// meal) worked 07:55-20:05 on 2 February and 2 March 2026, planned on N1 both days (one row
// typed " N1"); the plan named no shift, so both days were priced on the working day
// 08:00-17:00: 9.0833 normal hours and 3 hours of overtime, 60,000. February's payroll is
// made.
const char* const kBlankShiftRows = R"(
INSERT INTO Employee (NIP, Nama, GP, RateOT, TMakan, EmpType) VALUES ('H01', 'Hadi', 150000, 20000, 15000, 'HRN');
INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES (' N1', '1899-12-30 08:00:00', '1899-12-30 19:00:00'),
  ('P', '1899-12-30 06:00:00', '1899-12-30 14:00:00'), (' P', '1899-12-30 07:00:00', '1899-12-30 15:00:00');
INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('H01', '2026-02-02 00:00:00', ' N1'), ('H01', '2026-03-02 00:00:00', 'N1');
INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES (1, '202602', '2026-02-01 00:00:00', '2026-02-28 00:00:00'),
  (2, '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00');
INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES
  ('P202602-H01', 'H01', '202602', '2026-02-01 00:00:00', '2026-02-28 00:00:00');
INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan, Origin) VALUES
  ('T20260202H01', 'H01', 'OUT', 9.0833, 3, 150000, 60000, 15000, 'Punched'),
  ('T20260302H01', 'H01', 'OUT', 9.0833, 3, 150000, 60000, 15000, 'Punched');
INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode, BeriUangMakan) VALUES
  ('T20260202H01', '2026-02-02 00:00:00', '2026-02-02 07:55:00', '2026-02-02 20:05:00', '2026-02-02 17:00:00', '2026-02-02 20:05:00', ' N1', -1),
  ('T20260302H01', '2026-03-02 00:00:00', '2026-03-02 07:55:00', '2026-03-02 20:05:00', '2026-03-02 17:00:00', '2026-03-02 20:05:00', '', -1);
)";

} // namespace

TEST_F(EarlierFileTest, AnOvertimeLineWithoutAWindowAndASecondPlanRowOfADayAreNamedAndTheLinePaysNoOvertime)
{
    OpenEarlierFile(TempDatabase::schemaPath(), kWindowlessRows, 10);
    // Named in the order of the lines, then the plan's doubled day; the lines are kept.
    const cardstore::UpgradeNotice notice = cardstore::ReadUpgradeNotice(Db());
    EXPECT_EQ(notice.cards, QStringList());
    const QString fix = QStringLiteral(": dihitung 0 jam lembur. Isi jamnya di Daftar Over Time, atau hapus barisnya.");
    EXPECT_EQ(notice.notes.join(QLatin1Char('\n')).toStdString(),
              (QStringList{
                   "Baris lembur O20260302 NIP H01 tanggal 02/03/2026 tidak punya jam lembur yang benar (12:00 - 12:00)" + fix,
                   "Baris lembur O20260302 NIP H04 tanggal 02/03/2026 tidak punya jam lembur yang benar (12:00 - 12:00)" + fix,
                   "Baris lembur O20260303 NIP H07 tanggal 03/03/2026 tidak punya jam lembur yang benar (00:00 - 00:00)" + fix,
                   "Baris lembur O20260303 NIP H09 tanggal 03/03/2026 tidak punya jam lembur yang benar (kosong - 18:00)" + fix,
                   "Rencana shift NIP H01 tanggal 03/03/2026 punya 2 baris (LineNumber 1 shift S1, LineNumber 3 shift S2); "
                   "hanya baris pertama yang dipakai. Hapus baris lainnya di Daftar Shift Karyawan.",
               })
                  .join(QLatin1Char('\n'))
                  .toStdString());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from OvertimeDetail")), QStringLiteral("6"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from ShiftEmployee")), QStringLiteral("3"));

    // The desktop's next start prices their days: an order of no length pays no overtime.
    // H01 07:55-17:00 is 9 h 05 normal, 0 h; H04 the same, 0 h (never 8 h, 160,000); H07
    // 07:55-17:00, 0 h (not 9 h, 180,000); H09 0 h (not 10 h, 200,000); each keeps the
    // day's 100,000.
    EXPECT_EQ(cardstore::PriceUpgradedDays(Db()).problems, QStringList());
    for (const char* tcid : {"T20260302H01", "T20260302H04", "T20260303H07", "T20260303H09"}) {
        SCOPED_TRACE(tcid);
        EXPECT_EQ(Value(QStringLiteral("select NormalHours || ' ' || OTHours || ' ' || OTAmount || ' ' || NormalAmount "
                                       "from TimeCardHeader where TCID = ?"),
                        {Variant(QString::fromLatin1(tcid))}),
                  QStringLiteral("9.0833 0 0.0 100000.0"));
    }
    EXPECT_EQ(Value(QStringLiteral("select count(*) from UpgradeReprice")), QStringLiteral("0"));
}

TEST_F(EarlierFileTest, AShiftCodeStoredWithBlanksIsMendedWithItsPlanRowsAndCardsAndTheOpenPeriodsDaysPriced)
{
    OpenEarlierFile(TempDatabase::schemaPath(), kBlankShiftRows, 9);
    // " P" would be P twice: left as it is.
    for (const auto& [code, rows] : {std::pair{"N1", "1"}, std::pair{" N1", "0"}, std::pair{"P", "1"}, std::pair{" P", "1"}}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Shift where Code = ? collate binary"),
                        {Variant(QString::fromLatin1(code))}),
                  QString::fromLatin1(rows));
    }
    EXPECT_EQ(Value(QStringLiteral("select count(*) from ShiftEmployee where ShiftCode = 'N1' collate binary")),
              QStringLiteral("2"));
    EXPECT_EQ(Value(QStringLiteral("select '[' || ShiftCode || ']' from TimeCardDetail where TCID='T20260202H01'")),
              QStringLiteral("[N1]"));
    // Only March's day waits to be priced: February's payroll is made.
    EXPECT_EQ(Value(QStringLiteral("select NIP || ' ' || left(Tanggal, 10) from UpgradeReprice")),
              QStringLiteral("H01 2026-03-02"));
    // On N1 2 March is 07:55-19:00, 11.0833 normal hours, and 19:00-20:05 1 hour of overtime,
    // 20,000; February keeps what it was paid.
    EXPECT_EQ(cardstore::PriceUpgradedDays(Db()).problems, QStringList());
    EXPECT_EQ(Value(QStringLiteral("select NormalHours || ' ' || OTHours || ' ' || OTAmount || ' ' || NormalAmount from "
                                   "TimeCardHeader where TCID='T20260302H01'")),
              QStringLiteral("11.0833 1 20000.0 150000.0"));
    EXPECT_EQ(Value(QStringLiteral("select NormalHours || ' ' || OTHours || ' ' || OTAmount from TimeCardHeader where "
                                   "TCID='T20260202H01'")),
              QStringLiteral("9.0833 3 60000.0"));
    // The plan of N1 is a plan row the clerk can save again.
    cardstore::Inputs inputs(Db());
    EXPECT_EQ(cardstore::ShiftNamed(inputs, QStringLiteral("n1")), QStringLiteral("N1"));
}

namespace {

// A file of layout 13. The desktop's grid stored a NIP typed with blanks on an extension
// sheet with the NIP twice in the card's id: " 90 " on T20261111-1, "b7 " on T20261112-1,
// where b7 then got a second card under his right id. The working day's end was typed
// " JamAkhir" 16:00 and read by no one (17:00 was used), and a second JamAwal row was added.
// H03 (HRN, 150,000 a day, 20,000 an hour of overtime, 15,000 meal) worked 07:55-20:05 on
// 3 March 2026, priced on 08:00-17:00: 9.0833 normal hours, 3 hours of overtime, 60,000.
// Pay types were typed " mgn" and a tab, "hrn", and "Kontrak", which names no pay type.
const char* const kTypedTwiceRows = R"(
INSERT INTO Employee (NIP, Nama, GP, RateOT, TMakan, EmpType) VALUES
  ('90', 'Sembilan', 700000, 20000, 15000, ' mgn' || char(9)), ('b7', 'Bima', 150000, 20000, 15000, 'hrn'),
  ('H03', 'Hadi', 150000, 20000, 15000, 'HRN'), ('K01', 'Kiki', 3000000, 0, 0, 'Kontrak');
INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType) VALUES ('P202602-90', '90', '202602', ' mgn' || char(9));
INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES (1, '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00');
UPDATE system_variable SET VarName = ' JamAkhir', VarValue = '16:00' WHERE VarName = 'JamAkhir';
INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES ('Jam mulai kerja', 'JamAwal', '07:00');
INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan, Origin) VALUES
  ('T20261111-190 90', '90', 'OUT', 9, 0, 100000, 0, 15000, 'Punched'),
  ('T20261112-1b7 b7', 'b7', 'OUT', 9, 0, 150000, 0, 15000, 'Punched'),
  ('T20261112-1b7', 'b7', 'OUT', 9, 0, 0, 0, 0, 'Punched'),
  ('T20260303H03', 'H03', 'OUT', 9.0833, 3, 150000, 60000, 15000, 'Punched');
INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode, BeriUangMakan) VALUES
  ('T20261111-190 90', '2026-11-11 00:00:00', '2026-11-11 08:00:00', '2026-11-11 17:00:00', '1900-01-01 00:00:00', '1900-01-01 00:00:00', '', -1),
  ('T20261112-1b7 b7', '2026-11-12 00:00:00', '2026-11-12 08:00:00', '2026-11-12 17:00:00', '1900-01-01 00:00:00', '1900-01-01 00:00:00', '', -1),
  ('T20261112-1b7', '2026-11-12 00:00:00', '2026-11-12 18:00:00', '2026-11-12 20:00:00', '1900-01-01 00:00:00', '1900-01-01 00:00:00', '', -1),
  ('T20260303H03', '2026-03-03 00:00:00', '2026-03-03 07:55:00', '2026-03-03 20:05:00', '2026-03-03 17:00:00', '2026-03-03 20:05:00', '', -1);
)";

} // namespace

TEST_F(EarlierFileTest, AnIdHoldingTheNipTwiceTakesItsSheetAndTheWorkingDayAndPayTypeAreReadByTheirNames)
{
    OpenEarlierFile(TempDatabase::schemaPath(), kTypedTwiceRows, 13);
    // 90's card is his on T20261111-1, its clock-time row along; b7's would be his second card
    // on T20261112-1: left as it is and named for the clerk to merge.
    EXPECT_EQ(Lines(Db(), QStringLiteral("select '[' || h.TCID || '|' || h.NIP || '|' || d.TCID || ']' from "
                                         "TimeCardHeader h left join TimeCardDetail d on d.TCID = h.TCID collate binary "
                                         "where h.NIP <> 'H03' order by h.TCID")),
              (QStringList{QStringLiteral("[T20261111-190|90|T20261111-190]"), QStringLiteral("[T20261112-1b7|b7|T20261112-1b7]"),
                           QStringLiteral("[T20261112-1b7 b7|b7|T20261112-1b7 b7]")}));
    const auto text = [](const char* column) {
        return QStringLiteral("case when %1 is null then '' else %1 end").arg(QLatin1String(column));
    };
    EXPECT_EQ(Lines(Db(), QStringLiteral("select %1 || '|' || %2 || '|' || %3 from UpgradeNotice order by id")
                              .arg(text("TCID"), text("NIP"), text("Note"))),
              (QStringList{QStringLiteral("T20261112-1b7 b7|b7|"),
                           QStringLiteral("||Sys Variable JamAwal punya 2 baris (id 1 nilai 08:00, id 3 nilai 07:00); hanya "
                                          "baris pertama yang dipakai. Hapus baris lainnya di Sys Variable."),
                           QStringLiteral("|K01|Tipe karyawan (EmpType) 'Kontrak' dari 1 karyawan (NIP K01) tidak ada di "
                                          "Daftar Employee Type: gajinya dihitung bulanan. Pilih kodenya (HRN, MGN atau BLN) "
                                          "di Daftar Karyawan.")}));
    // The pay types as the codes they name, on the employees and the pay check.
    EXPECT_EQ(Lines(Db(), QStringLiteral("select NIP || '=' || EmpType from Employee order by NIP")),
              (QStringList{QStringLiteral("90=MGN"), QStringLiteral("b7=HRN"), QStringLiteral("H03=HRN"),
                           QStringLiteral("K01=Kontrak")}));
    EXPECT_EQ(Value(QStringLiteral("select '[' || PayType || ']' from Paycheck")), QStringLiteral("[MGN]"));

    // JamAkhir is read as 16:00: H03's 3 March is 07:55-16:00, 8.0833 normal hours, and
    // 16:00-20:05 4 hours of overtime, 80,000, once the start prices it.
    EXPECT_EQ(Value(QStringLiteral("select VarName || '=' || VarValue from system_variable where VarName like '%JamAkhir%'")),
              QStringLiteral("JamAkhir=16:00"));
    EXPECT_EQ(cardstore::PriceUpgradedDays(Db()).problems, QStringList());
    EXPECT_EQ(Value(QStringLiteral("select NormalHours || ' ' || OTHours || ' ' || OTAmount || ' ' || NormalAmount from "
                                   "TimeCardHeader where TCID='T20260303H03'")),
              QStringLiteral("8.0833 4 80000.0 150000.0"));
}

TEST_F(EarlierFileTest, TheWorkingDayMendedPricesEveryUnpaidDayOfAMonthHoldingAnAdvance)
{
    // The same file with an advance for K01 in March: H03 has no pay check, so his 3 March is
    // priced on 16:00 as above: 8.0833 normal hours, 4 hours of overtime 80,000; paid net
    // 150,000 + 80,000 + 15,000 = 245,000 (not 225,000 with the old 3 hours).
    OpenEarlierFile(TempDatabase::schemaPath(),
                    QByteArray(kTypedTwiceRows)
                        + "INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType, PeriodStart, PeriodEnd) VALUES "
                          "('202603101200', 'K01', '202603', 'Kontrak', '2026-03-01 00:00:00', '2026-03-31 00:00:00');",
                    13);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from UpgradeReprice where NIP = 'H03' and left(Tanggal, 10) = "
                                   "'2026-03-03'")),
              QStringLiteral("1"));
    EXPECT_EQ(cardstore::PriceUpgradedDays(Db()).problems, QStringList());
    EXPECT_EQ(Value(QStringLiteral("select NormalHours || ' ' || OTHours || ' ' || OTAmount || ' ' || (NormalAmount + OTAmount "
                                   "+ TotalUangMakan) from TimeCardHeader where TCID='T20260303H03'")),
              QStringLiteral("8.0833 4 80000.0 245000.0"));
}

namespace {

// A file of layout 13 (the tables of 4603351), of a site where the earlier program's payroll
// run of March 2026 was stopped after H03's pay check (its mark left in Sys Variable) and the
// working day's end was typed " JamAkhir" 16:00, read by no one (17:00 was used). H03 (HRN,
// 150,000 a day, 20,000 an hour of overtime, 15,000 meal) worked 07:55-20:05 on 3 March,
// priced on 17:00: 3 hours of overtime, 60,000; the stopped run's pay check took that.
// TK's PTKP is beyond any month's pay here: no tax.
const char* const kStoppedRunRows = R"(
INSERT INTO Employee (NIP, Nama, GP, RateOT, TMakan, EmpType, Status) VALUES ('H03', 'Hadi', 150000, 20000, 15000, 'HRN', 'TK');
INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 54000000);
INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 1000000000000, 0.05);
INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES (1, '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00');
UPDATE system_variable SET VarName = ' JamAkhir', VarValue = '16:00' WHERE VarName = 'JamAkhir';
INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES
  ('Generate slip gaji periode 202603 belum selesai', 'GenerateSlipGaji', '202603');
INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType, PeriodStart, PeriodEnd, DayIN, Salary, WageOverTime,
  OTHour, TMakan, GrossIncome, NetIncome) VALUES ('202603-0001', 'H03', '202603', 'HRN', '2026-03-01 00:00:00',
  '2026-03-31 00:00:00', 1, 150000, 60000, 3, 15000, 225000, 225000);
INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan, Origin) VALUES
  ('T20260303H03', 'H03', 'OUT', 9.0833, 3, 150000, 60000, 15000, 'Punched');
INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode, BeriUangMakan) VALUES
  ('T20260303H03', '2026-03-03 00:00:00', '2026-03-03 07:55:00', '2026-03-03 20:05:00', '2026-03-03 17:00:00', '2026-03-03 20:05:00', '', -1);
)";

// A file of layout 14: three monthly staff at 4,500,000, and in May only an advance for 1001
// a clerk typed as 202605-0001.
const char* const kLoneRunNumberRows = R"(
INSERT INTO Employee (NIP, Nama, GP, EmpType, Status) VALUES
  ('1001', 'Budi', 4500000, 'BLN', 'TK'), ('1002', 'Sari', 4500000, 'BLN', 'TK'), ('1003', 'Wati', 4500000, 'BLN', 'TK');
INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 54000000);
INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 1000000000000, 0.05);
INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES (1, '202605', '2026-05-01 00:00:00', '2026-05-31 00:00:00');
INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PayType, PeriodStart, PeriodEnd, Salary, GrossIncome, NetIncome)
  VALUES ('202605-0001', '1001', '202605', 'BLN', '2026-05-01 00:00:00', '2026-05-31 00:00:00', 1000000, 1000000, 1000000);
)";

QString Layout14()
{
    return QFileInfo(TempDatabase::schemaPath()).absolutePath() + QStringLiteral("/../tests/platform/ado/layouts/schema-4603351.sql");
}

} // namespace

// The stopped run's pay check pays nothing, so the upgrade reads H03's 3 March as unpaid and
// prices it on 16:00: 4 hours of overtime, 80,000. The next run, which finishes the stopped
// one, pays him by hand 150,000 + 80,000 + 15,000 = 245,000 (not 225,000 with the old 3 hours).
TEST_F(EarlierFileTest, AStoppedRunsPayChecksPayNoDayTheUpgradePricesAgain)
{
    OpenEarlierFile(Layout14(), kStoppedRunRows, 13);
    EXPECT_EQ(Value(QStringLiteral("select PaycheckNo || ' ' || RunUnfinished from Paycheck")), QStringLiteral("202603-0001 -1"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from UpgradeReprice where NIP = 'H03' and left(Tanggal, 10) = '2026-03-03'")),
              QStringLiteral("1"));
    EXPECT_EQ(cardstore::PriceUpgradedDays(Db()).problems, QStringList());
    EXPECT_EQ(Value(QStringLiteral("select OTHours || ' ' || OTAmount from TimeCardHeader where TCID='T20260303H03'")),
              QStringLiteral("4 80000.0"));

    ui::ScopedMsgBoxResponder boxes;
    boxes.AnswerAlways(int(ui::vbOK));
    rekamor::Connect library;
    ASSERT_TRUE(library.Connect(m_db.connectionString(), 2));
    CPayCheck().AutoGenerated(QStringLiteral("202603"));
    EXPECT_EQ(Value(QStringLiteral("select EmployeeID || ' ' || WageOverTime || ' ' || NetIncome || ' ' || RunUnfinished from "
                                   "Paycheck where PayPeriod='202603'")),
              QStringLiteral("H03 80000.0 245000.0 0"))
        << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
}

// A lone pay check numbered like the run's is a clerk's, not a run: May keeps its first run,
// which offers and pays every monthly employee without a pay check: 1002 and 1003,
// 4,500,000 each (no tax under TK's PTKP); 1001 keeps his advance.
TEST_F(EarlierFileTest, ALoneNumberLikeTheRunsLeavesThePeriodToItsFirstRun)
{
    OpenEarlierFile(Layout14(), kLoneRunNumberRows, 14);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from system_variable where VarName = 'GenerateSlipGajiSelesai'")),
              QStringLiteral("0"));

    ui::ScopedMsgBoxResponder boxes;
    boxes.Queue(ui::vbYes);
    boxes.AnswerAlways(int(ui::vbOK));
    rekamor::Connect library;
    ASSERT_TRUE(library.Connect(m_db.connectionString(), 2));
    CPayCheck().AutoGenerated(QStringLiteral("202605"));
    EXPECT_EQ(Lines(Db(), QStringLiteral("select EmployeeID || ' ' || PaycheckNo || ' ' || NetIncome from Paycheck where "
                                         "PayPeriod='202605' order by EmployeeID")),
              (QStringList{QStringLiteral("1001 202605-0001 1000000.0"), QStringLiteral("1002 202605-0002 4500000.0"),
                           QStringLiteral("1003 202605-0003 4500000.0")}))
        << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
}
