// The terminal punching while the desktop program's library saves cards in another
// process, both on one DATA.mdb: the library a few rounds, the terminal until the library
// is done (bench_punch_and_save runs both for a minute and prints their rates).
#include "terminal_fixture.h"

#include "punch_and_save.h"

#include "Globals.h"
#include "Shift.h"
#include "cardstore.h"

#include "ado/transaction.h"

#include <QProcess>
#include <QRegularExpression>

using namespace pindalo;
using namespace pindalo::test;

namespace {

constexpr int kLibraryRounds = 3;

// Whether the program in the other process is still at work.
bool Running(QProcess& other)
{
    return other.state() != QProcess::NotRunning && !other.waitForFinished(0);
}

// Whether the other process has ended (waiting for it up to `ms`).
bool Ended(QProcess& other, int ms)
{
    return other.state() == QProcess::NotRunning || other.waitForFinished(ms);
}

} // namespace

// The library side of the test, run in a second copy of this program (see main.cpp).
int RunLibrarySaver(const QString& dataFile, int rounds)
{
    const punchsave::LibraryFigures f = punchsave::SaveCards(dataFile, punchsave::Length::Rounds(rounds));
    std::printf("%d %d %d\n", f.rounds, f.saves, f.failures);
    return f.failures == 0 ? 0 : 1;
}

// The desktop side of the shift's save, run in a second copy of this program: S2's clock-out
// moved to 20:00 and saved (its days left for after it, more than a save prices), then the
// queue priced in batches as the desktop program does after the save. Prints the days
// waiting once it is saved (as the payroll of May reads them) and the days left.
int RunShiftSaver(const QString& dataFile)
{
    rekamor::Connect connect;
    if (!connect.Connect(ado::JetConnectionString(dataFile)))
        return 1;
    ui::ScopedMsgBoxResponder boxes;
    Shift s2;
    if (!s2.LoadCode(QStringLiteral("S2")))
        return 1;
    s2.SetTimeOut(variant::Variant::fromStorageDateText(QStringLiteral("1899-12-30 20:00:00")).toDate());
    if (!s2.Save())
        return 1;
    ado::Connection& db = *rekamor::SharedConnection();
    static const QRegularExpression days(QStringLiteral("masih punya (\\d+) hari"));
    const long long queued =
        days.match(cardstore::QueuedDaysRefusal(db, QStringLiteral("202405"), QDate(2024, 5, 1), QDate(2024, 5, 31)))
            .captured(1)
            .toLongLong();
    const cardstore::UpgradePricing priced = cardstore::PriceUpgradedDays(db);
    std::printf("%lld %d\n", queued, priced.left);
    connect.Disconnect();
    return 0;
}

