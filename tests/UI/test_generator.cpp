// The time-card generator on a real database: new sheets and cards for a period, the
// working out of cards that have clock times (shift plan, shift codes, overtime orders,
// the start and end of the working day), the day's pay by employee type, supervisors'
// statuses and remarks, cards that cannot be worked out, and runs that change nothing
// over cards nobody touched.

#include "test_screens_support.h"

#include "ado/recordset.h"
#include "attendance/cabsen.h"
#include "runlock.h"
#include "Globals.h"
#include "Paycheck.h"
#include "TimeCardDetail.h"

#include <QDate>
#include <optional>
#include <vector>

using namespace screentest;
using variant::Variant;

namespace {

// "2024-01-01 08:00" -> storage text; a bare "08:00" is a time of day on the base day.
QString At(const QString& text)
{
    if (text.isEmpty())
        return text;   // no time: Null, read back as an empty text
    if (text.size() == 5)
        return QStringLiteral("1899-12-30 ") + text + QStringLiteral(":00");
    return text.size() == 10 ? text + QStringLiteral(" 00:00:00") : text + QStringLiteral(":00");
}

class Generator : public ScreenFixture {
public:
    using ScreenFixture::Execute;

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
              const QString& in, const QString& out, int normalHours = 0, double amount = 0,
              const QString& remark = QString())
    {
        Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, "
                               "NormalAmount, OTAmount, TotalUangMakan, Keterangan) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                {tcid, nip, status, int32_t(normalHours), amount, amount, amount, remark});
        Execute(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, ShiftCode, "
                               "BeriUangMakan) VALUES (?, ?, ?, ?, 'G', -1)"),
                {tcid, At(day), in.isEmpty() ? Variant::null() : Variant(At(in)),
                 out.isEmpty() ? Variant::null() : Variant(At(out))});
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
    // Every row of the card tables, in key order, as text: what a run left behind.
    QStringList Dump()
    {
        QStringList rows;
        for (const char* sql : {"select * from TimeCardMaster order by TCID", "select * from TimeCardHeader order by TCID",
                                "select * from TimeCardDetail order by TCID"}) {
            ado::Recordset rs;
            rs.Open(QString::fromLatin1(sql), *gConnect->ConnnectionObject(), ado::adOpenStatic, ado::adLockReadOnly);
            for (; !rs.Eof(); rs.MoveNext()) {
                QStringList fields;
                for (int i = 0; i < rs.Fields().Count(); ++i) {
                    const Variant v = rs[i].Value();
                    fields << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                }
                rows << fields.join(QLatin1Char('|'));
            }
        }
        return rows;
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
        if (v.isNull())
            return QString();
        if (v.type() == Variant::Type::Boolean)
            return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        return v.type() == Variant::Type::Date ? v.toStorageDateText() : v.toString();
    }
    void Generate(const QString& period, const QString& criteria = QString(), const QString& in = "00:00",
                  const QString& out = "00:00", const QString& status = "A", const QString& shift = QString())
    {
        CAbsen gen;
        gen.SetCriteria(criteria);
        gen.SetTimeIn(Variant(At(in)).toDate());
        gen.SetTimeOut(Variant(At(out)).toDate());
        gen.SetStatus(status);
        gen.SetShift(shift);
        gen.AutoGenerated(period);
    }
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

TEST_F(Generator, SheetsAndCardsAreNamedAndDatedByTheirOwnDay)
{
    // A period from 30 January to 1 February under the code of February: each day's sheet
    // carries that day, and a new card is worked out as a recomputed one would be.
    Period("202402", "2024-01-30", "2024-02-01");
    Employee("E1", "HRN", 100000, 5000, 12000, "PRD");
    Employee("E2", "MGN", 70000, 5000, 12000, "ADM");
    ui::ScopedMsgBoxResponder boxes;
    Generate("202402", QString(), "08:00", "18:00", "OUT", QString());

    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, Closing);
    EXPECT_EQ(boxes.Last().buttons, ui::vbInformation);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Count("TimeCardMaster"), 3);
    EXPECT_EQ(Count("TimeCardHeader"), 6);
    EXPECT_EQ(Count("TimeCardDetail"), 6);

    for (const char* day : {"2024-01-30", "2024-01-31", "2024-02-01"}) {
        const QString date = QString::fromLatin1(day);
        const QString sheet = QStringLiteral("T") + QString(date).remove(QLatin1Char('-'));
        SCOPED_TRACE(sheet.toStdString());
        EXPECT_EQ(Text("select Status from TimeCardMaster where TCID = ?", {sheet}), "0");
        for (const char* nip : {"E1", "E2"}) {
            const QString tcid = sheet + QLatin1String(nip);
            EXPECT_EQ(HeaderOf(tcid, "NIP"), nip);
            EXPECT_EQ(HeaderOf(tcid, "Status"), "OUT");
            // 08:00-18:00 against the working day 08:00-17:00: 10 hours, of which 17:00-18:00
            // is overtime (more than 30 minutes past the end): 9 normal, 1 overtime, 5000 pay.
            EXPECT_EQ(HeaderOf(tcid, "NormalHours"), "9");
            EXPECT_EQ(HeaderOf(tcid, "OTHours"), "1");
            EXPECT_EQ(HeaderOf(tcid, "OTAmount"), "5000");
            EXPECT_EQ(HeaderOf(tcid, "TotalUangMakan"), "12000");
            EXPECT_EQ(HeaderOf(tcid, "Origin"), "Generated");
            EXPECT_EQ(HeaderOf(tcid, "Keterangan is null"), "1");   // the remark is the user's
            EXPECT_EQ(DetailOf(tcid, "Tanggal"), At(date));
            EXPECT_EQ(DetailOf(tcid, "TimeIn"), At(date + " 08:00"));
            EXPECT_EQ(DetailOf(tcid, "TimeOut"), At(date + " 18:00"));
            EXPECT_EQ(DetailOf(tcid, "TimeInOT"), At(date + " 17:00"));
            EXPECT_EQ(DetailOf(tcid, "TimeOutOT"), At(date + " 18:00"));
            // the working day is no shift
            EXPECT_EQ(DetailOf(tcid, "ShiftCode"), "");
        }
        // the day's pay by type: HRN the wage, MGN a seventh of it (70000 / 7)
        EXPECT_EQ(HeaderOf(sheet + "E1", "NormalAmount"), "100000");
        EXPECT_EQ(HeaderOf(sheet + "E2", "NormalAmount"), "10000");
    }
}

