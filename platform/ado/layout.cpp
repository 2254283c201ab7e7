#include "layout.h"

#include "connection.h"
#include "fileerrors.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ado {

const char* NewestSchemaText();   // generated from db/schema.sql

namespace {

// One step from a layout to the next.
struct Step {
    int to;               // the layout this step makes
    QStringList before;   // run first, on the file as it is: renames, clean-ups the new keys need
    QStringList tables;   // rebuilt as db/schema.sql declares them, keeping every same-named column
    QStringList after;    // run last, on the newest layout: values for new columns
};

// The upgrade steps, oldest first; step N turns layout N-1 into layout N, and the newest
// layout (db/schema.sql) is the last step's number. Layout 0 is every file made before the
// file carried its layout number.
//
// To change the layout, change db/schema.sql and append one step, for example
//     {2, {}, {"PeriodID"}, {"UPDATE PeriodID SET RunDone = 0"}},
// A table named in `tables` is created when missing, left alone when it already reads as
// db/schema.sql declares it (table and indexes), and rebuilt otherwise: the rows are copied
// into the new declaration by column name, counters kept; a column the new declaration
// lacks is dropped, a new one takes its default. Every step due runs in one transaction:
// the `before` of each in order, then the rebuilds, then the `after` of each in order. An
// upgraded file must then read exactly as db/schema.sql, else nothing is kept.
const std::vector<Step>& Steps()
{
    static const std::vector<Step> steps = {
        // One pay check per employee and period, one card per id, one right per group and
        // module; 32-bit day counters and sequence numbers, amounts and wages as reals.
        {1,
         {QStringLiteral("UPDATE user_group_modules SET ModuleID = '' WHERE ModuleID IS NULL")},
         {QStringLiteral("Paycheck"), QStringLiteral("TEMP"), QStringLiteral("RiwayatJabatan"),
          QStringLiteral("TimeCardHeader"), QStringLiteral("SystemID"), QStringLiteral("user_group_modules")},
         {}},
        // How a card was made, in a column of its own. The cards stored before take its
        // default, a supervisor's: no punch writes over them, whatever their remark says.
        {2, {}, {QStringLiteral("TimeCardHeader")}, {}},
    };
    return steps;
}

QString Quoted(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString Normalized(const QString& sql)
{
    return sql.simplified();
}

// A failed engine call inside the upgrade.
struct Failed {
    int rc;
};

class Db {
public:
    explicit Db(sqlite3* db) : m_db(db) {}
    sqlite3* handle() const { return m_db; }

    void exec(const QString& sql) const
    {
        const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw Failed{rc};
    }
    // The rows of a statement, each column as text (Null as a null QString).
    std::vector<QStringList> rows(const QString& sql) const
    {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr);
        if (rc != SQLITE_OK)
            throw Failed{rc};
        std::vector<QStringList> result;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                row << (text ? QString::fromUtf8(text) : QString());
            }
            result.push_back(row);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw Failed{rc};
        return result;
    }
    QString value(const QString& sql) const
    {
        const auto r = rows(sql);
        return r.empty() || r.front().isEmpty() ? QString() : r.front().front();
    }
    int version() const { return value(QStringLiteral("PRAGMA user_version")).toInt(); }

    // The declaration of a table and of its indexes, as stored.
    QString tableSql(const QString& table) const
    {
        return value(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = %1 COLLATE NOCASE")
                         .arg(QuoteText(table)));
    }
    std::vector<QStringList> indexes(const QString& table) const
    {
        return rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                                   "AND tbl_name = %1 COLLATE NOCASE ORDER BY name")
                        .arg(QuoteText(table)));
    }
    QStringList columns(const QString& table) const
    {
        QStringList names;
        for (const QStringList& r : rows(QStringLiteral("SELECT name FROM pragma_table_info(%1)").arg(QuoteText(table))))
            names << r.value(0);
        return names;
    }

private:
    sqlite3* m_db;
};

// The newest layout, built in memory from db/schema.sql.
class Newest {
public:
    Newest()
    {
        sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Db(m_db).exec(QString::fromUtf8(NewestSchema()));
    }
    ~Newest() { sqlite3_close(m_db); }
    Newest(const Newest&) = delete;
    Newest& operator=(const Newest&) = delete;
    Db db() const { return Db(m_db); }

    // Every table and index as (type, name) -> normalized declaration.
    QHash<QString, QString> objects(const Db& of) const
    {
        QHash<QString, QString> all;
        for (const QStringList& r : of.rows(QStringLiteral(
                 "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND type IN ('table', 'index') "
                 "AND name NOT LIKE 'sqlite_%'")))
            all.insert(r[0] + QLatin1Char(' ') + r[1].toLower(), Normalized(r[2]));
        return all;
    }

private:
    sqlite3* m_db = nullptr;
};

