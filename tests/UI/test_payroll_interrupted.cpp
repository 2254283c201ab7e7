// A payroll run stopped from outside: killed at random moments in another program, stopped
// by a write lock that another connection holds, and by a full disk. Whatever it left, the
// next run of the period says so, removes it and pays the period whole; a finished period
// stays refused.

#include "test_payroll_program.h"
#include "test_screens_support.h"

#include "Employee.h"
#include "Paycheck.h"
#include "ado/recordset.h"
#include "payroll/cpaycheck.h"
#include "paycheckmatch.h"

#include <cstdio>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <random>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

using namespace screentest;
using variant::Variant;

namespace {

const QString Period = QStringLiteral("200605");
const QString Finished = QStringLiteral("Selesai di generate");
const QString Refused = QStringLiteral("Periode tersebut sudah ada data");
const QString Recovered = QStringLiteral("Generate slip gaji periode 200605 sebelumnya tidak selesai: ");

class PayrollInterrupted : public ScreenFixture {
protected:
    // May 2006; TK has a PTKP of 1,100,000; 5 % up to 50,000,000. Employee Ei earns
    // 3,000,000 + i x 10,000 and has one card in May with a meal of 20,000 and one hour of
    // overtime paid 15,000.
    void Staff(int employees)
    {
        Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
                               "(1, '2006-05-01 00:00:00', '2006-05-31 00:00:00', '200605')"));
        Execute(QStringLiteral("INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 1100000)"));
        Execute(QStringLiteral("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES "
                               "('1', 0, 50000000, 0.05), ('2', 50000000, 1000000000000, 0.15)"));
        for (int i = 1; i <= employees; ++i) {
            const QString nip = QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0'));
            Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, GP) VALUES (?, ?, 'TK', ?)"),
                    {nip, QStringLiteral("Nama ") + nip, 3000000.0 + i * 10000.0});
            Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours, NormalAmount, OTAmount, "
                                   "Status, TotalUangMakan) VALUES (?, ?, 8, 1, 100000, 15000, 'OUT', 20000)"),
                    {QStringLiteral("T20060515") + nip, nip});
        }
        m_staff = employees;
    }

    int PayChecks() { return Value(QStringLiteral("select count(*) from Paycheck where PayPeriod='200605'")).toLong(); }
    bool Marked()
    {
        return Value(QStringLiteral("select count(*) from system_variable where VarName='GenerateSlipGaji' "
                                    "and VarValue='200605'")).toLong() != 0;
    }

    // What a stopped run may leave: nothing, its unfinished pay checks with the mark, or the
    // whole period (it finished just before it was stopped).
    enum class Left { Nothing, Unfinished, Whole };
    Left WhatIsLeft()
    {
        const int n = PayChecks();
        const bool marked = Marked();
        EXPECT_TRUE((n == 0 && !marked) || (marked && n > 0 && n < m_staff) || (!marked && n == m_staff))
            << n << " pay checks, mark " << marked;
        return n == 0 ? Left::Nothing : marked ? Left::Unfinished : Left::Whole;
    }

    // One pay check per employee, numbered 0001 on, without the mark, each with the figures
    // worked by hand: gross = GP + 20,000 meal + 15,000 overtime; PKP = gross - 1,100,000;
    // tax = 5 % of PKP; the government's share of 950,000 - 1,100,000 is 0; net = gross - tax.
    // For E01: 3,045,000 gross, 1,945,000 PKP, 97,250 tax, 2,947,750 net.
    void ExpectWholePeriod()
    {
        EXPECT_EQ(PayChecks(), m_staff);
        EXPECT_FALSE(Marked());
        ado::Recordset rs;
        rs.Open(QStringLiteral("select EmployeeID, PaycheckNo, GrossIncome, PKP, PPH21Terutang, NetIncome, DayIN "
                               "from Paycheck where PayPeriod='200605' order by PaycheckNo"),
                *gConnect->ConnnectionObject(), ado::adOpenForwardOnly, ado::adLockReadOnly);
        QStringList employees;
        for (int n = 1; !rs.Eof(); rs.MoveNext(), ++n) {
            const QString nip = rs["EmployeeID"].Value().toString();
            employees << nip;
            const double i = nip.mid(1).toInt();
            EXPECT_EQ(rs["PaycheckNo"].Value().toString(), QStringLiteral("200605-%1").arg(n, 4, 10, QLatin1Char('0')));
            EXPECT_EQ(rs["GrossIncome"].Value().toDouble(), 3035000 + 10000 * i) << nip.toStdString();
            EXPECT_EQ(rs["PKP"].Value().toDouble(), 1935000 + 10000 * i) << nip.toStdString();
            EXPECT_EQ(rs["PPH21Terutang"].Value().toDouble(), 96750 + 500 * i) << nip.toStdString();
            EXPECT_EQ(rs["NetIncome"].Value().toDouble(), 2938250 + 9500 * i) << nip.toStdString();
            EXPECT_EQ(rs["DayIN"].Value().toLong(), 1);
        }
        employees.removeDuplicates();
        EXPECT_EQ(employees.size(), m_staff);
    }

    // The run of this program after a stopped one: the boxes it shows, in order.
    QStringList RunAgain()
    {
        boxes.ClearCalls();
        CPayCheck().AutoGenerated(Period);
        QStringList said;
        for (const auto& box : boxes.Calls())
            said << box.prompt;
        return said;
    }
    // The next run after what a stopped run left: it says what it removed and pays the
    // period whole, or refuses a whole period.
    void ExpectCleanRerun(Left left, int leftPayChecks)
    {
        const QStringList said = RunAgain();
        switch (left) {
        case Left::Unfinished:
            ASSERT_EQ(said.size(), 2) << said.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(said[0], Recovered + QStringLiteral("%1 slip gaji yang sudah dibuat dihapus, \nperiode ini di "
                                                           "generate ulang.").arg(leftPayChecks));
            EXPECT_TRUE(said[1].startsWith(Finished)) << said[1].toStdString();
            break;
        case Left::Nothing:
            ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(said[0].startsWith(Finished)) << said[0].toStdString();
            break;
        case Left::Whole:
            ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(said[0].startsWith(Refused)) << said[0].toStdString();
            break;
        }
        ExpectWholePeriod();
    }

    // Another program that runs the period; started and standing ready.
    std::unique_ptr<QProcess> ReadyProgram()
    {
        QFile::remove(GoFile());
        auto p = StartPayrollProgram(db.path(), GoFile());
        EXPECT_TRUE(WaitUntilReady(*p));
        return p;
    }
    // Another program's run of the period, killed once it has written `payChecks` pay checks.
    void KillRunAt(int payChecks)
    {
        QFile::remove(GoFile());
        auto program =
            StartPayrollProgram(db.path(), GoFile(), QStringLiteral("PayrollInterrupted.DISABLED_RunOfAnotherProgramAgreeing"));
        ASSERT_TRUE(WaitUntilReady(*program));
        Go();
        QElapsedTimer waited;
        waited.start();
        while (PayChecks() < payChecks && program->state() == QProcess::Running && waited.elapsed() < 30000)
            QThread::usleep(200);
        program->kill();
        ASSERT_TRUE(program->waitForFinished(10000));
    }
    QString GoFile() const { return QDir(db.folder()).filePath(QStringLiteral("go")); }
    void Go() { QFile(GoFile()).open(QIODevice::WriteOnly); }

    int m_staff = 0;
};

