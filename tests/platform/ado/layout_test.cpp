// Files of earlier layouts (made by the schema of earlier builds, holding data) are upgraded
// in place when opened: one transaction, a dated copy beside them first, rows kept; a file
// whose rows a new unique key would refuse is left exactly as it was.

#include "ado/connection.h"
#include "ado/layout.h"
#include "badfiles.h"
#include "cardrule.h"
#include "testdb.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>
#include <csignal>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ado;

namespace {

QString Layouts()
{
    return QFileInfo(TempDatabase::schemaPath()).absolutePath() + "/../tests/platform/ado/layouts/";
}

QString FileText(const QString& path)
{
    return QString::fromUtf8(FileBytes(path));
}

// Rows of every table (and the counters), each value as the engine quotes it, so equal
// dumps mean byte-equal values.
QMap<QString, QStringList> Dump(const QString& path)
{
    QMap<QString, QStringList> dump;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto rows = [&](const QString& sql) {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    };
    for (const QString& table : rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        QStringList columns;
        for (const QString& c : rows(QString("SELECT name FROM pragma_table_info('%1')").arg(table)))
            columns << QString("quote(\"%1\")").arg(c);
        dump[table] = rows(QString("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(columns.join(" || '|' || "), table));
    }
    dump["(layout)"] = rows("SELECT type || ' ' || name || ': ' || sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY type, name");
    dump["(version)"] = rows("PRAGMA user_version");
    sqlite3_close(db);
    return dump;
}

// The layout of a file: every table and index declaration, blanks folded.
QStringList Layout(const QString& path)
{
    QStringList out;
    const auto dump = Dump(path);
    for (const QString& line : dump["(layout)"])
        out << line.simplified();
    return out;
}

QString Value(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    QString v;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

const char* const Rows = R"(
INSERT INTO Employee (NIP, Nama, GP, RateOT, TglLahir) VALUES
    ('E001', 'Budi Santoso', 4500000, 1.5, '1990-02-03 00:00:00'), ('E002', 'Sari', 5250000.5, 2, '1899-12-30 12:00:00');
INSERT INTO Departments (DeptCode, DeptName) VALUES ('PROD', 'Produksi'), ('ADM', 'Administrasi');
INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, DayAlpha, DayIN, OTHour, Salary, NetIncome, PayDate) VALUES
    ('PC1', 'E001', '2024-01', 1, 21, 12, 4500000, 4312500.25, '2024-01-31 00:00:00'),
    ('PC2', 'E002', '2024-01', 0, 22, 0, 5250000.5, 5000000, '2024-01-31 00:00:00'),
    ('PC3', 'E001', '2024-02', 2, 20, 3, 4500000, 4400000, '2024-02-29 00:00:00');
DELETE FROM Paycheck WHERE PaycheckNo = 'PC3';
INSERT INTO TEMP (SalaryNo, EmployeeID, Salary, PKP, Incentive) VALUES (1, 'E001', 4500, 120, 7);
INSERT INTO RiwayatJabatan (NoJabatan, EmployeeID, WageDay, WageHour, WageOverTime) VALUES ('J1', 'E001', 150000, 18750, 28125);
INSERT INTO SystemID (Code, [Next Number]) VALUES ('PAY', 31000);
INSERT INTO user_group_modules (GroupID, ModuleID, Permission) VALUES ('ADM', NULL, 1), ('ADM', 'Employee', 3);
INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, Status) VALUES ('T20240131E001', 'E001', 7.5, 'OUT');
INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn) VALUES ('T20240131E001', '2024-01-31 00:00:00', '1899-12-30 08:05:00');
)";

// A DATA.mdb as the build of `commit` made it (no layout number), holding `rows`.
QString OldFile(const QTemporaryDir& dir, const char* commit, const QString& rows = Rows)
{
    const QString path = dir.filePath("DATA.mdb");
    if (!RunSql(path, "BEGIN;" + FileText(Layouts() + "schema-" + commit + ".sql") + rows + "COMMIT; PRAGMA journal_mode=WAL;"))
        ADD_FAILURE() << "cannot build the file of " << commit;
    return path;
}

QString BackupOf(const QString& path)
{
    return QFileInfo(path).absolutePath() + "/DATA-before-upgrade-" + QDate::currentDate().toString("yyyy-MM-dd") + ".mdb";
}


} // namespace

// Each step makes the layout one above the step before it: a number given twice would
// leave a file already at that layout without the second step's tables.
TEST(LayoutUpgrade, TheStepsAreNumberedOneToTheNewestWithoutAGapOrARepeat)
{
    const std::vector<int> numbers = ado::LayoutStepNumbers();
    ASSERT_FALSE(numbers.empty());
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], int(i) + 1) << "step " << i + 1;
    EXPECT_EQ(ado::NewestLayout(), int(numbers.size()));
}

TEST(LayoutUpgrade, AFileOfTheFirstBuildsIsUpgradedWithItsRowsKeptAndACopyBeside)
{
    QTemporaryDir dir;
    const QString path = OldFile(dir, "535f875");
    const auto before = Dump(path);
    ASSERT_EQ(before["(version)"], QStringList{"0"});

    EXPECT_EQ(OpenVerdict(path), QString());

    TempDatabase fresh;
    EXPECT_EQ(Layout(path), Layout(fresh.path()));
    const auto after = Dump(path);
    EXPECT_EQ(after["(version)"], QStringList{QString::number(NewestLayout())});
    // Tables the upgrade does not change keep every value byte for byte; those its steps rebuild
    // (a new column among them) are read below.
    const QStringList rebuilt = ado::LayoutStepTables();
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!it.key().startsWith('(') && !rebuilt.contains(it.key(), Qt::CaseInsensitive) && it.key() != "sqlite_sequence") {
            EXPECT_EQ(after[it.key()], it.value()) << it.key().toStdString();
        }
    }
    // Rebuilt tables keep their rows, now in the wider types; the counters go on where they were.
    EXPECT_EQ(Value(path, "SELECT group_concat(SalaryNo || ':' || PaycheckNo || ':' || DayAlpha || ':' || DayIN || ':' "
                          "|| OTHour || ':' || typeof(Salary) || ':' || Salary || ':' || NetIncome, ' ') FROM Paycheck"),
              "1:PC1:1:21:12:real:4500000.0:4312500.25 2:PC2:0:22:0:real:5250000.5:5000000.0");
    EXPECT_EQ(Value(path, "SELECT typeof(Salary) || ':' || Salary || ':' || PKP || ':' || Incentive FROM TEMP"),
              "real:4500.0:120.0:7.0");
    EXPECT_EQ(Value(path, "SELECT WageDay || ':' || WageHour || ':' || typeof(WageOverTime) FROM RiwayatJabatan"),
              "150000.0:18750.0:real");
    EXPECT_EQ(Value(path, "SELECT [Next Number] FROM SystemID WHERE Code = 'PAY'"), "31000");
    EXPECT_EQ(Value(path, "SELECT group_concat(quote(ModuleID), ',') FROM user_group_modules"), "'','Employee'");
    EXPECT_EQ(Value(path, "SELECT NormalHours || ':' || Status FROM TimeCardHeader"), "7.5:OUT");
    EXPECT_EQ(Value(path, "SELECT seq FROM sqlite_sequence WHERE name = 'Paycheck'"), "3");
    // The new keys hold: one pay check per employee and period, one card per id.
    EXPECT_FALSE(RunSql(path, "INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod) VALUES ('PCx', 'e001', '2024-01')"));
    EXPECT_FALSE(RunSql(path, "INSERT INTO TimeCardHeader (TCID) VALUES ('t20240131e001')"));
    ASSERT_TRUE(RunSql(path, "INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod) VALUES ('PC4', 'E001', '2024-03')"));
    EXPECT_EQ(Value(path, "SELECT SalaryNo FROM Paycheck WHERE PaycheckNo = 'PC4'"), "4");

    // The copy beside it is the file as it was.
    const QString backup = BackupOf(path);
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_EQ(Dump(backup), before);
    // A second open finds the newest layout and makes no further copy.
    EXPECT_EQ(OpenVerdict(path), QString());
    EXPECT_EQ(QDir(dir.path()).entryList({"DATA-before-upgrade-*"}, QDir::Files).size(), 1);
}

