// The desktop program beside another program on one DATA.mdb, in two processes. The
// desktop holds its connection, opens a second one (another connection of the program, a
// report's, the wizard's) or takes a long job's run lock and lets it go, and meanwhile the other program opens and closes the file, as a
// restarted terminal does. Nothing may make the other program's close think it was the last
// one on the file: it would then delete the -wal the desktop still writes, and the saves of
// both would part ways (the other program's lost when the desktop closes).
#include "ado/recordset.h"
#include "attendance/frmAbsenGen.h"
#include "badfiles.h"
#include "kit/report/frmpreview.h"
#include "kit/report/rptdata.h"
#include "runlock.h"
#include "test_screens_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <sqlite3.h>

using namespace screentest;

namespace {

// This test program started again as the other program (SharedDataFile.DISABLED_OtherProgram).
// "open-close": opens the file and closes it. "save": saves Division OTHER, says whether it
// sees the desktop's FIRST, and stays on the file until `go` exists.
std::unique_ptr<QProcess> StartOtherProgram(const QString& path, const char* act, const QString& go = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SHARED_FILE_DB"), path);
    env.insert(QStringLiteral("SHARED_FILE_ACT"), QString::fromLatin1(act));
    env.insert(QStringLiteral("SHARED_FILE_GO"), go);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                       QStringLiteral("--gtest_filter=SharedDataFile.DISABLED_OtherProgram")});
    return p;
}

// The next line of the other program that starts with `tag`, without the tag; "none" when
// it ended or a minute went by first.
QString LineOf(QProcess& p, const char* tag)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        if (!p.canReadLine())
            p.waitForReadyRead(100);
        while (p.canReadLine()) {
            const QByteArray line = p.readLine().trimmed();
            if (line.startsWith(tag))
                return QString::fromUtf8(line.mid(qstrlen(tag))).trimmed();
        }
        if (p.state() == QProcess::NotRunning && !p.canReadLine())
            break;
    }
    return QStringLiteral("none");
}

// The division codes stored in the file, read with the engine alone once both programs closed.
QStringList StoredDivisions(const QString& path)
{
    QStringList codes;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT DivKode FROM Division ORDER BY DivKode", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            codes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return codes;
}

enum class Second { Connection, Report, Wizard, RunLock };

class SharedDataFile : public ScreenFixture, public ::testing::WithParamInterface<Second> {
protected:
    QString Seen(const QString& code)
    {
        return Value(QStringLiteral("select DivName from Division where DivKode = '%1'").arg(code)).toString();
    }

    // The other program opens the file and closes it again; true when it did.
    bool OtherProgramOpensAndCloses()
    {
        auto p = StartOtherProgram(db.path(), "open-close");
        const QString opened = LineOf(*p, "OPENED");
        return p->waitForFinished(60000) && p->exitCode() == 0 && opened == QLatin1String("ok");
    }
};

} // namespace

TEST(SharedDataFile, DISABLED_OtherProgram)
{
    const QString path = qEnvironmentVariable("SHARED_FILE_DB");
    const QString act = qEnvironmentVariable("SHARED_FILE_ACT");
    const QString go = qEnvironmentVariable("SHARED_FILE_GO");
    ASSERT_FALSE(path.isEmpty());
    ado::Connection conn;
    conn.Open(ado::JetConnectionString(path));
    std::printf("OPENED ok\n");
    if (act == QLatin1String("save")) {
        conn.Execute(QStringLiteral("INSERT INTO Division (DivKode, DivName) VALUES ('OTHER', 'Gudang')"));
        ado::Recordset rs;
        rs.Open(QStringLiteral("select DivName from Division where DivKode = 'FIRST'"), conn, ado::adOpenForwardOnly,
                ado::adLockReadOnly);
        std::printf("SEES %s\n", rs.Eof() ? "nothing" : qPrintable(rs.Fields().Item(0).Value().toString()));
        rs.Close();
        std::fflush(stdout);
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(go) && waited.elapsed() < 30000)
            QThread::msleep(5);
    }
    std::fflush(stdout);
    conn.Close();
}

TEST_P(SharedDataFile, TheOtherProgramsCloseLeavesTheDesktopsLogAndNoSaveIsLost)
{
    Execute(QStringLiteral("INSERT INTO Division (DivKode, DivName) VALUES ('D1', 'Produksi')"));
    bool otherClosed = false;
    switch (GetParam()) {
    case Second::Connection: {
        ado::Connection second;
        second.Open(gConnect->ConnnectionObject()->ConnectionString());
        otherClosed = OtherProgramOpensAndCloses();
        second.Close();
        break;
    }
    case Second::Report:
        ASSERT_EQ(report::fetchRows(frmPreview::ConnectionString(), QStringLiteral("SELECT DivName FROM Division"), {}, 1).size(),
                  size_t(1));
        otherClosed = OtherProgramOpensAndCloses();
        break;
    case Second::RunLock: {
        // Its own descriptors of the file, held by a run and let go at its end.
        {
            const ::RunLock run(db.path(), QStringLiteral("202401"), ::RunLock::Job::Payroll);
            EXPECT_TRUE(run.Held());
            EXPECT_TRUE(::RunLock::Running(db.path(), QStringLiteral("202401"), ::RunLock::Job::Payroll));
        }
        EXPECT_FALSE(::RunLock::Running(db.path(), QStringLiteral("202401"), ::RunLock::Job::Payroll));
        otherClosed = OtherProgramOpensAndCloses();
        break;
    }
    case Second::Wizard:
        WhenDialogShows([&](QWidget* w) {
            auto* wizard = qobject_cast<frmAbsenGen*>(w);
            ASSERT_NE(wizard, nullptr);
            frmAbsenGenStep1* step1 = wizard->Step1();
            otherClosed = OtherProgramOpensAndCloses();
            QTest::mouseClick(step1->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        ClickMenu(QStringLiteral("GenerateAbsensi"));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        break;
    }
    ASSERT_TRUE(otherClosed);
    EXPECT_TRUE(QFileInfo::exists(db.path() + QStringLiteral("-wal")));
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls().front().prompt.toStdString();

    // Both programs on the file: each sees what the other saves.
    Execute(QStringLiteral("INSERT INTO Division (DivKode, DivName) VALUES ('FIRST', 'Kantor')"));
    const QString go = QDir(db.folder()).filePath(QStringLiteral("go"));
    auto other = StartOtherProgram(db.path(), "save", go);
    EXPECT_EQ(LineOf(*other, "SEES"), QStringLiteral("Kantor"));
    EXPECT_EQ(Seen(QStringLiteral("OTHER")), QStringLiteral("Gudang"));
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(other->waitForFinished(60000));
    EXPECT_EQ(other->exitCode(), 0);

    // The desktop closes last; every save of both is in the file.
    gConnect->Disconnect();
    EXPECT_EQ(StoredDivisions(db.path()), QStringList({"D1", "FIRST", "OTHER"}));
}

INSTANTIATE_TEST_SUITE_P(SecondConnections, SharedDataFile,
                         ::testing::Values(Second::Connection, Second::Report, Second::Wizard, Second::RunLock),
                         [](const ::testing::TestParamInfo<Second>& info) {
                             switch (info.param) {
                             case Second::Connection:
                                 return std::string("AnotherConnection");
                             case Second::Report:
                                 return std::string("Report");
                             case Second::Wizard:
                                 return std::string("Wizard");
                             case Second::RunLock:
                                 return std::string("RunLock");
                             }
                             return std::string();
                         });