TEST_F(PayrollInterrupted, ARunKilledAtAnyMomentIsFollowedByACleanWholeRun)
{
    // Enough employees that the run, one commit each, lasts long enough to be killed inside.
    Staff(120);
    // A whole run of the other program first: how long it takes from its start to its
    // closing message.
    auto whole = ReadyProgram();
    QElapsedTimer took;
    took.start();
    Go();
    bool closed = false;
    while (!closed && whole->state() == QProcess::Running && took.elapsed() < 60000) {
        if (!whole->canReadLine())
            whole->waitForReadyRead(5);
        while (!closed && whole->canReadLine())
            closed = whole->readLine().startsWith("BOX Selesai");
    }
    const qint64 runMs = std::max<qint64>(took.elapsed(), 20);
    ASSERT_TRUE(whole->waitForFinished(60000));
    ASSERT_TRUE(closed || whole->readAllStandardOutput().contains("BOX Selesai"));
    ExpectWholePeriod();
    Execute(QStringLiteral("DELETE FROM Paycheck"));

    std::random_device seed;
    const unsigned seedValue = seed();
    SCOPED_TRACE(testing::Message() << "seed " << seedValue << ", a whole run " << runMs << " ms");
    std::mt19937 random(seedValue);
    std::uniform_int_distribution<qint64> moment(0, runMs + runMs / 10);
    std::uniform_int_distribution<int> payChecks(0, m_staff - 1);
    int kills = 0, midRun = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Every third round the run that would mend the period is killed too.
        Left left = Left::Nothing;
        int leftPayChecks = 0;
        for (int kill = 0; kill < (round % 3 == 2 ? 2 : 1); ++kill) {
            auto program = ReadyProgram();
            Go();
            if (round % 2 == 0) {
                // At a random moment of the run's time...
                QThread::msleep(static_cast<unsigned long>(moment(random)));
            } else {
                // ...or once it has stored a random number of pay checks, whatever the machine's pace.
                const int stored = payChecks(random);
                QElapsedTimer waited;
                waited.start();
                while (PayChecks() < stored && program->state() == QProcess::Running && waited.elapsed() < 30000)
                    QThread::usleep(200);
            }
            program->kill();
            ASSERT_TRUE(program->waitForFinished(10000));
            ++kills;
            left = WhatIsLeft();
            leftPayChecks = PayChecks();
            midRun += left == Left::Unfinished;
        }
        ExpectCleanRerun(left, leftPayChecks);
        Execute(QStringLiteral("DELETE FROM Paycheck"));
    }
    EXPECT_GE(kills, 20);
    // Most moments fall inside the run; a few before its first pay check or after its last.
    EXPECT_GE(midRun, 4) << kills << " kills";
    RecordProperty("kills", kills);
    RecordProperty("killedMidRun", midRun);
}

