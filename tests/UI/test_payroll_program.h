#pragma once
// Another program that runs a pay period on the same database file: this test program
// started again on one of its disabled tests (PayrollRun.DISABLED_RunOfAnotherProgram in
// test_payroll_run.cpp, PayrollDates.DISABLED_RunHeldOpenInAnotherProgram).

#include "Connect.h"
#include "kit/base/connection.h"
#include "shell/global.h"
#include "ui/msgbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <functional>
#include <memory>

namespace screentest {

// Starts the program on the database file `path`; it runs the period once the file `go`
// exists. `test` names the test that plays the other program; `more` adds to its
// environment, and `inChild` runs in it before the program starts (another user's program).
inline std::unique_ptr<QProcess> StartPayrollProgram(
    const QString& path, const QString& go,
    const QString& test = QStringLiteral("PayrollRun.DISABLED_RunOfAnotherProgram"),
    const QProcessEnvironment& more = QProcessEnvironment(), const std::function<void()>& inChild = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PAYROLL_RUN_DB"), path);
    env.insert(QStringLiteral("PAYROLL_RUN_GO"), go);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(more);
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    if (inChild)
        p->setChildProcessModifier(inChild);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
    return p;
}

// Whether the program printed the line `line` within a minute.
inline bool WaitForLine(QProcess& p, const char* line)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        if (!p.canReadLine())
            p.waitForReadyRead(100);
        while (p.canReadLine())
            if (p.readLine().trimmed() == line)
                return true;
        if (p.state() == QProcess::NotRunning && !p.canReadLine())
            return false;
    }
    return false;
}

// The boxes the finished program printed (PrintBoxes), each one's text.
inline QStringList ReadBoxes(QProcess& p)
{
    QStringList said;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("BOX "))
            said << QString::fromUtf8(line.mid(4));
    return said;
}

// Whether the program came to stand ready (connected, waiting for its go) within a minute.
inline bool WaitUntilReady(QProcess& p)
{
    return WaitForLine(p, "READY");
}

// In the other program: connects it to the file PAYROLL_RUN_DB names and answers the path
// of its go file (PAYROLL_RUN_GO); empty when it was started without them or cannot connect.
inline QString ConnectAsTheOtherProgram()
{
    const QString path = qEnvironmentVariable("PAYROLL_RUN_DB");
    const QString go = qEnvironmentVariable("PAYROLL_RUN_GO");
    if (path.isEmpty() || go.isEmpty())
        return QString();
    gConnect->Disconnect();
    if (!gConnect->Connect(
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Share Deny None;").arg(path), 2))
        return QString();
    return go;
}

// In the other program: waits until the file `go` exists, at most `ms` milliseconds.
inline void WaitForGo(const QString& go, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(go) && waited.elapsed() < ms)
        QThread::msleep(1);
}

// In the other program: prints every message box it showed, a line "BOX <text>" each.
inline void PrintBoxes(const ui::ScopedMsgBoxResponder& boxes)
{
    for (const auto& box : boxes.Calls())
        std::printf("BOX %s\n", qPrintable(box.prompt.simplified()));
    std::fflush(stdout);
}

} // namespace screentest
