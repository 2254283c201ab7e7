#pragma once
// The terminal and the desktop program's library on one DATA.mdb at once.
//
// The terminal side clocks its employees in and out through the clock dialog, round after
// round, each round on a sheet of its own (the day's sheet with an extension), every punch
// at a time of its own. The library side, in another process, saves the day's cards of
// other employees round after round: the first round makes them, every later one reads
// each card stored and updates it. Afterwards: no card id has two
// rows, every punch that the terminal reported is stored with its time, and every card
// holds the library's last round. Shared by the terminal's test (a few rounds, the terminal
// punching while the library saves) and the bench (a minute of each).

#include "Connect.h"
#include "TimeCardDetail.h"
#include "TimeCardHeader.h"
#include "cardrule.h"
#include "ado/connection.h"
#include "clock.h"
#include "clockdialog.h"
#include "common.h"
#include "fields.h"
#include "lookups.h"
#include "password.h"
#include "ui/msgbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QTimer>
#include <functional>
#include <vector>

namespace punchsave {

constexpr int kTerminalEmployees = 4;
constexpr int kLibraryCards = 20;
inline const QString kPassword = QStringLiteral("absen1");
inline const QString kSheet = QStringLiteral("T20240514");

inline QString TerminalNip(int i) { return QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0')); }
inline QString LibraryNip(int i) { return QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')); }

// ---- the library side (its own process) ----------------------------------------------

struct LibraryFigures {
    int rounds = 0, saves = 0, failures = 0;
};

// How long a side goes on: a number of rounds (a test, the same on any machine), or for a
// time (the bench).
struct Length {
    int rounds = 0;         // when set, exactly these rounds
    int milliseconds = 0;   // else rounds until this time has gone by (at least one)

    static Length Rounds(int n) { return {n, 0}; }
    static Length For(int ms) { return {0, ms}; }
};

// Saves the library's cards round after round on the file. Each round
// writes its number into every card (the header's remark) and turns the detail's meal flag
// (set on odd rounds; the shift code is the card rule's, never typed). After
// each card it pauses `pauseMs`; 0 saves without a pause, as the desktop program's long
// runs do.
inline LibraryFigures SaveCards(const QString& dataFile, Length length, int pauseMs = 50)
{
    LibraryFigures f;
    rekamor::Connect connect;
    if (!connect.Connect(ado::JetConnectionString(dataFile))) {
        f.failures = 1;
        return f;
    }
    ui::ScopedMsgBoxResponder boxes;   // a failed save shows the library's box; it is counted
    QElapsedTimer clock;
    clock.start();
    while (length.rounds > 0 ? f.rounds < length.rounds : f.rounds == 0 || clock.elapsed() < length.milliseconds) {
        const QString round = QString::number(f.rounds + 1);
        for (int i = 1; i <= kLibraryCards; ++i) {
            const QString tcid = kSheet + LibraryNip(i);
            // A card stored already is read first: a record never writes over a row it has not read.
            TimeCardHeader header;
            if (!header.LoadTCID(tcid, false)) {
                header.SetTCID(tcid);
                header.SetNIP(LibraryNip(i));
            }
            header.SetStatus(QStringLiteral("A"));
            header.SetKeterangan(QStringLiteral("round ") + round);
            // The card comes with its clock-time row, read once the card is saved.
            bool saved = header.Save();
            TimeCardDetail detail;
            if (!detail.Load(variant::Variant(tcid), false))
                detail.SetTCID(tcid);
            detail.SetTanggal(variant::DateSerial(2024, 5, 14));
            detail.SetBeriUangMakan(f.rounds % 2 == 0);
            saved = saved && detail.Save();
            f.saves += 2;
            if (!saved)
                ++f.failures;
            if (pauseMs > 0)
                QThread::msleep(static_cast<unsigned long>(pauseMs));
        }
        ++f.rounds;
    }
    connect.Disconnect();
    return f;
}

// ---- the terminal side (the calling process, its connection open) --------------------

struct Punch {
    QString tcid;
    QDateTime in, out;
};

struct TerminalFigures {
    int punches = 0, failures = 0;
    std::vector<Punch> stored;   // the punches the dialog reported as done
    QStringList messages;        // the boxes shown, each once
};

// One punch with Enter in the password box, at `at`; true when the dialog reported it.
inline bool PunchOnce(const QString& sheet, const QString& nip, const char* type, const QDateTime& at)
{
    pindalo::SetClockForTests([at] { return at; });
    pindalo::ClockDialog dialog;
    dialog.txtNIK()->setText(nip);
    dialog.m_TCID = sheet;
    dialog.m_Tgl = QDate(2024, 5, 14);
    dialog.m_Type = QString::fromLatin1(type);
    dialog.show();
    dialog.txtPassword()->setText(kPassword);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.txtPassword(), &press);
    return dialog.closeTimer()->isActive();
}

// Employees and users of both sides; the terminal's connection must be open.
inline void AddPeople()
{
    ado::Connection& db = pindalo::Db();
    const QString stored = pindalo::HashPassword(kPassword);
    for (int i = 1; i <= kTerminalEmployees; ++i) {
        db.Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama) VALUES (?, ?)"),
                   {variant::Variant(TerminalNip(i)), variant::Variant(QStringLiteral("Pekerja %1").arg(i))});
        db.Execute(QStringLiteral("INSERT INTO [User] (UserID, Password) VALUES (?, ?)"),
                   {variant::Variant(TerminalNip(i)), variant::Variant(stored)});
    }
    for (int i = 1; i <= kLibraryCards; ++i)
        db.Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama) VALUES (?, ?)"),
                   {variant::Variant(LibraryNip(i)), variant::Variant(QStringLiteral("Staf %1").arg(i))});
}

