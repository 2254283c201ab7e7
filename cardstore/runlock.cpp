#include "runlock.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "ado/transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Where the run lock's bytes begin in the database file: a range the engine never locks
// (its own bytes begin at 0x40000000) and wide enough for every period of both jobs.
constexpr off_t Base = off_t(1) << 28;

// The byte of a job of period `number`: past every period number (six digits).
int JobSlot(RunLock::Job job, int number)
{
    switch (job) {
    case RunLock::Job::Generator: return 1000000 + number;
    case RunLock::Job::Payroll: return 2000000 + number;
    case RunLock::Job::Pricing: break;
    }
    return 3000000 + number;
}

// A write lock of byte `slot` alone.
struct flock Byte(int slot)
{
    struct flock byte {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = Base + slot;
    byte.l_len = 1;
    return byte;
}

constexpr RunLock::Job Jobs[] = {RunLock::Job::Generator, RunLock::Job::Payroll, RunLock::Job::Pricing};

// The database file, however the program names it (the terminal reaches it through
// "../UI", the desktop program directly).
QString FileOf(const QString& databasePath)
{
    const QString file = QFileInfo(databasePath).canonicalFilePath();
    return file.isEmpty() ? databasePath : file;
}

// Descriptors of database files opened for the run lock, each its own open file (a lock
// of one holds off the others, in this process as in another). None is ever closed while
// the process lives: closing any descriptor of a file drops every lock the process holds on
// it, the engine's included (ado/datafile.h). One no RunLock holds is lent to the next.
struct Spare {
    dev_t dev;
    ino_t ino;
    int fd;
};
std::mutex sparesMutex;
std::vector<Spare> spares;

// A descriptor of the database file `file` for a lock of its own; -1 when it cannot be
// opened for writing (errno says why).
int Borrow(const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return -1;
    {
        std::lock_guard lock(sparesMutex);
        for (auto it = spares.begin(); it != spares.end(); ++it)
            if (it->dev == st.st_dev && it->ino == st.st_ino) {
                const int fd = it->fd;
                spares.erase(it);
                return fd;
            }
    }
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);   // no database file: no lock of the engine's on it
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Lends the descriptor `fd` of Borrow again, holding nothing.
void GiveBack(int fd)
{
    struct flock everything {};
    everything.l_type = F_UNLCK;
    everything.l_whence = SEEK_SET;
    everything.l_start = Base;
    everything.l_len = 0;
    struct stat st {};
    if (::fcntl(fd, F_OFD_SETLK, &everything) != 0 || ::fstat(fd, &st) != 0) {
        // Not known to hold nothing: kept, never lent again.
        return;
    }
    std::lock_guard lock(sparesMutex);
    spares.push_back({st.st_dev, st.st_ino, fd});
}

QString MarkName(RunLock::Job job)
{
    return job == RunLock::Job::Generator ? QStringLiteral("GenerateAbsen") : QStringLiteral("GenerateSlipGaji");
}

// An unfinished employee of a generator run: a row of its own, its value the period's
// code, a blank and the NIP (the code is always six digits).
const QString EmployeeMark = QStringLiteral("GenerateAbsenNIP");

// The record of a period's finished payroll run: a row of its own, its value the period's code.
const QString RanMark = QStringLiteral("GenerateSlipGajiSelesai");

QString EmployeeValue(const QString& period, const QString& nip)
{
    return period + QLatin1Char(' ') + nip;
}

// The marks of `period`'s employees, by NIP (upper case, as the file compares them) with
// the id of each mark's row, employees since removed included.
QHash<QString, qint64> MarkedEmployees(ado::Connection& db, const QString& period)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select id, VarValue from system_variable where VarName=? and left(VarValue,7)=?"), db,
            ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
            {variant::Variant(EmployeeMark), variant::Variant(period + QLatin1Char(' '))});
    QHash<QString, qint64> marks;
    for (; !rs.Eof(); rs.MoveNext())
        marks.insert(rs[1].Value().toString().mid(7).toUpper(), rs[0].Value().toLong());
    return marks;
}

// Marks the employees of `nips` that `marked` does not hold yet.
void MarkEmployees(ado::Connection& db, const QString& period, const QStringList& nips, QHash<QString, qint64>& marked)
{
    for (const QString& nip : nips) {
        if (marked.contains(nip.toUpper()))
            continue;
        db.Execute(QStringLiteral("INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES (?,?,?)"),
                   {variant::Variant(QStringLiteral("Generate data absen periode %1 belum selesai untuk NIP %2").arg(period, nip)),
                    variant::Variant(EmployeeMark), variant::Variant(EmployeeValue(period, nip))});
        marked.insert(nip.toUpper(), 0);
    }
}

} // namespace