TEST_F(Generator, DefaultTimesOverMidnightEndTheNextMorning)
{
    Period("202401", "2024-01-01", "2024-01-01");
    Employee("E1", "HRN", 100000);
    ui::ScopedMsgBoxResponder boxes;
    Generate("202401", QString(), "22:00", "06:00", "OUT", QString());
    EXPECT_EQ(boxes.Last().prompt, Closing);
    EXPECT_EQ(DetailOf("T20240101E1", "TimeIn"), At("2024-01-01 22:00"));
    EXPECT_EQ(DetailOf("T20240101E1", "TimeOut"), At("2024-01-02 06:00"));
    // 22:00 to 06:00 is 8 hours, all of them after the working day's end (17:00): 8 hours
    // of overtime, none normal.
    EXPECT_EQ(HeaderOf("T20240101E1", "OTHours"), "8");
    EXPECT_EQ(HeaderOf("T20240101E1", "NormalHours"), "0");
    EXPECT_EQ(DetailOf("T20240101E1", "TimeInOT"), At("2024-01-01 22:00"));
}

TEST_F(Generator, TheShiftCodeGivenNamesAShiftOrTheRunIsRefusedBeforeItWritesAnything)
{
    Period("202401", "2024-01-01", "2024-01-01");
    Employee("E1", "HRN", 100000);
    Execute("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('G', '1899-12-30 08:00:00', '1899-12-30 17:00:00')");
    ui::ScopedMsgBoxResponder boxes;
    Generate("202401", QString(), "08:00", "17:00", "C", "S9");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Kode shift S9 tidak ada di Daftar Shift.");
    EXPECT_EQ(Count("TimeCardMaster"), 0);
    EXPECT_EQ(Count("TimeCardHeader"), 0);
    EXPECT_EQ(Count("TimeCardDetail"), 0);
    // Blanks and letter case do not count: the leave card, which the rule does not price,
    // holds the shift's code.
    Generate("202401", QString(), "08:00", "17:00", "C", " g ");
    EXPECT_EQ(boxes.Last().prompt, Closing);
    EXPECT_EQ(HeaderOf("T20240101E1", "Status"), "C");
    EXPECT_EQ(DetailOf("T20240101E1", "ShiftCode"), "G");
}

