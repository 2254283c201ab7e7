// The queue's days priced a batch at a time, their inputs read together, give every card the
// figures the day-by-day pricing of the same days gives: a month of three employees' cards
// (numeric NIPs, a daily, a monthly and a daily one half paid) with shift plans, overtime
// orders, a finished pay check over half the month, an extension sheet, a leave, an absence
// and a supervisor's typed card, the plan and order rows stored as other programs left them.

#include "fixture.h"
#include "worked_cards.h"

#include "ado/transaction.h"
#include "cardstore.h"

#include <QDate>
#include <limits>
#include <tuple>

using rekamor::Variant;

namespace {

QString Stored(const QDate& day)
{
    return day.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
}

class BatchPricing : public RekamorTest {
protected:
    // March 2026 (31 days) open, February's period before it.
    void SetUp() override
    {
        RekamorTest::SetUp();
        Exec("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES (1, '202602', '2026-02-01 00:00:00', "
             "'2026-02-28 00:00:00')");
        Exec("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES (2, '202603', '2026-03-01 00:00:00', "
             "'2026-03-31 00:00:00')");
        Exec("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S1', '1899-12-30 07:00:00', '1899-12-30 16:00:00')");
        // 1001 and 1003 daily at 150,000; 1002 monthly at 3,100,000 (100,000 a day of March's 31);
        // each 20,000 an hour of overtime and 15,000 meal.
        for (const auto& [nip, type, gp] : {std::tuple{"1001", "HRN", 150000.0}, std::tuple{"1002", "BLN", 3100000.0},
                                            std::tuple{"1003", "HRN", 150000.0}})
            Exec("INSERT INTO Employee (NIP, Nama, Status, EmpType, GP, RateOT, TMakan, HiredDate) VALUES "
                 "(?, ?, 'TK/0', ?, ?, 20000, 15000, '2020-01-06 00:00:00')",
                 {Variant(nip), Variant(QStringLiteral("Karyawan ") + nip), Variant(type), Variant(gp)});
        ado::Transaction transaction(*rekamor::SharedConnection());
        // Every day of March worked 07:55-20:05, the figures on the cards left from before the
        // change (1 rupiah each), but 1003's first half, paid at 140,000 and 12,000 meal.
        for (QDate day(2026, 3, 1); day.month() == 3; day = day.addDays(1))
            for (const QString nip : {"1001", "1002", "1003"}) {
                workedcards::WorkedCard(nip, day.toString(Qt::ISODate));
                const bool paid = nip == QLatin1String("1003") && day.day() <= 15;
                Exec("UPDATE TimeCardHeader SET NormalAmount=?, OTAmount=1, TotalUangMakan=?, OTHours=0 WHERE TCID=?",
                     {Variant(paid ? 140000.0 : 1.0), Variant(paid ? 12000.0 : 1.0),
                      Variant(workedcards::CardOf(nip, day.toString(Qt::ISODate)))});
            }
        // 1001 came back on 7 March 18:00-21:00, on the day's extension sheet.
        Exec("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20260307-1', '')");
        Exec("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan, "
             "Origin) VALUES ('T20260307-11001', '1001', 'OUT', 1, 1, 1, 1, 1, 'Punched')");
        Exec("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeINOT, TimeOutOT, ShiftCode, BeriUangMakan) "
             "VALUES ('T20260307-11001', '2026-03-07 00:00:00', '2026-03-07 18:00:00', '2026-03-07 21:00:00', NULL, NULL, "
             "'', -1)");
        // 1002 absent on 9 March, on leave (CUTI) on 10 March; 1003's card of 20 March typed by
        // his supervisor with a meal its unticked flag does not give.
        Exec("UPDATE TimeCardHeader SET Status='A' WHERE TCID='T202603091002'");
        Exec("UPDATE TimeCardHeader SET Status='CUTI' WHERE TCID='T202603101002'");
        Exec("UPDATE TimeCardHeader SET Origin='Typed', NormalAmount=90000, TotalUangMakan=15000 WHERE TCID='T202603201003'");
        Exec("UPDATE TimeCardDetail SET BeriUangMakan=0 WHERE TCID='T202603201003'");
        // 1003's first half paid by a finished pay check; 1002's pay check of March a run has
        // not finished (nothing paid by it).
        Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd) VALUES ('K-0315', '1003', "
             "'202603', '2026-03-01 00:00:00', '2026-03-15 00:00:00')");
        Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, RunUnfinished) VALUES "
             "('K-1002', '1002', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', -1)");
        transaction.Commit();
        // The plans and orders as other programs stored them: S1 for 1001 on 10 to 12 March, and
        // on 6 March at 08:00; 1002 on a code no shift has on 20 March, and on a row stored as
        // "2026-03-14" alone (13 March's by the plan's reads: it sorts before 14 March's midnight); two rows for 1003
        // on 5 March (the first, S1, counts). Orders: 1001 17:00-19:00 on 3 March, 1002 a line
        // without its times on 4 March, 1003 two lines on 17 March (the first, 17:00-18:00, counts).
        Tool("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('1001', '2026-03-10 00:00:00', 'S1'), "
             "('1001', '2026-03-11 00:00:00', 's1'), ('1001', '2026-03-12 00:00:00', 'S1'), "
             "('1001', '2026-03-06 08:00:00', 'S1'), ('1002', '2026-03-20 00:00:00', 'ZZ'), "
             "('1002', '2026-03-14', 'S1'), ('1003', '2026-03-05 00:00:00', 'S1'), ('1003', '2026-03-05 00:00:00', 'ZZ');"
             "INSERT INTO OvertimeDetail (NIP, Tanggal, TimeIn, TimeOut) VALUES "
             "('1001', '2026-03-03 00:00:00', '1899-12-30 17:00:00', '1899-12-30 19:00:00'), "
             "('1002', '2026-03-04 00:00:00', NULL, NULL), "
             "('1003', '2026-03-17 00:00:00', '1899-12-30 17:00:00', '1899-12-30 18:00:00'), "
             "('1003', '2026-03-17 00:00:00', '1899-12-30 17:00:00', '1899-12-30 20:00:00');"
             "CREATE TABLE KeptHeader AS SELECT * FROM TimeCardHeader; CREATE TABLE KeptDetail AS SELECT * FROM TimeCardDetail;");
    }

    // The queue of every employee-day of March (day by day, each employee in turn, as a save
    // queues them), one NIP typed with blanks, a day twice and a NIP no employee has; the id
    // before them.
    long long Queue()
    {
        const long long after = ToolValue("SELECT max(ifnull((SELECT max(id) FROM UpgradeReprice), 0), ifnull((SELECT seq "
                                          "FROM sqlite_sequence WHERE name = 'UpgradeReprice'), 0))")
                                    .toLongLong();
        for (QDate day(2026, 3, 1); day.month() == 3; day = day.addDays(1))
            for (const QString nip : {"1001", " 1002", "1003", "9999"})
                Exec("INSERT INTO UpgradeReprice (NIP, Tanggal) VALUES (?, ?)", {Variant(nip), Variant(Stored(day))});
        Exec("INSERT INTO UpgradeReprice (NIP, Tanggal) VALUES ('1001', '2026-03-07 00:00:00')");
        // Days without cards after them, read in later groups (a day a year before, then 1001's
        // days around March): 1001's March cards read with them once more are his March days' still.
        for (const auto& [nip, day] : {std::pair{"1003", "2025-01-01"}, std::pair{"1001", "2026-02-28"},
                                       std::pair{"1001", "2026-04-01"}})
            Exec("INSERT INTO UpgradeReprice (NIP, Tanggal) VALUES (?, ?)",
                 {Variant(nip), Variant(QString::fromLatin1(day) + QStringLiteral(" 00:00:00"))});
        return after;
    }
    // The cards back as they were before any pricing.
    void Unprice()
    {
        Tool("UPDATE TimeCardHeader SET (Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan) = "
             "(SELECT Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan FROM KeptHeader k WHERE "
             "k.TCID = TimeCardHeader.TCID);"
             "UPDATE TimeCardDetail SET (TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode, BeriUangMakan) = "
             "(SELECT TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode, BeriUangMakan FROM KeptDetail k WHERE "
             "k.TCID = TimeCardDetail.TCID); DELETE FROM UpgradeReprice;");
    }
    // Every stored column of every card, a line a card.
    QString Cards()
    {
        return ToolValue("SELECT group_concat(line, char(10)) FROM (SELECT h.TCID || ' ' || quote(h.NIP) || ' ' || "
                         "quote(h.Status) || ' ' || quote(h.NormalHours) || ' ' || quote(h.OTHours) || ' ' || "
                         "quote(h.NormalAmount) || ' ' || quote(h.OTAmount) || ' ' || quote(h.TotalUangMakan) || ' ' || "
                         "quote(d.TimeIn) || ' ' || quote(d.TimeOut) || ' ' || quote(d.TimeInOT) || ' ' || "
                         "quote(d.TimeOutOT) || ' ' || quote(d.ShiftCode) || ' ' || quote(d.BeriUangMakan) AS line "
                         "FROM TimeCardHeader h LEFT JOIN TimeCardDetail d ON d.TCID = h.TCID ORDER BY h.TCID)");
    }
    QString Figures(const QString& tcid)
    {
        return ToolValue(QStringLiteral("SELECT cast(NormalAmount AS integer) || ' ' || cast(OTAmount AS integer) || ' ' || "
                                        "cast(TotalUangMakan AS integer) FROM TimeCardHeader WHERE TCID='%1'")
                             .arg(tcid));
    }
};

