#include "storeinternal.h"

#include "ado/jetdate.h"
#include "ado/recordset.h"
#include "ado/storage.h"
#include "ado/transaction.h"
#include "variant/variant.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <sqlite3.h>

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

namespace {

// The employee of a row of EmployeeColumns (his NIP aside): his type, wage, overtime rate,
// meal and hire date.
Employee EmployeeOfRow(const QString& type, double wage, double rate, double meal, const std::optional<Moment>& hired)
{
    Employee e;
    e.known = true;
    e.pay = cardrule::Employee{type, wage, rate, meal};
    // A date left on the base day (no date) is no hire date.
    if (hired && cardrule::DayOf(*hired) > QDate(1899, 12, 30))
        e.hired = cardrule::DayOf(*hired);
    return e;
}

Employee EmployeeOfRow(const std::vector<Variant>& r)
{
    Employee e = EmployeeOfRow(TextOf(r[0]), NumberOf(r[1]), NumberOf(r[2]), NumberOf(r[3]), MomentOfField(r[4]));
    e.nip = TextOf(r[5]);
    return e;
}

const QString kEmployeeColumns = QStringLiteral("select EmpType, GP, RateOT, TMakan, HiredDate, NIP from Employee ");

} // namespace

Inputs::Inputs(ado::Connection& db) : m_db(db) {}

Inputs::~Inputs() = default;

const Employee& Inputs::EmployeeOf(const QString& nip)
{
    if (m_last && nip == m_lastNip)
        return *m_last;
    const QString key = nip.trimmed().toUpper();
    auto it = m_employees.find(key);
    if (it == m_employees.end()) {
        const auto rows = Rows(m_db, kEmployeeColumns + QStringLiteral("where NIP=?"), {Variant(nip.trimmed())});
        it = m_employees.insert(key, rows.empty() ? Employee{} : EmployeeOfRow(rows[0]));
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
    // The calendar days of the period, whatever time of day its dates were stored at; each
    // day worked out once (a batch asks it of many employees' same days).
    if (const auto known = m_periodDays.constFind(day.toJulianDay()); known != m_periodDays.constEnd())
        return *known;
    int days = day.daysInMonth();
    for (const Period& p : *m_periods)
        if (p.first <= day && day <= p.last) {
            days = cardrule::DaysOf(p.first, p.last);
            break;
        }
    m_periodDays.insert(day.toJulianDay(), days);
    return days;
}

std::optional<cardrule::Shift> Inputs::PlannedOf(const QString& nip, const QDate& day, QString* unknownCode)
{
    QString code;
    if (const PreloadedDays::Day* read = m_batch ? m_batch->Find(nip, day) : nullptr; read && read->read) {
        if (!read->plan)
            return std::nullopt;
        code = read->plan->trimmed();
    } else {
        const auto plan = Rows(m_db,
                               QStringLiteral("select ShiftCode from ShiftEmployee where NIP=? and Tgl>=? and Tgl<? "
                                              "order by Tgl, LineNumber"),
                               {Variant(nip), Variant::fromDate(day), Variant::fromDate(day.addDays(1))});
        if (plan.empty())
            return std::nullopt;
        code = TextOf(plan[0][0]).trimmed();
    }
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

namespace {

// The order of an order line's times: none without a line; a line without its times orders
// no overtime (an order of no length).
std::optional<cardrule::Order> OrderOfLine(const Variant& in, const Variant& out)
{
    if (!HasTimeOfDay(in) || !HasTimeOfDay(out))
        return cardrule::Order{0, 0};
    return cardrule::Order{TimeOfDay(in), TimeOfDay(out)};
}

} // namespace

std::optional<cardrule::Order> Inputs::OrderOf(const QString& nip, const QDate& day)
{
    if (const PreloadedDays::Day* read = m_batch ? m_batch->Find(nip, day) : nullptr; read && read->read)
        return read->order ? *read->order : std::nullopt;
    const auto line = Rows(m_db,
                           QStringLiteral("select TimeIn, TimeOut from OvertimeDetail where NIP=? and Tanggal>=? and Tanggal<? "
                                          "order by id"),
                           {Variant(nip), Variant::fromDate(day), Variant::fromDate(day.addDays(1))});
    if (line.empty())
        return std::nullopt;
    return OrderOfLine(line[0][0], line[0][1]);
}

// ---- a batch of days read at once ---------------------------------------------------------

namespace detail {

namespace {

char16_t LowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

} // namespace

QString NoCaseKey(const QString& nip)
{
    QString key = nip;
    for (QChar& c : key)
        c = QChar(LowerAscii(c.unicode()));
    return key;
}

size_t NoCaseHash::operator()(QStringView text) const noexcept
{
    size_t hash = 14695981039346656037ull;
    for (const QChar c : text)
        hash = (hash ^ LowerAscii(c.unicode())) * 1099511628211ull;
    return hash;
}

bool NoCaseSame::operator()(QStringView a, QStringView b) const noexcept
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i].unicode()) != LowerAscii(b[i].unicode()))
            return false;
    return true;
}