TEST(LayoutUpgrade, AFileOfTheNewestLayoutWithoutItsNumberOnlyTakesTheNumber)
{
    QTemporaryDir dir;
    // The newest layout is the schema the programs carry, whatever step it has reached.
    // (ModuleID takes no Null in it.)
    const QString path = dir.filePath("DATA.mdb");
    ASSERT_TRUE(RunSql(path, "BEGIN;" + QString::fromUtf8(NewestSchema())
                                 + QString(Rows).replace("('ADM', NULL, 1)", "('ADM', '', 1)")
                                 + "COMMIT; PRAGMA journal_mode=WAL;"));
    ASSERT_EQ(Value(path, "PRAGMA user_version"), "0");
    auto before = Dump(path);
    EXPECT_EQ(OpenVerdict(path), QString());
    auto after = Dump(path);
    EXPECT_EQ(after["(version)"], QStringList{QString::number(NewestLayout())});
    before.remove("(version)");
    after.remove("(version)");
    EXPECT_EQ(after, before);   // every table, declaration and value byte for byte
}

TEST(LayoutUpgrade, RowsANewUniqueKeyWouldRefuseStopTheUpgradeWithTheFileUntouched)
{
    QTemporaryDir dir;
    const QString path = OldFile(dir, "535f875",
                                 QString(Rows) + "INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod) VALUES ('PC9', 'e001', '2024-01');"
                                                 "INSERT INTO TimeCardHeader (TCID, NIP) VALUES ('T20240131E001', 'E001');");
    RunSql(path, "PRAGMA wal_checkpoint(TRUNCATE)");
    const QByteArray before = FileBytes(path);
    const QString message = OpenVerdict(path);
    EXPECT_TRUE(message.startsWith(QString("The database file '%1' comes from an earlier version and could not be upgraded; "
                                           "it was left exactly as it was.").arg(path)))
        << message.toStdString();
    EXPECT_TRUE(message.contains("Paycheck: 2 rows with (PayPeriod, EmployeeID) = ('2024-01', 'E001')")) << message.toStdString();
    EXPECT_TRUE(message.contains("TimeCardHeader: 2 rows with (TCID) = ('T20240131E001')")) << message.toStdString();
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(BackupOf(path)));
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
}

TEST(LayoutUpgrade, TwoProgramsOpeningAnOldFileAtOnceUpgradeItOnce)
{
    QTemporaryDir dir;
    const QString path = OldFile(dir, "535f875");
    pid_t children[2];
    for (pid_t& child : children) {
        child = ::fork();
        if (child == 0)
            ::_exit(OpenVerdict(path).isEmpty() ? 0 : 1);
    }
    for (pid_t child : children) {
        int status = -1;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(Value(path, "PRAGMA user_version"), QString::number(NewestLayout()));
    EXPECT_EQ(QDir(dir.path()).entryList({"DATA-before-upgrade-*"}, QDir::Files).size(), 1);
    EXPECT_EQ(Value(path, "SELECT count(*) FROM Paycheck"), "2");
}

TEST(LayoutUpgrade, AFileOfNoLayoutOfThisSuiteIsLeftAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("DATA.mdb");
    ASSERT_TRUE(RunSql(path, "CREATE TABLE Catatan (Isi TEXT); INSERT INTO Catatan VALUES ('x')"));
    const QByteArray before = FileBytes(path);
    const QString message = OpenVerdict(path);
    EXPECT_TRUE(message.contains("does not hold the tables of this payroll system")) << message.toStdString();
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(BackupOf(path)));
}

TEST(LayoutUpgrade, AFileOfEveryEarlierLayoutReadsAsTheNewestAfterwards)
{
    // The build whose schema made the file, and the layout number it carries. Layout 1 is
    // the layout of 8021d5e, layout 2 the one after 5d75687; a new step is tested by the
    // cases of the layouts before it; layout 2 is the one of 1a36731, layout 4 the one of e90a54e,
    // layout 5 the one of 3ae188e, layout 6 the one of 28b8024, layout 7 the one of a4cb28e,
    // layout 9 the one of c89d9ac, layout 14 the one of 4603351.
    const std::pair<const char*, int> cases[] = {{"535f875", 0}, {"8021d5e", 0}, {"8021d5e", 1}, {"5d75687", 1},
                                                 {"1a36731", 2}, {"e90a54e", 4}, {"3ae188e", 5}, {"28b8024", 6},
                                                 {"a4cb28e", 7}, {"c89d9ac", 9}, {"4603351", 14}};
    TempDatabase fresh;
    for (const auto& [commit, version] : cases) {
        SCOPED_TRACE(std::string(commit) + " layout " + std::to_string(version));
        QTemporaryDir dir;
        const QString path = OldFile(dir, commit, QString(Rows).replace("('ADM', NULL, 1)", "('ADM', '', 1)"));
        ASSERT_TRUE(RunSql(path, QString("PRAGMA user_version = %1").arg(version)));
        const auto before = Dump(path);
        EXPECT_EQ(OpenVerdict(path), QString());
        EXPECT_EQ(Layout(path), Layout(fresh.path()));
        EXPECT_EQ(Value(path, "PRAGMA user_version"), QString::number(NewestLayout()));
        EXPECT_EQ(Dump(path)["Employee"], before["Employee"]);
        EXPECT_EQ(Value(path, "SELECT count(*) FROM Paycheck"), "2");
        // A card stored before its origin was kept is taken as a supervisor's.
        EXPECT_EQ(Value(path, "SELECT Origin FROM TimeCardHeader"), "Corrected");
    }
}