TEST_F(BatchPricing, TheQueuesDaysReadTogetherArePricedAsDayByDay)
{
    ado::Connection& db = *rekamor::SharedConnection();
    // Day by day, every input read for its day, as a door prices one day.
    Queue();
    cardstore::Pricing alone;
    {
        ado::Transaction transaction(db);
        cardstore::Inputs inputs(db);
        for (QDate day(2026, 3, 1); day.month() == 3; day = day.addDays(1))
            for (const QString nip : {"1001", "1002", "1003"}) {
                const cardstore::Pricing p = cardstore::PriceDay(inputs, inputs.EmployeeOf(nip).nip, day);
                alone.written += p.written;
                alone.problems << p.problems;
                alone.notes << p.notes;
            }
        transaction.Commit();
    }
    const QString dayByDay = Cards();
    ASSERT_GT(alone.written, 90);
    // 1002's day planned on a code no shift has is priced on the working day, and named.
    ASSERT_EQ(alone.notes.size(), 1);
    EXPECT_TRUE(alone.notes[0].startsWith("1002, 20/03/2026")) << alone.notes[0];

    // The hand-worked figures of the day-by-day pricing (day price, overtime, meal):
    // 1001 on 3 March ordered 17:00-19:00: 150,000, 2 h x 20,000, 15,000.
    EXPECT_EQ(Figures("T202603031001"), "150000 40000 15000");
    // 1001 on 2 March, no order: 17:00-20:05 is 3 whole hours, 60,000.
    EXPECT_EQ(Figures("T202603021001"), "150000 60000 15000");
    // 1002 monthly: 3,100,000 over March's 31 days, 100,000; on 4 March his order line without
    // its times orders no overtime.
    EXPECT_EQ(Figures("T202603041002"), "100000 0 15000");
    // 1003 on 14 March, paid by K-0315: the price and meal as paid, today's overtime.
    EXPECT_EQ(Figures("T202603141003"), "140000 60000 12000");
    // 1003 on 16 March, not paid: today's figures.
    EXPECT_EQ(Figures("T202603161003"), "150000 60000 15000");
    // 1003 on 17 March: the first of his two order lines, 17:00-18:00, 1 h.
    EXPECT_EQ(Figures("T202603171003"), "150000 20000 15000");
    // 1003's typed card of 20 March keeps its 90,000 and loses the meal its flag does not give.
    EXPECT_EQ(Figures("T202603201003"), "90000 1 0");

    // The same days from the queue, a batch read together (the save's few, then the pricing of
    // queued days): every card as day by day, and the same problems and notes.
    Unprice();
    const long long after = Queue();
    const cardstore::Pricing saved = cardstore::PriceSavedDays(db, after, std::numeric_limits<long long>::max());
    EXPECT_EQ(Cards(), dayByDay);
    EXPECT_EQ(saved.written, alone.written);
    EXPECT_EQ(saved.problems, alone.problems);
    EXPECT_EQ(saved.notes, alone.notes);
    EXPECT_EQ(Count("UpgradeReprice"), 0);

    Unprice();
    Queue();
    const cardstore::UpgradePricing upgraded = cardstore::PriceUpgradedDays(db);
    EXPECT_EQ(Cards(), dayByDay);
    EXPECT_EQ(upgraded.left, 0);
    EXPECT_EQ(upgraded.problems, alone.problems);
    EXPECT_EQ(Count("UpgradeReprice"), 0);
}