// The run of another program is killed after its first twenty pay checks. A deduction typed
// on one of them is refused with what to do: the next run removes them, so nothing typed on
// them is lost unsaid. Its delete is taken, by its record as by a DeleteList: once none of
// the stopped run's pay checks is left, the period is free of it (no mark left) and the next
// run pays it whole. Then the same employee's pay check takes the values.
TEST_F(PayrollInterrupted, APayCheckOfAStoppedRunIsNotEditedButIsDeletedAsByADeleteList)
{
    Staff(120);
    auto program = ReadyProgram();
    Go();
    QElapsedTimer waited;
    waited.start();
    while (PayChecks() < 20 && program->state() == QProcess::Running && waited.elapsed() < 30000)
        QThread::usleep(200);
    program->kill();
    ASSERT_TRUE(program->waitForFinished(10000));
    ASSERT_EQ(WhatIsLeft(), Left::Unfinished);
    const int left = PayChecks();
    ASSERT_GE(left, 2);
    const int32_t first = Value(QStringLiteral("select min(SalaryNo) from Paycheck")).toLong();
    const QString refused = QStringLiteral("Generate slip gaji periode 200605 belum selesai; jalankan lagi dulu (Generate "
                                           "Slip Gaji periode 200605).\nSlip gaji 200605-0001 tidak bisa disimpan sebelum "
                                           "generate periode ini selesai.");
    boxes.ClearCalls();
    Paycheck typed;
    ASSERT_TRUE(typed.Load(Variant(first)));
    ASSERT_EQ(typed.PaycheckNo(), QStringLiteral("200605-0001"));
    typed.SetJamsostek(123000);
    typed.SetPotonganLain(4000);
    EXPECT_FALSE(typed.Save());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, refused);
    EXPECT_EQ(Value(QStringLiteral("select Jamsostek from Paycheck where SalaryNo=%1").arg(first)).toDouble(), 0.0);
    Paycheck deleted;
    ASSERT_TRUE(deleted.Load(Variant(first)));
    deleted.Delete();
    EXPECT_TRUE(deleted.Save());
    EXPECT_EQ(PayChecks(), left - 1);
    EXPECT_EQ(WhatIsLeft(), Left::Unfinished);
    EXPECT_TRUE(Paycheck().DeleteList(QStringLiteral("WHERE PayPeriod='200605'")));
    EXPECT_EQ(WhatIsLeft(), Left::Nothing);

    // The run again pays everyone.
    ExpectCleanRerun(Left::Nothing, 0);
    Paycheck again;
    ASSERT_TRUE(again.Load(Variant(Value(QStringLiteral("select SalaryNo from Paycheck where EmployeeID='E01'")).toLong())));
    again.SetJamsostek(123000);
    again.SetPotonganLain(4000);
    EXPECT_TRUE(again.Save());
    // E01: gross 3,045,000, tax 97,250; deductions 97,250 + 123,000 + 4,000 = 224,250; net
    // 2,820,750.
    EXPECT_EQ(Value(QStringLiteral("select NetIncome from Paycheck where EmployeeID='E01'")).toDouble(), 2820750.0);
}