TEST(LayoutUpgrade, DuplicateUserRightsStopTheUpgradeWithTheirRowsNamed)
{
    // The first builds kept a module left empty as Null beside one given as ''; the new
    // layout knows no Null module, so each pair becomes one right twice.
    const struct {
        const char* rows;
        const char* named;
    } cases[] = {
        {"('ADM', NULL, 1), ('ADM', '', 2)", "user_group_modules: 2 rows with (GroupID, ModuleID) = ('ADM', '')"},
        {"('SPV', NULL, 1), ('SPV', NULL, 2), ('SPV', 'Employee', 3)",
         "user_group_modules: 2 rows with (GroupID, ModuleID) = ('SPV', '')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        QTemporaryDir dir;
        const QString path = OldFile(dir, "535f875",
                                     QString(Rows).replace("('ADM', NULL, 1), ('ADM', 'Employee', 3)", c.rows));
        RunSql(path, "PRAGMA wal_checkpoint(TRUNCATE)");
        const QByteArray before = FileBytes(path);
        const QString message = OpenVerdict(path);
        EXPECT_TRUE(message.contains("could not be upgraded; it was left exactly as it was.")) << message.toStdString();
        EXPECT_TRUE(message.contains(c.named)) << message.toStdString();
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_TRUE(QDir(dir.path()).entryList({"DATA-before-upgrade-*"}, QDir::Files).isEmpty());
    }
}

TEST(LayoutUpgrade, AnUpgradedFileKeepsItsGroupAndNoLongerLetsOtherAccountsIn)
{
    QTemporaryDir dir;
    const QString path = OldFile(dir, "535f875");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
    EXPECT_EQ(OpenVerdict(path), QString());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    ASSERT_EQ(::stat(QFile::encodeName(BackupOf(path)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
}

TEST(LayoutUpgrade, AKillDuringTheCopyBeforeTheUpgradeLeavesNoHalfCopyUnderTheCopysName)
{
    QTemporaryDir dir;
    // Big enough that the copy takes a while: some 30 MB of employees.
    const QString path = OldFile(dir, "535f875",
                                 QString(Rows) + "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                                                 "INSERT INTO Employee (NIP, Nama) SELECT 'X' || i, hex(randomblob(500)) FROM n;");
    RunSql(path, "PRAGMA wal_checkpoint(TRUNCATE)");
    const QByteArray before = FileBytes(path);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(OpenVerdict(path).isEmpty() ? 0 : 1);
    // Killed as soon as the copy has begun to grow.
    bool killed = false;
    for (int i = 0; i < 20000 && !killed; ++i) {
        for (const QFileInfo& f : QDir(dir.path()).entryInfoList({"DATA-before-upgrade-*"}, QDir::Files))
            if (f.size() > 0) {
                ::kill(child, SIGKILL);
                killed = true;
            }
        ::usleep(100);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(killed && WIFSIGNALED(status)) << "the copy was not caught under way";
    // The file is as it was; under the copy's name there is nothing, or a whole copy.
    EXPECT_EQ(FileBytes(path), before);
    if (QFileInfo::exists(BackupOf(path))) {
        EXPECT_EQ(Value(BackupOf(path), "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(Value(BackupOf(path), "SELECT count(*) FROM Employee"), "30002");
    }
    // The next start makes the upgrade with a whole copy, and leaves no remains of the cut one.
    EXPECT_EQ(OpenVerdict(path), QString());
    EXPECT_EQ(Value(BackupOf(path), "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Value(BackupOf(path), "SELECT count(*) FROM Employee"), "30002");
    EXPECT_EQ(QDir(dir.path()).entryList({"DATA-before-upgrade-*"}, QDir::Files), QStringList{QFileInfo(BackupOf(path)).fileName()});
}

namespace {

// The card rule's functions for the upgrade, and then the end of the program: it is killed
// in the upgrade's steps, its copy made, its transaction open and some of its statements run.
int RegisterAndDie(sqlite3* db)
{
    const int rc = cardrule::RegisterIdFunctions(db);
    sqlite3_progress_handler(
        db, 10,
        [](void*) {
            static int calls = 0;
            if (++calls == 200)
                ::kill(::getpid(), SIGKILL);
            return 0;
        },
        nullptr);
    return rc;
}

// Opens `path` in a program that is killed during its upgrade; true when it was.
bool KilledDuringTheUpgrade(const QString& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        SetUpgradeFunctions(&RegisterAndDie);
        ::_exit(OpenVerdict(path).isEmpty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

QStringList FilesBeside(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList({"DATA-before-upgrade-*"}, QDir::Files, QDir::Name);
}

// A file of layout 7 (the tables of a4cb28e), its log checked in.
QString Layout7File(const QTemporaryDir& dir)
{
    const QString path = OldFile(dir, "a4cb28e", QString(Rows).replace("('ADM', NULL, 1)", "('ADM', '', 1)"));
    EXPECT_TRUE(RunSql(path, "PRAGMA user_version = 7; PRAGMA wal_checkpoint(TRUNCATE)"));
    return path;
}

} // namespace

// Each start killed during the upgrade leaves the file as it was and one copy beside it: the
// next start makes its copy in place of the one left, and the upgrade that is not killed
// keeps that one copy of the file as it was.
TEST(LayoutUpgrade, TwoKilledUpgradesLeaveOneCopyAndTheNextStartUpgradesBesideIt)
{
    QTemporaryDir dir;
    const QString path = Layout7File(dir);
    const auto before = Dump(path);
    const QString copy = QFileInfo(BackupOf(path)).fileName();
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(KilledDuringTheUpgrade(path));
        EXPECT_EQ(FilesBeside(dir), QStringList{copy});
        EXPECT_EQ(Value(path, "PRAGMA user_version"), "7");
    }
    EXPECT_EQ(OpenVerdict(path), QString());
    EXPECT_EQ(Value(path, "PRAGMA user_version"), QString::number(NewestLayout()));
    EXPECT_EQ(FilesBeside(dir), QStringList{copy});
    EXPECT_EQ(Dump(BackupOf(path)), before);
}

// What earlier starts left beside a file of layout 7: copies of it of the same layout (a
// start killed yesterday, the copies earlier programs added for each killed start, a copy cut
// off half-way) give way to the one copy of this upgrade; a copy of the file before an earlier
// update (layout 5) stays, and this upgrade's copy takes the next name.
TEST(LayoutUpgrade, CopiesLeftByKilledUpgradesGiveWayToOneAndACopyOfAnEarlierUpdateStays)
{
    const QString today = "DATA-before-upgrade-" + QDate::currentDate().toString("yyyy-MM-dd");
    const QString yesterday = "DATA-before-upgrade-" + QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
    const struct {
        const char* left;
        QStringList planted;   // each "name layout"; a layout of -1 is a copy cut off half-way
        QStringList after;     // each "name layout": this upgrade's copy is of layout 7
    } cases[] = {
        {"a start killed yesterday", {yesterday + ".mdb 7", yesterday + ".mdb.part -1"}, {today + ".mdb 7"}},
        {"a copy for each killed start", {today + ".mdb 7", today + "-2.mdb 7", today + "-3.mdb 7"}, {today + ".mdb 7"}},
        {"a copy of an earlier update", {today + ".mdb 5"}, {today + "-2.mdb 7", today + ".mdb 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        QTemporaryDir dir;
        const QString path = Layout7File(dir);
        for (const QString& planted : c.planted) {
            const QString name = dir.filePath(planted.section(' ', 0, 0));
            const int layout = planted.section(' ', 1).toInt();
            if (layout < 0) {
                QFile part(name);
                ASSERT_TRUE(part.open(QIODevice::WriteOnly) && part.write(FileBytes(path).left(4096)) == 4096);
                continue;
            }
            ASSERT_TRUE(QFile::copy(path, name));
            ASSERT_TRUE(RunSql(name, QString("PRAGMA journal_mode = DELETE; PRAGMA user_version = %1").arg(layout)));
        }
        EXPECT_EQ(OpenVerdict(path), QString());
        QStringList after;
        for (const QString& name : FilesBeside(dir))
            after << name + " " + Value(dir.filePath(name), "PRAGMA user_version");
        EXPECT_EQ(after, c.after);
    }
}

namespace {

// Cards as an earlier program stored them, each with its clock-time row on its day: "TCID NIP".
QString CardRows(const QStringList& cards)
{
    QString rows;
    for (const QString& card : cards) {
        const QString tcid = card.section(' ', 0, 0), nip = card.section(' ', 1, 1);
        const QString day = QString("%1-%2-%3 ").arg(tcid.mid(1, 4), tcid.mid(5, 2), tcid.mid(7, 2));
        rows += QString("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalAmount, TotalUangMakan) VALUES "
                        "('%1', '%2', 'OUT', 150000, 15000);\n"
                        "INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, BeriUangMakan) VALUES "
                        "('%1', '%3', '%4', '%5', -1);\n")
                    .arg(tcid, nip, day + "00:00:00", day + "07:55:00", day + "17:05:00");
    }
    return rows;
}

const char* const NumericStaff = "INSERT INTO Employee (NIP, Nama) VALUES ('123', 'Ani'), ('1001', 'Budi'), "
                                 "('1002', 'Citra'), ('2A01', 'Dewi'), ('H01', 'Hana'), ('M02', 'Made');\n";

// Each card's id with the day of its clock-time row beside it: "TCID day".
QStringList CardsWithTheirClockRows(const QString& path)
{
    return Value(path, "SELECT group_concat(h.TCID || ' ' || substr(d.Tanggal, 1, 10), ', ') FROM (SELECT TCID FROM "
                       "TimeCardHeader ORDER BY TCID COLLATE NOCASE) h LEFT JOIN TimeCardDetail d ON d.TCID = h.TCID")
        .split(", ");
}

} // namespace

// Layout 3 (the tables of 1a36731): the cards of numeric NIPs on further sheets keep their ids
// (T20261110-2123 is 123's card on T20261110-2); a card an earlier program gave another
// employee takes his id, a lower-case one too, and one of a further sheet read with the NIP of
// the employee its id ends with.
TEST(LayoutUpgrade, AnUpgradeReadsEveryIdWithItsNipAndRenamesOnlyMovedCards)
{
    QTemporaryDir dir;
    const QString path = OldFile(dir, "1a36731",
                                 NumericStaff + CardRows({"T20261110-2123 123", "T20260302-11001 1001", "T20260302-12A01 2A01",
                                                          "t20260311h01 M02", "T20260302-21001 1002"}));
    ASSERT_TRUE(RunSql(path, "PRAGMA user_version = 3"));
    EXPECT_EQ(OpenVerdict(path), QString());
    EXPECT_EQ(CardsWithTheirClockRows(path),
              QStringList({"T20260302-11001 2026-03-02", "T20260302-12A01 2026-03-02", "T20260302-21002 2026-03-02",
                           "t20260311M02 2026-03-11", "T20261110-2123 2026-11-10"}));
    EXPECT_EQ(Value(path, "SELECT count(*) FROM UpgradeNotice"), "0");
}

// Layout 5 (the tables of 3ae188e), upgraded by the previous programs' step 4, which read a
// further sheet's extension as its digits: each lengthened id takes back the one id of its
// sheet and NIP that reading turns into it, with its clock-time row. One whose id is taken
// now, and a moved card that step could not rename, are named for the clerk with the copy;
// a card of a sheet the file names (T20260304-1100) is left as it is.
TEST(LayoutUpgrade, TheIdsThePreviousUpgradeLengthenedAreMendedAndTheRestNamed)
{
    QTemporaryDir dir;
    const QString path = OldFile(
        dir, "3ae188e",
        NumericStaff
            + CardRows({"T20261110-2123123 123", "T20260302-11001001 1001", "T20260302-122A01 2A01", "T20260302-21001002 1002",
                        "T20260303-11001001 1001", "T20260304-11001001 1001", "T20260311H01 M02", "T20260311M02 M02"})
            + "INSERT INTO TimeCardDetail (TCID, Tanggal) VALUES ('T20260303-11001', '2026-03-03 00:00:00');\n"
              "INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20260304-1100', '0');\n");
    ASSERT_TRUE(RunSql(path, "PRAGMA user_version = 5"));
    EXPECT_EQ(OpenVerdict(path), QString());
    EXPECT_EQ(CardsWithTheirClockRows(path),
              QStringList({"T20260302-11001 2026-03-02", "T20260302-12A01 2026-03-02", "T20260302-21002 2026-03-02",
                           "T20260303-11001001 2026-03-03", "T20260304-11001001 2026-03-04", "T20260311H01 2026-03-11",
                           "T20260311M02 2026-03-11", "T20261110-2123 2026-11-10"}));
    EXPECT_EQ(Value(path, "SELECT group_concat(TCID || ' ' || NIP || ' ' || (Backup = '" + BackupOf(path) + "'), ', ') FROM "
                          "(SELECT * FROM UpgradeNotice ORDER BY id)"),
              "T20260303-11001001 1001 1, T20260311H01 M02 1");
}

// Layout 4: the previous programs' step 4 lengthened the ids of NIPs 1010-1019 on sheet
// T20260101-1 (T20260101-11010 became T20260101-11011010), and each reads back two ways: as
// its NIP's card on T20260101-1 and on T20260101-110. The file settles it by the sheets it
// holds (the sheet table, the day's other cards); it names the cards only where it holds both
// sheets or neither.
TEST(LayoutUpgrade, AnIdThatReadsBackTwoWaysIsSettledByTheSheetsTheFileHolds)
{
    QStringList staff, lengthened, mended;
    for (int nip = 1010; nip <= 1019; ++nip) {
        staff << QString("('%1', 'Pegawai %1')").arg(nip);
        lengthened << QString("T20260101-1101%1 %1").arg(nip);
        mended << QString("T20260101-1%1 2026-01-01").arg(nip);
    }
    const QString rows = "INSERT INTO Employee (NIP, Nama) VALUES ('1001', 'Budi'), ('A01', 'Ayu'), " + staff.join(", ") + ";\n"
                         + CardRows(lengthened);
    const QString named = "T20260101-11011010 1010, T20260101-11011011 1011, T20260101-11011012 1012, "
                          "T20260101-11011013 1013, T20260101-11011014 1014, T20260101-11011015 1015, "
                          "T20260101-11011016 1016, T20260101-11011017 1017, T20260101-11011018 1018, "
                          "T20260101-11011019 1019";
    struct Case {
        const char* held;
        QString more;           // rows beside the ten cards
        QStringList cards;      // the cards of the ten and the others afterwards
        QString notice;         // UpgradeNotice, "TCID NIP" in order
    } cases[] = {
        {"the sheet table", "INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20260101-1', '0');\n", mended, ""},
        {"a card that reads back one way only", CardRows({"T20260101-11001001 1001"}),
         QStringList{"T20260101-11001 2026-01-01"} + mended, ""},
        {"a card the upgrade left as it was", CardRows({"T20260101-1A01 A01"}), mended + QStringList{"T20260101-1A01 2026-01-01"},
         ""},
        {"both sheets",
         "INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20260101-1', '0'), ('T20260101-110', '0');\n",
         QStringList(), named},
        {"neither sheet", "", QStringList(), named},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.held);
        if (c.cards.isEmpty())
            for (const QString& card : lengthened)
                c.cards << card.section(' ', 0, 0) + " 2026-01-01";
        QTemporaryDir dir;
        const QString path = OldFile(dir, "3ae188e", rows + c.more);
        ASSERT_TRUE(RunSql(path, "PRAGMA user_version = 4"));
        EXPECT_EQ(OpenVerdict(path), QString());
        EXPECT_EQ(CardsWithTheirClockRows(path), c.cards);
        EXPECT_EQ(Value(path, "SELECT coalesce(group_concat(TCID || ' ' || NIP, ', '), '') FROM "
                              "(SELECT * FROM UpgradeNotice ORDER BY id)"),
                  c.notice);
    }
}

// While a program holds a file of an earlier layout (its upgrade under way), another that opens
// it is told so in the programs' words, and the file is left as it was.
TEST(LayoutUpgrade, AProgramOpeningAFileWhileItsUpgradeRunsIsToldToTryAgainInAMoment)
{
    QTemporaryDir dir;
    const QString path = OldFile(dir, "3ae188e", QString(Rows).replace("('ADM', NULL, 1)", "('ADM', '', 1)"));
    ASSERT_TRUE(RunSql(path, "PRAGMA user_version = 5"));
    SetBusyTimeout(200);
    {
        HeldWriteLock upgrading(path);
        ASSERT_TRUE(upgrading.held());
        EXPECT_EQ(OpenVerdict(path), QString("File data '%1' sedang diperbarui ke versi program ini oleh program lain. "
                                             "Tunggu sebentar, lalu coba lagi.")
                                         .arg(QDir::toNativeSeparators(path)));
    }
    SetBusyTimeout(10000);
    EXPECT_EQ(Value(path, "PRAGMA user_version"), "5");
    EXPECT_EQ(OpenVerdict(path), QString());
}

// Layout 9 (the tables of c89d9ac), whose pay checks hold their employee as the clerk typed
// him. Each is his NIP as table Employee holds it (b51 with a blank is B51, February's b50 is
// B50), unless that gives the employee a second pay check of the period: b50 with a blank
// beside B50's pay check of March, and " 1001" beside "1001<TAB>", stay as they are, nothing
// merged, and are named for the clerk. Q999 names no employee and stays.
TEST(LayoutUpgrade, APayChecksEmployeeTypedWithBlanksOrCaseIsHisUnlessThatGivesHimTwoOfAPeriod)
{
    QTemporaryDir dir;
    const QString path = OldFile(dir, "c89d9ac", R"(
INSERT INTO Employee (NIP, Nama) VALUES ('B50', 'Bagus'), ('B51', 'Bima'), ('1001', 'Hadi');
INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, NetIncome) VALUES
    ('202602-0001', 'b50', '202602', 10827500), ('202603-0001', 'B50', '202603', 10827500),
    ('2603101415', 'b50 ', '202603', 8831250), ('2603101416', 'b51 ', '202603', 5000000),
    ('2603101417', ' 1001', '202603', 6835250), ('2603101418', '1001' || char(9), '202603', 6835250),
    ('2603101419', 'Q999', '202603', 100000);
)");
    ASSERT_TRUE(RunSql(path, "PRAGMA user_version = 9"));
    EXPECT_EQ(OpenVerdict(path), QString());
    EXPECT_EQ(Value(path, "SELECT group_concat(PaycheckNo || '=[' || replace(EmployeeID, char(9), '<TAB>') || ']', ', ') "
                          "FROM (SELECT * FROM Paycheck ORDER BY PaycheckNo)"),
              "202602-0001=[B50], 202603-0001=[B50], 2603101415=[b50 ], 2603101416=[B51], 2603101417=[ 1001], "
              "2603101418=[1001<TAB>], 2603101419=[Q999]");
    // Every pay check kept: 2 x 10,827,500 + 8,831,250 + 5,000,000 + 2 x 6,835,250 + 100,000.
    EXPECT_EQ(Value(path, "SELECT sum(NetIncome) FROM Paycheck"), "49256750.0");
    EXPECT_EQ(Value(path, "SELECT group_concat(PaycheckNo || ' ' || PayPeriod || ' [' || replace(NIP, char(9), '<TAB>') || "
                          "'] ' || (Backup = '" + BackupOf(path) + "'), ', ') FROM (SELECT * FROM UpgradeNotice ORDER BY id)"),
              "2603101415 202603 [b50 ] 1, 2603101417 202603 [ 1001] 1, 2603101418 202603 [1001<TAB>] 1");
}

// A file of layout 14: March's run finished (its pay checks numbered 202603-0001 on), April
// holds only an advance typed by hand, May's run was killed part way (its mark left in Sys
// Variable), June holds two advances, one typed 202606-0001, and January's run paid leaver
// 1003, deleted since. The pay checks keep their employee's name where he is still there;
// May's pay checks are the stopped run's; only March and January had their run.
TEST(LayoutUpgrade, APeriodHadItsRunWhereItsRunFinishedAndAStoppedRunsPayChecksAreItsOwn)
{
    QTemporaryDir dir;
    const QString path = OldFile(dir, "4603351", R"(
INSERT INTO Employee (NIP, Nama) VALUES ('1001', 'Hadi'), ('1002', 'Wati'), ('H07', 'Hendra');
INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, NetIncome) VALUES
    ('202601-0001', '1001', '202601', 6835250), ('202601-0002', '1003', '202601', 3342500),
    ('202603-0001', '1001', '202603', 6835250), ('202603-0002', '1002', '202603', 5000000),
    ('202604101415', 'H07', '202604', 1000000),
    ('202605-0001', '1001', '202605', 6835250),
    ('202606-0001', '1002', '202606', 1000000), ('202606101500', '1001', '202606', 1000000);
INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES
    ('Generate slip gaji periode 202605 belum selesai', 'GenerateSlipGaji', '202605');
)");
    ASSERT_TRUE(RunSql(path, "PRAGMA user_version = 14"));
    EXPECT_EQ(OpenVerdict(path), QString());
    EXPECT_EQ(Value(path, "SELECT group_concat(PaycheckNo || ' ' || coalesce(Nama, '-') || ' ' || RunUnfinished, ', ') "
                          "FROM (SELECT * FROM Paycheck ORDER BY PaycheckNo)"),
              "202601-0001 Hadi 0, 202601-0002 - 0, 202603-0001 Hadi 0, 202603-0002 Wati 0, 202604101415 Hendra 0, "
              "202605-0001 Hadi -1, 202606-0001 Wati 0, 202606101500 Hadi 0");
    EXPECT_EQ(Value(path, "SELECT group_concat(VarValue, ', ') FROM (SELECT VarValue FROM system_variable WHERE "
                          "VarName = 'GenerateSlipGajiSelesai' ORDER BY VarValue)"),
              "202601, 202603");
}

// A file of layout 15: March's run finished (its record kept; Wati has since left), April
// holds only an advance typed by hand. The upgrade keeps whom March's run owes, the
// employees of its pay checks, so a March made again pays them again; April owes no one.
TEST(LayoutUpgrade, APeriodThatHadItsRunOwesTheEmployeesOfItsPayChecks)
{
    QTemporaryDir dir;
    const QString path = OldFile(dir, "c28f089", R"(
INSERT INTO Employee (NIP, Nama) VALUES ('1001', 'Hadi'), ('H07', 'Hendra');
INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, NetIncome, RunUnfinished) VALUES
    ('202603-0001', '1001', '202603', 6835250, 0), ('202603-0002', '1002', '202603', 5000000, 0),
    ('202604-0001', 'H07', '202604', 1000000, 0);
INSERT INTO system_variable (Keterangan, VarName, VarValue) VALUES
    ('Generate slip gaji periode 202603 sudah selesai', 'GenerateSlipGajiSelesai', '202603');
)");
    ASSERT_TRUE(RunSql(path, "PRAGMA user_version = 15"));
    EXPECT_EQ(OpenVerdict(path), QString());
    EXPECT_EQ(Value(path, "SELECT group_concat(PayPeriod || ' ' || NIP, ', ') FROM (SELECT * FROM PayPeriodOwed "
                          "ORDER BY PayPeriod, NIP)"),
              "202603 1001, 202603 1002");
    // Every trigger of the newest layout is there, whatever later step rebuilt its table.
    const QString fresh = dir.filePath("fresh.mdb");
    ASSERT_TRUE(RunSql(fresh, FileText(TempDatabase::schemaPath())));
    const char* triggers = "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name)";
    EXPECT_FALSE(Value(fresh, triggers).isEmpty());
    EXPECT_EQ(Value(path, triggers), Value(fresh, triggers));
}

// ---- the triggers that keep the verdicts of paid periods --------------------------------

namespace {

// A site's March 2026, paid and kept wholly paid: Budi (1001) and Sari (1002), each with a
// card and a plan row of 16 March and a finished pay check of 202603, and the verdict of the
// period's days (1 March up to 1 April), written last as the desktop program keeps it.
const char* const PaidMarch = R"(
INSERT INTO Employee (NIP, Nama, GP) VALUES ('1001', 'Budi Santoso', 4500000), ('1002', 'Sari', 4650000);
INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (1, '2026-03-01 00:00:00', '2026-03-31 00:00:00', '202603');
INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalAmount, Origin) VALUES
    ('T202603161001', '1001', 'OUT', 150000, 'Punched'), ('T202603161002', '1002', 'OUT', 155000, 'Punched');
INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut) VALUES
    ('T202603161001', '2026-03-16 00:00:00', '2026-03-16 08:00:00', '2026-03-16 17:00:00'),
    ('T202603161002', '2026-03-16 00:00:00', '2026-03-16 08:02:00', '2026-03-16 17:00:00');
INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('1001', '2026-03-16 00:00:00', 'P'), ('1002', '2026-03-16 00:00:00', 'P');
INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, NetIncome, RunUnfinished) VALUES
    ('202603-0001', '1001', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 4500000, 0),
    ('202603-0002', '1002', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 4650000, 0);
INSERT INTO PaidPeriod (DayFirst, DayAfter, IdFirst, IdAfter, Closed) VALUES ('2026-03-01', '2026-04-01', 'T20260301', 'T20260401', -1);
)";

// The triggers a schema declares, each "name: declaration" with blanks folded, by name.
QStringList DeclaredTriggers(const QByteArray& schema)
{
    QStringList out;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).simplified();
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

QStringList FileTriggers(const QString& path)
{
    QStringList out;
    for (const QString& line : Layout(path))
        if (line.startsWith("trigger "))
            out << line.mid(8);
    return out;
}

// db/schema.sql with one more column at the end of `table`, as the contributor guide adds one.
QByteArray WithOneMoreColumn(const QString& table)
{
    QString schema = QString::fromUtf8(NewestSchema());
    const int start = schema.indexOf("CREATE TABLE " + table + " (");
    const int end = start < 0 ? -1 : schema.indexOf("\n);", start);
    if (end < 0)
        return {};
    schema.insert(end, ",\n    Tambahan    INTEGER DEFAULT 0");
    return schema.toUtf8();
}

// The program's own layout again when the test ends, however it ends.
struct TriedLayout {
    TriedLayout(const QByteArray& schema, const QStringList& tables) { TryNextLayout(schema, tables); }
    ~TriedLayout() { TryNextLayout({}, {}); }
};

// What a statement run through the programs' connection says: empty when it ran.
QString Statement(ado::Connection& conn, const QString& sql)
{
    try {
        conn.Execute(sql);
    } catch (const ado::Error& e) {
        return e.description();
    }
    return QString();
}

} // namespace

// The next column a contributor adds by the guide's recipe to a table the verdicts read: a
// file of the layout before it, holding a paid March, is upgraded by a step rebuilding that
// table. Every trigger then reads as the new schema declares it (none left reading the copy
// the rebuild dropped), a new employee and a leaver's delete are taken, and the verdict of
// March, kept while no trigger watched the copied rows, is gone (found again at the next
// start): 1 row before, 0 after.
TEST(LayoutUpgrade, AStepRebuildingATableTheVerdictsReadKeepsEveryTriggerWholeAndEmptiesThem)
{
    const int layout = NewestLayout();
    for (const QString table : {"ShiftEmployee", "TimeCardHeader", "TimeCardDetail", "Paycheck", "Employee", "PaidPeriod"}) {
        SCOPED_TRACE(table.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath("DATA.mdb");
        ASSERT_EQ(WriteEarlierFile(path, TempDatabase::schemaPath(), PaidMarch, layout).toStdString(), "");
        ASSERT_EQ(Value(path, "SELECT count(*) FROM PaidPeriod"), "1");
        const QByteArray schema = WithOneMoreColumn(table);
        ASSERT_FALSE(schema.isEmpty());
        const TriedLayout next(schema, {table});

        ado::Connection conn;
        ASSERT_NO_THROW(conn.Open(ado::JetConnectionString(path)));
        EXPECT_EQ(Value(path, "PRAGMA user_version"), QString::number(layout + 1));
        EXPECT_EQ(Value(path, "SELECT count(*) FROM pragma_table_info('" + table + "') WHERE name = 'Tambahan'"), "1");
        EXPECT_EQ(FileTriggers(path).join("\n").toStdString(), DeclaredTriggers(schema).join("\n").toStdString());
        EXPECT_EQ(Value(path, "SELECT count(*) FROM PaidPeriod"), "0");
        EXPECT_EQ(Statement(conn, "INSERT INTO Employee (NIP, Nama, GP) VALUES ('1003', 'Dewi', 4200000)"), QString());
        EXPECT_EQ(Statement(conn, "DELETE FROM Employee WHERE NIP = '1002'"), QString());
        EXPECT_EQ(Statement(conn, "INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('1003', '2026-04-01 00:00:00', 'P')"),
                  QString());
        EXPECT_EQ(Value(path, "SELECT group_concat(NIP, ' ') FROM (SELECT NIP FROM Employee ORDER BY NIP)"), "1001 1003");
    }
}

// A trigger of the verdicts dropped, changed or planted beside them by another tool (named
// as ours, or on the verdicts' table under a name of its own): the next
// open of the file (of the newest layout: the start of any program), or an upgrade that
// rebuilds only a table they never read, makes the triggers as declared and empties the
// verdicts in the same transaction; the open leaves the clerk a note naming the trigger. In
// the first case Sari's pay check was deleted while the trigger was missing, and March's
// verdict outlived it (1 row): it is gone after (0). An open that finds them whole again
// keeps a verdict found since and says nothing more.
TEST(LayoutUpgrade, ATriggerNotAsDeclaredIsMadeAsDeclaredAndTheVerdictsKeptBesideItEmptied)
{
    struct Case {
        const char* change;
        const char* note;
    };
    const Case cases[] = {
        {"DROP TRIGGER PaidPeriod_PayCheckDeleted; DELETE FROM Paycheck WHERE EmployeeID = '1002';",
         "Pemicu PaidPeriod_PayCheckDeleted di file data hilang atau berubah, jadi dibuat lagi; status periode yang "
         "sudah dibayar akan dihitung ulang."},
        {"DROP TRIGGER PaidPeriod_CardMade; CREATE TRIGGER PaidPeriod_CardMade AFTER INSERT ON TimeCardHeader BEGIN "
         "SELECT 1; END;",
         "Pemicu PaidPeriod_CardMade di file data hilang atau berubah, jadi dibuat lagi; status periode yang sudah "
         "dibayar akan dihitung ulang."},
        {"CREATE TRIGGER PaidPeriod_Kept AFTER DELETE ON Paycheck BEGIN INSERT INTO PaidPeriod SELECT '2026-03-01', "
         "'2026-04-01', 'T20260301', 'T20260401', -1; END;",
         "Pemicu PaidPeriod_Kept tidak dikenal, jadi dihapus; status periode yang sudah dibayar akan dihitung ulang."},
        // Named as no trigger of ours, but on the verdicts' own table.
        {"CREATE TRIGGER zz_log AFTER DELETE ON PaidPeriod BEGIN INSERT INTO PaidPeriod SELECT old.DayFirst, "
         "old.DayAfter, old.IdFirst, old.IdAfter, old.Closed; END;",
         "Pemicu zz_log tidak dikenal, jadi dihapus; status periode yang sudah dibayar akan dihitung ulang."},
    };
    const int layout = NewestLayout();
    const QStringList declared = DeclaredTriggers(NewestSchema());
    ASSERT_FALSE(declared.isEmpty());
    for (const Case& c : cases) {
        for (const bool upgrade : {false, true}) {
            SCOPED_TRACE(std::string(c.change) + (upgrade ? " (upgrade)" : " (open)"));
            QTemporaryDir dir;
            const QString path = dir.filePath("DATA.mdb");
            ASSERT_EQ(WriteEarlierFile(path, TempDatabase::schemaPath(), PaidMarch, layout).toStdString(), "");
            ASSERT_TRUE(RunSql(path, c.change));
            ASSERT_EQ(Value(path, "SELECT count(*) FROM PaidPeriod"), "1");
            std::optional<TriedLayout> next;
            if (upgrade)
                next.emplace(WithOneMoreColumn("Departments"), QStringList{"Departments"});

            EXPECT_EQ(OpenVerdict(path), QString());
            EXPECT_EQ(FileTriggers(path).join("\n").toStdString(),
                      (upgrade ? DeclaredTriggers(NewestSchema()) : declared).join("\n").toStdString());
            EXPECT_EQ(Value(path, "SELECT count(*) FROM PaidPeriod"), "0");
            // An upgrade tells the clerk of itself; the note is the open's.
            EXPECT_EQ(Value(path, "SELECT group_concat(Note, ' | ') FROM UpgradeNotice"), upgrade ? QString() : c.note);

            ASSERT_TRUE(RunSql(path, "INSERT INTO PaidPeriod (DayFirst, DayAfter, IdFirst, IdAfter, Closed) VALUES "
                                     "('2026-03-01', '2026-04-01', 'T20260301', 'T20260401', -1)"));
            EXPECT_EQ(OpenVerdict(path), QString());
            EXPECT_EQ(Value(path, "SELECT count(*) FROM PaidPeriod"), "1");
            EXPECT_EQ(Value(path, "SELECT count(*) FROM UpgradeNotice"), upgrade ? "0" : "1");
        }
    }
}

// A file whose verdicts were kept: March 2026 wholly paid. Of layout 17, the upgrade makes the
// delete triggers as the newest layout declares them (a delete of an employee, a card or a
// plan row keeps a wholly paid period's verdict); of layout 20, the trigger of a pay check's
// change that does nothing on days keeping no verdict. Every trigger then reads as a fresh
// file's, and the verdicts are emptied, to be found again under the new triggers.
TEST(LayoutUpgrade, TheVerdictsTriggersAreMadeAsTheNewestLayoutDeclaresThemAndTheVerdictsFoundAgain)
{
    const std::pair<const char*, int> cases[] = {{"faf0dfd", 17}, {"d0ec4da", 20}};
    for (const auto& [commit, version] : cases) {
        SCOPED_TRACE(std::string(commit) + " layout " + std::to_string(version));
        QTemporaryDir dir;
        const QString path = OldFile(dir, commit, R"(
INSERT INTO PaidPeriod (DayFirst, DayAfter, IdFirst, IdAfter, Closed) VALUES
    ('2026-03-01', '2026-04-01', 'T20260301', 'T20260401', -1);
)");
        ASSERT_TRUE(RunSql(path, QString("PRAGMA user_version = %1").arg(version)));
        EXPECT_EQ(OpenVerdict(path), QString());
        EXPECT_EQ(Value(path, "PRAGMA user_version"), QString::number(NewestLayout()));
        EXPECT_EQ(Value(path, "SELECT count(*) FROM PaidPeriod"), "0");
        const QString fresh = dir.filePath("fresh.mdb");
        ASSERT_TRUE(RunSql(fresh, FileText(TempDatabase::schemaPath())));
        const char* triggers = "SELECT group_concat(name || ': ' || sql, ' | ') FROM (SELECT name, sql FROM sqlite_master "
                               "WHERE type = 'trigger' ORDER BY name)";
        EXPECT_TRUE(Value(fresh, triggers).contains("WHERE Closed = 0 AND (EXISTS"));
        EXPECT_TRUE(Value(fresh, triggers).contains("AND (EXISTS (SELECT 1 FROM PaidPeriod WHERE DayAfter > substr(old.PeriodStart"));
        EXPECT_EQ(Value(path, triggers), Value(fresh, triggers));
    }
}

// A pay check's change takes out the kept verdicts of its days, old and new: January to
// April 2026 kept (January and February wholly paid, March and April open), January's paid
// pay check and March's and April's unfinished ones stored. Marked paid, March's take out
// nothing (a finished pay check only pays more days; the run takes out March's open verdict
// itself); January's set unfinished takes out January's wholly paid verdict, April's set
// unfinished again leaves April's open one; moved from March to April, both months'; moved
// from April back over January and February, those two and April's. A change of a column the
// verdicts never read (the net pay) takes out nothing.
TEST(LayoutTriggers, APayChecksChangeTakesOutTheVerdictsOfItsOldAndNewDaysAlone)
{
    const char* const verdicts = R"(
INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, NetIncome, RunUnfinished) VALUES
    ('202601-0001', '1001', '202601', '2026-01-01 00:00:00', '2026-01-31 00:00:00', 4975000, 0),
    ('202603-0001', '1001', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 4975000, -1),
    ('202603-0002', '1003', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 3150000, -1),
    ('202604-0001', '1002', '202604', '2026-04-01 00:00:00', '2026-04-30 00:00:00', 4650000, -1);
INSERT INTO PaidPeriod (DayFirst, DayAfter, IdFirst, IdAfter, Closed) VALUES
    ('2026-01-01', '2026-02-01', 'T20260101', 'T20260201', -1), ('2026-02-01', '2026-03-01', 'T20260201', 'T20260301', -1),
    ('2026-03-01', '2026-04-01', 'T20260301', 'T20260401', 0), ('2026-04-01', '2026-05-01', 'T20260401', 'T20260501', 0);
)";
    const struct {
        const char* change;
        const char* left;
    } cases[] = {
        {"UPDATE Paycheck SET RunUnfinished = 0 WHERE PayPeriod = '202603'", "2026-01-01 2026-02-01 2026-03-01 2026-04-01"},
        {"UPDATE Paycheck SET RunUnfinished = 1 WHERE PaycheckNo = '202601-0001'", "2026-02-01 2026-03-01 2026-04-01"},
        {"UPDATE Paycheck SET RunUnfinished = 1 WHERE PayPeriod = '202604'", "2026-01-01 2026-02-01 2026-03-01 2026-04-01"},
        {"UPDATE Paycheck SET PeriodStart = '2026-04-01 00:00:00', PeriodEnd = '2026-04-30 00:00:00' "
         "WHERE PaycheckNo = '202603-0001'",
         "2026-01-01 2026-02-01"},
        {"UPDATE Paycheck SET PeriodEnd = '2026-02-15 00:00:00', PeriodStart = '2026-01-20 00:00:00' "
         "WHERE PaycheckNo = '202604-0001'",
         "2026-03-01"},
        {"UPDATE Paycheck SET NetIncome = 5000000 WHERE PaycheckNo = '202603-0001'",
         "2026-01-01 2026-02-01 2026-03-01 2026-04-01"},
    };
    const char* const left = "SELECT group_concat(DayFirst, ' ') FROM (SELECT DayFirst FROM PaidPeriod ORDER BY DayFirst)";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        QTemporaryDir dir;
        const QString path = dir.filePath("DATA.mdb");
        ASSERT_TRUE(RunSql(path, FileText(TempDatabase::schemaPath()) + verdicts));
        ASSERT_TRUE(RunSql(path, c.change));
        EXPECT_EQ(Value(path, left), c.left);
    }
}

// A file of layout 19 holding queued days of a save, its last row priced and gone (id 3 of
// UpgradeReprice, id 2 of QueuedReach). The upgrade keeps every queued row, and from there
// on an id is given once only: the next row after the last one's removal takes a new id, so
// the ids after a save's last read are its own rows whatever another program priced meanwhile.
TEST(LayoutUpgrade, TheQueuesOfDaysToPriceKeepTheirRowsAndNeverGiveAnIdTwice)
{
    const struct {
        const char* table;
        const char* row;
        int rows;
        const char* kept;   // the ids left after the last one's removal
    } cases[] = {
        {"UpgradeReprice", "(NIP, Tanggal) VALUES ('1001', '2026-01-07 00:00:00')", 3, "1 2"},
        {"QueuedReach", "(Reach, NIP, Shifts, DayFrom, DayTo) VALUES (0, '1001', '', '2026-01-01 00:00:00', "
                        "'2026-01-21 00:00:00')",
         2, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        QTemporaryDir dir;
        const QString insert = QStringLiteral("INSERT INTO %1 %2;").arg(c.table, c.row);
        const QString path = OldFile(dir, "44f5c20", insert.repeated(c.rows));
        ASSERT_TRUE(RunSql(path, QStringLiteral("PRAGMA user_version = 19; DELETE FROM %1 WHERE id = (SELECT max(id) FROM %1)")
                                     .arg(c.table)));
        EXPECT_EQ(OpenVerdict(path), QString());
        EXPECT_EQ(Value(path, QStringLiteral("SELECT group_concat(id, ' ') FROM (SELECT id FROM %1 ORDER BY id)").arg(c.table)),
                  c.kept);
        const QString last = Value(path, QStringLiteral("SELECT max(id) FROM %1").arg(c.table));
        ASSERT_TRUE(RunSql(path, QStringLiteral("DELETE FROM %1 WHERE id = %2; %3").arg(c.table, last, insert)));
        EXPECT_EQ(Value(path, QStringLiteral("SELECT max(id) FROM %1").arg(c.table)), QString::number(last.toInt() + 1));
    }
}

// A file of layout 20 holding March 2026's pay checks of 1001 (daily, two cards: 2 March on
// the main sheet at 150,000 + meal 15,000 with 2 h overtime at 20,000 = 40,000; 3 March an A)
// and of 1002 (4 March on sheet -1 only, 200,000), and a pay check without dates. The upgrade
// keeps what each pay check paid for each of its days from its cards as they stand: 1001's
// 2 March 150,000 + 15,000 + 2 h 40,000 carried by its card, his 3 March nothing and no card
// carrying it; 1002's 4 March on the -1 sheet's card; a day without a card, and the pay check
// without dates, keep no row. A pay check deleted takes its days with it.
TEST(LayoutUpgrade, APayChecksDaysAreKeptFromItsCardsAtTheUpgrade)
{
    const char* const rows = R"(
INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, Salary, RunUnfinished) VALUES
    ('202603-0001', '1001', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 150000, 0),
    ('202603-0002', '1002', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 200000, 0),
    ('HAND-1', '1003', '202603', NULL, NULL, 0, 0);
INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalAmount, TotalUangMakan, OTHours, OTAmount) VALUES
    ('T202603021001', '1001', 'OUT', 150000, 15000, 2, 40000), ('T202603031001', '1001', 'A', 0, 0, 0, 0),
    ('T20260304-11002', '1002', 'OUT', 200000, 0, 0, 0), ('T202604011001', '1001', 'OUT', 150000, 15000, 0, 0);
)";
    QTemporaryDir dir;
    const QString path = OldFile(dir, "d0ec4da", rows);
    ASSERT_TRUE(RunSql(path, "PRAGMA user_version = 20"));
    EXPECT_EQ(OpenVerdict(path), QString());
    EXPECT_EQ(Value(path, "SELECT group_concat(d, ' | ') FROM (SELECT SalaryNo || ' ' || Tanggal || ' ' || "
                          "coalesce(TCID, '-') || ' ' || NormalAmount || ' ' || TotalUangMakan || ' ' || OTHours || ' ' || "
                          "OTAmount AS d FROM PaycheckDay ORDER BY SalaryNo, Tanggal)"),
              "1 2026-03-02 T202603021001 150000.0 15000.0 2.0 40000.0 | 1 2026-03-03 - 0.0 0.0 0.0 0.0 | "
              "2 2026-03-04 T20260304-11002 200000.0 0.0 0.0 0.0");
    ASSERT_TRUE(RunSql(path, "DELETE FROM Paycheck WHERE PaycheckNo = '202603-0001'"));
    EXPECT_EQ(Value(path, "SELECT group_concat(SalaryNo || ' ' || Tanggal, ' | ') FROM PaycheckDay"), "2 2026-03-04");
}

// The none a card's clock times held, 00:00 or 12:00 on 30 December 1899, is Null after the
// upgrade; a time of day on that day otherwise, and any time on the card's own day (noon
// too), stays as it was.
TEST(LayoutUpgrade, ACardsStoredNoneTimesAreNullAndItsRealTimesStay)
{
    QTemporaryDir dir;
    const QString path = OldFile(dir, "44f5c20", R"(
INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT) VALUES
    ('T20240106E001', '2024-01-06 00:00:00', '1899-12-30 12:00:00', '1899-12-30 00:00:00', '1899-12-30 12:00:00',
     '1900-01-01 00:00:00'),
    ('T20240106E002', '2024-01-06 00:00:00', '2024-01-06 12:00:00', '2024-01-06 23:00:00', '2024-01-06 17:00:00',
     '2024-01-06 23:00:00'),
    ('T20240106E003', '2024-01-06 00:00:00', '1899-12-30 07:00:00', '1899-12-30 12:00:01', NULL, NULL);
)");
    ASSERT_TRUE(RunSql(path, "PRAGMA user_version = 19"));
    EXPECT_EQ(OpenVerdict(path), QString());
    const auto times = [&path](const char* tcid) {
        return Value(path, QStringLiteral("SELECT quote(TimeIn) || ' ' || quote(TimeOut) || ' ' || quote(TimeInOT) || ' ' || "
                                          "quote(TimeOutOT) FROM TimeCardDetail WHERE TCID = '%1'")
                               .arg(QString::fromLatin1(tcid)));
    };
    EXPECT_EQ(times("T20240106E001"), "NULL NULL NULL '1900-01-01 00:00:00'");
    EXPECT_EQ(times("T20240106E002"), "'2024-01-06 12:00:00' '2024-01-06 23:00:00' '2024-01-06 17:00:00' '2024-01-06 23:00:00'");
    EXPECT_EQ(times("T20240106E003"), "'1899-12-30 07:00:00' '1899-12-30 12:00:01' NULL NULL");
}