// The day is read once for both questions: has the employee a card of the day, and is the
// id of his main-sheet card taken.
TEST_F(Generator, ADayWithACardOfTheEmployeeOrUnderHisIdGetsNoNewCard)
{
    Period("202401", "2024-01-10", "2024-01-10");
    Employee("E1", "HRN", 100000);
    Employee("E2", "HRN", 200000);
    Employee("E3", "HRN", 300000);
    // E1's card moved to E3 keeps its id; E2 worked on a further sheet only, his NIP written
    // in small letters.
    Card("T20240110E1", "E3", "OUT", "2024-01-10", "2024-01-10 08:00", "2024-01-10 17:00");
    Card("T20240110-2E2", "e2", "OUT", "2024-01-10", "2024-01-10 08:00", "2024-01-10 17:00");
    ui::ScopedMsgBoxResponder boxes;
    Generate("202401", QString(), "08:00", "18:00", "OUT", QString());
    EXPECT_EQ(boxes.Last().prompt, Closing);
    EXPECT_EQ(Count("TimeCardHeader"), 2);
    EXPECT_EQ(Count("TimeCardDetail"), 2);
    // Each is worked out as its holder's first card of the day: 08:00-17:00 is the working
    // day, 9 hours, and the day's wage of an HRN employee.
    EXPECT_EQ(HeaderOf("T20240110E1", "NormalHours"), "9");
    EXPECT_EQ(HeaderOf("T20240110E1", "NormalAmount"), "300000");
    EXPECT_EQ(HeaderOf("T20240110-2E2", "NormalHours"), "9");
    EXPECT_EQ(HeaderOf("T20240110-2E2", "NormalAmount"), "200000");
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
    // defaults: status "A", both times 00:00, no shift
    EXPECT_EQ(HeaderOf("T20240101E1", "Status"), "A");
    EXPECT_EQ(HeaderOf("T20240101E1", "NormalHours"), "0");
    EXPECT_EQ(HeaderOf("T20240101E1", "NormalAmount"), "0");
    EXPECT_EQ(DetailOf("T20240101E1", "ShiftCode"), "");

    // A run that matches nobody says so; a run over cards already made and worked out too.
    Generate("202401", " where Dept='nobody'");
    EXPECT_EQ(Count("TimeCardMaster"), 2);
    EXPECT_EQ(boxes.Last().prompt, "Tidak ada kartu yang dibuat: tidak ada karyawan yang sesuai dengan departemen, tipe, "
                                   "level dan NIP yang dipilih.");
    Generate("202401", " where  Dept='PRD'");
    EXPECT_EQ(boxes.Last().prompt, "Tidak ada kartu yang dibuat atau diubah: semua kartu periode 202401 sudah ada dan "
                                   "sudah dihitung.");
    EXPECT_EQ(Count("TimeCardHeader"), 2);
}

TEST_F(Generator, APeriodsDaysAreItsCalendarDaysWhateverTheirTimeOfDay)
{
    // A period stored by an older date box: its end at 12:00. January has 31 days.
    Period("202601", "2026-01-01", "2026-01-31 12:00");
    Employee("E1", "HRN", 100000);
    ui::ScopedMsgBoxResponder boxes;
    Generate("202601");
    EXPECT_EQ(boxes.Last().prompt, Closing);
    EXPECT_EQ(Count("TimeCardMaster"), 31);
    EXPECT_EQ(Count("TimeCardHeader"), 31);
    EXPECT_EQ(Text("select max(TCID) from TimeCardMaster"), "T20260131");
}