// A day priced with the cards read earlier in the same transaction, after the card's row was
// made again under a new row id meanwhile (its figures back at 1): the rule's figures land on
// the card as it stands, found by its id, never lost on the row that is gone. 1001 on 9
// March (no plan, no order), 07:55-20:05 on the working day 08:00-17:00: 150,000, 3 whole
// hours of overtime at 20,000 = 60,000, meal 15,000.
TEST_F(BatchPricing, ADaysFiguresLandOnItsCardWhoseRowWasMadeAgainAfterItWasRead)
{
    ado::Connection& db = *rekamor::SharedConnection();
    const QString tcid = workedcards::CardOf("1001", "2026-03-09");
    ado::Transaction transaction(db);
    cardstore::Inputs inputs(db);
    const std::vector<cardstore::StoredCard> cards = cardstore::CardsOfDay(inputs, "1001", QDate(2026, 3, 9));
    ASSERT_EQ(cards.size(), 1u);
    Exec("DELETE FROM TimeCardHeader WHERE TCID = ?", {Variant(tcid)});
    Exec("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan, "
         "Origin) VALUES (?, '1001', 'OUT', 1, 1, 1, 1, 1, 'Punched')",
         {Variant(tcid)});
    ASSERT_NE(Value("select id from TimeCardHeader where TCID = '" + tcid + "'").toLong(), cards[0].headerRow);
    // Its clock-time row made again too, as read but on shift S1 (the card read so): the rule
    // places 07:55 on the working day's 08:00, so the row's shift code is written with its times.
    Exec("DELETE FROM TimeCardDetail WHERE TCID = ?", {Variant(tcid)});
    Exec("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeINOT, TimeOutOT, ShiftCode, BeriUangMakan) "
         "VALUES (?, '2026-03-09 00:00:00', '2026-03-09 07:55:00', '2026-03-09 20:05:00', '1900-01-01 00:00:00', "
         "'1900-01-01 00:00:00', 'S1', 0)",
         {Variant(tcid)});
    std::vector<cardstore::StoredCard> read = cards;
    read[0].shiftCode = QStringLiteral("S1");
    ASSERT_NE(Value("select id from TimeCardDetail where TCID = '" + tcid + "'").toLong(), read[0].detailRow);
    cardstore::PriceDay(inputs, "1001", QDate(2026, 3, 9), read);
    transaction.Commit();
    EXPECT_EQ(Figures(tcid), "150000 60000 15000");
    EXPECT_EQ(Value("select ShiftCode || ' ' || TimeInOT || ' ' || TimeOutOT from TimeCardDetail where TCID = '" + tcid + "'")
                  .toString(),
              " 2026-03-09 17:00:00 2026-03-09 20:05:00");
}

} // namespace
