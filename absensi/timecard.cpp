#include "timecard.h"

#include "clock.h"
#include "common.h"
#include "fields.h"
#include "lookups.h"
#include "ui/msgbox.h"

#include <vector>

namespace pindalo {

namespace {

using cardrule::Moment;

// A time of day from the system variables ("08:00"), or `fallback` when absent or unreadable.
QTime daySetting(const QString& name, const QTime& fallback)
{
    const std::vector<Variant> row =
        GetRecordFields(QStringLiteral("select VarValue from system_variable where VarName=?"), {Variant(name)});
    if (row.empty())
        return fallback;
    const QString text = FieldText(row[0]).trimmed();
    for (const char* format : {"H:mm", "H:mm:ss"}) {
        const QTime t = QTime::fromString(text, QString::fromLatin1(format));
        if (t.isValid())
            return t;
    }
    const QDateTime dt = FieldDateTime(Variant(text));
    return dt.isValid() ? dt.time() : fallback;
}

int SecondsOf(const QTime& t)
{
    return t.msecsSinceStartOfDay() / 1000;
}

int TimeOfDay(const Variant& v)
{
    const QDateTime dt = FieldDateTime(v);
    return dt.isValid() ? SecondsOf(dt.time()) : 0;
}

cardrule::Shift ShiftOf(const std::vector<Variant>& row)
{
    return cardrule::Shift{FieldText(row[0]), TimeOfDay(row[1]), TimeOfDay(row[2])};
}

// The range of stored date-times of one calendar day, for the (NIP, date) lookups.
Params DayRange(const QString& nip, const QDate& day)
{
    return {Variant(nip), Variant::fromDate(day), Variant::fromDate(day.addDays(1))};
}

// The days of the pay period that holds `day`, or of its month when none does.
int PeriodDaysOf(const QDate& day)
{
    const std::vector<Variant> period = GetRecordFields(
        QStringLiteral("select DateStart, DateEnd from PeriodID where DateStart<? and DateEnd>=? order by PeriodID"),
        {Variant::fromDate(day.addDays(1)), Variant::fromDate(day)});
    if (period.size() >= 2 && FieldDateTime(period[0]).isValid() && FieldDateTime(period[1]).isValid())
        return cardrule::DaysOf(FieldDateTime(period[0]).date(), FieldDateTime(period[1]).date());
    return day.daysInMonth();
}

std::optional<cardrule::Order> OrderOf(const QString& nip, const QDate& day)
{
    const std::vector<Variant> line = GetRecordFields(
        QStringLiteral("select TimeIn, TimeOut from OvertimeDetail where NIP=? and Tanggal>=? and Tanggal<? order by id"),
        DayRange(nip, day));
    if (line.size() < 2)
        return std::nullopt;
    return cardrule::Order{TimeOfDay(line[0]), TimeOfDay(line[1])};
}

// A date-time field as a moment; none when Null or empty.
std::optional<Moment> StoredMoment(const Variant& v)
{
    const QDateTime t = FieldDateTime(v);
    if (!t.isValid())
        return std::nullopt;
    return cardrule::MomentOf(t);
}

Variant StampValue(const std::optional<Moment>& m)
{
    return DateValue(cardrule::DateTimeOf(m ? *m : cardrule::NoStamp()));
}

} // namespace

cardrule::Window CardWindow(const QString& nip, const QDate& day, std::optional<Moment> clockIn)
{
    std::optional<cardrule::Shift> planned;
    const std::vector<Variant> plan = GetRecordFields(
        QStringLiteral("select ShiftCode from ShiftEmployee where NIP=? and Tgl>=? and Tgl<? order by Tgl, LineNumber"),
        DayRange(nip, day));
    if (!plan.empty() && !FieldText(plan[0]).isEmpty()) {
        const std::vector<Variant> shift =
            GetRecordFields(QStringLiteral("select Code, TimeIn, TimeOut from Shift where Code=?"), {plan[0]});
        if (shift.size() >= 3)
            planned = ShiftOf(shift);
    }
    std::vector<cardrule::Shift> shifts;
    if (!planned && clockIn) {
        ado::Recordset rs;
        rs.Open(QStringLiteral("select Code, TimeIn, TimeOut from Shift"), Db(), ado::adOpenForwardOnly, ado::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            shifts.push_back(ShiftOf({rs[0].Value(), rs[1].Value(), rs[2].Value()}));
        rs.Close();
    }
    const cardrule::Shift workingDay{QString(), SecondsOf(daySetting(QStringLiteral("JamAwal"), QTime(8, 0))),
                                     SecondsOf(daySetting(QStringLiteral("JamAkhir"), QTime(17, 0)))};
    return cardrule::WindowOf(day, planned ? &*planned : nullptr, shifts, workingDay, clockIn);
}

void OpenCardForEdit(const QString& tcid, ado::Recordset& header, ado::Recordset& detail)
{
    header.Open(QStringLiteral("select * from TimeCardHeader Where TCID=?"), Db(), ado::adOpenKeyset,
                ado::adLockOptimistic, -1, {Variant(tcid)});
    detail.Open(QStringLiteral("select * from TimeCardDetail Where TCID=?"), Db(), ado::adOpenKeyset,
                ado::adLockOptimistic, -1, {Variant(tcid)});
}

void CalcTimeCard(const QString& tcid)
{
    if (tcid.isEmpty())
        return;
    DbTransaction transaction;
    ado::Recordset header;
    ado::Recordset detail;
    OpenCardForEdit(tcid, header, detail);
    if (header.Eof()) {
        ui::MsgBox(QStringLiteral("No Data found TCID=") + tcid, ui::vbExclamation);
        return;
    }

    const QString nip = FieldText(header[QStringLiteral("NIP")].Value());
    cardrule::Employee emp;
    {
        ado::Recordset rs;
        rs.Open(QStringLiteral("select GP, RateOT, TMakan, EmpType from Employee where NIP=?"), Db(), ado::adOpenForwardOnly,
                ado::adLockReadOnly, -1, {Variant(nip)});
        if (!rs.Eof())
            emp = cardrule::Employee{FieldText(rs[3].Value()), FieldNumber(rs[0].Value()), FieldNumber(rs[1].Value()),
                                     FieldNumber(rs[2].Value())};
        rs.Close();
    }

    const bool hasDetail = !detail.Eof();
    cardrule::Card card;
    card.status = FieldText(header[QStringLiteral("Status")].Value());
    card.firstOfDay = !cardrule::IsExtensionId(tcid);
    QDate day = cardrule::DayOfId(tcid);
    std::optional<Moment> storedIn, storedOut;
    if (hasDetail) {
        storedIn = StoredMoment(detail[QStringLiteral("TimeIN")].Value());
        storedOut = StoredMoment(detail[QStringLiteral("TimeOUT")].Value());
        const Variant flag = detail[QStringLiteral("BeriUangMakan")].Value();
        card.mealFlag = !flag.isNull() && !flag.isEmpty() && flag.toBool();
        const QDateTime tanggal = FieldDateTime(detail[QStringLiteral("Tanggal")].Value());
        if (tanggal.isValid() && tanggal.date() != QDate(1899, 12, 30))
            day = tanggal.date();
    }
    if (!day.isValid() && storedIn && *storedIn >= cardrule::kDaySeconds)
        day = cardrule::DayOf(*storedIn);
    if (!day.isValid())
        day = Now().date();
    emp.periodDays = PeriodDaysOf(day);

    // The clock times on the card's day (a time typed alone is put on it).
    card.in = cardrule::ClockTime(storedIn, day);
    const cardrule::Window window = CardWindow(nip, day, card.in);
    card.out = cardrule::ClockOutOnWindow(card.in, cardrule::ClockTime(storedOut, day), window);
    const cardrule::Priced p = cardrule::PriceCard(card, window, OrderOf(nip, day), emp);
    if (p.outcome == cardrule::Outcome::ClockOutBeforeClockIn) {
        ui::MsgBox(QStringLiteral("Jam keluar sebelum jam masuk, kartu %1 tidak dihitung.").arg(tcid), ui::vbExclamation);
        return;
    }
    if (p.outcome != cardrule::Outcome::Priced)
        return;
    if (hasDetail) {
        if (card.in)
            detail[QStringLiteral("TimeIN")] = DateValue(cardrule::DateTimeOf(*card.in));
        if (card.out)
            detail[QStringLiteral("TimeOUT")] = DateValue(cardrule::DateTimeOf(*card.out));
        detail[QStringLiteral("TimeINOT")] = StampValue(p.otStart);
        detail[QStringLiteral("TimeOutOT")] = StampValue(p.otEnd);
        detail[QStringLiteral("ShiftCode")] = Variant(p.shiftCode);
        detail[QStringLiteral("BeriUangMakan")] = Variant(p.mealFlag);
        detail.Update();
    }
    detail.Close();
    header[QStringLiteral("Status")] = Variant(p.status);
    header[QStringLiteral("NormalHours")] = Variant(p.normalHours);
    header[QStringLiteral("OTHours")] = Variant(double(p.overtimeHours));
    header[QStringLiteral("NormalAmount")] = Variant(p.normalAmount);
    header[QStringLiteral("OTAmount")] = Variant(p.otAmount);
    header[QStringLiteral("TotalUangMakan")] = Variant(p.meal);
    header.Update();
    header.Close();
    transaction.Commit();
}

} // namespace pindalo