TEST_F(Generator, ARunOfThePeriodAliveInAnotherProgramIsToldAndNothingIsWritten)
{
    Period("202401", "2024-01-01", "2024-01-02");
    Employee("E1", "HRN", 100000);
    // Another program's run holds the period.
    const RunLock other(rekamor::SharedConnection()->DataSource(), QStringLiteral("202401"), RunLock::Job::Generator);
    ASSERT_TRUE(other.Held());
    ui::ScopedMsgBoxResponder boxes;
    Generate("202401");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Generate data absen periode 202401 sedang berjalan di program lain. Tunggu sampai selesai.");
    EXPECT_EQ(Count("TimeCardMaster"), 0);
    EXPECT_EQ(Count("TimeCardHeader"), 0);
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

// One card of employee E (rate 5000 an overtime hour, meal 12000) on 1 January 2024,
// worked out by a run over a one-day period (so "any other type" is paid GP / 1).
struct Recompute {
    const char* name;
    const char* empType = "HRN";
    double gp = 100000;
    const char* status = "OUT";   // the card's status before the run
    const char* in = "2024-01-01 08:00";
    const char* out = "2024-01-01 17:00";
    int storedHours = 0;          // hours and amounts (777) stored on the card
    std::function<void(Generator&)> more = {};
    // expected
    const char* xStatus = "OUT";
    double xNormal = 9;
    int xOT = 0;                  // the overtime pay is 5000 for each hour
    double xAmount = 100000;
    double xMealAmount = 12000;
    const char* xShift = "";   // the working day
    const char* xInOT = "1900-01-01 00:00:00";
    const char* xOutOT = "1900-01-01 00:00:00";
    const char* xMeal = "-1";     // the meal flag
    const char* xIn = nullptr;    // the stored clock times after the run; nullptr: as given
    const char* xOut = nullptr;
};

// ctest shows a case by its name, not as the bytes of the struct.
void PrintTo(const Recompute& c, std::ostream* os)
{
    *os << c.name;
}

class GeneratorRecompute : public Generator, public ::testing::WithParamInterface<Recompute> {};

TEST_P(GeneratorRecompute, WorksTheCardOut)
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
    EXPECT_EQ(HeaderOf("T20240101E", "NormalHours").toDouble(), c.xNormal);
    EXPECT_EQ(HeaderOf("T20240101E", "OTHours").toInt(), c.xOT);
    EXPECT_EQ(HeaderOf("T20240101E", "NormalAmount").toDouble(), c.xAmount);
    EXPECT_EQ(HeaderOf("T20240101E", "OTAmount").toDouble(), 5000.0 * c.xOT);
    EXPECT_EQ(HeaderOf("T20240101E", "TotalUangMakan").toDouble(), c.xMealAmount);
    // The run's remark marks only the cards it makes: this one holds times of its own.
    EXPECT_EQ(HeaderOf("T20240101E", "Keterangan"), "");
    EXPECT_EQ(DetailOf("T20240101E", "ShiftCode"), c.xShift);
    EXPECT_EQ(DetailOf("T20240101E", "TimeInOT"), c.xInOT);
    EXPECT_EQ(DetailOf("T20240101E", "TimeOutOT"), c.xOutOT);
    EXPECT_EQ(DetailOf("T20240101E", "BeriUangMakan"), c.xMeal);
    EXPECT_EQ(DetailOf("T20240101E", "TimeIn"), At(QString::fromLatin1(c.xIn ? c.xIn : c.in)));
    EXPECT_EQ(DetailOf("T20240101E", "TimeOut"), At(QString::fromLatin1(c.xOut ? c.xOut : c.out)));
}

std::string CaseName(const ::testing::TestParamInfo<Recompute>& info)
{
    return info.param.name;
}

void NightShift(Generator& g)
{
    g.Plan("E", "2024-01-01", "N", "22:00", "06:00");
}

