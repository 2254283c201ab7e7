// The terminal punching while the desktop program's library saves cards in a second
// process, both on one DATA.mdb for a minute (the terminal's test runs the same for a few
// seconds). Prints the punches and saves of each side, their rates, and what the file
// holds afterwards: card ids with two rows, punches lost, library cards not at their last
// round.
//
// Run: bench_punch_and_save [seconds [pause]]   (default 60 s, and the library pausing 50 ms
// after each card; a pause of 0 saves flat out, as the desktop program's runs do; offscreen unless
// QT_QPA_PLATFORM says otherwise; schema from SALVORA_SCHEMA or the source tree)

#include "../tests/absensi/punch_and_save.h"

#include "ado/createdb.h"
#include "errors.h"
#include "programfolder.h"
#include "reference.h"
#include "support.h"
#include "ui/system.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--library-saver") == 0) {
        const punchsave::LibraryFigures f =
            punchsave::SaveCards(QString::fromLocal8Bit(argv[2]), punchsave::Length::For(std::atoi(argv[3])),
                                 std::atoi(argv[4]));
        std::printf("%d %d %d\n", f.rounds, f.saves, f.failures);
        return 0;
    }
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int pause = argc > 2 ? std::max(0, std::atoi(argv[2])) : 50;
    ui::SetRegionalCountryOverride(QStringLiteral("UNITED STATES"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DATA.mdb"));
    QString error;
    if (ado::CreateDatabaseFile(bench::SchemaPath(), file, &error) != ado::CreateResult::Created) {
        std::fprintf(stderr, "cannot build DATA.mdb: %s\n", qPrintable(error));
        return 1;
    }
    pindalo::SetProgramFolder(dir.path());
    pindalo::SetLogFilePath(dir.filePath(QStringLiteral("VOSKLOG.TXT")));
    if (!pindalo::OpenConnection())
        return 1;
    punchsave::AddPeople();

    QProcess library;
    library.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    library.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--library-saver"), file, QString::number(seconds * 1000), QString::number(pause)});
    if (!library.waitForStarted(10000)) {
        std::fprintf(stderr, "the library process did not start\n");
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    const punchsave::TerminalFigures terminal =
        punchsave::PunchCards([&] { return timer.elapsed() < seconds * 1000; });
    const double terminalSeconds = timer.nsecsElapsed() / 1e9;
    library.waitForFinished(-1);
    const QStringList out = QString::fromLatin1(library.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    punchsave::LibraryFigures saved;
    if (out.size() == 3) {
        saved.rounds = out[0].toInt();
        saved.saves = out[1].toInt();
        saved.failures = out[2].toInt();
    }
    const punchsave::Check check = punchsave::CheckFile(terminal, saved);
    for (const QString& message : terminal.messages)
        std::printf("terminal box: %s\n", qPrintable(QString(message).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::printf("terminal punches        %6d in %5.1f s  %7.1f punches/s  %d refused or failed, %zu stored and checked\n",
                terminal.punches, terminalSeconds, terminal.punches / terminalSeconds, terminal.failures,
                terminal.stored.size());
    std::printf("library card saves      %6d in %5d s  %7.1f saves/s    %d failed, %d rounds of %d cards, %d ms pause a card\n",
                saved.saves, seconds, saved.saves / double(seconds), saved.failures, saved.rounds, punchsave::kLibraryCards, pause);
    std::printf("file afterwards         %lld card ids with two headers, %lld with two detail rows, %lld punches lost, "
                "%lld library cards not at their last round\n",
                check.duplicateHeaders, check.duplicateDetails, check.lostPunches, check.staleLibraryCards);
    std::fflush(stdout);
    pindalo::CloseTerminalConnection();
    QTemporaryDir ref;
    bench::PrintReference(ref.path());
    const bool sound = terminal.failures == 0 && saved.failures == 0 && saved.rounds > 0 && check.duplicateHeaders == 0
        && check.duplicateDetails == 0 && check.lostPunches == 0 && check.staleLibraryCards == 0;
    return sound ? 0 : 1;
}
