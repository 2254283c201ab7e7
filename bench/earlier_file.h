#pragma once
// What the upgrade benchmarks share: a data file of an earlier layout written as the earlier
// programs left it (its schema from the tests' layouts, employees, cards with their
// clock-time rows), fresh copies of it, and the timing of one upgrade.

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <vector>

namespace bench {

// A file of the layout of the build `commit` (tests/platform/ado/layouts/schema-<commit>.sql),
// written in one transaction; Close stamps it with its layout number. Every card is an
// employee's day 07:55-17:05, priced at 150,000 and a meal of 15,000.
class EarlierFile {
public:
    EarlierFile(const QString& path, const char* commit)
    {
        QFile schema(QStringLiteral(SALVORA_SOURCE_DIR "/tests/platform/ado/layouts/schema-%1.sql").arg(QLatin1String(commit)));
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        m_ok = schema.open(QIODevice::ReadOnly)
            && Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF; PRAGMA cache_size=-200000; BEGIN;")
            && Exec(schema.readAll().constData());
        sqlite3_prepare_v2(m_db, "INSERT INTO Employee (NIP, Nama, GP, EmpType, TMakan) VALUES (?, ?, 150000, 'HRN', 15000)",
                           -1, &m_employee, nullptr);
        sqlite3_prepare_v2(m_db, "INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, NormalAmount, TotalUangMakan, "
                                 "Origin) VALUES (?, ?, 'OUT', 9, 150000, 15000, 'Punched')", -1, &m_header, nullptr);
        sqlite3_prepare_v2(m_db, "INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, BeriUangMakan) VALUES "
                                 "(?, ?, ?, ?, -1)", -1, &m_detail, nullptr);
    }
    ~EarlierFile()
    {
        sqlite3_finalize(m_employee);
        sqlite3_finalize(m_header);
        sqlite3_finalize(m_detail);
        sqlite3_close(m_db);
    }
    EarlierFile(const EarlierFile&) = delete;
    EarlierFile& operator=(const EarlierFile&) = delete;

    void AddEmployee(const QString& nip, const QString& name)
    {
        Bind(m_employee, 1, nip);
        Bind(m_employee, 2, name);
        Run(m_employee);
    }
    // The card `tcid` of `nip` on `day`, with its clock-time row.
    void AddCard(const QString& tcid, const QString& nip, const QDate& day)
    {
        const QString date = day.toString(QStringLiteral("yyyy-MM-dd "));
        Bind(m_header, 1, tcid);
        Bind(m_header, 2, nip);
        Run(m_header);
        Bind(m_detail, 1, tcid);
        Bind(m_detail, 2, date + QStringLiteral("00:00:00"));
        Bind(m_detail, 3, date + QStringLiteral("07:55:00"));
        Bind(m_detail, 4, date + QStringLiteral("17:05:00"));
        Run(m_detail);
    }
    bool ok() const { return m_ok; }
    // Commits the rows and stamps the file with `layout`, its log checked in; false on any
    // failure, said on the error output.
    bool Close(int layout)
    {
        m_ok = m_ok && Exec(QByteArray("COMMIT; PRAGMA user_version = ") + QByteArray::number(layout)
                            + "; PRAGMA wal_checkpoint(TRUNCATE);");
        return m_ok;
    }

    static void Bind(sqlite3_stmt* st, int at, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(st, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }

private:
    bool Exec(const QByteArray& sql)
    {
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        std::fprintf(stderr, "generate: %s\n", sqlite3_errmsg(m_db));
        return false;
    }
    void Run(sqlite3_stmt* st)
    {
        if (m_ok && sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "generate: %s\n", sqlite3_errmsg(m_db));
            m_ok = false;
        }
        sqlite3_reset(st);
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_employee = nullptr;
    sqlite3_stmt* m_header = nullptr;
    sqlite3_stmt* m_detail = nullptr;
    bool m_ok = false;
};

// A fresh copy of `from` as `to`, without the work files of the copy before.
inline bool CopyAfresh(const QString& from, const QString& to)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(to + QLatin1String(suffix));
    return QFile::copy(from, to);
}

inline double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Timing {
    double wall = 0, cpu = 0;
};

// The wall and processor time of `work`.
template <class Work>
Timing Timed(Work work)
{
    Timing t;
    QElapsedTimer wall;
    const double cpu = ProcessSeconds();
    wall.start();
    work();
    t.wall = double(wall.nsecsElapsed()) / 1e9;
    t.cpu = ProcessSeconds() - cpu;
    return t;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace bench