// Whether the file's table and its indexes read as the newest layout declares them.
bool AsDeclared(const Db& file, const Db& newest, const QString& table)
{
    if (Normalized(file.tableSql(table)) != Normalized(newest.tableSql(table)))
        return false;
    const auto have = file.indexes(table);
    const auto want = newest.indexes(table);
    if (have.size() != want.size())
        return false;
    for (size_t i = 0; i < have.size(); ++i)
        if (have[i][0].compare(want[i][0], Qt::CaseInsensitive) != 0 || Normalized(have[i][1]) != Normalized(want[i][1]))
            return false;
    return true;
}

// The rows of the file's `table` that a unique key of its new declaration would refuse:
// one line per duplicated value.
QStringList Duplicates(const Db& file, const Db& newest, const QString& table)
{
    QStringList found;
    const QStringList present = file.columns(table);
    if (present.isEmpty())
        return found;
    // A key column the new layout declares NOT NULL with a default holds that default where
    // the file has no value (a step's clean-up puts it there); other empty key values never
    // clash.
    QHash<QString, QString> defaults;
    for (const QStringList& c : newest.rows(QStringLiteral("SELECT lower(name), dflt_value FROM pragma_table_info(%1) "
                                                           "WHERE \"notnull\" AND dflt_value IS NOT NULL")
                                                .arg(QuoteText(table))))
        defaults.insert(c[0], c[1]);
    for (const QStringList& index : newest.rows(QStringLiteral("SELECT name FROM pragma_index_list(%1) WHERE \"unique\"")
                                                    .arg(QuoteText(table)))) {
        QStringList names, keys, notNull, shown;
        bool all = true;
        for (const QStringList& c : newest.rows(QStringLiteral("SELECT name, coll FROM pragma_index_xinfo(%1) WHERE key")
                                                    .arg(QuoteText(index[0])))) {
            if (!present.contains(c[0], Qt::CaseInsensitive))
                all = false;
            names << c[0];
            const auto fallback = defaults.constFind(c[0].toLower());
            const QString value = fallback == defaults.constEnd()
                ? Quoted(c[0])
                : QStringLiteral("COALESCE(%1, %2)").arg(Quoted(c[0]), *fallback);
            keys << value + QStringLiteral(" COLLATE ") + c[1];
            notNull << value + QStringLiteral(" IS NOT NULL");
            shown << QStringLiteral("quote(") + value + QLatin1Char(')');
        }
        if (!all || names.isEmpty())
            continue;
        const QString sql = QStringLiteral("SELECT %1, COUNT(*) FROM %2 WHERE %3 GROUP BY %4 HAVING COUNT(*) > 1 ORDER BY 1 LIMIT 20")
                                .arg(shown.join(QStringLiteral(", ")), Quoted(table), notNull.join(QStringLiteral(" AND ")),
                                     keys.join(QStringLiteral(", ")));
        for (QStringList r : file.rows(sql)) {
            const QString count = r.takeLast();
            found << QStringLiteral("%1: %2 rows with (%3) = (%4)")
                         .arg(table, count, names.join(QStringLiteral(", ")), r.join(QStringLiteral(", ")));
        }
    }
    return found;
}

// The refusal of an upgrade that the rows `duplicates` (from Duplicates) stand in the way of.
ErrorEntry DuplicatesRefusal(const QString& shown, const QStringList& duplicates)
{
    return FileError(FileProblem::UpgradeRefused, shown,
                     QStringLiteral("Layout %1 allows only one row for each of these values, and the file holds more: "
                                    "%2. Remove or correct the extra rows with the earlier version of the programs, "
                                    "then open the file with this version again.")
                         .arg(NewestLayout())
                         .arg(duplicates.join(QStringLiteral("; "))));
}

