// The desktop program beside the terminal on one DATA.mdb for minutes, in two processes:
// the desktop saves rows one after another, opens and closes a report's connection and the
// attendance wizard, while the terminal punches its employees in and out and is restarted
// again and again. A program that drops its locks on the file lets a restarted terminal's
// close delete the -wal the desktop still writes; the saves of the two then part ways and
// are lost when the desktop closes. Counts every punch and save, and what the file holds
// once both have closed.
//
// Run: bench_shared_file_soak [seconds [terminal seconds]]   (default 180 s, the terminal
// restarted every 20 s; offscreen unless QT_QPA_PLATFORM says otherwise)

#include "../tests/absensi/punch_and_save.h"

#include "Connect.h"
#include "ado/recordset.h"
#include "attendance/frmAbsenGen.h"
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
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The terminal's run number `run` of `milliseconds`: clocks its employees in and out on
// sheets of its own and prints every card it reported done ("CARD tcid").
int RunTerminal(const QString& file, int run, int milliseconds)
{
    ui::SetRegionalCountryOverride(QStringLiteral("UNITED STATES"));
    pindalo::SetProgramFolder(QFileInfo(file).absolutePath());
    pindalo::SetLogFilePath(QFileInfo(file).absoluteDir().filePath(QStringLiteral("VOSKLOG.TXT")));
    if (!pindalo::OpenConnection())
        return 1;
    if (run == 1)
        punchsave::AddPeople();
    ui::ScopedMsgBoxResponder boxes;
    QDateTime at(QDate(2024, 5, 14), QTime(0, 0, 0).addSecs(run * 1800));
    int punches = 0, failures = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 1; clock.elapsed() < milliseconds; ++round) {
        const QString sheet = QStringLiteral("%1-%2-%3").arg(punchsave::kSheet).arg(run).arg(round);
        for (int i = 1; i <= punchsave::kTerminalEmployees; ++i) {
            const QString nip = punchsave::TerminalNip(i);
            bool done = true;
            for (const char* type : {"IN", "N"}) {
                at = at.addSecs(1);
                ++punches;
                done = done && punchsave::PunchOnce(sheet, nip, type, at);
            }
            if (done)
                std::printf("CARD %s\n", qPrintable(sheet + nip));
            else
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

std::unique_ptr<QProcess> StartTerminal(const QString& file, int run, int milliseconds)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--terminal"), file, QString::number(run), QString::number(milliseconds)});
    return p;
}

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
    const int seconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 180;
    const int terminalSeconds = argc > 2 ? std::max(2, std::atoi(argv[2])) : 20;

    QTemporaryDir dir;
    const QString file = bench::FreshDatabase(dir, "cannot build DATA.mdb");
    if (file.isEmpty())
        return 1;
    // The first terminal run adds the people before the desktop starts.
    std::vector<std::unique_ptr<QProcess>> runs;
    runs.push_back(StartTerminal(file, 1, terminalSeconds * 1000));

    ui::ScopedMsgBoxResponder boxes;
    gConnect = std::make_shared<rekamor::Connect>();
    if (!gConnect->Connect(ado::JetConnectionString(file), 2))
        return 1;
    ado::Connection& desk = *gConnect->ConnnectionObject();
    long long saves = 0, saveFailures = 0, reports = 0, wizards = 0, logMissing = 0;
    QStringList cards;
    long long punches = 0, punchFailures = 0;
    QStringList terminalBoxes;
    auto collect = [&](QProcess& p) {
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            if (line.startsWith("CARD "))
                cards << QString::fromUtf8(line.mid(5)).trimmed();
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
        // The terminal restarted as soon as its run ended.
        if (runs.back()->state() == QProcess::NotRunning) {
            collect(*runs.back());
            if (clock.elapsed() < (seconds - terminalSeconds / 2) * 1000LL)
                runs.push_back(StartTerminal(file, int(runs.size()) + 1, terminalSeconds * 1000));
        }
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
                report::fetchRows(frmPreview::ConnectionString(), QStringLiteral("SELECT DivName FROM Division"), {}, 1);
                ++reports;
            } catch (const std::exception&) {
            }
        }
        if (i % 25 == 0) {
            auto* wizard = new frmAbsenGenStep1;
            wizard->show();
            QApplication::processEvents();
            QThread::msleep(200);
            delete wizard;
            ++wizards;
        }
        QApplication::processEvents();
        QThread::msleep(20);
    }
    for (auto& p : runs)
        if (p->state() != QProcess::NotRunning) {
            p->waitForFinished(-1);
            collect(*p);
        }

    // Both closed, the desktop last; what the file holds, read by a fresh connection.
    gConnect->Disconnect();
    gConnect.reset();
    long long savesStored = 0, cardsStored = 0;
    try {
        ado::Connection after;
        after.Open(ado::JetConnectionString(file));
        savesStored = Count(after, QStringLiteral("select count(*) from Division where DivName = 'Soak'"));
        for (const QString& tcid : cards)
            cardsStored += Count(after, QStringLiteral("select count(*) from TimeCardDetail where TCID = '%1' "
                                                       "and TimeIN is not null and TimeOUT is not null").arg(tcid));
        after.Close();
    } catch (const ado::Error& e) {
        std::printf("the file cannot be read afterwards: %s\n", qPrintable(e.description()));
    }

    for (const QString& box : terminalBoxes)
        std::printf("terminal box: %s\n", qPrintable(box));
    for (const ui::MsgBoxCall& call : boxes.Calls())
        std::printf("desktop box: %s\n", qPrintable(call.prompt.simplified()));
    std::printf("soak of %d s, the terminal restarted every %d s: %zu terminal runs\n", seconds, terminalSeconds, runs.size());
    std::printf("desktop  %lld saves (%lld failed), %lld stored; %lld report connections, %lld wizards opened and closed\n",
                saves, saveFailures, savesStored, reports, wizards);
    std::printf("terminal %lld punches (%lld cards refused or failed), %lld cards reported done, %lld stored whole\n",
                punches, punchFailures, (long long)cards.size(), cardsStored);
    std::printf("the desktop found its -wal missing %lld times\n", logMissing);
    std::fflush(stdout);
    QTemporaryDir ref;
    bench::PrintReference(ref.path());
    const bool sound = saveFailures == 0 && savesStored == saves && cardsStored == cards.size() && logMissing == 0;
    std::printf("%s\n", sound ? "every punch and every save stored" : "SAVES OR PUNCHES LOST");
    return sound ? 0 : 1;
}
