#include "payroll/runlock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

RunLock::RunLock(const QString& databasePath, int slot)
{
    const QString path = databasePath + QStringLiteral("-run.lock");
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        m_error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // A lock of the open file itself, not of the process: two holders in one program
    // exclude each other as two programs do.
    struct flock byte {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = slot;
    byte.l_len = 1;
    if (::fcntl(m_fd, F_OFD_SETLK, &byte) == 0)
        m_held = true;
    else if (errno != EAGAIN && errno != EACCES)
        m_error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

RunLock::~RunLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