RunLock::RunLock(const QString& databasePath, const QString& period, Job job)
    : m_path(FileOf(databasePath)), m_period(period)
{
    m_fd = Borrow(m_path);
    if (m_fd < 0) {
        Failed();
        return;
    }
    const int number = m_period.toInt();
    if (!Take(JobSlot(job, number))) {
        m_running = job;   // a run of the same job
    } else {
        // With this job's byte held here, the period's holder is a run of another job,
        // which took its job's byte before the period's and keeps both to its end: every
        // such byte free beside a held period is a holder that has just ended, so the
        // period is tried again.
        m_running = job == Job::Generator ? Job::Payroll : Job::Generator;
        for (int tries = 0; tries < 3 && !m_held && m_error.isEmpty(); ++tries) {
            if (Take(number)) {
                m_held = true;
                break;
            }
            const auto holder = std::find_if(std::begin(Jobs), std::end(Jobs), [&](Job other) {
                return other != job && m_error.isEmpty() && HeldElsewhere(JobSlot(other, number));
            });
            if (holder != std::end(Jobs)) {
                m_running = *holder;
                break;
            }
        }
    }
    if (!m_held) {
        GiveBack(m_fd);   // a refused run holds nothing while its message shows
        m_fd = -1;
    }
}

RunLock::~RunLock()
{
    if (m_fd >= 0)
        GiveBack(m_fd);
}

void RunLock::Failed()
{
    m_error = QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
}

bool RunLock::Take(int slot)
{
    // A lock of the open file itself, not of the process: two holders in one program
    // exclude each other as two programs do.
    struct flock byte = Byte(slot);
    if (::fcntl(m_fd, F_OFD_SETLK, &byte) == 0)
        return true;
    if (errno != EAGAIN && errno != EACCES)
        Failed();
    return false;
}

bool RunLock::HeldElsewhere(int slot)
{
    struct flock byte = Byte(slot);
    if (::fcntl(m_fd, F_OFD_GETLK, &byte) != 0) {
        Failed();
        return false;
    }
    return byte.l_type != F_UNLCK;
}

QString RunLock::Refusal() const
{
    return m_held ? QString() : RunningMessage(m_period, m_running);
}

QString RunLock::RunningMessage(const QString& period, Job job)
{
    switch (job) {
    case Job::Generator:
        return QStringLiteral("Generate data absen periode %1 sedang berjalan di program lain. Tunggu sampai selesai.")
            .arg(period);
    case Job::Payroll:
        return QStringLiteral("Generate slip gaji periode %1 sedang berjalan di program lain. Tunggu sampai selesai.")
            .arg(period);
    case Job::Pricing: break;
    }
    return QStringLiteral("Kartu absen periode %1 sedang dihitung ulang (sesudah pembaruan file data, atau sesudah "
                          "shift, jam kerja atau gaji disimpan). Tunggu sampai selesai, lalu coba lagi.")
        .arg(period);
}

bool RunLock::Running(const QString& databasePath, const QString& period, Job job)
{
    const int fd = Borrow(FileOf(databasePath));
    if (fd < 0)
        return false;
    // A run holds its job's byte from before it takes the period to its end.
    struct flock byte = Byte(JobSlot(job, period.toInt()));
    const bool held = ::fcntl(fd, F_OFD_GETLK, &byte) == 0 && byte.l_type != F_UNLCK;
    GiveBack(fd);
    return held;
}

bool RunLock::AnyRunning(const QString& databasePath)
{
    const int fd = Borrow(FileOf(databasePath));
    if (fd < 0)
        return false;
    // Every job's byte of every period, in one range: the first held one answers.
    struct flock bytes = Byte(JobSlot(RunLock::Job::Generator, 0));
    bytes.l_len = JobSlot(RunLock::Job::Pricing, 0) + 1000000 - JobSlot(RunLock::Job::Generator, 0);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &bytes) == 0 && bytes.l_type != F_UNLCK;
    GiveBack(fd);
    return held;
}

void RunLock::TakeOver(ado::Connection& db) const
{
    // The engine's write lock is taken after every writer that began before: one that asked
    // Running() before the period was taken has committed or rolled back by then.
    ado::Transaction transaction(db);
    transaction.Commit();
}

