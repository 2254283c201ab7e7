#pragma once
// The hold of a running payroll run on its pay period, shared by every program on the
// database file: a lock on one byte (the period's number) of the file "<database>-run.lock"
// beside it. The system drops the lock when the holder closes it or ends in any way, killed
// or cut off included, so a held lock always means a run that is still alive, and a period
// whose run left work behind without its lock is one whose run stopped.

#include <QString>

class RunLock {
public:
    // Tries to take the lock of slot `slot` (from 0) for the database file `databasePath`.
    RunLock(const QString& databasePath, int slot);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // Whether this object holds the lock.
    bool Held() const { return m_held; }
    // Why the lock file could not be used; empty when it could (held, or held by another).
    QString Error() const { return m_error; }

private:
    int m_fd = -1;
    bool m_held = false;
    QString m_error;
};
