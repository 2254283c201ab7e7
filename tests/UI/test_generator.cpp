// The time-card generator on a real database: new sheets and cards for a period, the
// recomputation of cards that have clock times (shift plan, shift codes, overtime
// orders, the start and end of the working day), the day's pay by employee type, and a
// second run over the same period.

#include "test_screens_support.h"

#include "ado/recordset.h"
#include "attendance/cabsen.h"

#include <QDate>
#include <optional>
#include <vector>

using namespace screentest;
using variant::Variant;

namespace {

// "2024-01-01 08:00" -> storage text; a bare "08:00" is a time of day on the base day.
QString At(const QString& text)
{
    if (text.size() == 5)
        return QStringLiteral("1899-12-30 ") + text + QStringLiteral(":00");
    return text.size() == 10 ? text + QStringLiteral(" 00:00:00") : text + QStringLiteral(":00");
}

class Generator : public ScreenFixture {
public:
    using ScreenFixture::Execute;

protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_pause = CAbsen::PauseMs();
        CAbsen::SetPauseMs(0);
    }
    void TearDown() override
    {
        CAbsen::SetPauseMs(m_pause);
        ScreenFixture::TearDown();
    }

public:
    void Period(const QString& ket, const QString& start, const QString& end)
    {
        Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
                               "((select count(*) + 1 from PeriodID), ?, ?, ?)"),
                {At(start), At(end), ket});
    }
    void Employee(const QString& nip, const QString& type, double gp, double rateOT = 0, double meal = 0,
                  const QString& dept = QString())
    {
        Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan, Dept) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {nip, QStringLiteral("Karyawan ") + nip, type, gp, rateOT, meal, dept});
    }
    void Card(const QString& tcid, const QString& nip, const QString& status, const QString& day,
              const QString& in, const QString& out, int normalHours = 0, double amount = 0)
    {
        Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, "
                               "NormalAmount, OTAmount, TotalUangMakan) VALUES (?, ?, ?, ?, 0, ?, ?, ?)"),
                {tcid, nip, status, int32_t(normalHours), amount, amount, amount});
        Execute(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, ShiftCode, "
                               "BeriUangMakan) VALUES (?, ?, ?, ?, 'G', -1)"),
                {tcid, At(day), At(in), At(out)});
    }
    void Setting(const QString& name, const QString& value)
    {
        // the schema seeds the two settings of the working day
        if (gConnect->ConnnectionObject()->Execute(
                QStringLiteral("UPDATE system_variable SET VarValue = ? WHERE VarName = ?"), {value, name}) == 0)
            Execute(QStringLiteral("INSERT INTO system_variable (VarName, VarValue) VALUES (?, ?)"), {name, value});
    }
    void Plan(const QString& nip, const QString& day, const QString& code, const QString& in,
              const QString& out)
    {
        Execute(QStringLiteral("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES (?, ?, ?)"),
                {nip, At(day), code});
        Execute(QStringLiteral("INSERT OR IGNORE INTO Shift (Code, TimeIn, TimeOut) VALUES (?, ?, ?)"),
                {code, At(in), At(out)});
    }
    void Order(const QString& nip, const QString& day, const QString& in, const QString& out)
    {
        Execute(QStringLiteral("INSERT INTO OvertimeDetail (HeaderId, Tanggal, NIP, TimeIn, TimeOut) "
                               "VALUES ('O1', ?, ?, ?, ?)"),
                {At(day), nip, At(in), At(out)});
    }
    QString Text(const QString& sql, const ado::Parameters& params = {})
    {
        ado::Recordset rs;
        auto& cn = *gConnect->ConnnectionObject();
        rs.Open(sql, cn, ado::adOpenStatic, ado::adLockReadOnly, -1, params);
        return rs.Eof() ? QStringLiteral("<none>") : rs[0].Value().toString();
    }
    QString HeaderOf(const QString& tcid, const char* column)
    {
        return Text(QStringLiteral("select %1 from TimeCardHeader where TCID = ?").arg(QLatin1String(column)), {tcid});
    }
    QString DetailOf(const QString& tcid, const char* column)
    {
        ado::Recordset rs;
        rs.Open(QStringLiteral("select %1 from TimeCardDetail where TCID = ?").arg(QLatin1String(column)),
                *gConnect->ConnnectionObject(), ado::adOpenStatic, ado::adLockReadOnly, -1, {tcid});
        if (rs.Eof())
            return QStringLiteral("<none>");
        const Variant v = rs[0].Value();
        if (v.type() == Variant::Type::Boolean)
            return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        return v.type() == Variant::Type::Date ? v.toStorageDateText() : v.toString();
    }
    void Generate(const QString& period, const QString& criteria = QString(), const QString& in = "00:00",
                  const QString& out = "00:00", const QString& status = "A", const QString& shift = "O")
    {
        CAbsen gen;
        gen.SetCriteria(criteria);
        gen.SetTimeIn(Variant(At(in)).toDate());
        gen.SetTimeOut(Variant(At(out)).toDate());
        gen.SetStatus(status);
        gen.SetShift(shift);
        gen.AutoGenerated(period);
    }

    int m_pause = 50;
};