TEST_F(PayrollInterrupted, ARunStoppedByAWriteLockOfAnotherConnectionIsMendedByTheNextRun)
{
    Staff(6);
    // The terminal takes the write lock while the run is at its fourth employee and keeps
    // it past the end of the run; the run waits a fifth of a second for it, not ten.
    sqlite3* run = gConnect->ConnnectionObject()->handle();
    sqlite3_busy_timeout(run, 200);
    ado::Connection terminal;
    terminal.Open(db.connectionString());
    // Right after the run's third pay check is committed (and its write lock let go).
    std::function<void()> lockAt = [&] {
        if (terminal.TransactionLevel() == 0 && PayChecks() == 3) {
            terminal.BeginTrans();
            terminal.Execute(QStringLiteral("UPDATE TimeCardHeader SET Keterangan='x' WHERE NIP='E01'"));
        }
    };
    sqlite3_wal_hook(
        run, [](void* hook, sqlite3*, const char*, int) { (*static_cast<std::function<void()>*>(hook))(); return SQLITE_OK; },
        &lockAt);
    const QStringList said = RunAgain();
    sqlite3_wal_autocheckpoint(run, 1000);   // the engine's own commit hook again
    // One box: the run's own, naming the employee and the lock; nothing could be removed.
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said[0].startsWith(QLatin1String("Generate slip gaji periode 200605 dibatalkan pada NIP E04 (Nama E04):\n")))
        << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QLatin1String("Data sedang dipakai program lain. Coba lagi sebentar lagi.")))
        << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QLatin1String("Slip gaji yang sudah dibuat (3) tidak bisa dihapus"))) << said[0].toStdString();
    EXPECT_EQ(boxes.Last().buttons, int(ui::vbCritical));
    EXPECT_EQ(WhatIsLeft(), Left::Unfinished);
    EXPECT_EQ(PayChecks(), 3);

    // While the lock stays, the next run cannot mend the period either and says so.
    const QStringList stillLocked = RunAgain();
    ASSERT_EQ(stillLocked.size(), 1) << stillLocked.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(stillLocked[0].contains(QLatin1String("Data sedang dipakai program lain. Coba lagi sebentar lagi.")))
        << stillLocked[0].toStdString();
    EXPECT_EQ(PayChecks(), 3);

    terminal.RollbackTrans();
    ExpectCleanRerun(Left::Unfinished, 3);
    ExpectCleanRerun(Left::Whole, 0);
}