PreloadedDays::Day& PreloadedDays::Add(const QString& nip, const QDate& day)
{
    const qint64 number = m_employees.try_emplace(nip, qint64(m_employees.size())).first->second;
    return m_days[{number, day.toJulianDay()}];
}

PreloadedDays::Day* PreloadedDays::Find(QStringView nip, const QDate& day)
{
    const auto employee = m_employees.find(nip);
    if (employee == m_employees.end())
        return nullptr;
    const auto found = m_days.find({employee->second, day.toJulianDay()});
    return found == m_days.end() ? nullptr : &found->second;
}

namespace {

// The lengths a list of values is padded to: a statement text for each, prepared once.
constexpr int kListLengths[] = {1, 4, 16, 64, 256};
constexpr int kMostInList = 256;

int PaddedLength(int count)
{
    for (const int length : kListLengths)
        if (count <= length)
            return length;
    return count;
}

} // namespace

QString Placeholders(int count)
{
    QString list;
    for (int i = 0, n = PaddedLength(count); i < n; ++i)
        list += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return list;
}

ado::Parameters Padded(ado::Parameters values)
{
    if (!values.empty())
        values.resize(size_t(PaddedLength(int(values.size()))), values.back());
    return values;
}

std::optional<std::vector<StoredCard>> TakePreloadedCards(Inputs& inputs, const QString& nip, const QDate& day)
{
    PreloadedDays* batch = inputs.Preloaded();
    if (!batch)
        return std::nullopt;
    PreloadedDays::Day* read = batch->Find(nip, day);
    if (!read || !read->read || read->cardsTaken)
        return std::nullopt;
    read->cardsTaken = true;
    return std::move(read->cards);
}

PaidDay PaidDayOf(Inputs& inputs, const QString& nip, const QDate& day)
{
    if (PreloadedDays* batch = inputs.Preloaded())
        if (const PreloadedDays::Day* read = batch->Find(nip.trimmed(), day); read && read->paidRead)
            return read->paid.value_or(PaidDay{});
    return cardstore::PaidDayOf(inputs.Db(), nip, day);
}

