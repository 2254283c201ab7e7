// The terminal punching while the desktop program's library saves cards in another
// process, both on one DATA.mdb for a few seconds (the bench runs it for a minute).
#include "terminal_fixture.h"

#include "punch_and_save.h"

#include <QProcess>

using namespace pindalo;
using namespace pindalo::test;

namespace {

constexpr int kMilliseconds = 3000;

} // namespace

// The library side of the test, run in a second copy of this program (see main.cpp).
int RunLibrarySaver(const QString& dataFile, int milliseconds)
{
    const punchsave::LibraryFigures f = punchsave::SaveCards(dataFile, milliseconds);
    std::printf("%d %d %d\n", f.rounds, f.saves, f.failures);
    return f.failures == 0 ? 0 : 1;
}

TEST_F(TerminalTest, PunchesAndLibrarySavesOnOneFileLoseAndDoubleNothing)
{
    m_checkCardTables = true;
    punchsave::AddPeople();
    QProcess library;
    library.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--library-saver"), m_db.path(), QString::number(kMilliseconds)});
    ASSERT_TRUE(library.waitForStarted(10000));
    const punchsave::TerminalFigures terminal = punchsave::PunchCards(kMilliseconds);
    ASSERT_TRUE(library.waitForFinished(60000));
    const QStringList out = QString::fromLatin1(library.readAllStandardOutput()).split(QLatin1Char(' '));
    ASSERT_EQ(out.size(), 3) << library.readAllStandardError().toStdString();
    punchsave::LibraryFigures saved;
    saved.rounds = out[0].toInt();
    saved.saves = out[1].toInt();
    saved.failures = out[2].trimmed().toInt();

    EXPECT_GT(terminal.punches, 0);
    EXPECT_EQ(terminal.failures, 0) << terminal.messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_GT(saved.rounds, 1);   // from the second round on, every save meets its stored card
    EXPECT_EQ(saved.failures, 0);
    const punchsave::Check check = punchsave::CheckFile(terminal, saved);
    EXPECT_EQ(check.duplicateHeaders, 0);
    EXPECT_EQ(check.duplicateDetails, 0);
    EXPECT_EQ(check.lostPunches, 0);
    EXPECT_EQ(check.staleLibraryCards, 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader where Left(NIP,1)='L'")),
              QString::number(punchsave::kLibraryCards));
}