void RunLock::MarkUnfinished(ado::Connection& db, Job job, const QString& period, bool unfinished)
{
    db.Execute(QStringLiteral("DELETE FROM system_variable WHERE VarName=? AND VarValue=?"),
               {variant::Variant(MarkName(job)), variant::Variant(period)});
    if (unfinished)
        db.Execute(QStringLiteral("INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES (?,?,?)"),
                   {variant::Variant((job == Job::Generator ? QStringLiteral("Generate data absen periode %1 belum selesai")
                                                            : QStringLiteral("Generate slip gaji periode %1 belum selesai"))
                                         .arg(period)),
                    variant::Variant(MarkName(job)), variant::Variant(period)});
}

bool RunLock::Unfinished(ado::Connection& db, Job job, const QString& period)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select count(*) from system_variable where VarName=? and VarValue=?"), db,
            ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {variant::Variant(MarkName(job)), variant::Variant(period)});
    return !rs.Eof() && rs[0].Value().toLong() != 0;
}

void RunLock::MarkRan(ado::Connection& db, const QString& period)
{
    if (Ran(db, period))
        return;
    db.Execute(QStringLiteral("INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES (?,?,?)"),
               {variant::Variant(QStringLiteral("Generate slip gaji periode %1 sudah selesai").arg(period)),
                variant::Variant(RanMark), variant::Variant(period)});
}

bool RunLock::Ran(ado::Connection& db, const QString& period)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select count(*) from system_variable where VarName=? and VarValue=?"), db,
            ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {variant::Variant(RanMark), variant::Variant(period)});
    return !rs.Eof() && rs[0].Value().toLong() != 0;
}

void RunLock::BeginEmployees(ado::Connection& db, const QString& period, const QStringList& nips)
{
    QHash<QString, qint64> marked = MarkedEmployees(db, period);
    // A mark of the earlier programs names no one: every employee is unfinished.
    if (marked.isEmpty() && Unfinished(db, Job::Generator, period)) {
        ado::Recordset rs;
        rs.Open(QStringLiteral("select NIP from Employee"), db, ado::adOpenForwardOnly, ado::adLockReadOnly);
        QStringList everyone;
        for (; !rs.Eof(); rs.MoveNext())
            everyone << rs[0].Value().toString();
        rs.Close();
        MarkEmployees(db, period, everyone, marked);
    }
    MarkEmployees(db, period, nips, marked);
    MarkUnfinished(db, Job::Generator, period, true);
}

void RunLock::FinishEmployees(ado::Connection& db, const QString& period, const QStringList& nips)
{
    QHash<QString, qint64> marked = MarkedEmployees(db, period);
    for (const QString& nip : nips)
        if (const auto mark = marked.constFind(nip.toUpper()); mark != marked.constEnd()) {
            db.Execute(QStringLiteral("DELETE FROM system_variable WHERE id=?"), {variant::Variant(int32_t(*mark))});
            marked.erase(mark);
        }
    // An employee removed since he was marked has no cards to finish.
    db.Execute(QStringLiteral("DELETE FROM system_variable WHERE VarName=? AND left(VarValue,7)=? AND NOT EXISTS "
                              "(SELECT 1 FROM Employee e WHERE e.NIP=mid(system_variable.VarValue,8))"),
               {variant::Variant(EmployeeMark), variant::Variant(period + QLatin1Char(' '))});
    if (MarkedEmployees(db, period).isEmpty())
        MarkUnfinished(db, Job::Generator, period, false);
}

QStringList RunLock::UnfinishedEmployees(ado::Connection& db, const QString& period, bool* everyone)
{
    if (everyone)
        *everyone = false;
    if (!Unfinished(db, Job::Generator, period))
        return {};
    ado::Recordset rs;
    rs.Open(QStringLiteral("select mid(VarValue,8) from system_variable where VarName=? and left(VarValue,7)=? and "
                           "exists (select 1 from Employee e where e.NIP=mid(system_variable.VarValue,8)) "
                           "order by 1"),
            db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
            {variant::Variant(EmployeeMark), variant::Variant(period + QLatin1Char(' '))});
    QStringList nips;
    for (; !rs.Eof(); rs.MoveNext())
        nips << rs[0].Value().toString();
    rs.Close();
    if (nips.isEmpty() && everyone && MarkedEmployees(db, period).isEmpty())
        *everyone = true;
    return nips;
}