namespace {

// A date as a statement compares it with a stored date: its storage text at midnight.
QString Midnight(const QDate& day)
{
    return Variant::fromDate(day).toStorageDateText();
}

// The day among `first` to `last` whose midnight a stored date text is at or after and the
// next day's midnight before (a statement's "Tgl >= day and Tgl < day + 1"); none outside.
std::optional<QDate> DayOfStored(const QString& text, const QDate& first, const QDate& last)
{
    // A date as the programs store it ("YYYY-MM-DD HH:MM:SS", a year of four digits before the
    // last) lies from its day's midnight to the next one's: its own day's, read digit by digit.
    if (text.size() == 19) {
        char bytes[19];
        bool plain = true;
        for (int i = 0; i < 19; ++i) {
            const char16_t c = text[i].unicode();
            plain = plain && c < 128;
            bytes[i] = char(c);
        }
        if (int f[6]; plain && ado::jet::StorageFields(bytes, 19, f) && f[0] >= 1000 && f[0] < 9999) {
            const QDate day(f[0], f[1], f[2]);
            return first <= day && day <= last ? std::optional<QDate>(day) : std::nullopt;
        }
    }
    // Any other text as a statement compares it: a date alone is its own day's.
    if (const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        day.isValid() && first <= day && day <= last && Midnight(day) <= text && text < Midnight(day.addDays(1)))
        return day;
    if (text < Midnight(first) || !(text < Midnight(last.addDays(1))))
        return std::nullopt;
    // Else the last day whose midnight it is at or after.
    qint64 low = first.toJulianDay(), high = last.toJulianDay();
    while (low < high) {
        const qint64 middle = (low + high + 1) / 2;
        if (Midnight(QDate::fromJulianDay(middle)) <= text)
            low = middle;
        else
            high = middle - 1;
    }
    return QDate::fromJulianDay(low);
}

// The rows of a statement straight from the engine: each column read as the record library
// shows it (its declared type deciding), a text, a number of a column of doubles and a
// date-time stored as "YYYY-MM-DD HH:MM:SS" without a field value made for it between; every
// other value through the library's own reading.
class RowsRead {
public:
    RowsRead(ado::Connection& db, const QString& sql, const ado::Parameters& params) : m_db(db), m_sql(sql)
    {
        m_db.beginOperation();
        m_st = m_db.prepare(sql, params).stmt;
    }
    ~RowsRead() { sqlite3_reset(m_st); }
    RowsRead(const RowsRead&) = delete;
    RowsRead& operator=(const RowsRead&) = delete;

    // The next row; false after the last.
    bool Next()
    {
        if (!m_db.step(m_st, m_sql))
            return false;
        if (m_types.empty())   // the columns as the statement gives them, once it has run
            for (int c = 0; c < sqlite3_column_count(m_st); ++c)
                m_types.push_back(ado::TypeFromDeclared(sqlite3_column_decltype(m_st, c)).type);
        return true;
    }

    // The next card of a statement of CardColumns into `card`; false after the last.
    bool Next(StoredCard& card)
    {
        if (!Next())
            return false;
        card.tcid = Text(0);
        card.nip = Repeated(1, m_nip);
        card.status = Repeated(2, m_status);
        card.normalHours = Number(3);
        card.otHours = Number(4);
        card.normalAmount = Number(5);
        card.otAmount = Number(6);
        card.meal = Number(7);
        card.remark = Text(8);
        card.hasDetail = sqlite3_column_type(m_st, 9) == SQLITE_TEXT || Present(9);
        card.in = MomentAt(10);
        card.out = MomentAt(11);
        card.otIn = MomentAt(12);
        card.otOut = MomentAt(13);
        card.shiftCode = Repeated(14, m_shift);
        card.mealFlag = FlagOf(Value(15));
        if (bool fresh = false; Repeated(16, m_origin, &fresh), fresh)
            m_originOf = cardrule::OriginOf(m_origin.text);
        card.origin = m_originOf;
        card.headerRow = sqlite3_column_int64(m_st, 17);
        card.detailRow = sqlite3_column_int64(m_st, 18);
        return true;
    }

