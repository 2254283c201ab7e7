#include "attendance/cabsen.h"

#include "Employee.h"
#include "OvertimeDetail.h"
#include "PeriodId.h"
#include "Shift.h"
#include "ShiftEmployee.h"
#include "TimeCardDetail.h"
#include "TimeCardHeader.h"
#include "TimeCardMaster.h"
#include "kit/progbar/cprogbar32.h"
#include "shell/frmmain.h"
#include "shell/global.h"
#include "system_variable.h"
#include "ui/msgbox.h"

#include <QApplication>
#include <QCursor>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using variant::Date;
using variant::Variant;

namespace {

bool g_running = false;

constexpr long long DaySecs = 86400;

// Date-times compared and cut in whole seconds, so that "exactly 30 minutes later" is
// exact and not at the mercy of the fraction of a day.
long long Secs(Date d)
{
    return std::llround(d.value * 86400.0);
}

Date FromSecs(long long s)
{
    return Date{double(s) / 86400.0};
}

long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

long long DayOf(long long s)
{
    return FloorDiv(s, DaySecs) * DaySecs;
}

// The time of day of a date-time, on the base day.
long long TimeOfDaySecs(Date d)
{
    const long long s = Secs(d);
    return s - DayOf(s);
}

// A time kept as a time of day (on 30 December 1899) put on the day `day`; a full
// date-time stays as it is.
long long OnDay(Date t, long long day)
{
    const long long s = Secs(t);
    return DayOf(s) == 0 ? day + s : s;
}

// Amounts: whole numbers, halves to the even neighbour.
double RoundAmount(double v)
{
    return std::nearbyint(v);
}

int16_t ToInteger(long long v)
{
    if (v < -32768 || v > 32767)
        throw variant::VbError::make(variant::ErrOverflow);
    return int16_t(v);
}

long long WholeHours(long long a, long long b)
{
    return FloorDiv(b, 3600) - FloorDiv(a, 3600);
}

QString DayText(long long day)
{
    return variant::DateTimeFromDate(FromSecs(day)).date().toString(QStringLiteral("dd/MM/yyyy"));
}

// A card that cannot be worked out: what is wrong with it, in the user's words.
struct CardProblem {
    QString what;
};

// The statuses the run works out; any other one was given by a supervisor.
bool IsWorkedStatus(const QString& status)
{
    return status.isEmpty() || status == QLatin1String("OUT") || status == QLatin1String("PC")
        || status == QLatin1String("A");
}

// The working window of a card's day.
struct Window {
    long long start = 0;
    long long end = 0;
    QString shiftLetter;   // the planned shift's first letter; empty without one
    QString unknownCode;   // a planned code that names no shift
};

// The lookups of the run: made on first use, kept for the run.
struct Lookups {
    std::shared_ptr<ShiftEmployee> plan;
    std::shared_ptr<::Shift> shift;
    std::shared_ptr<OvertimeDetail> overtime;
    long long dayStart = -1, dayEnd = -1;

    ShiftEmployee& Plan() { return *(plan ? plan : plan = std::make_shared<ShiftEmployee>()); }
    ::Shift& ShiftCode() { return *(shift ? shift : shift = std::make_shared<::Shift>()); }
    OvertimeDetail& Overtime() { return *(overtime ? overtime : overtime = std::make_shared<OvertimeDetail>()); }

    // The start and end of the working day: the settings' times of day, or the fallbacks.
    void WorkingDay(long long& start, long long& end)
    {
        if (dayStart < 0) {
            system_variable setting;
            const auto read = [&setting](const QString& name, const QString& fallback) {
                const QString value = setting.LoadByVarName(name) ? setting.VarValue() : fallback;
                return TimeOfDaySecs(Variant(value).toDate());
            };
            dayStart = read(QStringLiteral("JamAwal"), QStringLiteral("08:00"));
            dayEnd = read(QStringLiteral("JamAkhir"), QStringLiteral("17:00"));
        }
        start = dayStart;
        end = dayEnd;
    }