const QString Closing = QStringLiteral(
    "Selesai di generate, selanjutnya anda bisa lihat di Daftar Absensi Karyawan untuk diperbaiki apabila diperlukan.");

TEST_F(Generator, UnregisteredPeriodShowsOnlyItsMessage)
{
    Employee("E1", "HRN", 100);
    ui::ScopedMsgBoxResponder boxes;
    Generate("209912");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Periode tersebut belum terdaftar, \nTolong cek setting periode ");
    EXPECT_EQ(boxes.Last().buttons, ui::vbExclamation);
    EXPECT_EQ(Count("TimeCardMaster"), 0);
    EXPECT_EQ(Count("TimeCardHeader"), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Generator, CreatesOneSheetPerDayAndOneCardPerEmployeeAndDay)
{
    // The period's days start on 30 January; the sheet ids count from day 01 of the
    // month the code names, the cards' dates from the period's first day.
    Period("202402", "2024-01-30", "2024-02-01");
    Employee("E1", "HRN", 100000, 0, 0, "PRD");
    Employee("E2", "MGN", 70000, 0, 0, "ADM");
    ui::ScopedMsgBoxResponder boxes;
    Generate("202402", QString(), "08:00", "18:00", "OUT", "G");

    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, Closing);
    EXPECT_EQ(boxes.Last().buttons, ui::vbInformation);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Count("TimeCardMaster"), 3);
    EXPECT_EQ(Count("TimeCardHeader"), 6);
    EXPECT_EQ(Count("TimeCardDetail"), 6);

    struct Row { const char* tcid; const char* day; };
    for (const Row& r : std::vector<Row>{{"T20240201E1", "2024-01-30"}, {"T20240202E2", "2024-01-31"},
                                          {"T20240203E1", "2024-02-01"}}) {
        SCOPED_TRACE(r.tcid);
        const QString tcid = QString::fromLatin1(r.tcid);
        EXPECT_EQ(Text("select Status from TimeCardMaster where TCID = ?", {tcid.left(9)}), "0");
        EXPECT_EQ(HeaderOf(tcid, "Status"), "OUT");
        EXPECT_EQ(HeaderOf(tcid, "NormalHours"), "10");
        EXPECT_EQ(HeaderOf(tcid, "Keterangan"), "AutoGenerated");
        EXPECT_EQ(DetailOf(tcid, "Tanggal"), At(QString::fromLatin1(r.day)));
        EXPECT_EQ(DetailOf(tcid, "TimeIn"), At("08:00"));
        EXPECT_EQ(DetailOf(tcid, "TimeOut"), At("18:00"));
        EXPECT_EQ(DetailOf(tcid, "ShiftCode"), "G");
    }
    // A new card's pay is the wage over the period's days whatever the type.
    EXPECT_EQ(HeaderOf("T20240201E1", "NormalAmount"), "33333");
    EXPECT_EQ(HeaderOf("T20240201E2", "NormalAmount"), "23333");
}

