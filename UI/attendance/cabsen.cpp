#include "attendance/cabsen.h"

#include "Employee.h"
#include "PeriodId.h"
#include "TimeCardDetail.h"
#include "TimeCardHeader.h"
#include "cardrule.h"
#include "cardstore.h"
#include "paycheckmatch.h"
#include "Globals.h"
#include "ado/transaction.h"
#include "runlock.h"
#include "kit/progbar/cprogbar32.h"
#include "shell/frmmain.h"
#include "kit/base/errors.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "shell/global.h"
#include "shell/statusbar.h"
#include "ui/msgbox.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <vector>

using variant::Date;
using variant::Variant;

namespace {

bool g_running = false;

int TimeOfDay(Date d)
{
    return cardrule::SecondsOfDay(cardrule::MomentOf(variant::WallDateTimeFromDate(d)));
}

// Makes the daily sheet `sheetId` when it is missing, in the caller's transaction; a sheet
// another program made meanwhile is kept. Errors reach the caller.
void MakeSheet(ado::Connection& db, const QString& sheetId)
{
    db.Execute(QStringLiteral("INSERT INTO TimeCardMaster (TCID, Status) SELECT ?, '0' WHERE NOT EXISTS "
                              "(SELECT 1 FROM TimeCardMaster WHERE TCID=?)"),
               {Variant(sheetId), Variant(sheetId)});
}

// One run over the period's days and the chosen employees, by the card store.
class Run {
public:
    Run(const CAbsen& gen, ado::Connection& db, bool named)
        : m_gen(gen), m_inputs(db), m_timeIn(TimeOfDay(gen.TimeIn())), m_timeOut(TimeOfDay(gen.TimeOut())), m_named(named)
    {
    }

    // The days from `first` to `last` that each of `whom` has paid, read once per employee
    // before his first day. The period is held, so no payroll run of it goes on meanwhile; a
    // pay check a clerk makes by hand meanwhile is named at the run's end if its cards moved.
    void ReadPaid(const QStringList& whom, const QDate& first, const QDate& last);
    // Whether the run works the day `day` of employee `nip` (the `j`th of those read): a day
    // after his hire date that no finished pay check of his holds, or one the clerk named.
    bool Works(int j, const QString& nip, const QDate& day);
    // Makes the sheet of `day` when it is missing (`sheet`), then for each of the employees
    // `js` of those read (`whom`) the card of the day when he has none on any sheet of it, and
    // works out his cards of the day again: in one transaction, their days read together.
    void Batch(const QStringList& whom, const QDate& day, bool sheet, const std::vector<int>& js);
    const QStringList& Notes() const { return m_notes; }
    // Cards made, and cards whose figures the run changed.
    int Made() const { return m_made; }
    int Changed() const { return m_changed; }

private:
    // Employee `nip`'s day as read (`read`) made or worked out again, in the batch's transaction.
    void Day(int j, const QString& nip, const QDate& day, const cardstore::DayCards& read);