    // The window of employee nip on `day`: the planned shift when the plan names a shift,
    // else the working day. Both ends on the day; an end not after the start is the next day.
    Window WindowOf(const QString& nip, long long day)
    {
        Window w;
        long long start = 0, end = 0;
        bool planned = false;
        if (Plan().LoadNipTanggal(nip, FromSecs(day))) {
            const QString code = Plan().ShiftCode();
            if (ShiftCode().LoadCode(code)) {
                start = TimeOfDaySecs(ShiftCode().TimeIn());
                end = TimeOfDaySecs(ShiftCode().TimeOut());
                w.shiftLetter = ShiftCode().Code().left(1);
                planned = true;
            } else {
                w.unknownCode = code;
            }
        }
        if (!planned)
            WorkingDay(start, end);
        w.start = day + start;
        w.end = day + end;
        if (w.end <= w.start)
            w.end += DaySecs;
        return w;
    }
};

class Run {
public:
    Run(const CAbsen& gen, const PeriodId& period) : m_gen(gen), m_period(period) {}

    // Makes or works out the card of employee emp on the day `day` (seconds, midnight).
    void Card(const Employee& emp, const QString& sheetId, long long day);
    const QStringList& Notes() const { return m_notes; }

private:
    void Work(const Employee& emp, TimeCardHeader& hdr, TimeCardDetail& det, long long day);
    double PeriodDays() const { return m_period.DateEnd().value - m_period.DateStart().value + 1; }
    void Note(const Employee& emp, long long day, const QString& what)
    {
        m_notes << QStringLiteral("%1, %2: %3").arg(emp.NIP(), DayText(day), what);
    }

