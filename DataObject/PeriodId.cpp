#include "PeriodId.h"

#include "PricedDays.h"
#include "cardstore.h"

#include "DayRange.h"
#include "cardrule.h"
#include "Globals.h"
#include "paycheckmatch.h"
#include "runlock.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "ui/msgbox.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

using rekamor::Variant;

const QString NotStored = QStringLiteral(" \nTidak bisa disimpan.");
// Where the clerk mends a period.
const QString PeriodMenu = QStringLiteral("Proses Transaksi > Daftar Periode");

QString ShownDate(const variant::Date& date)
{
    return variant::Format(Variant(date), QStringLiteral("Short Date"));
}

// A stored period date: the date, or the text another tool stored that is no date (29
// February 2027, "abc"), which the date then reads as missing.
struct StoredDate {
    variant::Date date{0.0};
    QString text;   // not empty: what the row holds instead of a date

    QString Shown() const
    {
        return !text.isEmpty() ? QLatin1Char('"') + text + QLatin1Char('"')
            : PeriodId::NoDay(date) ? QStringLiteral("(kosong)")
                                    : ShownDate(date);
    }
};

StoredDate DateOf(const Variant& stored)
{
    if (stored.isNull() || stored.isEmpty())
        return {};
    if (stored.type() == Variant::Type::String) {
        try {
            return {stored.toDate(), QString()};
        } catch (const variant::VbError&) {
            return {variant::Date{0.0}, stored.toString()};
        }
    }
    return {stored.toDate(), QString()};
}

// What a period field holds in place of a date, as the messages name it; empty when it
// holds a date or nothing.
QString NoDateHeld(const StoredDate& date, const QString& field, const QString& code)
{
    return date.text.isEmpty() ? QString()
                               : QStringLiteral("%1 periode %2 berisi \"%3\", bukan tanggal").arg(field, code, date.text);
}

// A stored period row as the messages name it.
struct PeriodRow {
    int32_t id = 0;
    StoredDate start, end;

    QString Named() const
    {
        return QStringLiteral("PeriodID %1, %2 s/d %3").arg(id).arg(start.Shown(), end.Shown());
    }
};

// The stored rows that carry a code, in key order, but the row of key `except` when given.
std::vector<PeriodRow> RowsWithCode(const QString& code, const Variant& except = Variant())
{
    QString statement = QStringLiteral("select PeriodID, DateStart, DateEnd from [PeriodID] where Ket=?");
    std::vector<Variant> params{Variant(code)};
    if (!except.isEmpty()) {
        statement += QStringLiteral(" and PeriodID<>?");
        params.push_back(except);
    }
    ado::Recordset rs;
    rs.Open(statement + QStringLiteral(" order by PeriodID"), *rekamor::SharedConnection(), ado::adOpenForwardOnly,
            ado::adLockReadOnly, -1, params);
    std::vector<PeriodRow> rows;
    for (; !rs.Eof(); rs.MoveNext())
        rows.push_back({rekamor::IfNull(rs[0].Value(), Variant(int32_t(0))).toLong(), DateOf(rs[1].Value()),
                        DateOf(rs[2].Value())});
    return rows;
}

QString Named(const std::vector<PeriodRow>& rows)
{
    QStringList named;
    for (const PeriodRow& row : rows)
        named << row.Named();
    return named.join(QStringLiteral("; "));
}

// Which of the two dates are missing, as the messages name them; empty when neither.
QString MissingDates(const variant::Date& start, const variant::Date& end)
{
    const bool noStart = PeriodId::NoDay(start);
    const bool noEnd = PeriodId::NoDay(end);
    if (noStart && noEnd)
        return QStringLiteral("DateStart dan DateEnd");
    return noStart ? QStringLiteral("DateStart") : noEnd ? QStringLiteral("DateEnd") : QString();
}

// The year and month of a date as a period code (yyyymm).
QString MonthCode(const variant::Date& date)
{
    return PeriodId::DayText(date).left(7).remove(QLatin1Char('-'));
}