TEST_F(PayrollInterrupted, ARunStoppedByAFullDatabaseLeavesNothingAndTheNextRunIsWhole)
{
    Staff(40);
    // The file may not grow (a limit below its size holds it at its size): the free room of
    // its pages takes a few pay checks, then the database is full.
    sqlite3* handle = gConnect->ConnnectionObject()->handle();
    ASSERT_EQ(sqlite3_exec(handle, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    const QStringList said = RunAgain();
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said[0].startsWith(QLatin1String("Generate slip gaji periode 200605 dibatalkan pada NIP E"))) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QLatin1String("Disk tempat file data penuh"))) << said[0].toStdString();
    EXPECT_EQ(WhatIsLeft(), Left::Nothing);

    ASSERT_EQ(sqlite3_exec(handle, "PRAGMA max_page_count = 1073741823", nullptr, nullptr, nullptr), SQLITE_OK);
    ExpectCleanRerun(Left::Nothing, 0);
}

TEST_F(PayrollInterrupted, ARunStoppedByAFullFileSystemIsMendedByTheNextRun)
{
    // A small file system of its own, which only the superuser can mount.
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    const QByteArray where = QFile::encodeName(mountPoint.path());
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    struct Unmount {
        QByteArray where;
        ~Unmount() { ::umount2(where.constData(), MNT_DETACH); }
    } unmount{where};

    Staff(40);
    const QString file = mountPoint.filePath(QStringLiteral("DATA.mdb"));
    gConnect->Disconnect();
    ASSERT_TRUE(QFile::copy(db.path(), file));
    ASSERT_TRUE(gConnect->Connect(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Share Deny None;").arg(file), 2));
    ASSERT_EQ(PayChecks(), 0);
    // Fill the disk until room for about three pay checks' pages is left.
    struct statvfs fs {};
    ASSERT_EQ(::statvfs(where.constData(), &fs), 0);
    const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
    QFile filler(mountPoint.filePath(QStringLiteral("filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const qint64 room = 64 * 1024;
    ASSERT_GT(free, room);
    filler.write(QByteArray(int(free - room), '\0'));
    filler.close();

    const QStringList said = RunAgain();
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said[0].startsWith(QLatin1String("Generate slip gaji periode 200605 dibatalkan pada NIP E"))) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QLatin1String("Disk tempat file data penuh"))) << said[0].toStdString();
    const Left left = WhatIsLeft();
    const int leftPayChecks = PayChecks();
    EXPECT_NE(left, Left::Whole);

    // Room again: the next run mends the period.
    ASSERT_TRUE(filler.remove());
    ExpectCleanRerun(left, leftPayChecks);
    gConnect->Disconnect();
}

} // namespace

// The other program's run of a period that holds pay checks: it agrees to the question.
TEST_F(PayrollInterrupted, DISABLED_RunOfAnotherProgramAgreeing)
{
    const QString go = ConnectAsTheOtherProgram();
    ASSERT_FALSE(go.isEmpty());
    boxes.Queue(ui::vbYes);
    std::printf("READY\n");
    std::fflush(stdout);
    WaitForGo(go, 30000);
    CPayCheck().AutoGenerated(Period);
    PrintBoxes(boxes);
}

// May's first run beside an advance made by hand for E07 (numbered as the run numbers) is
// killed in another program after twenty pay checks. Those pay nothing meanwhile, and the
// period has not had its run; the run again removes them alone and pays everyone the first
// run pays, the monthly staff without cards included, as it would have; E07 keeps his.
TEST_F(PayrollInterrupted, AFirstRunBesideAnAdvanceKilledPartWayIsRunAgainAsAFirstRun)
{
    Staff(120);
    // Only E01 clocks in: the others are monthly staff without cards.
    Execute(QStringLiteral("DELETE FROM TimeCardHeader WHERE NIP<>'E01'"));
    Execute(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, Nama, PayPeriod, PeriodStart, PeriodEnd, PayDate, "
                           "Salary, GrossIncome, NetIncome) VALUES ('200605-0001', 'E07', 'Nama E07', '200605', "
                           "'2006-05-01 00:00:00', '2006-05-31 00:00:00', '2006-05-10 00:00:00', 1000000, 1000000, 1000000)"));
    KillRunAt(21);
    const int left = PayChecks() - 1;
    ASSERT_TRUE(Marked());
    ASSERT_GT(left, 0);
    ASSERT_LT(left, 119);
    ado::Connection& db = *gConnect->ConnnectionObject();
    EXPECT_FALSE(cardstore::HadItsRun(db, Period));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Paycheck where RunUnfinished<>0")).toLong(), left);

    const QStringList said = RunAgain();
    ASSERT_EQ(said.size(), 2) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(said[0], Recovered + QStringLiteral("%1 slip gaji yang sudah dibuat dihapus, \nperiode ini di generate ulang.")
                                       .arg(left));
    EXPECT_TRUE(said[1].startsWith(Finished)) << said[1].toStdString();
    EXPECT_EQ(PayChecks(), 120);
    EXPECT_FALSE(Marked());
    EXPECT_TRUE(cardstore::HadItsRun(db, Period));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Paycheck where RunUnfinished<>0")).toLong(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(distinct EmployeeID) from Paycheck")).toLong(), 120);
    // E07's advance as he was paid; by hand, E120 without a card: 4,200,000; PKP 3,100,000,
    // tax 155,000; net 4,045,000. E01 with his card: 3,045,000 gross, 97,250 tax, 2,947,750.
    EXPECT_EQ(Value(QStringLiteral("select NetIncome from Paycheck where EmployeeID='E07'")).toDouble(), 1000000.0);
    EXPECT_EQ(Value(QStringLiteral("select PaycheckNo from Paycheck where EmployeeID='E07'")).toString(), "200605-0001");
    EXPECT_EQ(Value(QStringLiteral("select NetIncome from Paycheck where EmployeeID='E120'")).toDouble(), 4045000.0);
    EXPECT_EQ(Value(QStringLiteral("select NetIncome from Paycheck where EmployeeID='E01'")).toDouble(), 2947750.0);
}

