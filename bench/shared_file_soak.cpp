// The desktop program beside the terminal on one DATA.mdb for minutes, in two processes:
// the desktop saves rows one after another, opens and closes a report's connection and the
// attendance wizard and opens its own connection again now and then, while the terminal
// punches its employees in and out and is restarted again and again, and a third program
// saves large rows and checks the log into the file after each (so the file grows, and its
// header runs ahead of it while a checkpoint writes). Every third run of the terminal and of
// the third program is killed wherever it is. No start of any program may be refused: a
// program that starts while another checks its log in, or after a checkpoint was cut off,
// finds a sound file. A program that drops its locks on the file lets a restarted terminal's
// close delete the -wal the desktop still writes; the saves of the two then part ways and
// are lost when the desktop closes. Counts every punch and save, and what the file holds
// once both have closed.
//
// Run: bench_shared_file_soak [seconds [terminal seconds]]   (default 180 s, the terminal
// and the third program restarted every 20 s; offscreen unless QT_QPA_PLATFORM says otherwise)

#include "../tests/absensi/punch_and_save.h"

#include "Connect.h"
#include "ado/recordset.h"
#include "attendance/frmAbsenGen.h"
#include "cardstore.h"
#include "errors.h"
#include "kit/report/frmpreview.h"
#include "kit/report/rptdata.h"
#include "programfolder.h"
#include "reference.h"
#include "kit/base/connection.h"
#include "shell/global.h"
#include "support.h"
#include "ui/system.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

namespace {

// The terminal's run number `run` of `milliseconds`: clocks its employees in and out on
// sheets of its own and prints every card it reported done ("CARD tcid").
int RunTerminal(const QString& file, int run, int milliseconds)
{
    ui::SetRegionalCountryOverride(QStringLiteral("UNITED STATES"));
    pindalo::SetProgramFolder(QFileInfo(file).absolutePath());
    pindalo::SetLogFilePath(QFileInfo(file).absoluteDir().filePath(QStringLiteral("VOSKLOG.TXT")));
    ui::ScopedMsgBoxResponder boxes;
    if (!pindalo::OpenConnection()) {
        for (const ui::MsgBoxCall& call : boxes.Calls())
            std::printf("REFUSED %s\n", qPrintable(call.prompt.simplified()));
        std::fflush(stdout);
        return 1;
    }
    if (run == 1)
        punchsave::AddPeople();
    QDateTime at(QDate(2024, 5, 14), QTime(0, 0, 0).addSecs(run * 1800));
    int punches = 0, failures = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 1; clock.elapsed() < milliseconds; ++round) {
        // An extension sheet's number is digits only; the run's own sheets are run * 10000 + round.
        const QString sheet = QStringLiteral("%1-%2").arg(punchsave::kSheet).arg(run * 10000 + round);
        for (int i = 1; i <= punchsave::kTerminalEmployees; ++i) {
            const QString nip = punchsave::TerminalNip(i);
            bool done = true;
            for (const char* type : {"IN", "N"}) {
                at = at.addSecs(1);
                ++punches;
                done = done && punchsave::PunchOnce(sheet, nip, type, at);
            }
            if (done) {
                std::printf("CARD %s\n", qPrintable(sheet + nip));
                std::fflush(stdout);   // told before a kill may come
            } else
                ++failures;
        }
    }
    for (const ui::MsgBoxCall& call : boxes.Calls())
        std::printf("BOX %s\n", qPrintable(call.prompt.simplified()));
    std::printf("PUNCHES %d %d\n", punches, failures);
    std::fflush(stdout);
    pindalo::CloseTerminalConnection();
    return 0;
}

// The third program's run number `run`: opens the file through the programs' own open path,
// then saves rows of 100 kB one after another, each checked into the file at once, and
// prints every row it saved ("ROW key").
int RunWriter(const QString& file, int run, int milliseconds)
{
    ado::Connection db;
    try {
        db.Open(ado::JetConnectionString(file));
    } catch (const ado::Error& e) {
        std::printf("REFUSED %s\n", qPrintable(e.description().simplified()));
        std::fflush(stdout);
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; clock.elapsed() < milliseconds; ++i) {
        const QString key = QStringLiteral("W%1-%2").arg(run).arg(i);
        try {
            db.Execute(QStringLiteral("INSERT INTO Division (DivKode, DivName) VALUES (?, ?)"),
                       {variant::Variant(key), variant::Variant(QString(100000, QLatin1Char('w')))});
        } catch (const ado::Error&) {
            continue;
        }
        std::printf("ROW %s\n", qPrintable(key));
        std::fflush(stdout);
        sqlite3_exec(db.handle(), "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
    }
    db.Close();
    return 0;
}

std::unique_ptr<QProcess> StartProgram(const char* kind, const QString& file, int run, int milliseconds)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             {QLatin1String(kind), file, QString::number(run), QString::number(milliseconds)});
    return p;
}