QString EndBeforeStart(const QString& code, const variant::Date& start, const variant::Date& end)
{
    return QStringLiteral("DateEnd periode %1 (%2) sebelum DateStart (%3).").arg(code, ShownDate(end), ShownDate(start));
}

} // namespace

const rekamor::TableDef& PeriodId::Definition()
{
    // Named "PeriodID" as the type library, the error boxes and the list class name it.
    static const rekamor::TableDef def = rekamor::TableDef("PeriodID", "PeriodID", "PeriodID", rekamor::KeyKind::K5)
        .Long("PeriodID").Date("Tanggal").Date("DateStart").Date("DateEnd").Text("Status").Text("Ket")
        .NextKeySql(QStringLiteral("select max(PeriodId) from PeriodId"));
    return def;
}

bool PeriodId::LoadByKode(const QString& vPeriod, bool GetChildren)
{
    return LoadWhere(QStringLiteral("a.[Ket]=?"), {rekamor::Variant(vPeriod)}, GetChildren);
}

bool PeriodId::IsPeriodCode(const QString& code)
{
    if (code.size() != 6)
        return false;
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int month = QStringView(code).mid(4).toInt();
    return month >= 1 && month <= 12;
}

QString PeriodId::DayText(const variant::Date& date)
{
    return rekamor::Variant(date).toStorageDateText().left(10);
}

bool PeriodId::EndsBeforeItStarts() const
{
    return EndsBefore(DateStart(), DateEnd());
}

bool PeriodId::NoDay(const variant::Date& date)
{
    return DayText(date) < QStringLiteral("1900-01-02");
}

namespace {

// Why a period cannot be stored as it stands, for the clerk, and the field to mend; an
// empty text when it can. Reads the other stored periods; errors reach the caller.
struct Refusal {
    QString why, field;
};

Refusal RefusalOf(const PeriodId& period)
{
    const QString code = period.Ket();
    if (!PeriodId::IsPeriodCode(code))
        return {QStringLiteral("Keterangan \"%1\" bukan kode periode: isi tahun dan bulan (yyyymm, bulan 01-12), "
                               "misalnya 200605.")
                        .arg(code)
                    + NotStored,
                QStringLiteral("Ket")};
    if (const auto others = RowsWithCode(code, period.HasStoredKey() ? period.OldKey() : Variant()); !others.empty())
        return {QStringLiteral("Kode periode %1 sudah dipakai periode lain (%2): satu kode untuk satu periode, "
                               "pakai kode lain.")
                        .arg(code, Named(others))
                    + NotStored,
                QStringLiteral("Ket")};
    for (const QString& field : {QStringLiteral("DateStart"), QStringLiteral("DateEnd")})
        if (const QString held =
                NoDateHeld(DateOf(period.Value(PeriodId::Definition().IndexOf(field))), field, code);
            !held.isEmpty())
            return {held + QStringLiteral(": isi tanggal yang benar.") + NotStored, field};
    if (const QString missing = MissingDates(period.DateStart(), period.DateEnd()); !missing.isEmpty())
        return {QStringLiteral("%1 periode %2 kosong: isi tanggal awal (DateStart) dan akhir (DateEnd) periode.")
                        .arg(missing, code)
                    + NotStored,
                PeriodId::NoDay(period.DateStart()) ? QStringLiteral("DateStart") : QStringLiteral("DateEnd")};
    if (period.EndsBeforeItStarts())
        return {EndBeforeStart(code, period.DateStart(), period.DateEnd()) + NotStored, QStringLiteral("DateEnd")};
    // The code names the month the period is paid in: the month of its first or last day.
    QStringList months{MonthCode(period.DateStart())};
    if (MonthCode(period.DateEnd()) != months.front())
        months << MonthCode(period.DateEnd());
    if (!months.contains(code))
        return {QStringLiteral("Kode periode %1 bukan tahun dan bulan tanggal awal (%2) atau akhir (%3) periode: isi %4.")
                        .arg(code, ShownDate(period.DateStart()), ShownDate(period.DateEnd()),
                             months.join(QStringLiteral(" atau ")))
                    + NotStored,
                QStringLiteral("Ket")};
    if (const QStringList others = period.OverlappingPeriods(); !others.isEmpty())
        return {QStringLiteral("Tanggal periode %1 (%2 s/d %3) bertumpuk dengan periode %4.")
                        .arg(code, ShownDate(period.DateStart()), ShownDate(period.DateEnd()),
                             others.join(QStringLiteral(", ")))
                    + NotStored,
                QStringLiteral("DateStart")};
    return {};
}

// The period's code and dates as stored, for what a save changes.
struct StoredPeriod {
    bool found = false;
    QString code;
    QString start, end;   // the stored texts
};

StoredPeriod StoredPeriodOf(const Variant& key)
{
    StoredPeriod stored;
    ado::Recordset rs;
    rs.Open(QStringLiteral("select Ket, DateStart, DateEnd from [PeriodID] where PeriodID=?"), *rekamor::SharedConnection(),
            ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {key});
    if (!rs.Eof()) {
        stored.found = true;
        const auto text = [](const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); };
        stored.code = text(rs[0].Value());
        const auto dateText = [](const StoredDate& date) {
            return !date.text.isEmpty() ? date.text : Variant(date.date).toStorageDateText();
        };
        stored.start = rs[1].Value().isNull() ? QString() : dateText(DateOf(rs[1].Value()));
        stored.end = rs[2].Value().isNull() ? QString() : dateText(DateOf(rs[2].Value()));
    }
    return stored;
}