// A kept day's date is read from its card's id by kept_day: for every id, the same text as
// the engine's own substr of its characters 2-5, 6-7 and 8-9 joined by "-", short, lower
// case, UTF-8, a blob, a number and Null alike.
TEST(KeptDays, ADayReadFromACardsIdIsTheEnginesOwnCutOfIt)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(RegisterKeptDay(db), SQLITE_OK);
    const char* sql = "SELECT v, kept_day(v), substr(v, 2, 4) || '-' || substr(v, 6, 2) || '-' || substr(v, 8, 2), "
                      "typeof(kept_day(v)) FROM (SELECT 'T20260315E1006' AS v UNION ALL SELECT 't20260315-2 1006' "
                      "UNION ALL SELECT 'T20260315' UNION ALL SELECT 'T2026031' UNION ALL SELECT 'T20' UNION ALL SELECT '' UNION ALL SELECT "
                      "'T2\xc3\x84\xe2\x82\xac" "60315x\xf0\x9f\x98\x80' UNION ALL SELECT X'5432303236303331354531' "
                      "UNION ALL SELECT 120260315 UNION ALL SELECT NULL)";
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK);
    int rows = 0;
    const auto text = [st](int i) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QStringLiteral("(null)");
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (++rows == 1) {
            EXPECT_EQ(text(1), QStringLiteral("2026-03-15"));
        }
        EXPECT_EQ(text(1), text(2)) << qPrintable(text(0));
        EXPECT_EQ(sqlite3_column_type(st, 1), sqlite3_column_type(st, 2)) << qPrintable(text(0));
    }
    EXPECT_EQ(rows, 10);
    sqlite3_finalize(st);
    sqlite3_close(db);
}