INSTANTIATE_TEST_SUITE_P(
    Cards, GeneratorRecompute,
    ::testing::Values(
        Recompute{.name = "DefaultWorkingDay"},
        Recompute{.name = "DayPayMGN", .empType = "MGN", .gp = 70000, .xAmount = 10000},
        Recompute{.name = "DayPayOtherType", .empType = "BLN", .gp = 310, .xAmount = 310},
        // 08:00-19:00 is 11 hours; 17:00-19:00 past the working day is overtime
        Recompute{.name = "OvertimeWithoutOrder", .out = "2024-01-01 19:00", .xNormal = 9, .xOT = 2,
                  .xInOT = "2024-01-01 17:00:00", .xOutOT = "2024-01-01 19:00:00"},
        Recompute{.name = "ThirtyMinutesLateIsNoOvertime", .out = "2024-01-01 17:30"},
        Recompute{.name = "OvertimeOrderGivesTheStamps", .out = "2024-01-01 20:00",
                  .more = [](Generator& g) { g.Order("E", "2024-01-01", "2024-01-01 18:00", "2024-01-01 20:00"); },
                  .xOT = 2, .xInOT = "2024-01-01 18:00:00", .xOutOT = "2024-01-01 20:00:00"},
        // An order from 23:00 to 02:00 is 3 hours, whether its times are kept as times of
        // day or on the order's day; the normal hours end with the working day.
        Recompute{.name = "OrderOverMidnightAsTimesOfDay", .out = "2024-01-02 02:15",
                  .more = [](Generator& g) { g.Order("E", "2024-01-01", "23:00", "02:00"); },
                  .xOT = 3, .xInOT = "2024-01-01 23:00:00", .xOutOT = "2024-01-02 02:00:00"},
        Recompute{.name = "OrderOverMidnightOnItsDay", .out = "2024-01-02 02:15",
                  .more = [](Generator& g) { g.Order("E", "2024-01-01", "2024-01-01 23:00", "2024-01-01 02:00"); },
                  .xOT = 3, .xInOT = "2024-01-01 23:00:00", .xOutOT = "2024-01-02 02:00:00"},
        // 08:00-15:59 is 7 h 59 = 7.9833 hours
        Recompute{.name = "LeftEarly", .out = "2024-01-01 15:59", .xStatus = "PC", .xNormal = 7.9833},
        Recompute{.name = "OneHourEarlyIsNotLeavingEarly", .out = "2024-01-01 16:00", .xNormal = 8},
        Recompute{.name = "CorrectedEarlyLeaverIsOut", .status = "PC"},
        Recompute{.name = "WorkingDayFromSettings",
                  .more = [](Generator& g) { g.Setting("JamAwal", "07:00"); g.Setting("JamAkhir", "15:00"); },
                  .xNormal = 7, .xOT = 2, .xInOT = "2024-01-01 15:00:00", .xOutOT = "2024-01-01 17:00:00"},
        // A planned shift kept as times of day ends on the card's day.
        Recompute{.name = "PlannedShiftTimesOfDay",
                  .more = [](Generator& g) { g.Plan("E", "2024-01-01", "S2", "07:00", "15:00"); },
                  .xNormal = 7, .xOT = 2, .xShift = "S2", .xInOT = "2024-01-01 15:00:00",
                  .xOutOT = "2024-01-01 17:00:00"},
        Recompute{.name = "PlannedShiftOnTheDay",
                  .more = [](Generator& g) { g.Plan("E", "2024-01-01", "N", "2024-01-01 08:00", "2024-01-01 17:00"); },
                  .xShift = "N"},
        // A night shift 22:00-06:00: a clock-out of the same day is the next morning.
        Recompute{.name = "NightShift", .in = "2024-01-01 22:00", .out = "2024-01-01 06:00", .more = NightShift,
                  .xNormal = 8, .xShift = "N", .xOut = "2024-01-02 06:00"},
        Recompute{.name = "NightShiftTimesOfDay", .in = "22:00", .out = "06:00", .more = NightShift,
                  .xNormal = 8, .xShift = "N", .xIn = "2024-01-01 22:00", .xOut = "2024-01-02 06:00"},
        Recompute{.name = "NightShiftOvertime", .in = "2024-01-01 22:00", .out = "2024-01-02 09:00",
                  .more = NightShift, .xNormal = 8, .xOT = 3, .xShift = "N", .xInOT = "2024-01-02 06:00:00",
                  .xOutOT = "2024-01-02 09:00:00"},
        // Plan codes name a shift exactly: "N" is not "NS", "_" is no pattern.
        Recompute{.name = "PlannedCodeIsNotAPrefix",
                  .more = [](Generator& g) {
                      g.Plan("E", "2024-01-02", "NS", "22:00", "06:00");
                      g.Execute("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('E', '2024-01-01 00:00:00', 'N')");
                  }},
        Recompute{.name = "PlannedCodeIsNotAPattern",
                  .more = [](Generator& g) {
                      g.Plan("E", "2024-01-02", "S2", "07:00", "15:00");
                      g.Execute("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('E', '2024-01-01 00:00:00', '_')");
                  }},
        // Times of day on a card are put on its day: 08:00-18:00 has 17:00-18:00 overtime.
        Recompute{.name = "TimesOfDayCard", .in = "08:00", .out = "18:00", .xNormal = 9, .xOT = 1,
                  .xInOT = "2024-01-01 17:00:00", .xOutOT = "2024-01-01 18:00:00", .xIn = "2024-01-01 08:00",
                  .xOut = "2024-01-01 18:00"},
        // Absent: nothing paid, whatever was stored; the meal flag stays the employee's.
        Recompute{.name = "AbsentPaysNothing", .status = "A", .storedHours = 5, .xStatus = "A", .xNormal = 0,
                  .xAmount = 0, .xMealAmount = 0},
        // No clock time (Null) stays none.
        Recompute{.name = "AbsentWithDefaultTimes", .status = "A", .in = "", .out = "", .xStatus = "A",
                  .xNormal = 0, .xAmount = 0, .xMealAmount = 0},
        // Present with equal clock times: present without clock times, no hours, the day
        // paid with its meal.
        Recompute{.name = "EqualTimesArePresentWithoutHours", .in = "2024-01-01 08:00", .out = "2024-01-01 08:00",
                  .storedHours = 5, .xNormal = 0},
        Recompute{.name = "NoClockTimesArePresentWithoutHours", .in = "", .out = "", .xNormal = 0}),
    CaseName);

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