long PayChecksOf(const QString& code)
{
    return rekamor::GetSQLValue(QStringLiteral("select count(*) from [Paycheck] where PayPeriod=?"), {Variant(code)}).toLong();
}

// The first pay checks of period `code` by number, as the messages name them.
QString PayCheckNumbers(const QString& code)
{
    constexpr int shown = 5;
    ado::Recordset rs;
    rs.Open(QStringLiteral("select PaycheckNo from [Paycheck] where PayPeriod=? order by PaycheckNo"),
            *rekamor::SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(code)});
    QStringList numbers;
    int more = 0;
    for (; !rs.Eof(); rs.MoveNext())
        if (numbers.size() < shown)
            numbers << rekamor::IfNull(rs[0].Value(), Variant(QString())).toString();
        else
            ++more;
    QString text = numbers.join(QStringLiteral(", "));
    if (more > 0)
        text += QStringLiteral(" dan %1 lagi").arg(more);
    return text;
}

// A change of period `codes` (the stored code and the new one) while one of its jobs
// runs (the card generator, the payroll run, in any program) is refused with the run's
// words: the run works from the period as it read it.
void RefuseWhileItRuns(const QStringList& codes, const QString& field, bool deleting = false)
{
    const QString file = rekamor::SharedConnection()->DataSource();
    for (const QString& code : codes)
        for (const RunLock::Job job : {RunLock::Job::Generator, RunLock::Job::Payroll, RunLock::Job::Pricing})
            if (PeriodId::IsPeriodCode(code) && RunLock::Running(file, code, job))
                rekamor::RefuseSave(RunLock::RunningMessage(code, job)
                                        + (deleting ? QStringLiteral("\nPeriode %1 tidak dihapus.")
                                                    : QStringLiteral("\nPeriode %1 tidak disimpan."))
                                              .arg(code),
                                    field);
}