// Rebuilds (or creates) `table` as the newest layout declares it.
void Rebuild(const Db& file, const Db& newest, const QString& table)
{
    const QString declared = newest.tableSql(table);
    const QStringList oldColumns = file.columns(table);
    if (!oldColumns.isEmpty()) {
        const bool sequences = !file.value(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence'")).isEmpty();
        const QString counter = sequences
            ? file.value(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = %1").arg(QuoteText(table)))
            : QString();
        for (const QStringList& index : file.indexes(table))
            file.exec(QStringLiteral("DROP INDEX %1").arg(Quoted(index[0])));
        const QString old = table + QStringLiteral("__before_upgrade");
        file.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Quoted(table), Quoted(old)));
        file.exec(declared);
        QStringList common;
        for (const QString& c : file.columns(table))
            if (oldColumns.contains(c, Qt::CaseInsensitive))
                common << Quoted(c);
        file.exec(QStringLiteral("INSERT INTO %1 (%3) SELECT %3 FROM %2")
                      .arg(Quoted(table), Quoted(old), common.join(QStringLiteral(", "))));
        file.exec(QStringLiteral("DROP TABLE %1").arg(Quoted(old)));
        // A counter never hands out a number again, also one whose row was deleted.
        if (!counter.isEmpty()) {
            file.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, %2) WHERE name = %1")
                          .arg(QuoteText(table), counter));
            file.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT %1, %2 WHERE NOT EXISTS "
                                     "(SELECT 1 FROM sqlite_sequence WHERE name = %1)")
                          .arg(QuoteText(table), counter));
        }
    } else {
        file.exec(declared);
    }
    for (const QStringList& index : newest.indexes(table))
        file.exec(index[1]);
}

// The first difference between the file and the newest layout; empty when there is none.
QString Difference(const Db& file, const Newest& newest)
{
    const QHash<QString, QString> want = newest.objects(newest.db());
    const QHash<QString, QString> have = newest.objects(file);
    QStringList differ;
    for (auto it = want.begin(); it != want.end(); ++it)
        if (have.value(it.key()) != it.value())
            differ << it.key().section(QLatin1Char(' '), 1);
    differ.sort();
    return differ.isEmpty() ? QString()
                            : QStringLiteral("%1 differ from layout %2").arg(differ.mid(0, 5).join(QStringLiteral(", "))).arg(NewestLayout());
}