TEST_F(Generator, SupervisorsStatusesAndRemarksStay)
{
    Period("202401", "2024-01-01", "2024-01-01");
    Employee("E1", "HRN", 100000, 5000, 12000);
    Employee("E2", "HRN", 100000, 5000, 12000);
    Employee("E3", "HRN", 100000, 5000, 12000);
    Employee("E4", "HRN", 100000, 5000, 12000);
    Card("T20240101E1", "E1", "IN", "2024-01-01", "2024-01-01 08:00", "00:00", 0, 0);   // not clocked out yet
    Card("T20240101E2", "E2", "SDSK", "2024-01-01", "00:00", "00:00", 0, 0, "Surat dokter");
    Card("T20240101E3", "E3", "OUT", "2024-01-01", "2024-01-01 08:00", "2024-01-01 17:00", 0, 0, "Lupa absen");
    const QStringList before = Dump();
    ui::ScopedMsgBoxResponder boxes;
    Generate("202401", QString(), "08:00", "17:00", "OUT", QString());
    EXPECT_EQ(boxes.Last().prompt, Closing);

    const QStringList after = Dump();
    for (const char* untouched : {"T20240101E1", "T20240101E2"}) {
        for (const QString& row : before) {
            if (row.contains(QLatin1String(untouched))) {
                EXPECT_TRUE(after.contains(row)) << row.toStdString();
            }
        }
    }
    EXPECT_EQ(HeaderOf("T20240101E1", "Status"), "IN");
    EXPECT_EQ(HeaderOf("T20240101E1", "NormalAmount"), "0");
    // the card still open is named for the clerk before the closing message
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Calls()[0].prompt.contains("Kartu masih IN (sudah absen masuk, belum absen keluar):\nE1, 01/01/2024"))
        << boxes.Calls()[0].prompt.toStdString();
    // worked out, the remark kept
    EXPECT_EQ(HeaderOf("T20240101E3", "NormalHours"), "9");
    EXPECT_EQ(HeaderOf("T20240101E3", "NormalAmount"), "100000");
    EXPECT_EQ(HeaderOf("T20240101E3", "Keterangan"), "Lupa absen");
    EXPECT_EQ(HeaderOf("T20240101E3", "Origin"), "Corrected");   // written by the desktop program
    EXPECT_EQ(HeaderOf("T20240101E4", "Origin"), "Generated");
    EXPECT_EQ(HeaderOf("T20240101E4", "Keterangan is null"), "1");
}

