#include "payroll/runlock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The byte of a job of period `number`: past every period number (six digits).
int JobSlot(RunLock::Job job, int number)
{
    return (job == RunLock::Job::Generator ? 1000000 : 2000000) + number;
}

// A write lock of byte `slot` alone.
struct flock Byte(int slot)
{
    struct flock byte {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = slot;
    byte.l_len = 1;
    return byte;
}

RunLock::Job Other(RunLock::Job job)
{
    return job == RunLock::Job::Generator ? RunLock::Job::Payroll : RunLock::Job::Generator;
}

} // namespace

RunLock::RunLock(const QString& databasePath, const QString& period, Job job)
    : m_path(databasePath + QStringLiteral("-run.lock")), m_period(period)
{
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        Failed();
        return;
    }
    const int number = period.toInt();
    if (!Take(JobSlot(job, number))) {
        m_running = job;   // a run of the same job
    } else {
        // With this job's byte held here, the period's holder is a run of the other job,
        // which took its job's byte before the period's and keeps both to its end: that
        // byte free beside a held period is a holder that has just ended, so the period is
        // tried again.
        for (int tries = 0; tries < 3 && !m_held && m_error.isEmpty(); ++tries) {
            if (Take(number))
                m_held = true;
            else if (m_error.isEmpty() && HeldElsewhere(JobSlot(Other(job), number)))
                break;
        }
        m_running = Other(job);
    }
    if (!m_held) {
        ::close(m_fd);   // a refused run holds nothing while its message shows
        m_fd = -1;
    }
}

RunLock::~RunLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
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
    if (m_held)
        return QString();
    return (m_running == Job::Generator ? QStringLiteral("Generate data absen periode %1 sedang berjalan di program lain. "
                                                         "Tunggu sampai selesai.")
                                        : QStringLiteral("Generate slip gaji periode %1 sedang berjalan di program lain. "
                                                         "Tunggu sampai selesai."))
        .arg(m_period);
}