    const CAbsen& m_gen;
    cardstore::Inputs m_inputs;
    const int m_timeIn, m_timeOut;   // the new cards' times of day
    const bool m_named;              // the clerk named the days: their missing cards are made
    std::vector<cardstore::PaidDays> m_paid;
    QStringList m_notes;
    int m_made = 0, m_changed = 0;
};

void Run::ReadPaid(const QStringList& whom, const QDate& first, const QDate& last)
{
    m_paid.clear();
    m_paid.reserve(size_t(whom.size()));
    for (const QString& nip : whom)
        m_paid.push_back(cardstore::PaidDaysOf(m_inputs.Db(), nip, first, last));
}

bool Run::Works(int j, const QString& nip, const QDate& day)
{
    // No card for a day before the employee was hired.
    const QDate hired = m_inputs.EmployeeOf(nip).hired;
    if (hired.isValid() && day < hired)
        return false;
    // A day a finished pay check of his holds stays as it was paid: its cards keep every
    // figure and their status, and a day without a card there was paid as an absence, so no
    // card is made on it. Only a day the clerk named for the run (the days a hire date moved
    // earlier or a late hire brought, for that employee alone) gets its missing card there:
    // the pay check no longer matches his cards and the run's end names it.
    return m_named || !m_paid[size_t(j)].Holds(day);
}

void Run::Batch(const QStringList& whom, const QDate& day, bool sheet, const std::vector<int>& js)
{
    ado::Connection& db = m_inputs.Db();
    ado::Transaction transaction(db);
    if (sheet)
        MakeSheet(db, cardrule::SheetId(day));
    std::vector<std::pair<QString, QDate>> days;
    days.reserve(js.size());
    for (const int j : js)
        days.emplace_back(whom[j], day);
    const std::vector<cardstore::DayCards> read = cardstore::ReadDays(m_inputs, days);
    for (size_t i = 0; i < js.size(); ++i)
        Day(js[i], whom[js[i]], day, read[i]);
    transaction.Commit();
    // The next batch reads its own days.
    m_inputs.Preload({});
}

void Run::Day(int j, const QString& nip, const QDate& day, const cardstore::DayCards& read)
{
    // A day with a card of the employee on any sheet gets no further card. A card made is
    // written with its figures, on today's records; a day that had cards is worked out again
    // unless it is paid.
    const bool paid = m_paid[size_t(j)].Holds(day);
    cardstore::Pricing priced;
    if (cardstore::MakeCard(m_inputs, cardstore::NewCard{nip, day, m_timeIn, m_timeOut, m_gen.Shift(), m_gen.Status()},
                            read, m_paid[size_t(j)], &priced))
        ++m_made;
    else if (!read.cards.empty() && !paid)
        priced = cardstore::PriceDay(m_inputs, nip, day, read.cards, m_paid[size_t(j)]);
    m_changed += priced.written;
    for (const QString& problem : priced.problems)
        m_notes << problem + QStringLiteral("; kartu tidak diproses");
    m_notes << priced.notes << priced.told;
}

// The run's progress on the bar, set as a person follows it: after a batch, every 50 ms of
// the run at most, and at its end.
class Progress {
public:
    explicit Progress(CProgBar32& bar) : m_bar(bar) {}
    void Show(int done, int count)
    {
        if (done < count && m_since.isValid() && m_since.elapsed() < 50)
            return;
        m_bar.SetProgBarPos(int16_t(Variant(double(done) / count * 100).toInteger()));
        m_since.start();
    }

private:
    CProgBar32& m_bar;
    QElapsedTimer m_since;
};

void SetStatusText(const QString& text)
{
    if (gMainForm)
        gMainForm->SetStatus(text);
}

// A screenful of a list at most: the first lines and how many more there are.
QStringList Screenful(const QStringList& lines)
{
    const int shown = 20;
    QStringList out = lines.mid(0, shown);
    if (lines.size() > shown)
        out << QStringLiteral("... dan %1 lainnya").arg(lines.size() - shown);
    return out;
}

// The period's cards still open (clocked in, never out), as "NIP, day" in day order.
QStringList OpenCards(const PeriodId& period)
{
    // The TCID's bounds hold the same cards as its first nine characters' and let the engine
    // read only the period's cards.
    const QString first = TimeCardDetail::CardDay(period.DateStart()), last = TimeCardDetail::CardDay(period.DateEnd());
    const auto cards = TimeCardHeader().LoadList(
        QStringLiteral(" where TCID>=? and TCID<? and left(TCID,9) between ? and ? and Status=? order by TCID"), false,
        {Variant(first), Variant(TimeCardDetail::AfterCardDay(last)), Variant(first), Variant(last), Variant(cardrule::StatusIn)});
    if (!cards)
        throw variant::VbError::make(91);
    QStringList lines;
    for (const auto& card : cards->NewEnum()) {
        const QDate day = cardrule::DayOfId(card->TCID());
        lines << QStringLiteral("%1, %2").arg(card->NIP(), day.toString(QStringLiteral("dd/MM/yyyy")));
    }
    return lines;
}

// The NIPs of the employees `criteria` (a where clause, or none) selects, in their list's
// order: all the run needs of them. Errors reach the caller.
QStringList StaffOf(const QString& criteria)
{
    const rekamor::TableDef& def = Employee::Definition();
    ado::Recordset rs;
    rs.OpenForward(QStringLiteral("Select a.[NIP] From ") + def.ListSourceText() + QStringLiteral(" a ") + criteria
                       + def.ListOrderText(),
                   *rekamor::SharedConnection());
    QStringList staff;
    for (; !rs.Eof(); rs.MoveNext()) {
        const Variant nip = rs.Fields().Item(0).Value();
        staff << (nip.isNull() ? QString() : nip.toString());
    }
    return staff;
}

// The box of a run stopped on day `at` by `why`.
QString Stopped(const QString& code, const QDate& at, const QString& why)
{
    return QStringLiteral("Generate data absen periode %1 berhenti pada tanggal %2:\n%3\n\n"
                          "Kartu sebelum tanggal itu sudah dibuat, periode ini belum selesai. Jalankan Generate Data "
                          "Absen periode %1 lagi sampai selesai; slip gaji periode ini belum bisa dibuat sebelum itu.")
        .arg(code, at.toString(QStringLiteral("dd/MM/yyyy")), why);
}

// The refusal of the days `gen` names when they do not lie within period `code`'s days
// `first` to `last`, or the last comes before the first; empty when they do.
QString NamedDaysRefusal(const CAbsen& gen, const QString& code, const QDate& first, const QDate& last)
{
    const auto text = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    if (gen.LastDay() < gen.FirstDay())
        return QStringLiteral("Tanggal %1 s/d %2: tanggal akhir sebelum tanggal awal. Tidak ada kartu yang dibuat.")
            .arg(text(gen.FirstDay()), text(gen.LastDay()));
    if (gen.FirstDay() < first || gen.LastDay() > last)
        return QStringLiteral("Tanggal %1 s/d %2 tidak di dalam periode %3 (%4 s/d %5). Pilih tanggal periode itu, atau "
                              "kosongkan tanggalnya untuk seluruh periode. Tidak ada kartu yang dibuat.")
            .arg(text(gen.FirstDay()), text(gen.LastDay()), code, text(first), text(last));
    return QString();
}

// Holds the run's flag for the length of the run.
struct RunningFlag {
    RunningFlag() { g_running = true; }
    ~RunningFlag() { g_running = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};

// How a run ended, for its boxes: the notes on cards, then the closing text.
struct Outcome {
    QStringList notes;   // the cards the run skipped or worked out on the working day, still-open cards
    QString told;
    ui::MsgBoxStyle style = ui::vbInformation;
    bool refused = false;   // nothing written
};

// The generation of period `code` by `gen` while it holds the period; lets go of it when it
// returns or raises. `at` follows the day being made (invalid before the first and after the
// last), `hourglass` whether the hourglass shows. Errors reach the caller.
Outcome GenerateHeld(const CAbsen& gen, const QString& code, QDate& at, bool& hourglass)
{
    Outcome out;
    ado::Connection& db = *rekamor::SharedConnection();
    // One run of a period at a time in all programs, the payroll run's included: a run that
    // holds the period's lock is alive, and a second one writes nothing.
    const RunLock hold(db.DataSource(), code, RunLock::Job::Generator);
    if (!hold.Held()) {
        out.told = hold.Error().isEmpty() ? hold.Refusal()
                                          : QStringLiteral("Periode tidak bisa dikunci untuk generate: ") + hold.Error();
        out.style = ui::vbExclamation;
        out.refused = true;
        return out;
    }
    // The period's dates and cards as they stand once the lock is held.
    hold.TakeOver(db);
    PeriodId period;
    if (!period.LoadByKode(code, true)) {
        out.told = QStringLiteral("Periode tersebut belum terdaftar, ") + QLatin1Char('\n')
            + QStringLiteral("Tolong cek setting periode ");
        out.style = ui::vbExclamation;
        out.refused = true;
        return out;
    }
    // The period's days on the calendar, whatever time of day its dates were stored at; the
    // days the clerk named, when he named them, lie within them.
    const QDate periodFirst = variant::WallDateTimeFromDate(period.DateStart()).date();
    const QDate periodLast = variant::WallDateTimeFromDate(period.DateEnd()).date();
    const bool named = gen.FirstDay().isValid();
    if (named) {
        if (const QString why = NamedDaysRefusal(gen, code, periodFirst, periodLast); !why.isEmpty()) {
            out.told = why;
            out.style = ui::vbExclamation;
            out.refused = true;
            return out;
        }
    }
    CProgBar32 bar;
    ShowStatusProgress(bar);
    SetStatusText(QStringLiteral("Loading Data..."));
    bar.SetProgBarPos(0);
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    hourglass = true;

    QStringList staff = StaffOf(gen.Criteria());
    // Until a run reaches its end its employees' cards are not complete: the payroll run
    // refuses the period meanwhile, and after a run that stopped. A run that takes no one
    // leaves the marks as they are. A run over named days makes no one's period whole: at
    // its end it clears only the marks it made, and an employee an earlier run left
    // unfinished stays so.
    bool everyoneLeft = false;
    QSet<QString> left;
    if (named)
        for (const QString& nip : RunLock::UnfinishedEmployees(db, code, &everyoneLeft))
            left.insert(nip.toUpper());
    const auto mark = [&](const QStringList& whom, bool begin) {
        ado::Transaction transaction(db);
        if (begin) {
            RunLock::BeginEmployees(db, code, whom);
        } else if (!everyoneLeft) {
            QStringList done;
            for (const QString& nip : whom)
                if (!left.contains(nip.toUpper()))
                    done << nip;
            RunLock::FinishEmployees(db, code, done);
        }
        transaction.Commit();
    };

    const QDate first = named ? gen.FirstDay() : periodFirst;
    const QDate last = named ? gen.LastDay() : periodLast;
    Run run(gen, db, named);
    Progress progress(bar);
    // An employee saved while the run goes on (in this program or another) is not among
    // those it read at its start: once its days are done it reads its staff again and makes
    // the cards of those it finds new in the same way, until it finds none.
    QSet<QString> taken;
    for (QStringList whom = staff; !whom.isEmpty();) {
        for (const QString& nip : whom)
            taken.insert(nip.toUpper());
        mark(whom, true);
        run.ReadPaid(whom, first, last);
        // Day after day, the day's sheet and its employee-days in batches, each batch one
        // short transaction (the terminal's punches get in between, a stopped run keeps every
        // batch it wrote), paced as the pricing of queued days paces its own. The bar moves
        // and the window answers between batches.
        cardstore::BatchPace pace;
        const int total = int(first.daysTo(last) + 1) * int(whom.size());
        int done = 0;
        for (QDate day = first; day.isValid() && day <= last; day = day.addDays(1)) {
            at = day;
            std::vector<int> works;
            for (int j = 0; j < int(whom.size()); ++j)
                if (run.Works(j, whom[j], day))
                    works.push_back(j);
            bool sheet = true;
            for (size_t next = 0; sheet || next < works.size();) {
                const size_t end = std::min(works.size(), next + size_t(pace.Days()));
                QElapsedTimer batch;
                batch.start();
                run.Batch(whom, day, sheet, std::vector<int>(works.begin() + qsizetype(next), works.begin() + qsizetype(end)));
                pace.Took(batch.elapsed());
                sheet = false;
                next = end;
                progress.Show(done + int(end) * int(whom.size()) / std::max(1, int(works.size())), total);
            }
            done += int(whom.size());
        }
        at = QDate();
        mark(whom, false);
        whom.clear();
        for (const QString& nip : StaffOf(gen.Criteria()))
            if (!taken.contains(nip.toUpper()))
                whom << nip;
        staff << whom;
    }
    const int count = int(staff.size());

    QApplication::restoreOverrideCursor();
    hourglass = false;
    bar.SetProgBarPos(0);
    // The cards the run skipped or worked out on the working day, and the period's cards
    // still open, for the clerk to mend before the payroll run.
    const QStringList open = OpenCards(period);
    if (!run.Notes().isEmpty())
        out.notes << QStringLiteral("Catatan generate absensi:") << Screenful(run.Notes());
    if (!open.isEmpty())
        out.notes << QStringLiteral("Kartu masih IN (sudah absen masuk, belum absen keluar):") << Screenful(open);
    // What the run did, or why it did nothing.
    if (count == 0) {
        out.told = QStringLiteral("Tidak ada kartu yang dibuat: tidak ada karyawan yang sesuai dengan departemen, tipe, "
                                  "level dan NIP yang dipilih.");
        out.style = ui::vbExclamation;
        out.refused = true;   // the clerk mends his choice: the wizard keeps it
    } else if (!first.isValid() || !last.isValid() || last < first) {
        out.told = QStringLiteral("Tidak ada kartu yang dibuat: periode %1 tidak punya hari.").arg(code);
        out.style = ui::vbExclamation;
    } else if (run.Made() == 0 && run.Changed() == 0) {
        out.told = QStringLiteral("Tidak ada kartu yang dibuat atau diubah: semua kartu periode %1 sudah ada dan sudah "
                                  "dihitung.")
                       .arg(code);
    } else {
        out.told = QStringLiteral("Selesai di generate, selanjutnya anda bisa lihat di Daftar Absensi "
                                  "Karyawan untuk diperbaiki apabila diperlukan.");
    }
    // A period already paid: the pay checks its cards no longer match, and what to do.
    if (const QString stale = cardstore::MismatchWords(db, code); !stale.isEmpty()) {
        out.told += QStringLiteral("\n\n") + stale;
        out.style = ui::vbExclamation;
    }
    return out;
}

} // namespace

bool CAbsen::IsRunning()
{
    return g_running;
}

bool CAbsen::AutoGenerated(const QString& sPeriodYYYYMM)
{
    if (g_running) {
        ui::MsgBox(QStringLiteral("Generate data absensi sedang berjalan, tunggu sampai selesai."), ui::vbExclamation);
        return false;
    }
    RunningFlag running;
    try {
        // The period is checked as the payroll run checks it, its code first.
        if (const QString why = PeriodId::RunRefusal(sPeriodYYYYMM); !why.isEmpty()) {
            ui::MsgBox(why, ui::vbExclamation);
            return false;
        }
        // The new cards' shift code is a shift's, as table Shift holds it; blank is none.
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        if (const QString why = cardstore::UnknownShiftRefusal(inputs, m_Shift); !why.isEmpty()) {
            ui::MsgBox(why, ui::vbExclamation);
            return false;
        }
        m_Shift = cardstore::ShiftNamed(inputs, m_Shift);
    } catch (...) {
        ReportDatabaseError(QStringLiteral("AutoGenerated"));
        return false;
    }

    // Every box waits until the run has let go of its period: a box left open holds nothing.
    Outcome outcome;
    QDate at;
    bool hourglass = false;
    try {
        outcome = GenerateHeld(*this, sPeriodYYYYMM, at, hourglass);
    } catch (...) {
        if (hourglass)
            QApplication::restoreOverrideCursor();
        if (!at.isValid()) {
            ReportDatabaseError(QStringLiteral("AutoGenerated"));
            return true;
        }
        // A step that cannot be written stops the run there, whole: what is made stays, and
        // the period stays marked unfinished until a run of it reaches its end.
        const CaughtError error = ErrorOf(std::current_exception());
        ui::MsgBox(Stopped(sPeriodYYYYMM, at, error.programWords.isEmpty() ? error.description : error.programWords),
                   ui::vbCritical);
        return true;
    }
    if (!outcome.notes.isEmpty())
        ui::MsgBox(outcome.notes.join(QLatin1Char('\n')), ui::vbExclamation);
    ui::MsgBox(outcome.told, outcome.style);
    return !outcome.refused;
}