    Variant Value(int c) const { return ado::FromStorage(ado::ReadColumn(m_st, c), m_types[size_t(c)]); }
    bool Present(int c) const
    {
        const Variant v = Value(c);
        return !v.isNull() && !v.isEmpty();
    }
    bool IsText(int c) const
    {
        const ado::DataTypeEnum type = m_types[size_t(c)];
        return type == ado::adVarWChar || type == ado::adLongVarWChar || type == ado::adEmpty;
    }
    QString Text(int c) const
    {
        switch (sqlite3_column_type(m_st, c)) {
        case SQLITE_NULL:
            return QString();
        case SQLITE_TEXT:
            if (IsText(c))
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, c)),
                                         sqlite3_column_bytes(m_st, c));
            break;
        default:
            break;
        }
        return TextOf(Value(c));
    }
    double Number(int c) const
    {
        switch (sqlite3_column_type(m_st, c)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            if (m_types[size_t(c)] == ado::adDouble)
                return sqlite3_column_double(m_st, c);
            // A column of singles reads as the single its value is.
            if (m_types[size_t(c)] == ado::adSingle)
                return double(float(sqlite3_column_double(m_st, c)));
            break;
        default:
            break;
        }
        return NumberOf(Value(c));
    }
    std::optional<Moment> MomentAt(int c) const
    {
        const int kind = sqlite3_column_type(m_st, c);
        if (kind == SQLITE_NULL)
            return std::nullopt;
        // A date stored as the programs store it read as it stands; from year 100 on (an
        // earlier year the general reading's way).
        if (int f[6]; kind == SQLITE_TEXT && m_types[size_t(c)] == ado::adDate
                      && ado::jet::StorageFields(reinterpret_cast<const char*>(sqlite3_column_text(m_st, c)),
                                                 sqlite3_column_bytes(m_st, c), f)
                      && f[0] >= 100)
            return cardrule::MomentOf(QDate(f[0], f[1], f[2]), f[3] * 3600 + f[4] * 60 + f[5]);
        return MomentOfField(Value(c));
    }

private:
    // A column's last text, given again while the next rows hold the same bytes (a card's NIP,
    // status and shift code repeat from one card to the next): no string made for them.
    struct LastText {
        QByteArray bytes;
        QString text;
        bool held = false;
    };
    const QString& Repeated(int c, LastText& last, bool* fresh = nullptr) const
    {
        const bool text = sqlite3_column_type(m_st, c) == SQLITE_TEXT && IsText(c);
        if (text) {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_st, c));
            const int size = sqlite3_column_bytes(m_st, c);
            if (last.held && last.bytes.size() == size && std::memcmp(last.bytes.constData(), bytes, size_t(size)) == 0)
                return last.text;
            last.bytes = QByteArray(bytes, size);
            last.text = QString::fromUtf8(bytes, size);
        } else {
            last.text = Text(c);
        }
        last.held = text;
        if (fresh)
            *fresh = true;
        return last.text;
    }

    ado::Connection& m_db;
    QString m_sql;
    sqlite3_stmt* m_st = nullptr;
    std::vector<ado::DataTypeEnum> m_types;
    LastText m_nip, m_status, m_shift, m_origin;
    cardrule::Origin m_originOf = cardrule::Origin::Punched;   // read from m_origin's text
};

// Some of a batch's days read together: their employees (NIPs as table Employee holds them,
// each once) and the span of their days.
struct DaysRead {
    QStringList nips;
    std::unordered_map<QString, bool, NoCaseHash, NoCaseSame> keys;   // each of them, as the NIP column compares
    QDate first, last;
    std::vector<std::pair<QString, QDate>> days;

    // Whether a day of `nip` on `day` goes with these without reading many rows of other days
    // (the employees times the span of days, a few times the days read at most).
    bool Takes(const QString& nip, const QDate& day) const
    {
        if (days.empty())
            return true;
        const qint64 nipsAfter = nips.size() + (keys.count(nip) ? 0 : 1);
        const qint64 span = std::max(last, day).toJulianDay() - std::min(first, day).toJulianDay() + 1;
        return nipsAfter <= kMostInList && nipsAfter * span <= std::max<qint64>(4 * qint64(days.size() + 1), kMostInList);
    }
    void Add(const QString& nip, const QDate& day)
    {
        if (keys.try_emplace(nip, true).second)
            nips << nip;
        first = days.empty() ? day : std::min(first, day);
        last = days.empty() ? day : std::max(last, day);
        days.emplace_back(nip, day);
    }
    ado::Parameters Nips(const std::function<QString(const QString&)>& as = {}) const
    {
        ado::Parameters values;
        for (const QString& nip : nips)
            values.push_back(Variant(as ? as(nip) : nip));
        return Padded(std::move(values));
    }
};

