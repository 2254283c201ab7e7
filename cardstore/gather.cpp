#include "storeinternal.h"

#include "ado/recordset.h"
#include "ado/transaction.h"
#include "variant/variant.h"

namespace cardstore {

using variant::Variant;
using namespace detail;

// ---- gathering ----------------------------------------------------------------------

const std::vector<cardrule::Shift>& Inputs::Shifts()
{
    if (!m_shifts) {
        m_shifts.emplace();
        for (const auto& row : Rows(m_db, QStringLiteral("select Code, TimeIn, TimeOut from Shift")))
            m_shifts->push_back(cardrule::Shift{TextOf(row[0]), TimeOfDay(row[1]), TimeOfDay(row[2])});
    }
    return *m_shifts;
}

const cardrule::Shift& Inputs::WorkingDay()
{
    if (!m_workingDay)
        m_workingDay = cardrule::Shift{QString(), SettingTime(m_db, QStringLiteral("JamAwal"), 8 * 3600),
                                       SettingTime(m_db, QStringLiteral("JamAkhir"), 17 * 3600)};
    return *m_workingDay;
}

const Employee& Inputs::EmployeeOf(const QString& nip)
{
    if (m_last && nip == m_lastNip)
        return *m_last;
    const QString key = nip.trimmed().toUpper();
    auto it = m_employees.find(key);
    if (it == m_employees.end()) {
        Employee e;
        const auto rows = Rows(m_db, QStringLiteral("select EmpType, GP, RateOT, TMakan, HiredDate, NIP from Employee where NIP=?"),
                               {Variant(nip.trimmed())});
        if (!rows.empty()) {
            const auto& r = rows[0];
            e.known = true;
            e.nip = TextOf(r[5]);
            e.pay = cardrule::Employee{TextOf(r[0]), NumberOf(r[1]), NumberOf(r[2]), NumberOf(r[3])};
            const std::optional<Moment> hired = MomentOfField(r[4]);
            // A date left on the base day (no date) is no hire date.
            if (hired && cardrule::DayOf(*hired) > QDate(1899, 12, 30))
                e.hired = cardrule::DayOf(*hired);
        }
        it = m_employees.insert(key, e);
    }
    m_lastNip = nip;
    m_last = &*it;
    return *it;
}

int Inputs::PeriodDaysOf(const QDate& day)
{
    if (!m_periods) {
        m_periods.emplace();
        for (const auto& row : Rows(m_db, QStringLiteral("select DateStart, DateEnd from PeriodID order by PeriodID"))) {
            const std::optional<Moment> first = MomentOfField(row[0]), last = MomentOfField(row[1]);
            if (first && last)
                m_periods->push_back(Period{cardrule::DayOf(*first), cardrule::DayOf(*last)});
        }
    }
    // The calendar days of the period, whatever time of day its dates were stored at.
    for (const Period& p : *m_periods)
        if (p.first <= day && day <= p.last)
            return cardrule::DaysOf(p.first, p.last);
    return day.daysInMonth();
}

std::optional<cardrule::Shift> Inputs::PlannedOf(const QString& nip, const QDate& day, QString* unknownCode)
{
    const auto plan = Rows(m_db,
                           QStringLiteral("select ShiftCode from ShiftEmployee where NIP=? and Tgl>=? and Tgl<? "
                                          "order by Tgl, LineNumber"),
                           {Variant(nip), Variant::fromDate(day), Variant::fromDate(day.addDays(1))});
    if (plan.empty())
        return std::nullopt;
    const QString code = TextOf(plan[0][0]).trimmed();
    for (const cardrule::Shift& shift : Shifts())
        if (shift.code.compare(code, Qt::CaseInsensitive) == 0)
            return shift;
    if (!code.isEmpty() && unknownCode)
        *unknownCode = code;
    return std::nullopt;
}

cardrule::Window Inputs::WindowOf(const QString& nip, const QDate& day, std::optional<Moment> clockIn)
{
    return WindowOn(day, PlannedOf(nip, day), clockIn);
}

namespace {

// A setting a test has WindowOn read beside the working day's hours (WindowReadAdded).
struct WindowRead {
    QString name;
    WindowReadAdded::Shape shape;
};
std::optional<WindowRead>& AddedWindowRead()
{
    static std::optional<WindowRead> read;
    return read;
}

} // namespace

WindowReadAdded::WindowReadAdded(const QString& name, Shape shape)
{
    AddedWindowRead() = WindowRead{name, std::move(shape)};
}

WindowReadAdded::~WindowReadAdded()
{
    AddedWindowRead().reset();
}

cardrule::Window Inputs::WindowOn(const QDate& day, const std::optional<cardrule::Shift>& planned,
                                  std::optional<Moment> clockIn)
{
    // A planned day is its shift's: the working day's hours are read for the days without
    // one alone, as their declared reach says.
    cardrule::Window window = planned ? cardrule::WindowOf(day, &*planned, {}, *planned, clockIn)
                                      : cardrule::WindowOf(day, nullptr, Shifts(), WorkingDay(), clockIn);
    if (const std::optional<WindowRead>& added = AddedWindowRead()) {
        const auto rows = Rows(m_db, QStringLiteral("select VarValue from system_variable where VarName=? order by id"),
                               {Variant(added->name)});
        window = added->shape(window, rows.empty() ? std::nullopt : TimeOfDayTyped(TextOf(rows[0][0])));
    }
    return window;
}

std::optional<cardrule::Order> Inputs::OrderOf(const QString& nip, const QDate& day)
{
    const auto line = Rows(m_db,
                           QStringLiteral("select TimeIn, TimeOut from OvertimeDetail where NIP=? and Tanggal>=? and Tanggal<? "
                                          "order by id"),
                           {Variant(nip), Variant::fromDate(day), Variant::fromDate(day.addDays(1))});
    if (line.empty())
        return std::nullopt;
    // A line without its times orders no overtime (an order of no length).
    if (!HasTimeOfDay(line[0][0]) || !HasTimeOfDay(line[0][1]))
        return cardrule::Order{0, 0};
    return cardrule::Order{TimeOfDay(line[0][0]), TimeOfDay(line[0][1])};
}

} // namespace cardstore
