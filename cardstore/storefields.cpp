#include "storeinternal.h"

#include <QLocale>

#include "ado/recordset.h"
#include "ado/storage.h"
#include "ado/transaction.h"
#include "variant/variant.h"

#include <array>
#include <cmath>
#include <sqlite3.h>

namespace cardstore {

using variant::Variant;

namespace detail {

// ---- field values ---------------------------------------------------------------------

QString TextOf(const Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

double NumberOf(const Variant& v)
{
    try {
        return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
    } catch (const std::exception&) {
        return 0.0;
    }
}

bool FlagOf(const Variant& v)
{
    try {
        return !v.isNull() && !v.isEmpty() && v.toBool();
    } catch (const std::exception&) {
        return false;
    }
}

// A date-time field as a moment; none when Null, empty or unreadable.
std::optional<Moment> MomentOfField(const Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    try {
        if (v.type() == Variant::Type::String && v.toString().trimmed().isEmpty())
            return std::nullopt;
        int second = 0;
        const QDate day = variant::DayOfDate(v.toDate(), &second);
        return cardrule::MomentOf(day, second);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Variant FieldOf(Moment m)
{
    // The moment's date and time as they read, without a time zone to look up.
    return Variant(variant::DateOfDay(cardrule::DayOf(m), cardrule::SecondsOfDay(m)));
}

Variant FieldOf(const std::optional<Moment>& m)
{
    return m ? FieldOf(*m) : Variant::null();
}

bool HasTimeOfDay(const Variant& v)
{
    return MomentOfField(v).has_value();
}

int TimeOfDay(const Variant& v)
{
    const std::optional<Moment> m = MomentOfField(v);
    return m ? cardrule::SecondsOfDay(*m) : 0;
}

// The rows of a query, each as its values: what a read-only record set's fields show, read
// from the statement as it steps (no record set kept between).
std::vector<std::vector<Variant>> Rows(ado::Connection& db, const QString& sql, const ado::Parameters& params)
{
    std::vector<std::vector<Variant>> rows;
    db.beginOperation(ado::SourceRecordset);
    sqlite3_stmt* st = db.prepare(sql, params).stmt;
    try {
        // The columns are taken after the first step: a statement whose table another program
        // changed is prepared again by it, with the table's columns of now.
        bool more = db.step(st, sql);
        const std::shared_ptr<const ado::ColumnSet> columns = db.columnsOf(st, QString());
        const size_t count = columns->size();
        for (; more; more = db.step(st, sql)) {
            std::vector<Variant>& row = rows.emplace_back();
            row.reserve(count);
            for (size_t i = 0; i < count; ++i)
                row.push_back(ado::FromStorage(ado::ReadColumn(st, int(i)), (*columns)[i].type.type));
        }
    } catch (...) {
        sqlite3_reset(st);
        throw;
    }
    sqlite3_reset(st);
    return rows;
}

// A time of day from a system variable ("08:00"), or `fallback` when it is not set. A value
// that names no time is read as `fallback` too, and named to the clerk (WorkingDayProblems).
int SettingTime(ado::Connection& db, const QString& name, int fallback)
{
    const auto rows = Rows(db, QStringLiteral("select VarValue from system_variable where VarName=? order by id"),
                           {Variant(name)});
    if (rows.empty())
        return fallback;
    return TimeOfDayTyped(TextOf(rows[0][0])).value_or(fallback);
}

// Stored figures as the card tables keep them, compared with what the rule gives.
bool Same(double a, double b)
{
    return std::fabs(a - b) < 1e-6;
}

const QString& CardColumns()
{
    static const QString columns = QStringLiteral(
        "select h.TCID, h.NIP, h.Status, h.NormalHours, h.OTHours, h.NormalAmount, h.OTAmount, h.TotalUangMakan, "
        "h.Keterangan, d.TCID, d.TimeIn, d.TimeOut, d.TimeInOT, d.TimeOutOT, d.ShiftCode, d.BeriUangMakan, h.Origin, "
        "h.id, d.id from TimeCardHeader h left join TimeCardDetail d on d.TCID=h.TCID ");
    return columns;
}

StoredCard CardOfRow(const std::vector<Variant>& r)
{
    StoredCard c;
    c.tcid = TextOf(r[0]);
    c.nip = TextOf(r[1]);
    c.status = TextOf(r[2]);
    c.normalHours = NumberOf(r[3]);
    c.otHours = NumberOf(r[4]);
    c.normalAmount = NumberOf(r[5]);
    c.otAmount = NumberOf(r[6]);
    c.meal = NumberOf(r[7]);
    c.remark = TextOf(r[8]);
    c.hasDetail = !r[9].isNull() && !r[9].isEmpty();
    c.in = MomentOfField(r[10]);
    c.out = MomentOfField(r[11]);
    c.otIn = MomentOfField(r[12]);
    c.otOut = MomentOfField(r[13]);
    c.shiftCode = TextOf(r[14]);
    c.mealFlag = FlagOf(r[15]);
    c.origin = cardrule::OriginOf(TextOf(r[16]));
    c.headerRow = static_cast<qint64>(NumberOf(r[17]));
    c.detailRow = static_cast<qint64>(NumberOf(r[18]));
    return c;
}

QString DayText(const QDate& day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

QString DayRuns(const std::vector<QDate>& days)
{
    QStringList runs;
    for (size_t i = 0; i < days.size();) {
        size_t j = i;
        while (j + 1 < days.size() && days[j + 1] == days[j].addDays(1))
            ++j;
        runs << (i == j ? DayText(days[i]) : QStringLiteral("%1 - %2").arg(DayText(days[i]), DayText(days[j])));
        i = j + 1;
    }
    return runs.join(QStringLiteral(", "));
}

QString RupiahText(double amount)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(amount, 'f', 0);
}

QString TimeText(Moment m)
{
    return cardrule::DateTimeOf(m).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

Variant OriginField(cardrule::Origin origin)
{
    return Variant(cardrule::OriginText(origin));
}

// A card the employee is clocked in on, or has worked.
bool IsClockedIn(const QString& status)
{
    return cardrule::IsAtWork(status) || cardrule::IsWorked(status);
}

namespace {

// A value bound to a card's write as the record library binds a parameter of it: a moment as
// its stored date text (none: Null), a number as a double, a flag as -1 or 0, a text as it is.
struct Bound {
    enum class Kind { Null, Text, Number, Flag, Row, Stamp } kind = Kind::Null;
    QString text;
    double number = 0;
    bool flag = false;
    char stamp[20] = {};   // Stamp: the stored text of a moment, "YYYY-MM-DD HH:MM:SS"

    static Bound Of(const std::optional<Moment>& m)
    {
        if (!m)
            return Bound{};
        // A day the file can hold written straight as its stored text (what its field's would
        // be), digit by digit where it is bound: a pricing binds four a card.
        int year = 0, month = 0, day = 0;
        cardrule::DayOf(*m).getDate(&year, &month, &day);
        if (year >= 100 && year <= 9999) {
            Bound b;
            b.kind = Kind::Stamp;
            variant::StorageStamp(year, month, day, cardrule::SecondsOfDay(*m), b.stamp);
            return b;
        }
        return Bound{Kind::Text, FieldOf(*m).toStorageDateText()};
    }
    static Bound Of(const QString& text) { return Bound{Kind::Text, text}; }
    static Bound Of(double number) { return Bound{Kind::Number, QString(), number}; }
    static Bound Flag(bool flag) { return Bound{Kind::Flag, QString(), 0, flag}; }
    static Bound Row(qint64 id) { return Bound{Kind::Row, QString(), double(id)}; }
};

// A statement a pricing runs once for each card it writes, in the engine's own words: prepared
// once for the connection (found again without its text looked up while the connection keeps
// it), its values bound straight, run to its end; the rows it changed.
long long RunKept(ado::Connection& db, const QString& sql, std::initializer_list<Bound> values, ado::KeptStatement& kept)
{
    db.beginOperation();
    sqlite3_stmt* st = db.prepareNative(sql, kept);
    // The texts bound where they lie, until the statement has run and let go of them.
    std::array<QByteArray, 8> texts;
    Q_ASSERT(values.size() <= texts.size());
    int at = 0;
    for (const Bound& v : values) {
        ++at;
        switch (v.kind) {
        case Bound::Kind::Null:
            sqlite3_bind_null(st, at);
            break;
        case Bound::Kind::Text: {
            QByteArray& u = texts[size_t(at - 1)];
            u = v.text.toUtf8();
            sqlite3_bind_text(st, at, u.constData(), int(u.size()), SQLITE_STATIC);
            break;
        }
        case Bound::Kind::Number:
            sqlite3_bind_double(st, at, v.number);
            break;
        case Bound::Kind::Flag:
            sqlite3_bind_int64(st, at, v.flag ? -1 : 0);
            break;
        case Bound::Kind::Row:
            sqlite3_bind_int64(st, at, qint64(v.number));
            break;
        case Bound::Kind::Stamp:
            sqlite3_bind_text(st, at, v.stamp, 19, SQLITE_STATIC);
            break;
        }
    }
    const auto letGo = [st] {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    };
    try {
        while (db.step(st, sql)) {
        }
    } catch (...) {
        letGo();
        throw;
    }
    const long long changed = sqlite3_changes64(db.handle());
    letGo();
    return changed;
}

// One of a card's writes, its text given once with %1 where its row is named: by the id of the
// row the card was read with (bound as ?8: one lookup, the card's id still asked), or by the
// card's id alone. Each form prepared once for the connection.
struct RowWrite {
    explicit RowWrite(const QString& sql) : byRow(sql.arg(QStringLiteral("id=?8 AND "))), byId(sql.arg(QString())) {}
    const QString byRow, byId;
    ado::KeptStatement keptByRow, kept;
};

// Runs `write` by the row id `row` the card was read with, and by its card's id when it was
// read without one or that row is no longer the card's; the rows changed.
long long WriteRow(ado::Connection& db, long long row, RowWrite& write, std::initializer_list<Bound> values)
{
    if (row > 0)
        if (const long long changed = RunKept(db, write.byRow, values, write.keptByRow); changed > 0)
            return changed;
    return RunKept(db, write.byId, values, write.kept);
}

} // namespace

// Writes what the rule gives for a card whose figures differ from the stored ones.
bool Write(ado::Connection& db, const StoredCard& card, const std::optional<Moment>& in, const std::optional<Moment>& out,
           const cardrule::Priced& p)
{
    const Moment noStamp = cardrule::NoStamp();
    const std::optional<Moment> otIn = p.otStart ? p.otStart : std::optional<Moment>(noStamp);
    const std::optional<Moment> otOut = p.otEnd ? p.otEnd : std::optional<Moment>(noStamp);
    bool written = false;
    if (card.hasDetail && ((in && in != card.in) || (out && out != card.out) || otIn != card.otIn || otOut != card.otOut
                           || p.shiftCode != card.shiftCode || p.mealFlag != card.mealFlag)) {
        const Bound timeIn = Bound::Of(in ? in : card.in), timeOut = Bound::Of(out ? out : card.out);
        // The shift code the row holds already (as read, not Null) is not written again: the
        // table's index of shift codes is then left as it is.
        bool done = false;
        if (p.shiftCode == card.shiftCode) {
            thread_local RowWrite sameShift(QStringLiteral("UPDATE TimeCardDetail SET TimeIN=?1, TimeOUT=?2, TimeINOT=?3, "
                                                           "TimeOutOT=?4, BeriUangMakan=?5 WHERE %1TCID=?6 AND ShiftCode=?7"));
            done = WriteRow(db, card.detailRow, sameShift,
                            {timeIn, timeOut, Bound::Of(otIn), Bound::Of(otOut), Bound::Flag(p.mealFlag),
                             Bound::Of(card.tcid), Bound::Of(p.shiftCode), Bound::Row(card.detailRow)})
                > 0;
        }
        if (!done) {
            thread_local RowWrite withShift(QStringLiteral("UPDATE TimeCardDetail SET TimeIN=?1, TimeOUT=?2, TimeINOT=?3, "
                                                           "TimeOutOT=?4, ShiftCode=?5, BeriUangMakan=?6 WHERE %1TCID=?7"));
            WriteRow(db, card.detailRow, withShift,
                     {timeIn, timeOut, Bound::Of(otIn), Bound::Of(otOut), Bound::Of(p.shiftCode), Bound::Flag(p.mealFlag),
                      Bound::Of(card.tcid), Bound::Row(card.detailRow)});
        }
        written = true;
    }
    if (p.status != card.status || !Same(p.normalHours, card.normalHours) || !Same(p.overtimeHours, card.otHours)
        || !Same(p.normalAmount, card.normalAmount) || !Same(p.otAmount, card.otAmount) || !Same(p.meal, card.meal)) {
        thread_local RowWrite figures(QStringLiteral("UPDATE TimeCardHeader SET Status=?1, NormalHours=?2, OTHours=?3, "
                                                     "NormalAmount=?4, OTAmount=?5, TotalUangMakan=?6 WHERE %1TCID=?7"));
        WriteRow(db, card.headerRow, figures,
                 {Bound::Of(p.status), Bound::Of(double(p.normalHours)), Bound::Of(double(p.overtimeHours)),
                  Bound::Of(p.normalAmount), Bound::Of(p.otAmount), Bound::Of(p.meal), Bound::Of(card.tcid),
                  Bound::Row(card.headerRow)});
        written = true;
    }
    return written;
}

// True when a clock-time row is stored under `tcid` without a card (header) of that id.
bool LoneDetail(ado::Connection& db, const QString& tcid)
{
    return !Rows(db,
                 QStringLiteral("select d.TCID from TimeCardDetail d where d.TCID=? "
                                "and not exists (select 1 from TimeCardHeader h where h.TCID=d.TCID)"),
                 {Variant(tcid)})
                .empty();
}

void DropLoneDetail(ado::Connection& db, const QString& tcid)
{
    db.Execute(QStringLiteral("delete from TimeCardDetail where TCID=? "
                              "and not exists (select 1 from TimeCardHeader h where h.TCID=TimeCardDetail.TCID)"),
               {Variant(tcid)});
}

} // namespace detail

} // namespace cardstore