// A change of a stored period's code or dates while one of its runs goes on (the card
// generator, the payroll run, the pricing of queued days, in any program) is refused with
// the run's words: the run works from the period as it read it. Once the period's pay checks
// are made its code stays (they carry it), and a change of its dates is kept and told: they
// were made with the days the period had.
void CheckRunsOfPeriod(const PeriodId& period)
{
    if (!period.HasStoredKey())
        return;
    const StoredPeriod stored = StoredPeriodOf(period.OldKey());
    if (!stored.found)
        return;
    const bool codeChanged = stored.code.compare(period.Ket(), Qt::CaseInsensitive) != 0;
    const bool datesChanged = stored.start != Variant(period.DateStart()).toStorageDateText()
        || stored.end != Variant(period.DateEnd()).toStorageDateText();
    if (!codeChanged && !datesChanged)
        return;
    RefuseWhileItRuns({stored.code, period.Ket()}, codeChanged ? QStringLiteral("Ket") : QStringLiteral("DateStart"));
    // The pay checks carry the period's code: a changed code would leave them without their period.
    const long paychecks = PayChecksOf(stored.code);
    if (codeChanged && paychecks != 0)
        rekamor::RefuseSave(QStringLiteral("Kode periode %1 tidak bisa diubah menjadi %2: sudah ada %3 slip gaji periode %1 "
                                           "(%4), yang tetap memakai kode %1.\nSupaya periode ini berganti kode: hapus dulu "
                                           "slip gaji periode %1 di Daftar Slip Gaji.")
                                .arg(stored.code, period.Ket())
                                .arg(paychecks)
                                .arg(PayCheckNumbers(stored.code))
                            + NotStored,
                            QStringLiteral("Ket"));
    if (datesChanged && paychecks != 0)
        rekamor::TellAfterSave(
            QStringLiteral("Tanggal periode %1 disimpan, tetapi slip gaji periode %1 sudah dibuat dengan tanggal yang lama "
                           "dan tidak memuat perubahan ini.\nSupaya sesuai: Generate Data Absen periode %1 lagi, lalu %2")
                .arg(stored.code, cardstore::RemakeAdvice(stored.code)));
}

// ---- every day with cards in a period ----------------------------------------------------

// A run pays the cards of its period's days: a day a period's new dates give up is paid by
// no run unless another period holds it. Days with cards so left are refused, naming them.

struct DaySpan {
    QDate first, last;
};

QDate DayOf(const variant::Date& date)
{
    return QDate::fromString(PeriodId::DayText(date), Qt::ISODate);
}

QString ShownDay(const QDate& day)
{
    return variant::Format(Variant::fromDate(day), QStringLiteral("Short Date"));
}

// The days of the stored row `stored` outside the days from `start` to `end`: before the
// new first day, after the new last one. None when the row held no two dates.
std::vector<DaySpan> DaysGivenUp(const PeriodRow& stored, const variant::Date& start, const variant::Date& end)
{
    if (!stored.start.text.isEmpty() || !stored.end.text.isEmpty() || PeriodId::NoDay(stored.start.date)
        || PeriodId::NoDay(stored.end.date))
        return {};
    const QDate was0 = DayOf(stored.start.date), was1 = DayOf(stored.end.date);
    const QDate now0 = DayOf(start), now1 = DayOf(end);
    std::vector<DaySpan> spans;
    if (was0 < now0 && was0 <= was1)
        spans.push_back({was0, std::min(was1, now0.addDays(-1))});
    if (was1 > now1 && was0 <= was1)
        spans.push_back({std::max(was0, now1.addDays(1)), was1});
    return spans;
}

std::optional<PeriodRow> StoredRowOf(const Variant& key)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select PeriodID, DateStart, DateEnd from [PeriodID] where PeriodID=?"),
            *rekamor::SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {key});
    if (rs.Eof())
        return std::nullopt;
    return PeriodRow{rekamor::IfNull(rs[0].Value(), Variant(int32_t(0))).toLong(), DateOf(rs[1].Value()),
                     DateOf(rs[2].Value())};
}

// A day with cards: its first card's employee and how many cards it holds.
struct CardedDay {
    QDate day;
    QString nip;
    long cards = 0;
};

