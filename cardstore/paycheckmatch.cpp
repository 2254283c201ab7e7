#include "paycheckmatch.h"

#include "cardrule.h"

#include "ado/recordset.h"
#include "variant/variant.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>

namespace cardstore {

namespace {

using variant::Variant;

QString Text(const Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

double Number(const Variant& v)
{
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

// The sheet day of a stored period date, whatever its time of day.
QDate DayOf(const Variant& stored)
{
    if (stored.isNull() || stored.isEmpty())
        return {};
    try {
        return variant::WallDateTimeFromDate(stored.toDate()).date();
    } catch (const std::exception&) {
        return {};
    }
}

// The pay check's columns of the day counters, in DayCounter order (None has none).
const char* const DayColumns[] = {nullptr, "DayIN", "DayAlpha", "DayIjinP", "DayIjinK", "DaySDSK", "DaySTSK"};

bool SameAmount(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}

// Whether the pay check row `rs` holds what `sums` give.
bool Matches(ado::Recordset& rs, const CardSums& sums)
{
    for (int counter = 1; counter < 7; ++counter)
        if (Number(rs[QString::fromLatin1(DayColumns[counter])].Value()) != sums.days[counter])
            return false;
    if (Number(rs["OTHour"].Value()) != double(Variant(sums.overtimeHours).toLong()))
        return false;
    if (!SameAmount(Number(rs["TMakan"].Value()), sums.meal) || !SameAmount(Number(rs["WageOverTime"].Value()), sums.overtimePay))
        return false;
    return !cardrule::PaidByCards(Text(rs["PayType"].Value())) || SameAmount(Number(rs["Salary"].Value()), sums.salary);
}

// The days of period `code` as Daftar Periode holds them now; invalid dates when it has none.
std::pair<QDate, QDate> PeriodDays(ado::Connection& db, const QString& code)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select DateStart, DateEnd from PeriodID where Ket=?"), db, ado::adOpenForwardOnly,
            ado::adLockReadOnly, -1, {Variant(code)});
    return rs.Eof() ? std::pair<QDate, QDate>{} : std::pair{DayOf(rs[0].Value()), DayOf(rs[1].Value())};
}

} // namespace

DayCounter DayCounterOf(const QStringList& statuses)
{
    DayCounter day = DayCounter::None;
    for (const QString& status : statuses)
        day = CountedWith(day, CounterOfStatus(status));
    return day;
}

std::vector<StalePayCheck> StalePayChecks(ado::Connection& db, const QString& code)
{
    // A pay check made before the period's dates changed pays other days than the period's.
    const auto [periodFirst, periodLast] = PeriodDays(db, code);
    // The period's pay checks one at a time, through the period's index; none is kept.
    ado::Recordset rs;
    rs.OpenForward(QStringLiteral("select PaycheckNo, EmployeeID, PayType, PeriodStart, PeriodEnd, DayIN, DayAlpha, DayIjinP, "
                                  "DayIjinK, DaySDSK, DaySTSK, OTHour, TMakan, WageOverTime, Salary, SalaryNo from Paycheck "
                                  "where PayPeriod=? order by PaycheckNo"),
                   db, {Variant(code)});
    // The period's pay checks mostly share their days: the cards of each span are read once.
    std::map<std::pair<QDate, QDate>, QHash<QString, CardSums>> spans;
    const bool periodKnown = periodFirst.isValid() && periodLast.isValid() && periodFirst.year() > 1899
        && periodLast.year() > 1899;   // not "no date"
    std::vector<StalePayCheck> found;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QDate first = DayOf(rs["PeriodStart"].Value()), last = DayOf(rs["PeriodEnd"].Value());
        if (!first.isValid() || !last.isValid())
            continue;
        auto span = spans.find({first, last});
        if (span == spans.end())
            span = spans.emplace(std::pair{first, last}, PeriodCardSums(db, first, last)).first;
        const QString nip = Text(rs["EmployeeID"].Value()).trimmed();
        if (!Matches(rs, span->second.value(nip.toUpper())) || (periodKnown && (first != periodFirst || last != periodLast)))
            found.push_back({int32_t(rs["SalaryNo"].Value().toLong()), Text(rs["PaycheckNo"].Value()).trimmed(), nip});
    }
    return found;
}

QString StalePayCheck::Name() const
{
    return QStringLiteral("%1 (NIP %2)").arg(number, nip);
}

QStringList MismatchedPayChecks(ado::Connection& db, const QString& code)
{
    QStringList named;
    for (const StalePayCheck& stale : StalePayChecks(db, code))
        named << stale.Name();
    return named;
}

QString NamedLines(const QStringList& lines, const QString& what)
{
    constexpr int shown = 20;
    QString text = lines.mid(0, shown).join(QLatin1Char('\n'));
    if (lines.size() > shown)
        text += QStringLiteral("\n... dan %1 %2 lagi").arg(lines.size() - shown).arg(what);
    return text;
}

QString StaleWords(const QString& code, const std::vector<StalePayCheck>& stale)
{
    QStringList named;
    for (const StalePayCheck& s : stale)
        named << s.Name();
    return QStringLiteral("%1 slip gaji periode %2 tidak sama dengan kartu absennya (kartu atau tanggal periode "
                          "diubah setelah slip gaji dibuat, atau slip gajinya dikoreksi):\n%3")
        .arg(stale.size())
        .arg(code, NamedLines(named, QStringLiteral("slip gaji")));
}

QString MismatchWords(ado::Connection& db, const QString& code)
{
    const std::vector<StalePayCheck> stale = StalePayChecks(db, code);
    if (stale.empty())
        return QString();
    return StaleWords(code, stale) + QStringLiteral("\n\nSupaya slip gaji membayar kartu: ") + RemakeAdvice(code);
}

const QStringList& TypedPayCheckColumns()
{
    static const QStringList columns = {QStringLiteral("Jamsostek"), QStringLiteral("PotonganLain"),
                                        QStringLiteral("UnpaidLeave"), QStringLiteral("LoanInstallment"),
                                        QStringLiteral("SC")};
    return columns;
}

QString RemakeAdvice(const QString& code)
{
    return QStringLiteral("Generate Slip Gaji periode %1 lagi. Hanya slip gaji yang tidak sama dengan kartunya yang "
                          "dibuat ulang, dan nilai yang diketik di slip gaji (%2) tetap.")
        .arg(code, TypedPayCheckColumns().join(QStringLiteral(", ")));
}

} // namespace cardstore