// The cards, plans, orders and paid pay checks of the days `read` into `batch`, the days
// Preload gave the group `group` (what the statements give of other days of the same
// employees is theirs, read by their own group).
void ReadDays(ado::Connection& db, const DaysRead& read, PreloadedDays& batch, int group)
{
    const QString in = Placeholders(int(read.nips.size()));
    const auto withSpan = [&read](ado::Parameters params, const Variant& from, const Variant& to) {
        params.push_back(from);
        params.push_back(to);
        return params;
    };
    const auto ours = [&batch, group](QStringView nip, const QDate& day) -> PreloadedDays::Day* {
        PreloadedDays::Day* d = batch.Find(nip, day);
        return d && d->read && d->group == group ? d : nullptr;
    };
    // The cards: every id of the days' sheets lies from "T" + the first day to "T" + the day after the last.
    RowsRead cards(db, CardColumns() + QStringLiteral("where h.NIP in (%1) and h.TCID>=? and h.TCID<?").arg(in),
                    withSpan(read.Nips(), Variant(cardrule::SheetId(read.first)),
                             Variant(cardrule::SheetId(read.last.addDays(1)))));
    for (StoredCard card; cards.Next(card);)
        if (PreloadedDays::Day* d = ours(card.nip, cardrule::DayOfId(card.tcid)))
            d->cards.push_back(std::move(card));
    const Variant from = Variant::fromDate(read.first), to = Variant::fromDate(read.last.addDays(1));
    // The plans and the orders: each day's first row, as PlannedOf and OrderOf read it; the
    // plans straight from the engine (a batch of a shift's days holds a plan row each).
    {
        RowsRead plan(db,
                      QStringLiteral("select NIP, Tgl & '', ShiftCode from ShiftEmployee where NIP in (%1) and Tgl>=? and "
                                     "Tgl<? order by Tgl, LineNumber")
                          .arg(in),
                      withSpan(read.Nips(), from, to));
        while (plan.Next())
            if (const std::optional<QDate> day = DayOfStored(plan.Text(1), read.first, read.last))
                if (PreloadedDays::Day* d = ours(plan.Text(0), *day); d && !d->plan)
                    d->plan = plan.Text(2);
    }
    for (const auto& row : Rows(db,
                                QStringLiteral("select NIP, Tanggal & '', TimeIn, TimeOut from OvertimeDetail where NIP in (%1) "
                                               "and Tanggal>=? and Tanggal<? order by id")
                                    .arg(in),
                                withSpan(read.Nips(), from, to)))
        if (const std::optional<QDate> day = DayOfStored(TextOf(row[1]), read.first, read.last))
            if (PreloadedDays::Day* d = ours(TextOf(row[0]), *day); d && !d->order)
                d->order = OrderOfLine(row[2], row[3]);
    // The paid days: his finished pay checks holding them (DayPaid), the first of each day's.
    std::unordered_map<QString, std::vector<QDate>, NoCaseHash, NoCaseSame> daysOf;   // by the NIP without blanks
    for (const auto& [nip, day] : read.days)
        if (const QString own = nip.trimmed(); !own.isEmpty()) {
            daysOf[own].push_back(day);
            if (PreloadedDays::Day& d = batch.Add(own, day); !d.paidRead) {
                d.paidRead = true;
                d.paidGroup = group;
            }
        }
    // Each day's midnight as stored, from the first day to the day after the last.
    std::vector<QString> midnights;
    for (QDate day = read.first; day <= read.last.addDays(1); day = day.addDays(1))
        midnights.push_back(Midnight(day));
    const auto midnight = [&](const QDate& day) -> const QString& { return midnights[size_t(read.first.daysTo(day))]; };
    const auto date = [](const QString& stored) { return QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd")); };
    for (const auto& row : Rows(db,
                                QStringLiteral("select p.EmployeeID, p.PaycheckNo, p.PayPeriod, p.PeriodStart & '', "
                                               "p.PeriodEnd & '' from Paycheck p where p.EmployeeID in (%1) and "
                                               "p.PeriodEnd>=? and p.PeriodStart<? and %2 order by p.SalaryNo")
                                    .arg(in, cardrule::FinishedPayCheckSql(QStringLiteral("p"))),
                                withSpan(read.Nips([](const QString& nip) { return nip.trimmed(); }), from, to))) {
        const QString employee = TextOf(row[0]);
        const auto days = daysOf.find(employee);
        if (days == daysOf.end())
            continue;
        const QString start = TextOf(row[3]), end = TextOf(row[4]);
        std::optional<PaidDay> check;
        for (const QDate& day : days->second)
            if (end >= midnight(day) && start < midnight(day.addDays(1)))
                if (PreloadedDays::Day* d = batch.Find(employee, day); d && d->paidGroup == group && !d->paid) {
                    if (!check) {
                        const QString number = TextOf(row[1]).trimmed();
                        check = PaidDay{number.isEmpty() ? QStringLiteral("(tanpa nomor)") : number,
                                        TextOf(row[2]).trimmed(), date(start), date(end)};
                    }
                    d->paid = check;
                }
    }
}

} // namespace