    const CAbsen& m_gen;
    const PeriodId& m_period;
    Lookups m_look;
    QStringList m_notes;
};

void Run::Card(const Employee& emp, const QString& sheetId, long long day)
{
    const QString cardId = sheetId + emp.NIP();
    TimeCardHeader hdr;
    const bool hasHeader = hdr.LoadTCID(cardId, true);
    if (!hasHeader)
        hdr.SetTCID(cardId);
    if (!IsWorkedStatus(hdr.Status()))
        return;   // a supervisor's status: the card stays as it is
    TimeCardDetail det;
    const bool hasDetail = det.Load(Variant(cardId), true);
    if (!hasDetail) {
        // The wizard's times of day on the card's day; a clock-out before the clock-in is
        // the next morning.
        const long long in = day + TimeOfDaySecs(m_gen.TimeIn());
        long long out = day + TimeOfDaySecs(m_gen.TimeOut());
        if (out < in)
            out += DaySecs;
        det.SetTCID(cardId);
        det.SetTanggal(FromSecs(day));
        det.SetTimeIn(FromSecs(in));
        det.SetTimeOut(FromSecs(out));
        det.SetShiftCode(m_gen.Shift());
    }
    if (hdr.Status().isEmpty())
        hdr.SetStatus(m_gen.Status());

    try {
        Work(emp, hdr, det, day);
    } catch (const CardProblem& p) {
        Note(emp, day, p.what + QStringLiteral("; kartu tidak diproses"));
        return;
    }
    // A new card: its header first, its clock-time row only once the header is saved.
    if (!hasDetail) {
        if (hdr.Save(true))
            det.Save(true);
    } else {
        // A stored row the run left as it was is not saved again (that would only be an
        // empty transaction).
        if (det.ChangedSinceLoad())
            det.Save(true);
        if (hdr.ChangedSinceLoad())
            hdr.Save(true);
    }
}

void Run::Work(const Employee& emp, TimeCardHeader& hdr, TimeCardDetail& det, long long day)
{
    const Date noStamp = variant::DateSerial(1900, 1, 1);
    det.SetTimeInOT(noStamp);
    det.SetTimeOutOT(noStamp);
    hdr.SetNIP(emp.NIP());
    if (hdr.Keterangan().isEmpty() || hdr.Keterangan() == QLatin1String("AutoGenerated"))
        hdr.SetKeterangan(QStringLiteral("AutoGenerated"));

    const Window w = m_look.WindowOf(emp.NIP(), day);
    if (!w.shiftLetter.isEmpty())
        det.SetShiftCode(w.shiftLetter);
    if (!w.unknownCode.isEmpty())
        Note(emp, day, QStringLiteral("kode shift '%1' tidak terdaftar, dihitung dengan jam kerja biasa").arg(w.unknownCode));

    const auto payNothing = [&hdr] {
        hdr.SetNormalAmount(0);
        hdr.SetOTAmount(0);
        hdr.SetTotalUangMakan(0);
    };

    // The clock times on the card's day; a clock-out after midnight on a night shift is
    // the next morning.
    long long in = OnDay(det.TimeIn(), day);
    long long out = OnDay(det.TimeOut(), day);
    if (out < in && DayOf(w.end) > DayOf(w.start) && DayOf(out) == DayOf(in))
        out += DaySecs;
    det.SetTimeIn(FromSecs(in));
    det.SetTimeOut(FromSecs(out));

    if (hdr.Status() == QLatin1String("A")) {
        // Absent: no hours, no pay, no meal.
        hdr.SetNormalHours(0);
        hdr.SetOTHours(0);
        payNothing();
        det.SetBeriUangMakan(false);
        return;
    }
    if (out < in) {
        const auto text = [](long long t) {
            return variant::DateTimeFromDate(FromSecs(t)).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        };
        throw CardProblem{QStringLiteral("jam keluar (%1) sebelum jam masuk (%2)").arg(text(out), text(in))};
    }
    const long long worked = WholeHours(in, out);
    if (worked > 32767)
        throw CardProblem{QStringLiteral("jumlah jam kerja (%1) di luar batas").arg(worked)};

    if (in == out) {
        // No time between clock-in and clock-out: nothing to count; the stored hours and
        // day's pay stay, there is no overtime.
        hdr.SetStatus(QStringLiteral("OUT"));
        hdr.SetOTHours(0);
        hdr.SetOTAmount(0);
        det.SetBeriUangMakan(false);
        if (hdr.NormalHours() < 1)
            payNothing();
        return;
    }

    // Overtime, or leaving early.
    long long overtime = 0;
    QString status = QStringLiteral("OUT");
    if (out - 30 * 60 > w.end) {
        // Without an order: from the window end (or the clock-in, when later) to the clock-out.
        long long otIn = std::max(w.end, in), otOut = out;
        if (m_look.Overtime().LoadNipTanggal(emp.NIP(), FromSecs(day))) {
            const long long lineDay = DayOf(Secs(m_look.Overtime().Tanggal()));
            otIn = OnDay(m_look.Overtime().TimeIn(), lineDay);
            otOut = OnDay(m_look.Overtime().TimeOut(), lineDay);
            if (otOut <= otIn && DayOf(otOut) == DayOf(otIn))
                otOut += DaySecs;
        }
        det.SetTimeInOT(FromSecs(otIn));
        det.SetTimeOutOT(FromSecs(otOut));
        overtime = std::max(0LL, WholeHours(otIn, otOut));
        if (overtime > 32767)
            throw CardProblem{QStringLiteral("jam lembur (%1) di luar batas").arg(overtime)};
    } else if (out + 3600 < w.end) {
        status = QStringLiteral("PC");
    }
    hdr.SetStatus(status);
    hdr.SetOTHours(int16_t(overtime));

    const QString type = emp.EmpType();
    if (type == QLatin1String("HRN"))
        hdr.SetNormalAmount(emp.GP());
    else if (type == QLatin1String("MGN"))
        hdr.SetNormalAmount(RoundAmount(emp.GP() / 7));
    else
        hdr.SetNormalAmount(RoundAmount(emp.GP() / PeriodDays()));
    // The overtime rate as the employee master holds it (a real number).
    hdr.SetOTAmount(double(emp.RateOT()) * double(overtime));
    hdr.SetTotalUangMakan(emp.TMakan());

    if (worked < 1) {
        hdr.SetNormalHours(int16_t(worked));
        payNothing();
    } else {
        // Normal hours are the hours worked outside the overtime, never below 0.
        hdr.SetNormalHours(int16_t(std::max(0LL, worked - overtime)));
    }
}

void SetStatusText(const QString& text)
{
    if (gMainForm)
        gMainForm->SetStatus(text);
}

// Holds the run's flag for the length of the run.
struct RunningFlag {
    RunningFlag() { g_running = true; }
    ~RunningFlag() { g_running = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};

} // namespace

bool CAbsen::IsRunning()
{
    return g_running;
}

int16_t CAbsen::HoursBetween(Date a, Date b)
{
    return ToInteger(WholeHours(Secs(a), Secs(b)));
}

void CAbsen::AutoGenerated(const QString& sPeriodYYYYMM)
{
    if (g_running) {
        ui::MsgBox(QStringLiteral("Generate data absensi sedang berjalan, tunggu sampai selesai."), ui::vbExclamation);
        return;
    }
    RunningFlag running;
    PeriodId period;
    if (!period.LoadByKode(sPeriodYYYYMM, true)) {
        ui::MsgBox(QStringLiteral("Periode tersebut belum terdaftar, ") + QLatin1Char('\n')
                       + QStringLiteral("Tolong cek setting periode "),
                   ui::vbExclamation);
        return;
    }

    bool hourglass = false;
    try {
        CProgBar32 bar;
        ShowStatusProgress(bar);
        SetStatusText(QStringLiteral("Loading Data..."));
        bar.SetProgBarPos(0);
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        hourglass = true;

        Employee loader;
        const auto employees = loader.LoadList(m_Criteria.isEmpty() ? QString() : m_Criteria);
        if (!employees)
            throw variant::VbError::make(91);
        const auto staff = employees->NewEnum();
        const int count = int(staff.size());

        Run run(*this, period);
        const long long firstDay = DayOf(Secs(period.DateStart()));
        const long days = Variant(period.DateEnd().value - period.DateStart().value + 1).toLong();
        for (long n = 1; n <= days; ++n) {
            // Day n of the period and its sheet, named after that day.
            const long long day = firstDay + (n - 1) * DaySecs;
            const QString sheetId = QStringLiteral("T") + variant::Format(Variant(FromSecs(day)), QStringLiteral("yyyymmdd"));
            TimeCardMaster sheet;
            if (!sheet.Load(Variant(sheetId), true)) {
                sheet.SetTCID(sheetId);
                sheet.SetStatus(QStringLiteral("0"));
                sheet.Save(true);
            }
            int j = 0;
            for (const auto& emp : staff) {
                ++j;
                bar.SetProgBarPos(int16_t(Variant(double(j) / count * 100).toInteger()));
                run.Card(*emp, sheetId, day);
            }
        }

        QApplication::restoreOverrideCursor();
        hourglass = false;
        bar.SetProgBarPos(0);
        if (!run.Notes().isEmpty()) {
            // The cards the run skipped or worked out on the working day, a screenful at most.
            const int shown = 20;
            QStringList lines = run.Notes().mid(0, shown);
            if (run.Notes().size() > shown)
                lines << QStringLiteral("... dan %1 lainnya").arg(run.Notes().size() - shown);
            ui::MsgBox(QStringLiteral("Catatan generate absensi:\n") + lines.join(QLatin1Char('\n')), ui::vbExclamation);
        }
        ui::MsgBox(QStringLiteral("Selesai di generate, selanjutnya anda bisa lihat di Daftar Absensi "
                                  "Karyawan untuk diperbaiki apabila diperlukan."),
                   ui::vbInformation);
    } catch (...) {
        if (hourglass)
            QApplication::restoreOverrideCursor();
        ReportDatabaseError(QStringLiteral("AutoGenerated"));
    }
}