// The days of `spans` with cards that no stored period holds (the row of key `except` not
// counted, when given), in day order.
std::vector<CardedDay> CardedDaysInNoPeriod(const std::vector<DaySpan>& spans, const Variant& except = Variant())
{
    std::vector<DaySpan> periods;
    {
        QString statement = QStringLiteral("select DateStart, DateEnd from [PeriodID]");
        std::vector<Variant> params;
        if (!except.isEmpty()) {
            statement += QStringLiteral(" where PeriodID<>?");
            params.push_back(except);
        }
        ado::Recordset rs;
        rs.Open(statement, *rekamor::SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, params);
        for (; !rs.Eof(); rs.MoveNext()) {
            const StoredDate start = DateOf(rs[0].Value()), end = DateOf(rs[1].Value());
            if (start.text.isEmpty() && end.text.isEmpty() && !PeriodId::NoDay(start.date) && !PeriodId::NoDay(end.date))
                periods.push_back({DayOf(start.date), DayOf(end.date)});
        }
    }
    const auto held = [&periods](const QDate& day) {
        return std::any_of(periods.begin(), periods.end(),
                           [&day](const DaySpan& p) { return p.first <= day && day <= p.last; });
    };
    std::vector<CardedDay> days;
    for (const DaySpan& span : spans) {
        // Every id of the days' sheets lies from "T" + the first day to "T" + the day after the
        // last; the employee is the one of the day's first card.
        ado::Recordset rs;
        rs.Open(QStringLiteral("select min(TCID), NIP, count(*) from [TimeCardHeader] where TCID>=? and TCID<? "
                               "group by Left(TCID, 9) order by 1"),
                *rekamor::SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
                {Variant(cardrule::SheetId(span.first)), Variant(cardrule::SheetId(span.last.addDays(1)))});
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString tcid = rekamor::IfNull(rs[0].Value(), Variant(QString())).toString();
            const QDate day = cardrule::DayOfId(tcid);
            if (day.isValid() && !held(day))
                days.push_back({day, cardrule::NipOfCard(tcid, rekamor::IfNull(rs[1].Value(), Variant(QString())).toString()),
                                rekamor::IfNull(rs[2].Value(), Variant(int32_t(0))).toLong()});
        }
    }
    return days;
}

// The refusal of period `code`'s new dates, which leave the carded days `days` of `spans` in
// no period.
QString DaysInNoPeriodWords(const QString& code, const std::vector<DaySpan>& spans, const std::vector<CardedDay>& days)
{
    QStringList given;
    for (const DaySpan& span : spans)
        if (std::any_of(days.begin(), days.end(), [&span](const CardedDay& d) { return span.first <= d.day && d.day <= span.last; }))
            given << (span.first == span.last ? ShownDay(span.first)
                                              : QStringLiteral("%1 - %2").arg(ShownDay(span.first), ShownDay(span.last)));
    // A card of each of the first days, then how many more.
    constexpr qsizetype shown = 5;
    QStringList named;
    long cards = 0;
    for (const CardedDay& d : days) {
        cards += d.cards;
        if (named.size() < shown)
            named << QStringLiteral("NIP %1 %2").arg(d.nip, ShownDay(d.day));
    }
    const long more = cards - long(named.size());
    QString examples = named.join(QStringLiteral(", "));
    if (more > 0)
        examples += QStringLiteral(" dan %1 kartu lagi").arg(more);
    return QStringLiteral("Periode %1: kartu absen tanggal %2 (%3) tidak masuk periode mana pun, sehingga tidak dibayar "
                          "Generate Slip Gaji mana pun.\nUbah tanggal periode ini bersama periode sebelahnya di %4 "
                          "(misalnya DateStart periode berikutnya menjadi hari pertama itu), lalu simpan keduanya sekaligus.")
               .arg(code, given.join(QStringLiteral(", ")), examples, PeriodMenu)
        + NotStored;
}

// The days periods of a list save gave up, checked once every period of the list is written.
struct DaysGivenUpBy {
    QString code, field;
    std::vector<DaySpan> spans;
};
thread_local std::vector<DaysGivenUpBy>* t_givenUpInList = nullptr;

void RefuseDaysInNoPeriod(const DaysGivenUpBy& given, const Variant& except = Variant())
{
    if (const std::vector<CardedDay> days = CardedDaysInNoPeriod(given.spans, except); !days.empty())
        rekamor::RefuseSave(DaysInNoPeriodWords(given.code, given.spans, days), given.field);
}