// A program restarted as soon as its run ends; every third run is killed after a part of
// its time, chosen at random.
struct Restarted {
    Restarted(const char* kind, int runMs) : kind(kind), runMs(runMs) {}
    const char* kind;
    int runMs;
    std::vector<std::unique_ptr<QProcess>> runs;
    QElapsedTimer runClock;
    qint64 killAt = -1;
    int kills = 0;

    void start(const QString& file)
    {
        runs.push_back(StartProgram(kind, file, int(runs.size()) + 1, runMs));
        runClock.start();
        killAt = runs.size() % 3 == 0 ? QRandomGenerator::global()->bounded(runMs / 10, runMs) : -1;
    }
    // True when the latest run ended (by itself or killed) and its output can be read.
    bool ended()
    {
        QProcess& p = *runs.back();
        if (p.state() == QProcess::Running && killAt >= 0 && runClock.elapsed() >= killAt) {
            p.kill();
            p.waitForFinished(-1);
            ++kills;
        }
        return p.state() == QProcess::NotRunning;
    }
};

long long Count(ado::Connection& db, const QString& sql)
{
    ado::Recordset rs;
    rs.Open(sql, db, ado::adOpenForwardOnly, ado::adLockReadOnly);
    const long long n = rs.Eof() ? 0 : (long long)rs.Fields().Item(0).Value().toDouble();
    rs.Close();
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--terminal") == 0)
        return RunTerminal(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc == 5 && std::strcmp(argv[1], "--writer") == 0)
        return RunWriter(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    const int seconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 180;
    const int terminalSeconds = argc > 2 ? std::max(2, std::atoi(argv[2])) : 20;

    QTemporaryDir dir;
    const QString file = bench::FreshDatabase(dir, "cannot build DATA.mdb");
    if (file.isEmpty())
        return 1;
    // The first terminal run adds the people before the desktop starts.
    Restarted terminal("--terminal", terminalSeconds * 1000);
    terminal.start(file);
    // The people are in before anything else starts.
    terminal.runs.back()->waitForReadyRead(-1);
    Restarted writer("--writer", terminalSeconds * 1000);
    writer.start(file);

    ui::ScopedMsgBoxResponder boxes;
    gConnect = std::make_shared<rekamor::Connect>();
    if (!gConnect->Connect(ado::JetConnectionString(file), 2))
        return 1;
    long long saves = 0, saveFailures = 0, reports = 0, wizards = 0, logMissing = 0, desktopStarts = 1;
    QStringList cards, rows, refused;
    long long punches = 0, punchFailures = 0;
    QStringList terminalBoxes;
    auto collect = [&](QProcess& p) {
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            if (line.startsWith("CARD "))
                cards << QString::fromUtf8(line.mid(5)).trimmed();
            else if (line.startsWith("ROW "))
                rows << QString::fromUtf8(line.mid(4)).trimmed();
            else if (line.startsWith("REFUSED "))
                refused << QString::fromUtf8(line.mid(8)).trimmed();
            else if (line.startsWith("BOX "))
                terminalBoxes << QString::fromUtf8(line.mid(4));
            else if (line.startsWith("PUNCHES ")) {
                const QList<QByteArray> n = line.mid(8).trimmed().split(' ');
                punches += n.value(0).toLongLong();
                punchFailures += n.value(1).toLongLong();
            }
        }
    };

    QElapsedTimer clock;
    clock.start();
    for (long long i = 1; clock.elapsed() < seconds * 1000LL; ++i) {
        // The terminal and the third program restarted as soon as a run ended.
        for (Restarted* program : {&terminal, &writer})
            if (program->ended() && !program->runs.back()->property("read").toBool()) {
                collect(*program->runs.back());
                program->runs.back()->setProperty("read", true);
                if (clock.elapsed() < (seconds - terminalSeconds / 2) * 1000LL)
                    program->start(file);
            }
        // The desktop started again now and then.
        if (i % 100 == 0) {
            gConnect->Disconnect();
            ++desktopStarts;
            if (!gConnect->Connect(ado::JetConnectionString(file), 2)) {
                std::printf("the desktop's start was refused: %s\n", qPrintable(boxes.Last().prompt.simplified()));
                return 1;
            }
        }
        ado::Connection& desk = *gConnect->ConnnectionObject();
        try {
            desk.Execute(QStringLiteral("INSERT INTO Division (DivKode, DivName) VALUES (?, 'Soak')"),
                         {variant::Variant(QStringLiteral("S%1").arg(i))});
            ++saves;
        } catch (const std::exception&) {
            ++saveFailures;
        }
        if (!QFileInfo::exists(file + QStringLiteral("-wal")))
            ++logMissing;
        if (i % 10 == 0) {
            try {
                report::fetchRows(frmPreview::ConnectionString(), QStringLiteral("SELECT DivKode FROM Division"), {}, 1);
                ++reports;
            } catch (const ado::Error& e) {
                refused << QStringLiteral("report: ") + e.description().simplified();
            }
        }
        if (i % 25 == 0) {
            auto* wizard = new frmAbsenGen;
            wizard->show();
            QApplication::processEvents();
            QThread::msleep(200);
            delete wizard;
            ++wizards;
        }
        QApplication::processEvents();
        QThread::msleep(20);
    }
    for (Restarted* program : {&terminal, &writer})
        for (auto& p : program->runs)
            if (!p->property("read").toBool()) {
                p->waitForFinished(-1);
                collect(*p);
            }

    // Both closed, the desktop last; what the file holds, read by a fresh connection.
    gConnect->Disconnect();
    gConnect.reset();
    long long savesStored = 0, cardsStored = 0, rowsStored = 0;
    QStringList breaches;
    try {
        ado::Connection after;
        after.Open(ado::JetConnectionString(file));
        savesStored = Count(after, QStringLiteral("select count(*) from Division where DivName = 'Soak'"));
        for (const QString& tcid : cards)
            cardsStored += Count(after, QStringLiteral("select count(*) from TimeCardDetail where TCID = '%1' "
                                                       "and TimeIN is not null and TimeOUT is not null").arg(tcid));
        for (const QString& key : rows)
            rowsStored += Count(after, QStringLiteral("select count(*) from Division where DivKode = '%1'").arg(key));
        // The card tables' rules, after every door of the run.
        breaches = cardstore::CheckCardTables(after);
        after.Close();
    } catch (const ado::Error& e) {
        std::printf("the file cannot be read afterwards: %s\n", qPrintable(e.description()));
    }

    for (const QString& box : terminalBoxes)
        std::printf("terminal box: %s\n", qPrintable(box));
    for (const ui::MsgBoxCall& call : boxes.Calls())
        std::printf("desktop box: %s\n", qPrintable(call.prompt.simplified()));
    for (const QString& why : refused)
        std::printf("refused: %s\n", qPrintable(why));
    for (const QString& breach : breaches)
        std::printf("card tables: %s\n", qPrintable(breach));
    std::printf("soak of %d s, the terminal and the third program restarted every %d s: %zu terminal runs (%d killed), "
                "%zu runs of the third program (%d killed), %lld desktop starts\n",
                seconds, terminalSeconds, terminal.runs.size(), terminal.kills, writer.runs.size(), writer.kills, desktopStarts);
    std::printf("%lld starts and report connections refused\n", (long long)refused.size());
    std::printf("third program %lld rows of 100 kB saved and checked in, %lld stored\n", (long long)rows.size(), rowsStored);
    std::printf("desktop  %lld saves (%lld failed), %lld stored; %lld report connections, %lld wizards opened and closed\n",
                saves, saveFailures, savesStored, reports, wizards);
    std::printf("terminal %lld punches (%lld cards refused or failed), %lld cards reported done, %lld stored whole\n",
                punches, punchFailures, (long long)cards.size(), cardsStored);
    std::printf("the desktop found its -wal missing %lld times\n", logMissing);
    std::fflush(stdout);
    QTemporaryDir ref;
    bench::PrintReference(ref.path());
    const bool sound = saveFailures == 0 && savesStored == saves && cardsStored == cards.size() && logMissing == 0
        && refused.isEmpty() && rowsStored == rows.size() && breaches.isEmpty();
    std::printf("%s\n", sound ? "every punch and every save stored" : "SAVES OR PUNCHES LOST");
    return sound ? 0 : 1;
}