// The first run killed part way: E01 has a pay check of the killed run, E40 none yet. Each
// one's delete (Employee Master's record) is refused in words naming the stopped run and
// what to do, and nothing of him goes; once the run is done again, E01, paid whole
// (2,947,750), may go.
TEST_F(PayrollInterrupted, ALeaverOfAStoppedRunIsHeldUntilTheRunIsWhole)
{
    Staff(40);
    KillRunAt(3);
    ASSERT_TRUE(Marked());
    ASSERT_LT(PayChecks(), 40);
    ASSERT_EQ(Value(QStringLiteral("select RunUnfinished from Paycheck where EmployeeID='E01'")).toLong(), -1);
    ASSERT_EQ(Value(QStringLiteral("select count(*) from Paycheck where EmployeeID='E40'")).toLong(), 0);

    for (const char* nip : {"E01", "E40"}) {
        SCOPED_TRACE(nip);
        boxes.ClearCalls();
        Employee leaver;
        ASSERT_TRUE(leaver.Load(Variant(QString::fromLatin1(nip))));
        leaver.Delete();
        EXPECT_FALSE(leaver.Save());
        ASSERT_GE(boxes.Count(), 1);
        EXPECT_TRUE(boxes.Last().prompt.contains(
            QStringLiteral("Karyawan %1 tidak dapat dihapus: generate slip gaji periode 200605 berhenti sebelum selesai, dan "
                           "slip gajinya dari run itu belum jadi. Jalankan Generate Slip Gaji periode itu dulu sampai "
                           "selesai, lalu hapus karyawan ini.")
                .arg(QLatin1String(nip))))
            << boxes.Last().prompt.toStdString();
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Employee where NIP='%1'").arg(QLatin1String(nip))).toLong(), 1);
    }

    RunAgain();
    ExpectWholePeriod();
    EXPECT_EQ(cardstore::EmployeeDeleteRefusal(*gConnect->ConnnectionObject(), QStringLiteral("E01")), QString());
}