// A stored period's new dates that give up days with cards no other period holds are
// refused; in a list save, once the whole list is written (the next period's first day
// moved in the same save holds them).
void RefuseCardedDaysGivenUp(const PeriodId& period)
{
    if (!period.HasStoredKey())
        return;
    const std::optional<PeriodRow> stored = StoredRowOf(period.OldKey());
    if (!stored)
        return;
    DaysGivenUpBy given{period.Ket(), QString(), DaysGivenUp(*stored, period.DateStart(), period.DateEnd())};
    if (given.spans.empty())
        return;
    given.field = given.spans.front().last < DayOf(period.DateStart()) ? QStringLiteral("DateStart") : QStringLiteral("DateEnd");
    if (t_givenUpInList)
        t_givenUpInList->push_back(std::move(given));
    else
        RefuseDaysInNoPeriod(given, period.OldKey());
}

} // namespace

namespace {

// A period whose pay checks exist stays: its pay history names it. Refused in the words
// an employee with pay checks is refused; a period one of whose jobs runs, in the run's words.
void RefuseDeleteWithPayChecks(const PeriodId& period)
{
    if (!period.HasStoredKey())
        return;
    const QString code = rekamor::IfNull(rekamor::GetSQLValue(QStringLiteral("select Ket from [PeriodID] where PeriodID=?"),
                                                              {period.OldKey()}),
                                         Variant(QString()))
                             .toString();
    if (code.isEmpty())
        return;
    RefuseWhileItRuns({code}, QStringLiteral("Ket"), true);
    const long paychecks = PayChecksOf(code);
    if (paychecks > 0)
        rekamor::RefuseSave(QStringLiteral("Periode %1 tidak dapat dihapus: masih ada %2 slip gaji (Paycheck) pada "
                                           "periode ini. Riwayat gaji tetap disimpan.")
                                .arg(code)
                                .arg(paychecks));
}

// The days whose figures a save of `period` can change: the days it holds now and, of a
// stored period, the days it held (a monthly wage's day is a share of its period's days, and a
// day it gives up or takes is priced on another period's days or on its month's).
std::vector<std::pair<QDate, QDate>> DaysRepriced(const PeriodId& period)
{
    std::vector<std::pair<QDate, QDate>> spans;
    const auto add = [&spans](const variant::Date& start, const variant::Date& end) {
        if (PeriodId::NoDay(start) || PeriodId::NoDay(end))
            return;
        const QDate first = DayOf(start), last = DayOf(end);
        if (first.isValid() && first <= last)
            spans.emplace_back(first, last);
    };
    add(period.DateStart(), period.DateEnd());
    if (period.HasStoredKey())
        if (const std::optional<PeriodRow> stored = StoredRowOf(period.OldKey());
            stored && stored->start.text.isEmpty() && stored->end.text.isEmpty())
            add(stored->start.date, stored->end.date);
    return spans;
}

} // namespace

std::optional<cardstore::RuleInputChange> PeriodId::Reach()
{
    // The days it held and holds, when its dates changed or it is deleted.
    if (IsDeleted() ? !HasStoredKey() : !priceddays::RuleColumnsChanged(*this))
        return std::nullopt;
    std::vector<std::pair<QDate, QDate>> spans = DaysRepriced(*this);
    if (spans.empty())
        return std::nullopt;   // a period without two dates holds no day to price
    return cardstore::RuleInputChange{QString(), QStringLiteral("Periode %1").arg(Ket()),
                                      cardstore::RuleInputChange::Reach::Days, {}, std::move(spans)};
}

void PeriodId::BeforeTransaction()
{
    // The pay periods holding the days it held and holds judged before the save's transaction.
    if (const std::optional<cardstore::RuleInputChange> reach = Reach())
        priceddays::JudgeBeforeSave(*reach);
}