// A free name beside the file for its copy before the upgrade: DATA-before-upgrade-2026-12-13.mdb.
QString BackupName(const QString& path)
{
    const QFileInfo info(path);
    const QString stem = info.dir().filePath(info.completeBaseName() + QStringLiteral("-before-upgrade-")
                                             + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString name = stem + suffix;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QLatin1Char('-') + QString::number(n) + suffix;
    return name;
}

void RemoveWithWorkFiles(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// Copies the database, as committed, to a new file `target` readable by no one the
// original is not; an engine code on failure (nothing then left). The copy is read through
// the engine alone (see datafile.h) and written under a name of its own beside the target
// that takes the target's name only when whole, so a copy cut off half-way never passes
// for the backup.
int CopyDatabase(const QString& path, const QString& target)
{
    struct stat st {};
    const mode_t mode = ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0660) | 0600 : 0600;
    const QString part = target + QStringLiteral(".part");
    RemoveWithWorkFiles(part);   // the remains of a copy cut off before
    const int fd = ::open(QFile::encodeName(part).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return errno == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN;
    ::fchmod(fd, mode);
    ::close(fd);
    sqlite3* source = nullptr;
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(QFile::encodeName(part).constData(), &copy, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(source, 10000);
        if (sqlite3_backup* b = sqlite3_backup_init(copy, "main", source, "main")) {
            rc = sqlite3_backup_step(b, -1);
            const int finished = sqlite3_backup_finish(b);
            rc = rc == SQLITE_DONE ? finished : rc;
        } else {
            rc = sqlite3_errcode(copy);
        }
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(copy, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && copy && IsDiskFull(copy, sqlite3_extended_errcode(copy)))
        rc = SQLITE_FULL;
    sqlite3_close(copy);
    sqlite3_close(source);
    if (rc == SQLITE_OK && (QFileInfo::exists(target) || std::rename(QFile::encodeName(part).constData(),
                                                                     QFile::encodeName(target).constData()) != 0))
        rc = SQLITE_CANTOPEN;
    if (rc != SQLITE_OK)
        RemoveWithWorkFiles(part);
    return rc;
}

// Takes every permission of other accounts from the file and its work files; owner and
// group keep theirs. Files of earlier builds were made readable by everyone.
void KeepFromOthers(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QByteArray name = QFile::encodeName(path + QLatin1String(suffix));
        struct stat st {};
        if (::stat(name.constData(), &st) == 0 && (st.st_mode & 0007) != 0)
            ::chmod(name.constData(), st.st_mode & 07770);
    }
}

} // namespace

int NewestLayout()
{
    return Steps().back().to;
}

std::vector<int> LayoutStepNumbers()
{
    std::vector<int> numbers;
    for (const Step& step : Steps())
        numbers.push_back(step.to);
    return numbers;
}

const QByteArray& NewestSchema()
{
    static const QByteArray text(NewestSchemaText());
    return text;
}

std::optional<ErrorEntry> BringToNewestLayout(sqlite3* handle, const QString& path, const QString& shown, QString* backupMade)
{
    const Db file(handle);
    const int newest = NewestLayout();
    QString backup;
    bool begun = false;
    try {
        int version = file.version();
        if (version == newest)
            return std::nullopt;
        if (version > newest)
            return FileError(FileProblem::NewerLayout, shown,
                             QStringLiteral("layout %1; this version knows layouts up to %2").arg(version).arg(newest));
        file.exec(QStringLiteral("BEGIN IMMEDIATE"));
        begun = true;
        // Another program may have upgraded it meanwhile.
        version = file.version();
        if (version >= newest) {
            file.exec(QStringLiteral("COMMIT"));
            return std::nullopt;
        }
        const Newest layout;
        const Db want = layout.db();
        std::vector<const Step*> due;
        QStringList tables;
        for (const Step& step : Steps()) {
            if (step.to <= version)
                continue;
            due.push_back(&step);
            for (const QString& t : step.tables)
                if (!tables.contains(t, Qt::CaseInsensitive))
                    tables << t;
        }

        // A file that lacks tables no step makes is no earlier layout of this suite.
        QStringList missing;
        for (const QStringList& t : want.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                             "AND name NOT LIKE 'sqlite_%' ORDER BY name")))
            if (!tables.contains(t[0], Qt::CaseInsensitive) && file.tableSql(t[0]).isEmpty())
                missing << t[0];
        if (!missing.isEmpty()) {
            file.exec(QStringLiteral("ROLLBACK"));
            return FileError(FileProblem::UnknownLayout, shown,
                             QStringLiteral("no table %1").arg(missing.mid(0, 5).join(QStringLiteral(", "))));
        }

        backup = BackupName(path);
        if (const int rc = CopyDatabase(path, backup); rc != SQLITE_OK) {
            backup.clear();
            file.exec(QStringLiteral("ROLLBACK"));
            return (rc & 0xff) == SQLITE_FULL
                ? FileError(FileProblem::DiskFull, shown, QString(), rc)
                : FileError(FileProblem::UpgradeRefused, shown,
                            QStringLiteral("The copy of the file before the upgrade could not be written beside it (%1).")
                                .arg(QString::fromUtf8(sqlite3_errstr(rc))),
                            rc);
        }

        for (const Step* step : due)
            for (const QString& sql : step->before)
                file.exec(sql);
        QStringList rebuilt, duplicates;
        for (const QString& t : tables) {
            if (AsDeclared(file, want, t))
                continue;
            rebuilt << t;
            duplicates << Duplicates(file, want, t);
        }
        if (!duplicates.isEmpty()) {
            file.exec(QStringLiteral("ROLLBACK"));
            QFile::remove(backup);
            return DuplicatesRefusal(shown, duplicates);
        }
        for (const QString& t : rebuilt)
            Rebuild(file, want, t);
        for (const Step* step : due)
            for (const QString& sql : step->after)
                file.exec(sql);
        if (const QString difference = Difference(file, layout); !difference.isEmpty()) {
            file.exec(QStringLiteral("ROLLBACK"));
            QFile::remove(backup);
            return FileError(FileProblem::UnknownLayout, shown, QStringLiteral("layout %1: %2").arg(version).arg(difference));
        }
        file.exec(QStringLiteral("PRAGMA user_version = %1").arg(newest));
        file.exec(QStringLiteral("COMMIT"));
        begun = false;
        KeepFromOthers(path);
        if (backupMade)
            *backupMade = backup;
        return std::nullopt;
    } catch (const Failed& f) {
        const ErrorEntry error = EngineError(handle, f.rc, QString(), shown);
        const int ext = sqlite3_extended_errcode(handle);
        if (begun && !sqlite3_get_autocommit(handle))
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!backup.isEmpty())
            QFile::remove(backup);
        // A key a step's statement broke before the check could see it: the rows are looked
        // up in the file as it was, so the message names them all the same.
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) {
            try {
                const Newest layout;
                QStringList duplicates;
                for (const Step& step : Steps())
                    for (const QString& t : step.tables)
                        duplicates << Duplicates(file, layout.db(), t);
                duplicates.removeDuplicates();
                if (!duplicates.isEmpty())
                    return DuplicatesRefusal(shown, duplicates);
            } catch (const Failed&) {
            }
        }
        if (IsDiskFull(handle, f.rc) || (f.rc & 0xff) == SQLITE_BUSY || (f.rc & 0xff) == SQLITE_CORRUPT)
            return error;
        return FileError(FileProblem::UpgradeRefused, shown, error.description, error.nativeError);
    }
}

} // namespace ado
