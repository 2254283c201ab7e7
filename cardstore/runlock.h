#pragma once
// The hold of a long run on its pay period (the card generator or the payroll run), shared
// by every program on the database file: locks of bytes of the database file itself, of a
// range the engine never locks, each taken on an open file of its own (so two holders in one
// program exclude each other as two programs do). There is no lock file: every user who may
// write the database file can take it, and nothing left or planted beside the file can hold
// a run off. The descriptors of the file stay open while the program lives (closing one
// would drop the engine's locks on the file in this program, ado/datafile.h).
// One run of a period at a time, whatever its job: the period's byte (its
// number, yyyymm) is held by the one run that goes on. Its job's byte (1,000,000 for the
// generator, 2,000,000 for the payroll, 3,000,000 for the pricing of an upgrade's days, + the
// period's number) is taken first, so a refused
// run learns which job holds the period, and two runs of one job meet on the job's byte.
// The holder lets go at its end, and the system drops its locks when its program ends in
// any way, killed or cut off included, so a held lock always means a run that is still alive, and a period
// whose run left work behind without its lock is one whose run stopped.
//
//   const RunLock hold(databasePath, code, RunLock::Job::Payroll);
//   if (!hold.Held()) {
//       ui::MsgBox(hold.Error().isEmpty() ? hold.Refusal() : hold.Error(), ui::vbExclamation);
//       return;   // nothing written
//   }

#include <QString>
#include <QStringList>

namespace ado { class Connection; }

class RunLock {
public:
    // Pricing: the pricing of the days an upgrade of the file queued (PriceUpgradedDays),
    // which holds every period it prices until their days are written.
    enum class Job { Generator, Payroll, Pricing };

    // Tries to take period `period` (a yyyymm code) for job `job` on the database file
    // `databasePath`. A run refused lets go of everything at once.
    RunLock(const QString& databasePath, const QString& period, Job job);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // Whether a run of job `job` holds period `period` on the database file `databasePath`,
    // in this program or another; false when none does or the file cannot be opened.
    // What changes a running job's inputs (a card of the period, the period's dates) asks it
    // inside its write transaction: a run that takes the period after that waits for the
    // transaction's end before it reads (TakeOver), so the two never overlap.
    static bool Running(const QString& databasePath, const QString& period, Job job);
    // Whether any run of any job holds any period on the file, asked once: false lets a
    // caller pass over asking Running of each period and job.
    static bool AnyRunning(const QString& databasePath);
    // The clerk's message of a run of `job` over `period` going on in another program.
    static QString RunningMessage(const QString& period, Job job);

    // Once held: waits until every write transaction begun before the period was taken has
    // ended, so what the run reads from here on no longer changes under it. Errors reach the
    // caller.
    void TakeOver(ado::Connection& db) const;

    // Whether this object holds the period.
    bool Held() const { return m_held; }
    // Why the database file could not be opened for the lock; empty when it could (held, or
    // held by another).
    QString Error() const { return m_error; }
    // When the period is held by another run: the clerk's message naming the job that runs,
    // "Generate ... periode <code> sedang berjalan di program lain. Tunggu sampai selesai.".
    QString Refusal() const;

    // A run of `job` over `period` that has begun and not ended leaves its mark in the
    // system variables until it ends: a mark beside no living run is a run that stopped
    // (killed, cut off, or given up). Each runs in the caller's transaction; errors reach
    // the caller.
    static void MarkUnfinished(ado::Connection& db, Job job, const QString& period, bool unfinished);
    static bool Unfinished(ado::Connection& db, Job job, const QString& period);

    // The payroll run's own record that period `period` had its run: written by the period's
    // first run in the transaction of its end (never by a pay check a clerk makes or numbers),
    // beside its unfinished mark, as the Sys Variable row GenerateSlipGajiSelesai. Each runs
    // in the caller's transaction; errors reach the caller.
    static void MarkRan(ado::Connection& db, const QString& period);
    static bool Ran(ado::Connection& db, const QString& period);

    // The card generator's mark is kept per employee: a run marks the employees it takes
    // before it writes a card (BeginEmployees) and clears them when it has made them whole
    // (FinishEmployees), so a run over some employees clears only those, and one that takes
    // no one touches nothing. The period's own mark (Unfinished with Job::Generator) stays
    // while any employee of table Employee is left unfinished. A mark of the earlier
    // programs, without employees, stands for every employee. Each runs in the caller's
    // transaction; errors reach the caller.
    static void BeginEmployees(ado::Connection& db, const QString& period, const QStringList& nips);
    static void FinishEmployees(ado::Connection& db, const QString& period, const QStringList& nips);
    // The employees a generator run of `period` left unfinished, in NIP order; `everyone`
    // set when the period is marked unfinished for every employee. Empty and false when
    // the period's cards are complete.
    static QStringList UnfinishedEmployees(ado::Connection& db, const QString& period, bool* everyone = nullptr);

private:
    // Takes byte `slot` for this object; false when another holds it, or on an error.
    bool Take(int slot);
    // Whether another holder has byte `slot`.
    bool HeldElsewhere(int slot);
    // Keeps the last system error on the database file as Error().
    void Failed();

    QString m_path, m_period;
    int m_fd = -1;
    bool m_held = false;
    Job m_running = Job::Payroll;   // the job that holds the period, when not held
    QString m_error;
};