void PeriodId::PrepareSave()
{
    m_reach.reset();
    if (IsDeleted()) {
        RefuseDeleteWithPayChecks(*this);
        m_reach = Reach();
        return;
    }
    // The library numbers the periods: a number typed over a stored period's is refused in
    // words, never stored and never dropped without one.
    if (HasStoredKey() && ChangedSinceLoad(0))
        rekamor::RefuseSave(QStringLiteral("PeriodID periode %1 adalah %2, nomor yang diberikan program; nomor %3 yang "
                                           "diketik tidak disimpan.\nKembalikan ke %2 atau batalkan dengan Cancel (Esc).")
                                .arg(Ket(), OldKey().toString(), QString::number(PeriodID())),
                            QStringLiteral("PeriodID"));
    if (const Refusal refusal = RefusalOf(*this); !refusal.why.isEmpty())
        rekamor::RefuseSave(refusal.why, refusal.field);
    CheckRunsOfPeriod(*this);
    RefuseCardedDaysGivenUp(*this);
    // The days of its employees paid are kept as they were paid (and told above); every other
    // day it held or holds is priced.
    m_reach = Reach();
}

void PeriodId::SaveChildren()
{
    if (std::optional<cardstore::RuleInputChange> reach = std::exchange(m_reach, std::nullopt))
        priceddays::PriceRuleInput(*reach);
}

QString PeriodId::CodeRefusal(const QString& code)
{
    if (IsPeriodCode(code))
        return QString();
    return QStringLiteral("Kode periode \"%1\" bukan tahun dan bulan (yyyymm, bulan 01-12), \n"
                          "Tolong cek setting periode ")
        .arg(code);
}

QString PeriodId::RunRefusal(const QString& code)
{
    if (const QString why = CodeRefusal(code); !why.isEmpty())
        return why;
    const std::vector<PeriodRow> rows = RowsWithCode(code);
    const QString mend = QStringLiteral("\nPerbaiki di %1, lalu jalankan lagi.").arg(PeriodMenu);
    if (rows.size() > 1)
        return QStringLiteral("Kode periode %1 dipakai %2 periode (%3). Tidak jelas periode mana yang dimaksud.")
                   .arg(code)
                   .arg(rows.size())
                   .arg(Named(rows))
            + mend;
    if (rows.empty())
        return QString();
    const PeriodRow& row = rows.front();
    for (const auto& [date, field] :
         {std::pair{row.start, QStringLiteral("DateStart")}, std::pair{row.end, QStringLiteral("DateEnd")}})
        if (const QString held = NoDateHeld(date, field, code); !held.isEmpty())
            return QStringLiteral("%1 (PeriodID %2).").arg(held).arg(row.id) + mend;
    if (const QString missing = MissingDates(row.start.date, row.end.date); !missing.isEmpty())
        return QStringLiteral("%1 periode %2 (PeriodID %3) kosong.").arg(missing, code).arg(row.id) + mend;
    if (EndsBefore(row.start.date, row.end.date))
        return EndBeforeStart(code, row.start.date, row.end.date) + mend;
    return QString();
}

QStringList PeriodId::OverlappingPeriods() const
{
    // Whole days: the stored dates compared by their first ten characters.
    QString statement = QStringLiteral("select Ket from [PeriodID] where left(DateStart,10)<=? and left(DateEnd,10)>=?");
    std::vector<rekamor::Variant> params{DayText(DateEnd()), DayText(DateStart())};
    if (HasStoredKey()) {
        statement += QStringLiteral(" and PeriodID<>?");
        params.push_back(OldKey());
    }
    ado::Recordset rs;
    rs.Open(statement + QStringLiteral(" order by Ket"), *rekamor::SharedConnection(), ado::adOpenForwardOnly,
            ado::adLockReadOnly, -1, params);
    QStringList codes;
    for (; !rs.Eof(); rs.MoveNext())
        codes << rekamor::IfNull(rs[0].Value(), rekamor::Variant(QString())).toString();
    return codes;
}