// Clocks the terminal's employees in and out, round after round: one round, then another
// for as long as `goOn` says.
inline TerminalFigures PunchCards(const std::function<bool()>& goOn)
{
    TerminalFigures f;
    ui::ScopedMsgBoxResponder boxes;   // a refused or failed punch shows a box; it is counted
    QDateTime at(QDate(2024, 5, 14), QTime(6, 0, 0));
    for (int round = 1; round == 1 || goOn(); ++round) {
        const QString sheet = kSheet + QStringLiteral("-") + QString::number(round);
        std::vector<Punch> punches;
        for (int i = 1; i <= kTerminalEmployees; ++i) {
            at = at.addSecs(1);
            ++f.punches;
            if (PunchOnce(sheet, TerminalNip(i), "IN", at))
                punches.push_back({sheet + TerminalNip(i), at, QDateTime()});
            else
                ++f.failures;
        }
        for (Punch& p : punches) {
            at = at.addSecs(1);
            ++f.punches;
            if (PunchOnce(sheet, p.tcid.mid(sheet.size()), "N", at)) {
                p.out = at;
                f.stored.push_back(p);
            } else {
                ++f.failures;
            }
        }
    }
    pindalo::SetClockForTests({});
    for (const ui::MsgBoxCall& call : boxes.Calls())
        if (!f.messages.contains(call.prompt))
            f.messages << call.prompt;
    return f;
}

// What the file holds afterwards, on the terminal's connection.
struct Check {
    long long duplicateHeaders = 0, duplicateDetails = 0, lostPunches = 0, staleLibraryCards = 0;
};

inline Check CheckFile(const TerminalFigures& terminal, const LibraryFigures& library)
{
    Check c;
    c.duplicateHeaders = pindalo::GetValue(QStringLiteral(
        "select count(*) from (select TCID from TimeCardHeader group by TCID having count(*) > 1)")).toLongLong();
    c.duplicateDetails = pindalo::GetValue(QStringLiteral(
        "select count(*) from (select TCID from TimeCardDetail group by TCID having count(*) > 1)")).toLongLong();
    for (const Punch& p : terminal.stored) {
        const std::vector<variant::Variant> row = pindalo::GetRecordFields(
            QStringLiteral("select h.Status, d.TimeIN, d.TimeOUT from TimeCardHeader h inner join TimeCardDetail d "
                           "on d.TCID=h.TCID where h.TCID=?"),
            {variant::Variant(p.tcid)});
        // clocked out: a worked status (seconds after the clock-in, the card reads as left early)
        if (row.size() < 3 || !cardrule::IsWorked(pindalo::FieldText(row[0])) || pindalo::FieldDateTime(row[1]) != p.in
            || pindalo::FieldDateTime(row[2]) != p.out)
            ++c.lostPunches;
    }
    const QString last = QString::number(library.rounds);
    c.staleLibraryCards = pindalo::GetValue(
        QStringLiteral("select count(*) from TimeCardHeader h left join TimeCardDetail d on d.TCID=h.TCID "
                       "where Left(h.NIP,1)='L' and (h.Keterangan<>? or d.BeriUangMakan is null or "
                       "(d.BeriUangMakan<>0)<>(?<>0))"),
        {variant::Variant(QStringLiteral("round ") + last), variant::Variant(library.rounds % 2 == 1)}).toLongLong();
    return c;
}

} // namespace punchsave