TEST_F(TerminalTest, PunchesWhileASavesQueuedDaysArePricedInAnotherProgramAreAllTaken)
{
    // 100 workers planned on S2 (07:00-15:00) every day of May 2024, each day worked
    // 07:00-20:00 and priced with 5 hours of overtime: S2 moved to 20:00 makes them none.
    punchsave::AddPeople();
    ado::Connection& db = pindalo::Db();
    db.Execute(QStringLiteral("INSERT INTO Shift (Code, TimeIn, TimeOut) VALUES ('S2', '1899-12-30 07:00:00', "
                              "'1899-12-30 15:00:00')"));
    db.Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES (1, '202405', "
                              "'2024-05-01 00:00:00', '2024-05-31 00:00:00')"));
    constexpr int Workers = 100;
    ado::Transaction fill(db);
    for (int w = 1; w <= Workers; ++w) {
        const QString nip = QStringLiteral("W%1").arg(w, 3, 10, QLatin1Char('0'));
        db.Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan) VALUES "
                                  "(?, ?, 'HRN', 150000, 20000, 15000)"),
                   {variant::Variant(nip), variant::Variant(QStringLiteral("Pekerja ") + nip)});
        for (int day = 1; day <= 31; ++day) {
            const QString date = QDate(2024, 5, day).toString(Qt::ISODate);
            const QString tcid = cardrule::CardId(QDate(2024, 5, day), nip);
            db.Execute(QStringLiteral("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES (?, ?, 'S2')"),
                       {variant::Variant(nip), variant::Variant(date + QStringLiteral(" 00:00:00"))});
            db.Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, "
                                      "OTAmount, TotalUangMakan, Origin) VALUES (?, ?, 'OUT', 8, 5, 150000, 100000, 15000, "
                                      "'Punched')"),
                       {variant::Variant(tcid), variant::Variant(nip)});
            db.Execute(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeINOT, TimeOutOT, "
                                      "ShiftCode, BeriUangMakan) VALUES (?, ?, ?, ?, ?, ?, 'S2', -1)"),
                       {variant::Variant(tcid), variant::Variant(date + QStringLiteral(" 00:00:00")),
                        variant::Variant(date + QStringLiteral(" 07:00:00")), variant::Variant(date + QStringLiteral(" 20:00:00")),
                        variant::Variant(date + QStringLiteral(" 15:00:00")), variant::Variant(date + QStringLiteral(" 20:00:00"))});
        }
    }
    fill.Commit();

    QProcess desktop;
    desktop.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--shift-saver"), m_db.path()});
    ASSERT_TRUE(desktop.waitForStarted(10000));
    // Punched while the save and its pricing go on in the other program.
    const punchsave::TerminalFigures terminal = punchsave::PunchCards([&] { return Running(desktop); });
    ASSERT_TRUE(Ended(desktop, 120000));
    const QStringList out = QString::fromLatin1(desktop.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    ASSERT_EQ(out.size(), 2) << desktop.readAllStandardError().toStdString();
    // The workers' 3,100 days wait once S2 is saved; so do the days of the terminal's
    // employees whose cards of 14 May named S2 (the only shift) by then: punched before the
    // save, they were priced on the old S2. How many had punched by then depends on the two
    // programs' pace: at most each of them.
    const int punchedOnS2 = Value(QStringLiteral("select count(*) from (select distinct h.NIP from TimeCardHeader h inner join "
                                                 "TimeCardDetail d on d.TCID = h.TCID where Left(h.NIP,1) <> 'W' and "
                                                 "d.ShiftCode = 'S2')"))
                                .toInt();
    EXPECT_GE(out[0].toInt(), Workers * 31);
    EXPECT_LE(out[0].toInt(), Workers * 31 + punchedOnS2);
    EXPECT_EQ(out[1].toInt(), 0);

    EXPECT_GT(terminal.punches, 0);
    EXPECT_EQ(terminal.failures, 0) << terminal.messages.join(QStringLiteral(" | ")).toStdString();
    const punchsave::Check check = punchsave::CheckFile(terminal, punchsave::LibraryFigures{});
    EXPECT_EQ(check.duplicateHeaders, 0);
    EXPECT_EQ(check.duplicateDetails, 0);
    EXPECT_EQ(check.lostPunches, 0);
    // Every worker's day is on the saved S2: no overtime left.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader where Left(NIP,1)='W' and OTAmount=0")),
              QString::number(Workers * 31));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from UpgradeReprice")), QStringLiteral("0"));
}

TEST_F(TerminalTest, PunchesAndLibrarySavesOnOneFileLoseAndDoubleNothing)
{
    m_checkCardTables = true;
    punchsave::AddPeople();
    QProcess library;
    library.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--library-saver"), m_db.path(), QString::number(kLibraryRounds)});
    ASSERT_TRUE(library.waitForStarted(10000));
    const punchsave::TerminalFigures terminal = punchsave::PunchCards([&] { return Running(library); });
    ASSERT_TRUE(Ended(library, 60000));
    const QStringList out = QString::fromLatin1(library.readAllStandardOutput()).split(QLatin1Char(' '));
    ASSERT_EQ(out.size(), 3) << library.readAllStandardError().toStdString();
    punchsave::LibraryFigures saved;
    saved.rounds = out[0].toInt();
    saved.saves = out[1].toInt();
    saved.failures = out[2].trimmed().toInt();

    EXPECT_GT(terminal.punches, 0);
    EXPECT_EQ(terminal.failures, 0) << terminal.messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(saved.rounds, kLibraryRounds);   // from the second round on, every save meets its stored card
    EXPECT_EQ(saved.failures, 0);
    const punchsave::Check check = punchsave::CheckFile(terminal, saved);
    EXPECT_EQ(check.duplicateHeaders, 0);
    EXPECT_EQ(check.duplicateDetails, 0);
    EXPECT_EQ(check.lostPunches, 0);
    EXPECT_EQ(check.staleLibraryCards, 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader where Left(NIP,1)='L'")),
              QString::number(punchsave::kLibraryCards));
}
