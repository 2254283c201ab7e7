#pragma once
// The layout of DATA.mdb: its tables, keys and indexes. The newest layout is db/schema.sql
// (built into the programs); the file carries its layout number in PRAGMA user_version, and
// a file of an earlier layout is upgraded in place when it is opened (see layout.cpp for
// the list of steps).

#include "ado/errors.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct sqlite3;

namespace ado {

// The layout number of db/schema.sql: the number of the last upgrade step.
int NewestLayout();
// The numbers the upgrade steps carry, in their order; they must run 1, 2, ... N.
std::vector<int> LayoutStepNumbers();
// The tables the upgrade steps rebuild (each step names its own), each once, in the order
// the steps first name them: a table a step adds or widens is among them.
QStringList LayoutStepTables();
// The text of db/schema.sql that this program was built with.
const QByteArray& NewestSchema();

// A trigger of the newest layout: its name, the table it is on, its declaration as
// db/schema.sql gives it.
struct LayoutTrigger {
    QString name;
    QString table;
    QString sql;
};
// Every trigger of the newest layout, by name. They keep the verdicts of paid periods (table
// PaidPeriod) true: a verdict is trusted only while each of them stands in the file as
// declared (TriggersAwry empty).
const std::vector<LayoutTrigger>& NewestTriggers();
// The one rule of whether the kept verdicts may be trusted, as far as the triggers go: the
// triggers of the open database `db` that are not the newest layout's. The name of each of
// NewestTriggers() the file lacks or declares otherwise (blanks aside), then of each other
// trigger that meddles with the verdicts: named as the layout names its own (its name begins
// as one of theirs does, up to the first "_": PaidPeriod_...), on a table of the verdicts
// (PaidPeriod, PaidPeriodSchema) or naming one in its statement. Empty when every trigger
// stands whole; every name of NewestTriggers() when the file's triggers cannot be read.
QStringList TriggersAwry(sqlite3* db);
// Makes the triggers of `db` whole (TriggersAwry empty after): each awry one dropped, each
// of NewestTriggers() missing made from db/schema.sql, and the kept verdicts emptied with
// them, in the caller's transaction. `note` is set to the clerk's words naming what was made
// or dropped ("Pemicu PaidPeriod_PlanMade di file data hilang atau berubah, jadi dibuat lagi;
// status periode yang sudah dibayar akan dihitung ulang."), empty when every trigger stood;
// the open of a file leaves the same words for the desktop program's next start. Gives the
// engine's code.
int MendTriggersAwry(sqlite3* db, QString* note);

// The statement that keeps what the pay checks `where` selects (alias p, on table Paycheck)
// paid for each of their days (table PaycheckDay), from their employee's cards of their
// dates as they stand: one row per pay check and day that has his cards, set-wise. The
// caller removes their rows first when they may hold some.
QString KeepPaidDaysSql(const QString& where);
// Registers kept_day(tcid), which that statement reads a card's day with, on `db`: every
// connection the programs open has it, and the upgrade's before its steps. Gives the engine's
// code.
int RegisterKeptDay(sqlite3* db);

// For the tests of the upgrade: the program takes `schema` as its newest layout, reached by
// one step more than its own that rebuilds `tables`, as a contributor appends one. An empty
// `schema` goes back to the program's own layout.
void TryNextLayout(const QByteArray& schema, const QStringList& tables);

// Functions the upgrade steps call in their SQL that the layers above the platform define:
// the card rule's reading and building of card ids (card_sheet(tcid, nip), card_of(tcid, nip),
// card_id(sheet, nip)), so the
// steps read and build ids by the one grammar of an id. The card rule sets it when it is
// linked (cardrule.h); it is registered on the connection before the steps run, and returns
// an engine code. Without it an upgrade whose steps read card ids is refused.
using UpgradeFunctions = int (*)(sqlite3* db);
void SetUpgradeFunctions(UpgradeFunctions registrar);
// Registers the functions set above on `db`, as every connection the programs open has them
// once it is open: the programs' own statements read ids by the same grammar (a sheet's
// cards by card_sheet). SQLITE_OK, and nothing registered, when none is set.
int RegisterUpgradeFunctions(sqlite3* db);

// Brings the open database `db` (the file `path`, shown in messages as `shown`) to the
// newest layout: nothing when it is there; the upgrade, in one transaction after a dated
// backup copy beside the file, when it is older; an error and the file untouched when it
// is later, holds rows that a new unique key would refuse, or is no layout of this suite; the
// programs' own words when another program holds the file meanwhile (its upgrade under way).
// A file of the newest layout whose triggers are not all as it declares them (TriggersAwry:
// dropped or changed by another tool) has them made whole, in one transaction that also
// empties the kept verdicts of paid periods and leaves the clerk a note (UpgradeNotice); an
// upgrade makes every trigger again likewise, and empties the verdicts when it made one again
// or rebuilt a table they read.
// One update leaves one copy: a copy of the file's layout beside it (left by an upgrade that
// was stopped) gives way to this upgrade's once that is whole; a copy of another layout stays.
// A step reads the layout the file had in temp.upgrade_from (its column layout); what the
// upgrade leaves for the clerk (UpgradeNotice) is stamped with the copy's path.
// `backupMade` is set to the copy's path when an upgrade was made.
std::optional<ErrorEntry> BringToNewestLayout(sqlite3* db, const QString& path, const QString& shown,
                                              QString* backupMade = nullptr);

} // namespace ado