TEST_F(Generator, CriteriaSelectsTheEmployeesAndNobodyStillMakesTheSheets)
{
    Period("202401", "2024-01-01", "2024-01-02");
    Employee("E1", "HRN", 10, 0, 0, "PRD");
    Employee("E2", "HRN", 10, 0, 0, "ADM");
    ui::ScopedMsgBoxResponder boxes;
    Generate("202401", " where  Dept='PRD'");
    EXPECT_EQ(Count("TimeCardHeader"), 2);
    EXPECT_EQ(Text("select count(*) from TimeCardHeader where NIP = 'E2'"), "0");
    // defaults: status "A", both times 00:00, shift "O"
    EXPECT_EQ(HeaderOf("T20240101E1", "Status"), "A");
    EXPECT_EQ(HeaderOf("T20240101E1", "NormalHours"), "0");
    EXPECT_EQ(DetailOf("T20240101E1", "ShiftCode"), "O");

    Generate("202401", " where Dept='nobody'");
    EXPECT_EQ(Count("TimeCardMaster"), 2);
    EXPECT_EQ(boxes.Last().prompt, Closing);
}

TEST_F(Generator, AnEmployeeClauseThatIsNoSqlStopsTheRunWithTheDatabaseError)
{
    Period("202401", "2024-01-01", "2024-01-01");
    ui::ScopedMsgBoxResponder boxes;
    Generate("202401", " where (((");
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.contains("Module: AutoGenerated")) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Count("TimeCardMaster"), 0);
}

// One card of employee E on 1 January 2024 with clock times, recomputed by a run over a
// one-day period (so "any other type" is paid GP / 1).
struct Recompute {
    const char* name;
    const char* empType = "HRN";
    double gp = 100000;
    const char* status = "OUT";   // the card's status before the run
    const char* in = "2024-01-01 08:00";
    const char* out = "2024-01-01 17:00";
    int storedHours = 0;          // hours and amounts stored on the card
    std::function<void(Generator&)> more = {};
    // expected
    const char* xStatus = "OUT";
    int xNormal = 9;
    int xOT = 0;
    double xAmount = 100000;
    const char* xShift = "G";
    const char* xInOT = "1900-01-01 00:00:00";
    const char* xOutOT = "1900-01-01 00:00:00";
    const char* xMeal = "-1";
};

// ctest shows a case by its name, not as the bytes of the struct.
void PrintTo(const Recompute& c, std::ostream* os)
{
    *os << c.name;
}

class GeneratorRecompute : public Generator, public ::testing::WithParamInterface<Recompute> {};

TEST_P(GeneratorRecompute, WorksTheCardOutAgain)
{
    const Recompute& c = GetParam();
    Period("202401", "2024-01-01", "2024-01-01");
    Employee("E", QString::fromLatin1(c.empType), c.gp, 5000, 12000);
    Card("T20240101E", "E", QString::fromLatin1(c.status), "2024-01-01", QString::fromLatin1(c.in),
         QString::fromLatin1(c.out), c.storedHours, 777);
    if (c.more)
        c.more(*this);
    ui::ScopedMsgBoxResponder boxes;
    Generate("202401");
    EXPECT_EQ(boxes.Last().prompt, Closing);
    EXPECT_EQ(Count("TimeCardHeader"), 1);

    EXPECT_EQ(HeaderOf("T20240101E", "Status"), c.xStatus);
    EXPECT_EQ(HeaderOf("T20240101E", "NormalHours").toInt(), c.xNormal);
    EXPECT_EQ(HeaderOf("T20240101E", "OTHours").toInt(), c.xOT);
    EXPECT_EQ(HeaderOf("T20240101E", "NormalAmount").toDouble(), c.xAmount);
    const bool paid = c.xNormal >= 1 || c.storedHours >= 1;
    if (QLatin1String(c.in) != QLatin1String(c.out)) {
        EXPECT_EQ(HeaderOf("T20240101E", "OTAmount").toDouble(), paid ? 5000.0 * c.xOT : 0.0);
        EXPECT_EQ(HeaderOf("T20240101E", "TotalUangMakan").toDouble(), paid ? 12000.0 : 0.0);
    }
    EXPECT_EQ(HeaderOf("T20240101E", "Keterangan"), "AutoGenerated");
    EXPECT_EQ(DetailOf("T20240101E", "ShiftCode"), c.xShift);
    EXPECT_EQ(DetailOf("T20240101E", "TimeInOT"), c.xInOT);
    EXPECT_EQ(DetailOf("T20240101E", "TimeOutOT"), c.xOutOT);
    EXPECT_EQ(DetailOf("T20240101E", "BeriUangMakan"), c.xMeal);
}