int32_t PeriodId::NextId()
{
    const rekamor::Variant top = rekamor::GetSQLValue(Definition().NextKeyStatement());
    if (top.isNull() || top.isEmpty())
        return 1;
    const int32_t greatest = top.toLong();
    if (greatest == std::numeric_limits<int32_t>::max())
        throw variant::VbError::make(variant::ErrOverflow);
    return greatest + 1;
}

void PeriodId::SetDataByName(const QString& FieldName, const rekamor::Variant& newData)
{
    using rekamor::Variant;
    const int index = Definition().IndexOf(FieldName);
    const auto text = [&newData] { return newData.isNull() ? QString() : newData.toString(); };
    switch (index) {
    case 0:   // PeriodID
        Put(index, Variant(variant::Val(text())));
        break;
    case 1:   // Tanggal, DateStart, DateEnd
    case 2:
    case 3:
        Put(index, newData.isNull() ? Variant(variant::DateSerial(1900, 1, 1)) : newData);
        break;
    case 4:   // Status: the number, written back as text
        Put(index, Variant(Variant(variant::Val(text())).toString()));
        break;
    case 5:   // Ket
        Put(index, Variant(text()));
        break;
    default:
        break;
    }
}

const automation::Members& PeriodId::DispatchMembers() const
{
    static const auto members = automation::MemberTable<PeriodId>(&Definition().BusinessMembers())
        .Method(QStringLiteral("LoadByKode"), [](PeriodId& p, std::vector<rekamor::Variant>& a) {
            return rekamor::Variant(p.LoadByKode(automation::Arg(a, 0).toString(),
                                                 automation::OptionalArg(a, 1, rekamor::Variant(true)).toBool()));
        })
        .Method(QStringLiteral("NextId"), [](PeriodId& p, std::vector<rekamor::Variant>&) {
            return rekamor::Variant(p.NextId());
        });
    return members;
}

bool PeriodIDList::Save()
{
    const Snapshot before = TakeSnapshot();
    const std::shared_ptr<ado::Connection> connection = rekamor::SharedConnection();
    bool saved = false;
    {
        // Each period's box waits until the transaction is over.
        const rekamor::ErrorBoxesHeld held;
        // The days a period gives up may be taken by another period of the same save.
        std::vector<DaysGivenUpBy> givenUp;
        struct Collecting {
            explicit Collecting(std::vector<DaysGivenUpBy>* list) : outer(std::exchange(t_givenUpInList, list)) {}
            ~Collecting() { t_givenUpInList = outer; }
            std::vector<DaysGivenUpBy>* const outer;
        } collecting(&givenUp);
        bool began = false;
        try {
            connection->BeginTrans();
            began = true;
            saved = BusinessList<PeriodId>::Save();
            if (saved)
                for (const DaysGivenUpBy& given : givenUp)
                    RefuseDaysInNoPeriod(given);
            if (saved)
                connection->CommitTrans();
        } catch (const variant::VbError& e) {
            rekamor::LastErrNumber() = e.number();
            rekamor::LastErrDescription() = e.description();
            saved = false;
        }
        if (!saved) {
            if (began) {
                try {
                    connection->RollbackTrans();
                } catch (const variant::VbError&) {
                }
            }
            RestoreSnapshot(before);
        }
    }
    if (saved) {
        if (const QString told = rekamor::TakeToldAfterSave(); !told.isEmpty())
            ui::MsgBox(told, ui::vbExclamation | ui::vbOKOnly);
        return true;
    }
    rekamor::DropToldAfterSave();
    const int32_t number = rekamor::LastErrNumber();
    const QString why = rekamor::LastErrDescription();
    if (number == rekamor::ErrSaveRefused)
        rekamor::ShowRefusal(why);
    else if (number == 0)   // the required-fields text, already whole
        ui::MsgBox(why, ui::vbCritical | ui::vbOKOnly);
    else
        rekamor::ShowError(number, why, PeriodId::Definition().ClassName(), QStringLiteral("Save"));
    return false;
}

REKAMOR_REGISTER(PeriodId);
