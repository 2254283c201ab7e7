#pragma once
// Whether a pay period is wholly paid, kept in table PaidPeriod (db/schema.sql) so that a
// save of a record the card rule reads leaves a paid period's days as they were paid without
// reading them again. The verdicts, the rule that says when they may be trusted and their
// judging live in paidverdicts.cpp; the doors (ruleinputs.cpp) only read them. Not for
// callers outside the store.

#include "storeinternal.h"

#include <QDate>
#include <functional>
#include <utility>
#include <vector>

namespace cardstore::detail {

// Days from `from` up to `to` (not included).
struct Span {
    QDate from, to;
};

// The bounds of the card ids of a span's days, for the card tables' key.
ado::Parameters CardIdBounds(const Span& span);

// The condition that employee `e` is not paid for every day of `span` by one pay check of his
// (the one reading, asked for the span's last day with the day after its first): the only
// employees whose days of the span a save has to read one by one.
std::pair<QString, ado::Parameters> NotWhollyPaid(const Span& span);

// The employees one statement reads of a read over all of them: a slice of them by NIP, the
// NIPs above `after` (when given) up to `upTo` (when given). Every NIP lies in exactly one
// slice of a row of bounds, whatever was hired or renamed since the bounds were read.
struct NipSlice {
    std::optional<Variant> after, upTo;
    // The condition on `column` (" and column > ? and column <= ?", as given), its values
    // added to `params`.
    QString Where(const QString& column, ado::Parameters& params) const;
};
// The slices of the employees table Employee holds now, by NIP, a hundred a slice; the first
// open below and the last open above, so that together they hold every NIP there may be. With
// the file's pages cold (a VACUUM by another tool) a read over every employee of a large site
// is seconds, a slice's a small part of a second: the caller's step goes between them.
std::vector<NipSlice> NipSlices(ado::Connection& db);

// A pay period as Daftar Periode holds it, and whether it is history a save leaves as it is:
// every employee-day with a card or a shift plan row in it is paid (an advance, a hand-made
// pay check or a later hire's pay check closes nothing for anyone else).
struct HeldPeriod {
    QString code;
    QDate first, last;
    bool closed = false;   // its kept verdict, trusted, says wholly paid
    bool judged = false;   // a trusted verdict is kept for it
};

// Every pay period as Daftar Periode holds it, with its verdict where one is kept and may be
// trusted (VerdictsTrusted). A period without one is open to a save: the save reads the days
// its change reaches there and keeps each employee's paid day by his own pay checks; the
// judging is never done inside a save's write (KeepPaidVerdicts does it, in steps of its own).
// Empties the verdicts when they may not be trusted: call it in the caller's transaction.
std::vector<HeldPeriod> HeldPeriods(ado::Connection& db);

// Judges each pay period without a trusted verdict that `wanted` keeps (all when none; asked
// outside any transaction) and keeps its verdict, one transaction a period, none while the
// triggers that keep them are not whole (KeepPaidVerdicts). Outside any transaction of the
// caller. Gives how many were judged.
// `step` is asked before each period (how many were gone through, of how many), whether
// `wanted` keeps it or not, between the parts of a period's judging (its mark, each slice of
// its employees read, its keeping), and between the short tries of each of its writes' waits
// for the write lock (another program's write, a punch, holding it); false stops. Its writes,
// of marks and verdicts only, commit without waiting for the disk (ado::UnflushedCommits).
int JudgePeriods(ado::Connection& db, const std::function<bool(int done, int total)>& step,
                 const std::function<bool(const HeldPeriod&)>& wanted);

} // namespace cardstore::detail
