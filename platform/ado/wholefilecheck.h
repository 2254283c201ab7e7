#pragma once
// The engine's whole check of a database file in use, in the background, apart from the
// verdict on the file as a program opens it (datafile.h).

#include "ado/errors.h"

#include <QString>
#include <memory>
#include <optional>

namespace ado {

// The engine's check of every table and index of a database file in use, run where no one
// waits for it: in a thread of its own, at low priority, on a read-only connection of its
// own. It never refuses the file; it tells what the engine found, for the program to show.
//
//   ado::WholeFileCheck check(path, shown);   // starts at once
//   ... check.Permille() as it goes; once check.State() is no longer Running:
//   if (auto damage = check.Damage()) show damage->description
//
// When the file fits well in the memory the system has free, it is first read through in
// large blocks outside any read of the engine's (no lock, nothing the log waits for), so that
// the check after it finds its pages in the system's cache even on a cold file; the progress
// counts both. Then table by table (the engine's quick check of one table with its
// indexes), each in a read of its own. A read takes no lock that a writer waits for, but
// while it lasts the engine cannot check the log into the file past the read's start nor
// start the log over, so the log grows by what the programs commit meanwhile. So a read
// gives way once the log has grown by `logBudget` bytes since it began: it ends at once,
// what it found is dropped, and after a pause the table is read again on a connection
// opened anew, further each time, since the pages read are in the system's cache by then
// (a read that got no further waits longer, up to 30 s, for the writers to pause). After
// a long read the check pauses too (a quarter of the read, 0.1 to 1 s), so that the next
// commit checks the whole log into the file and the write after it starts the log over.
// The log so stays within its usual size and the budget, and the programs' connections
// shorten it to its usual size when they start it over (ado::Connection).
// Table by table leaves out what only the check of the whole file in one read does:
// counting pages that no table uses (space lost, no data lost).
//
// Stop, and the destructor, return at once: the engine ends the check at its next step
// (this engine's version ends it after the table it is in). The thread then closes its
// connection and ends by itself; a process that ends meanwhile ends it too, which is safe,
// since it only reads.
class WholeFileCheck {
public:
    // `shown` is the file as messages name it; `logBudget` what a read may let the log grow.
    static constexpr qint64 DefaultLogBudget = qint64(32) << 20;
    WholeFileCheck(const QString& path, const QString& shown, qint64 logBudget = DefaultLogBudget);
    ~WholeFileCheck();
    WholeFileCheck(const WholeFileCheck&) = delete;
    WholeFileCheck& operator=(const WholeFileCheck&) = delete;

    // NotChecked: stopped, or the engine could not read the file through (an error of the
    // disk, say); the programs' own reads tell theirs.
    enum class Verdict { Running, Sound, Damaged, NotChecked };
    Verdict State() const;
    // How far it is, in thousandths of the file's pages read (1000 once it has ended).
    int Permille() const;
    // When Damaged: the message (what the engine found, that the check lost nothing, what to do).
    std::optional<ErrorEntry> Damage() const;
    void Stop();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    QString m_shown;
};

} // namespace ado