std::string CaseName(const ::testing::TestParamInfo<Recompute>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cards, GeneratorRecompute,
    ::testing::Values(
        Recompute{.name = "DefaultWorkingDay"},
        Recompute{.name = "DayPayMGN", .empType = "MGN", .gp = 70000, .xAmount = 10000},
        Recompute{.name = "DayPayOtherType", .empType = "BLN", .gp = 310, .xAmount = 310},
        Recompute{.name = "OvertimeWithoutOrder", .out = "2024-01-01 19:00", .xNormal = 9, .xOT = 2,
                  .xInOT = "2024-01-01 17:00:00", .xOutOT = "2024-01-01 19:00:00"},
        Recompute{.name = "ThirtyMinutesLateIsNoOvertime", .out = "2024-01-01 17:30"},
        Recompute{.name = "OvertimeOrderGivesTheStamps", .out = "2024-01-01 20:00",
                  .more = [](Generator& g) { g.Order("E", "2024-01-01", "2024-01-01 18:00", "2024-01-01 20:00"); },
                  .xNormal = 10, .xOT = 2, .xInOT = "2024-01-01 18:00:00", .xOutOT = "2024-01-01 20:00:00"},
        Recompute{.name = "NegativeOvertimeMinusOneBecomesNine", .out = "2024-01-01 20:00",
                  .more = [](Generator& g) { g.Order("E", "2024-01-01", "2024-01-01 18:00", "2024-01-01 17:00"); },
                  .xNormal = 3, .xOT = 9, .xInOT = "2024-01-01 18:00:00", .xOutOT = "2024-01-01 17:00:00"},
        Recompute{.name = "NegativeOvertimeMinusFourteenBecomesFour", .out = "2024-01-01 20:00",
                  .more = [](Generator& g) { g.Order("E", "2024-01-01", "2024-01-01 18:00", "2024-01-01 04:00"); },
                  .xNormal = 8, .xOT = 4, .xInOT = "2024-01-01 18:00:00", .xOutOT = "2024-01-01 04:00:00"},
        Recompute{.name = "LeftEarly", .out = "2024-01-01 15:59", .xStatus = "PC", .xNormal = 7},
        Recompute{.name = "OneHourEarlyIsNotLeavingEarly", .out = "2024-01-01 16:00", .xNormal = 8},
        Recompute{.name = "OvertimeCountsOnlyOnOutCards", .status = "IN", .out = "2024-01-01 19:00",
                  .xStatus = "IN", .xNormal = 11, .xInOT = "2024-01-01 17:00:00", .xOutOT = "2024-01-01 19:00:00"},
        Recompute{.name = "WorkingDayFromSettings",
                  .more = [](Generator& g) { g.Setting("JamAwal", "07:00"); g.Setting("JamAkhir", "15:00"); },
                  .xNormal = 7, .xOT = 2, .xInOT = "2024-01-01 15:00:00", .xOutOT = "2024-01-01 17:00:00"},
        // A plan with a shift stored as times of day: the window ends on the base day, so
        // the clock-out is overtime and the stamps, 26 days and more apart, count by time.
        Recompute{.name = "PlannedShiftTimesOfDay",
                  .more = [](Generator& g) { g.Plan("E", "2024-01-01", "S2", "07:00", "15:00"); },
                  .xNormal = 7, .xOT = 2, .xShift = "S", .xInOT = "1899-12-30 15:00:00",
                  .xOutOT = "2024-01-01 17:00:00"},
        Recompute{.name = "PlannedShiftOnTheDay",
                  .more = [](Generator& g) { g.Plan("E", "2024-01-01", "N", "2024-01-01 08:00", "2024-01-01 17:00"); },
                  .xShift = "N"},
        Recompute{.name = "PlannedCodeWithoutShiftUsesTheWorkingDay",
                  .more = [](Generator& g) {
                      g.Execute("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('E', '2024-01-01 00:00:00', 'ZZ')");
                  }},
        // Cards made with the wizard's times of day clock out on the base day.
        Recompute{.name = "TimesOfDayCardLeftEarly", .in = "08:00", .out = "18:00", .xStatus = "PC", .xNormal = 10},
        Recompute{.name = "EqualTimesKeepHoursAndAmounts", .status = "A", .in = "2024-01-01 08:00",
                  .out = "2024-01-01 08:00", .storedHours = 5, .xNormal = 5, .xAmount = 777, .xMeal = "0"},
        Recompute{.name = "EqualTimesWithoutHoursPayNothing", .status = "A", .in = "00:00", .out = "00:00",
                  .xNormal = 0, .xAmount = 0, .xMeal = "0"},
        Recompute{.name = "ClockOutBeforeClockInCountsEightHours", .status = "IN", .in = "2024-01-01 09:00",
                  .out = "2024-01-01 07:00", .xNormal = 8}),
    CaseName);