// May's first run killed after its first pay checks. E99, entered by mistake with a hire
// date of 1 September 2006, may go at once: no run of May pays him. L01, a leaver paid in
// full for April (no card in May), is held while the stopped run's pay checks stand: the run
// again pays him May. Those pay checks deleted in Daftar Slip Gaji (they paid nothing), the
// period is free: its mark goes, and L01 may go.
TEST_F(PayrollInterrupted, AStoppedRunHoldsOnlyThoseItPaysWhileItsPayChecksStand)
{
    Staff(40);
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Status, GP, HiredDate) VALUES "
                           "('L01', 'Nama L01', 'TK', 3000000, '2005-01-03 00:00:00'), "
                           "('E99', 'Nama E99', 'TK', 3000000, '2006-09-01 00:00:00')"));
    KillRunAt(3);
    ASSERT_TRUE(Marked());
    ASSERT_EQ(Value(QStringLiteral("select count(*) from Paycheck where EmployeeID in ('L01','E99')")).toLong(), 0);
    // `answered`: the clerk's Yes to the delete's question (a period not yet run would pay him).
    const auto deleted = [this](const char* nip, bool answered = false) {
        boxes.ClearCalls();
        Employee e;
        EXPECT_TRUE(e.Load(Variant(QString::fromLatin1(nip))));
        e.Delete();
        e.SaveRules().AnswerRemoval(cardstore::RemovalAnswer{answered, std::nullopt});
        const bool taken = e.Save();
        return taken ? QString() : boxes.Count() ? boxes.Last().prompt : QStringLiteral("refused, no box");
    };
    EXPECT_EQ(deleted("E99"), QString());
    EXPECT_TRUE(deleted("L01").contains(QLatin1String("periode 200605 berhenti sebelum selesai")));

    ASSERT_TRUE(Paycheck().DeleteList(QStringLiteral("WHERE PayPeriod='200605'")));
    EXPECT_FALSE(Marked());
    // The period's first run, made again, would pay him: asked, and taken with the clerk's Yes.
    EXPECT_TRUE(deleted("L01").contains(QLatin1String("generate slip gaji periode 200605 membayarnya")));
    EXPECT_EQ(deleted("L01", true), QString());
    EXPECT_EQ(Count(QStringLiteral("Employee")), 40);
}

// While the run goes on, another connection asks to delete E05: refused in words. Deleted
// behind the run's back all the same (another tool), he gets no pay check and is named.
TEST_F(PayrollInterrupted, AnEmployeeDeletedWhileTheRunGoesOnIsRefusedOrLeftOutAndNamed)
{
    Staff(6);
    sqlite3* run = gConnect->ConnnectionObject()->handle();
    ado::Connection other;
    other.Open(db.connectionString());
    QString refusal;
    std::function<void()> at = [&] {
        if (refusal.isEmpty() && PayChecks() == 3) {
            refusal = cardstore::EmployeeDeleteRefusal(other, QStringLiteral("E05"));
            other.Execute(QStringLiteral("DELETE FROM Employee WHERE NIP='E05'"));
        }
    };
    sqlite3_wal_hook(
        run, [](void* hook, sqlite3*, const char*, int) { (*static_cast<std::function<void()>*>(hook))(); return SQLITE_OK; },
        &at);
    const QStringList said = RunAgain();
    sqlite3_wal_autocheckpoint(run, 1000);
    EXPECT_EQ(refusal, QStringLiteral("Karyawan E05 tidak dapat dihapus: generate slip gaji periode 200605 sedang berjalan. "
                                      "Tunggu sampai selesai, lalu hapus karyawan ini."));
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said[0].startsWith(Finished)) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QLatin1String("1 karyawan dihapus dari data karyawan selama generate, tidak dibuatkan slip "
                                               "gaji:\nNIP E05 (Nama E05)")))
        << said[0].toStdString();
    EXPECT_EQ(PayChecks(), 5);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Paycheck where EmployeeID='E05'")).toLong(), 0);
    EXPECT_FALSE(Marked());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Paycheck where RunUnfinished<>0")).toLong(), 0);
}