std::optional<QDate> StoredDayAt(sqlite3_stmt* st, int column)
{
    const int kind = sqlite3_column_type(st, column);
    if (kind == SQLITE_NULL)
        return std::nullopt;
    // A date stored as the programs store it ("YYYY-MM-DD" and its time) read as it stands.
    if (int f[3]; kind == SQLITE_TEXT
                  && ado::jet::StorageDayFields(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                                                sqlite3_column_bytes(st, column), f)
                  && f[0] >= 100)
        return QDate(f[0], f[1], f[2]);
    // Any other stored form as the record library reads it.
    if (const std::optional<Moment> at = MomentOfField(ado::FromStorage(ado::ReadColumn(st, column), ado::adDate)))
        return cardrule::DayOf(*at);
    return std::nullopt;
}

} // namespace detail

void Inputs::Preload(const std::vector<std::pair<QString, QDate>>& days)
{
    m_batch.reset();
    if (days.empty())
        return;
    // The employees not read yet, a statement for many.
    QHash<QString, QString> asked;   // key of m_employees -> the NIP without blanks, as EmployeeOf asks it
    for (const auto& [nip, day] : days)
        if (const QString key = nip.trimmed().toUpper(); !m_employees.contains(key) && !asked.contains(key))
            asked.insert(key, nip.trimmed());
    const QStringList keys = asked.keys();
    for (qsizetype at = 0; at < keys.size(); at += kMostInList) {
        ado::Parameters nips;
        for (qsizetype i = at; i < std::min(keys.size(), at + kMostInList); ++i)
            nips.push_back(Variant(asked.value(keys[i])));
        QHash<QString, Employee> found;   // by NoCaseKey, as the NIP column compares
        const QString sql = kEmployeeColumns + QStringLiteral("where NIP in (%1)").arg(Placeholders(int(nips.size())));
        for (RowsRead row(m_db, sql, Padded(nips)); row.Next();) {
            Employee e = EmployeeOfRow(row.Text(0), row.Number(1), row.Number(2), row.Number(3), row.MomentAt(4));
            e.nip = row.Text(5);
            found.insert(NoCaseKey(e.nip), std::move(e));
        }
        for (qsizetype i = at; i < std::min(keys.size(), at + kMostInList); ++i)
            m_employees.insert(keys[i], found.value(NoCaseKey(asked.value(keys[i]))));
    }
    // The table may have moved its rows: the last employee is asked again.
    m_last = nullptr;
    m_lastNip.clear();
    // The known employees' days, read in groups.
    m_batch = std::make_unique<PreloadedDays>();
    DaysRead read;
    int group = 0;
    for (const auto& [nip, day] : days) {
        const Employee& employee = m_employees[nip.trimmed().toUpper()];
        if (!employee.known || !day.isValid())
            continue;
        PreloadedDays::Day& d = m_batch->Add(employee.nip, day);
        if (d.read)
            continue;
        if (!read.Takes(employee.nip, day)) {
            ReadDays(m_db, read, *m_batch, group++);
            read = DaysRead{};
        }
        d.read = true;
        d.group = group;
        read.Add(employee.nip, day);
    }
    if (!read.days.empty())
        ReadDays(m_db, read, *m_batch, group);
}

} // namespace cardstore