TEST_F(Generator, HoursCountWholeHourBoundaries)
{
    struct C { const char* a; const char* b; int hours; };
    for (const C& c : std::vector<C>{{"08:59", "09:01", 1}, {"08:00", "16:59", 8}, {"17:00", "08:00", -9},
                                      {"2024-01-01 23:30", "2024-01-02 00:10", 1}}) {
        EXPECT_EQ(CAbsen::HoursBetween(Variant(At(c.a)).toDate(), Variant(At(c.b)).toDate()), c.hours)
            << c.a << " " << c.b;
    }
}

TEST_F(Generator, OvertimeIsPaidAtTheFullRate)
{
    // Clocked 08:00 to 19:00 on a working day ending at 17:00: 2 hours of overtime.
    Period("202401", "2024-01-01", "2024-01-01");
    Employee("E1", "HRN", 100000, 1.5);
    Employee("E2", "HRN", 100000, 45000);
    Card("T20240101E1", "E1", "OUT", "2024-01-01", "2024-01-01 08:00", "2024-01-01 19:00");
    Card("T20240101E2", "E2", "OUT", "2024-01-01", "2024-01-01 08:00", "2024-01-01 19:00");
    ui::ScopedMsgBoxResponder boxes;
    Generate("202401");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, Closing);
    EXPECT_EQ(HeaderOf("T20240101E1", "OTHours"), "2");
    EXPECT_EQ(HeaderOf("T20240101E1", "OTAmount").toDouble(), 3.0);       // 1.5 x 2 hours
    EXPECT_EQ(HeaderOf("T20240101E2", "OTAmount").toDouble(), 90000.0);   // 45000 x 2 hours
}

TEST_F(Generator, SecondRunRecomputesTheCardsOfTheFirst)
{
    Period("202401", "2024-01-01", "2024-01-31");
    Employee("E1", "BLN", 310, 0, 0);
    ui::ScopedMsgBoxResponder boxes;
    Generate("202401", QString(), "08:00", "18:00", "OUT", "G");
    EXPECT_EQ(Count("TimeCardHeader"), 31);
    EXPECT_EQ(HeaderOf("T20240131E1", "NormalAmount"), "10");

    Generate("202401");
    EXPECT_EQ(Count("TimeCardHeader"), 31);
    EXPECT_EQ(Count("TimeCardDetail"), 31);
    // clocked out on the base day: earlier than the working day's end on the card's day
    EXPECT_EQ(HeaderOf("T20240115E1", "Status"), "PC");
    EXPECT_EQ(HeaderOf("T20240115E1", "NormalAmount"), "10");
}

} // namespace
