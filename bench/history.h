#pragma once
// Years of history behind the period a benchmark works on, as a site's file holds them after
// years of use: for every month before the period its pay period, and for every day its day
// sheet with a card of each employee (a worked day on a weekday, an absent one now and then, a
// day off at the weekend: the header with its figures and the clock-time row as the programs
// write them), and each employee's pay check of the month. Written straight into the file
// with the bare engine in one transaction a month, without syncing (a fixture; its pages
// reach the disk when the system writes them), so that seven years for hundreds of employees
// take seconds, not the hours the generator and the payroll would.
//
//   bench::AddHistory(path, nips, QDate(2017, 1, 1), QDate(2024, 1, 1));   // 7 years before January 2024

#include "cardrule.h"
#include "ado/layout.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <sqlite3.h>

namespace bench {

namespace history {

inline bool Exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "history: %s: %s\n", sql, sqlite3_errmsg(db));
    return false;
}

// Binds `values` (text) from the first parameter on, steps once and resets.
inline bool Step(sqlite3* db, sqlite3_stmt* st, std::initializer_list<QByteArray> values)
{
    int i = 0;
    for (const QByteArray& v : values)
        sqlite3_bind_text(st, ++i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok)
        std::fprintf(stderr, "history: %s: %s\n", sqlite3_sql(st), sqlite3_errmsg(db));
    sqlite3_reset(st);
    return ok;
}

inline QByteArray Stored(const QDate& day, const char* time = "00:00:00")
{
    return day.toString(QStringLiteral("yyyy-MM-dd ")).toUtf8() + time;
}

} // namespace history

// Adds the months from `from` (a first of a month) up to `until` (the first day not written)
// for the employees `nips`: pay periods numbered from 1000 on (their codes yyyymm), day sheets,
// cards and pay checks. False, after printing why, when the file cannot take them.
inline bool AddHistory(const QString& path, const QStringList& nips, const QDate& from, const QDate& until)
{
    using namespace history;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "history: cannot open %s\n", qPrintable(path));
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 10000);
    // The pay checks' kept days are written by the programs' own statement, which reads a
    // card's day by the function the programs' connections have.
    bool ok = ado::RegisterKeptDay(db) == SQLITE_OK
        && Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF; PRAGMA cache_size=-2097152;");
    const auto prepare = [db](const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "history: %s: %s\n", sql, sqlite3_errmsg(db));
        return st;
    };
    sqlite3_stmt* period =
        prepare("INSERT INTO PeriodID (PeriodID, Tanggal, DateStart, DateEnd, Status, Ket) VALUES (?, ?, ?, ?, '1', ?)");
    sqlite3_stmt* sheet = prepare("INSERT INTO TimeCardMaster (TCID, Status) VALUES (?, '0')");
    sqlite3_stmt* header = prepare("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, "
                                   "Status, TotalUangMakan, Keterangan, Origin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?)");
    sqlite3_stmt* detail = prepare("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT, "
                                   "ShiftCode, BeriUangMakan) VALUES (?, ?, ?, ?, '1900-01-01 00:00:00', "
                                   "'1900-01-01 00:00:00', 'G', ?)");
    sqlite3_stmt* paycheck = prepare(
        "INSERT INTO Paycheck (PaycheckNo, EmployeeID, Dept, PayDate, PeriodStart, PeriodEnd, PayPeriod, PayType, DayIN, "
        "DayAlpha, DayIjinK, DayIjinP, DaySDSK, DaySTSK, OTHour, Salary, TMakan, WageOverTime, GrossIncome, NetIncome, PTKP, "
        "PKP, PPH21Terutang, PPH21Dibayar, Jamsostek, PotonganLain, TotalPotongan) VALUES (?, ?, 'PRD', ?, ?, ?, ?, 'HRN', "
        "?, ?, 0, 0, 0, 0, ?, ?, ?, ?, ?, ?, 4500000, 0, 0, 0, 45000, 0, 45000)");
    ok = ok && period && sheet && header && detail && paycheck;
    int number = 1000;
    long cards = 0;
    for (QDate month = from; ok && month < until; month = month.addMonths(1)) {
        const QDate last = month.addDays(month.daysInMonth() - 1);
        const QByteArray code = month.toString(QStringLiteral("yyyyMM")).toUtf8();
        ok = Exec(db, "BEGIN") && Step(db, period, {QByteArray::number(++number), Stored(last), Stored(month), Stored(last), code});
        // Each employee's worked days, absences and figures of the month, for his pay check.
        std::vector<int> worked(size_t(nips.size())), absent(size_t(nips.size()));
        for (QDate day = month; ok && day <= last; day = day.addDays(1)) {
            const QByteArray date = Stored(day);
            ok = Step(db, sheet, {cardrule::SheetId(day).toUtf8()});
            for (qsizetype e = 0; ok && e < nips.size(); ++e) {
                const QByteArray nip = nips[e].toUtf8(), tcid = cardrule::CardId(day, nips[e]).toUtf8();
                const bool weekend = day.dayOfWeek() > 5;
                const bool away = !weekend && (day.day() + int(e)) % 23 == 0;
                const char* status = weekend ? "L" : away ? "A" : "OUT";
                worked[size_t(e)] += !weekend && !away;
                absent[size_t(e)] += away;
                const bool work = !weekend && !away;
                ok = Step(db, header,
                          {tcid, nip, work ? "7" : "0", work && day.day() % 3 == 0 ? "1.5" : "0", work ? "150000" : "0",
                           work && day.day() % 3 == 0 ? "32000" : "0", status, work ? "15000" : "0", "Generated"})
                    && Step(db, detail,
                            {tcid, date, work ? Stored(day, "07:55:00") : Stored(QDate(1899, 12, 30)),
                             work ? Stored(day, "17:02:00") : Stored(QDate(1899, 12, 30)), work ? "-1" : "0"});
                ++cards;
            }
        }
        for (qsizetype e = 0; ok && e < nips.size(); ++e) {
            const QByteArray nip = nips[e].toUtf8();
            const int days = worked[size_t(e)];
            const QByteArray salary = QByteArray::number(days * 150000), meal = QByteArray::number(days * 15000);
            ok = Step(db, paycheck,
                      {code + "-" + nip, nip, Stored(last), Stored(month), Stored(last), code, QByteArray::number(days),
                       QByteArray::number(absent[size_t(e)]), QByteArray::number(days / 3), salary, meal,
                       QByteArray::number(days / 3 * 32000), salary, salary});
        }
        // What each pay check paid for each of its days, kept as the run keeps it.
        ok = ok && Exec(db, ado::KeepPaidDaysSql(QStringLiteral("p.PayPeriod = '%1'").arg(QString::fromUtf8(code))).toUtf8().constData());
        ok = ok && Exec(db, "COMMIT");
    }
    ok = ok && Exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    for (sqlite3_stmt* st : {period, sheet, header, detail, paycheck})
        sqlite3_finalize(st);
    sqlite3_close(db);
    if (ok)
        std::printf("history: %ld cards and %lld pay checks of %lld employees from %s to %s\n", cards,
                    (long long)nips.size() * ((until.year() - from.year()) * 12 + until.month() - from.month()),
                    (long long)nips.size(), qPrintable(from.toString(QStringLiteral("yyyy-MM"))),
                    qPrintable(until.addDays(-1).toString(QStringLiteral("yyyy-MM"))));
    std::fflush(stdout);
    return ok;
}

} // namespace bench