TEST_F(Generator, CardsThatCannotBeWorkedOutAreNamedAndLeftAlone)
{
    Period("202401", "2024-01-01", "2024-01-02");
    Employee("E1", "HRN", 100000, 5000, 12000);
    Employee("E2", "HRN", 100000, 5000, 12000);
    Employee("E3", "HRN", 100000, 5000, 12000);
    // clock-out before clock-in on a day shift; a card over years (hours beyond the counter)
    Card("T20240101E1", "E1", "OUT", "2024-01-01", "2024-01-01 17:00", "2024-01-01 08:00", 3, 777);
    Card("T20240102E2", "E2", "OUT", "2024-01-02", "2024-01-02 08:00", "2028-01-02 08:00", 3, 777);
    Execute("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('E3', '2024-01-02 00:00:00', 'XX')");
    const QStringList before = Dump();
    ui::ScopedMsgBoxResponder boxes;
    Generate("202401", QString(), "08:00", "17:00", "OUT", QString());

    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().prompt, Closing);
    const QString report = boxes.Calls()[0].prompt;
    EXPECT_EQ(boxes.Calls()[0].buttons, ui::vbExclamation);
    EXPECT_TRUE(report.contains("E1, 01/01/2024: jam keluar (01/01/2024 08:00) sebelum jam masuk (01/01/2024 17:00)"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("E2, 02/01/2024: jam kerja 02/01/2024 08:00 sampai 02/01/2028 08:00 di luar batas"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("E3, 02/01/2024: kode shift 'XX' tidak terdaftar")) << report.toStdString();
    // the two cards as they were, every other card written
    for (const QString& row : before)
        EXPECT_TRUE(Dump().contains(row)) << row.toStdString();
    EXPECT_EQ(Count("TimeCardHeader"), 6);
    EXPECT_EQ(HeaderOf("T20240101E2", "NormalHours"), "9");
    EXPECT_EQ(HeaderOf("T20240102E3", "NormalHours"), "9");   // worked out on the working day
}

// A month as a payroll clerk runs it: 21 March to 20 April 2024, three employees, a night
// shift planned, an order over midnight, cards clocked or corrected before the run.
TEST_F(Generator, MonthFromTheTwentyFirstPaysEveryCardAndSettles)
{
    Period("202404", "2024-03-21", "2024-04-20");   // 31 days
    Employee("E1", "HRN", 100000, 5000, 12000);      // day wage
    Employee("E2", "BLN", 3100000, 6000, 15000);     // 3100000 / 31 = 100000 a day
    Employee("E3", "MGN", 700000, 7000, 10000);      // 700000 / 7 = 100000 a day
    Plan("E2", "2024-03-25", "N", "22:00", "06:00");
    Execute("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('E2', '2024-03-26 00:00:00', 'N')");
    Order("E1", "2024-03-28", "23:00", "02:00");
    Card("T20240328E1", "E1", "OUT", "2024-03-28", "2024-03-28 08:00", "2024-03-29 02:15");
    Card("T20240325E2", "E2", "OUT", "2024-03-25", "2024-03-25 22:00", "2024-03-25 06:00");
    Card("T20240326E2", "E2", "OUT", "2024-03-26", "2024-03-26 22:00", "2024-03-27 09:00");
    Card("T20240401E1", "E1", "OUT", "2024-04-01", "2024-04-01 08:00", "2024-04-01 15:00");
    Card("T20240402E1", "E1", "PC", "2024-04-02", "2024-04-02 08:00", "2024-04-02 17:00");
    Card("T20240403E3", "E3", "SDSK", "2024-04-03", "00:00", "00:00", 0, 0, "Surat dokter");
    Card("T20240404E3", "E3", "A", "2024-04-04", "2024-04-04 08:00", "2024-04-04 17:00", 9, 100000);
    Card("T20240405E1", "E1", "IN", "2024-04-05", "2024-04-05 08:00", "00:00");

    ui::ScopedMsgBoxResponder boxes;
    Generate("202404", QString(), "08:00", "17:00", "OUT", QString());
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Calls()[0].prompt.contains("E1, 05/04/2024")) << boxes.Calls()[0].prompt.toStdString();
    EXPECT_EQ(boxes.Last().prompt, Closing);

    EXPECT_EQ(Count("TimeCardMaster"), 31);
    EXPECT_EQ(Text("select min(TCID) from TimeCardMaster"), "T20240321");
    EXPECT_EQ(Text("select max(TCID) from TimeCardMaster"), "T20240420");
    EXPECT_EQ(Count("TimeCardHeader"), 93);

    struct Expect {
        const char* tcid; const char* status; double normal; int ot; double amount; double otAmount; double meal;
        const char* shift;
    };
    for (const Expect& e : std::vector<Expect>{
             // new cards 08:00-17:00 on the working day (no shift code): 9 hours, the
             // day's pay, the meal
             {"T20240321E1", "OUT", 9, 0, 100000, 0, 12000, ""},
             {"T20240420E2", "OUT", 9, 0, 100000, 0, 15000, ""},
             {"T20240331E3", "OUT", 9, 0, 100000, 0, 10000, ""},
             // 08:00 to 02:15 next day: 08:00-17:00 normal, the 23:00-02:00 order 3 hours
             // of overtime, 3 x 5000 = 15000
             {"T20240328E1", "OUT", 9, 3, 100000, 15000, 12000, ""},
             // night shift 22:00-06:00: 8 hours; then 06:00-09:00 overtime, 3 x 6000
             {"T20240325E2", "OUT", 8, 0, 100000, 0, 15000, "N"},
             {"T20240326E2", "OUT", 8, 3, 100000, 18000, 15000, "N"},
             // left at 15:00, two hours before 17:00: 7 hours, early leave
             {"T20240401E1", "PC", 7, 0, 100000, 0, 12000, ""},
             // an early leaver whose times were corrected to 17:00
             {"T20240402E1", "OUT", 9, 0, 100000, 0, 12000, ""},
             // sick leave and a card still clocked in: as they were
             {"T20240403E3", "SDSK", 0, 0, 0, 0, 0, "G"},
             {"T20240405E1", "IN", 0, 0, 0, 0, 0, "G"},
             // absent: nothing
             {"T20240404E3", "A", 0, 0, 0, 0, 0, ""},
         }) {
        SCOPED_TRACE(e.tcid);
        EXPECT_EQ(HeaderOf(e.tcid, "Status"), e.status);
        EXPECT_EQ(HeaderOf(e.tcid, "NormalHours").toDouble(), e.normal);
        EXPECT_EQ(HeaderOf(e.tcid, "OTHours").toInt(), e.ot);
        EXPECT_EQ(HeaderOf(e.tcid, "NormalAmount").toDouble(), e.amount);
        EXPECT_EQ(HeaderOf(e.tcid, "OTAmount").toDouble(), e.otAmount);
        EXPECT_EQ(HeaderOf(e.tcid, "TotalUangMakan").toDouble(), e.meal);
        EXPECT_EQ(DetailOf(e.tcid, "ShiftCode"), e.shift);
    }

    // The payroll's read of the period finds all 31 cards of E1: 30 days worked (31 less
    // the card still clocked in; the early leaver's counts), the day's pay on 30 of them
    // (3,000,000), 3 overtime hours (15,000) and 30 meals (360,000).
    const auto pay = TimeCardDetail().LoadNipTanggalRange("E1", variant::DateSerial(2024, 3, 21),
                                                          variant::DateSerial(2024, 4, 20));
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->DayIN(), 30);   // the early leaver's day is a day worked
    EXPECT_EQ(pay->Salary(), 3000000.0);
    EXPECT_EQ(pay->OTHour(), 3);
    EXPECT_EQ(pay->WageOverTime(), 15000.0);
    EXPECT_EQ(pay->TMakan(), 360000.0);

    // Second and third runs over cards nobody touched change nothing.
    const QStringList first = Dump();
    ASSERT_EQ(first.size(), 31 + 93 + 93);
    Generate("202404", QString(), "07:00", "19:00", "A", QString());
    EXPECT_EQ(Dump(), first);
    Generate("202404", QString(), "07:00", "19:00", "A", QString());
    EXPECT_EQ(Dump(), first);
}

} // namespace
