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
#include <cmath>
#include <memory>

using variant::Date;
using variant::Variant;

namespace {

int g_pauseMs = 50;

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

// The time of day of a date-time, on the base day.
long long TimeOfDaySecs(Date d)
{
    const long long s = Secs(d);
    return s - FloorDiv(s, 86400) * 86400;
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

// The lookups of the recomputation: made on first use, kept for the run.
struct Lookups {
    std::shared_ptr<ShiftEmployee> plan;
    std::shared_ptr<::Shift> shift;
    std::shared_ptr<system_variable> setting;
    std::shared_ptr<OvertimeDetail> overtime;

    ShiftEmployee& Plan() { return *(plan ? plan : plan = std::make_shared<ShiftEmployee>()); }
    ::Shift& ShiftCode() { return *(shift ? shift : shift = std::make_shared<::Shift>()); }
    system_variable& Setting() { return *(setting ? setting : setting = std::make_shared<system_variable>()); }
    OvertimeDetail& Overtime() { return *(overtime ? overtime : overtime = std::make_shared<OvertimeDetail>()); }

    // A start or end of the working day: the setting's time of day, or the fallback.
    long long DaySetting(const QString& name, const QString& fallback)
    {
        const QString value = Setting().LoadByVarName(name) ? Setting().VarValue() : fallback;
        return TimeOfDaySecs(Variant(value).toDate());
    }
};

class Run {
public:
    Run(const CAbsen& gen, const PeriodId& period) : m_gen(gen), m_period(period) {}

    void Card(const Employee& emp, const QString& cardId, int n);

private:
    void Recompute(const Employee& emp, TimeCardHeader& hdr, TimeCardDetail& det);
    void Create(const Employee& emp, TimeCardHeader& hdr, TimeCardDetail& det, int n);
    double PeriodDays() const { return m_period.DateEnd().value - m_period.DateStart().value + 1; }

    const CAbsen& m_gen;
    const PeriodId& m_period;
    Lookups m_look;
};

void Run::Card(const Employee& emp, const QString& cardId, int n)
{
    TimeCardHeader hdr;
    if (!hdr.LoadTCID(cardId, true))
        hdr.SetTCID(cardId);
    TimeCardDetail det;
    if (det.Load(Variant(cardId), true))
        Recompute(emp, hdr, det);
    else
        Create(emp, hdr, det, n);
}

void Run::Recompute(const Employee& emp, TimeCardHeader& hdr, TimeCardDetail& det)
{
    const Date noStamp = variant::DateSerial(1900, 1, 1);
    det.SetTimeInOT(noStamp);
    det.SetTimeOutOT(noStamp);

    if (Secs(det.TimeIn()) == Secs(det.TimeOut())) {
        hdr.SetStatus(QStringLiteral("OUT"));
        hdr.SetOTHours(0);
        det.SetBeriUangMakan(false);
        det.Save(true);
    } else {
        if (Secs(det.TimeOut()) < Secs(det.TimeIn())) {
            // A clock-out before the clock-in cannot be worked out as it stands: the card
            // is taken as a normal day of eight hours from the clock-in, clocked out.
            det.SetTimeOut(FromSecs(Secs(det.TimeIn()) + 8 * 3600));
            hdr.SetStatus(QStringLiteral("OUT"));
        }
        hdr.SetOTHours(0);

        // The working window of the day.
        long long wStart = 0, wEnd = 0;
        bool shiftFound = false;
        if (m_look.Plan().LoadNipTanggal(emp.NIP(), det.TimeIn())
            && m_look.ShiftCode().Load(m_look.Plan().ShiftCode(), true)) {
            wStart = Secs(m_look.ShiftCode().TimeIn());
            wEnd = Secs(m_look.ShiftCode().TimeOut());
            shiftFound = true;
        } else {
            // No plan that day, or a planned code that names no shift: the company's
            // working day, on the card's day.
            const long long day = FloorDiv(Secs(det.Tanggal()), 86400) * 86400;
            wStart = day + m_look.DaySetting(QStringLiteral("JamAwal"), QStringLiteral("08:00"));
            wEnd = day + m_look.DaySetting(QStringLiteral("JamAkhir"), QStringLiteral("17:00"));
        }

        // Overtime, or leaving early.
        const long long timeOut = Secs(det.TimeOut());
        if (timeOut - 30 * 60 > wEnd) {
            if (m_look.Overtime().LoadNipTanggal(emp.NIP(), det.Tanggal())) {
                det.SetTimeInOT(m_look.Overtime().TimeIn());
                det.SetTimeOutOT(m_look.Overtime().TimeOut());
            } else {
                det.SetTimeInOT(FromSecs(wEnd));
                det.SetTimeOutOT(det.TimeOut());
            }
        } else if (timeOut + 3600 < wEnd) {
            hdr.SetStatus(QStringLiteral("PC"));
        }
        wStart = Secs(det.TimeIn());
        wEnd = Secs(det.TimeOut());

        // Without a shift of its own the row keeps the shift code it has.
        if (shiftFound)
            det.SetShiftCode(m_look.ShiftCode().Code().left(1));
        det.Save(true);

        hdr.SetNIP(emp.NIP());
        hdr.SetNormalHours(CAbsen::HoursBetween(FromSecs(wStart), FromSecs(wEnd)));

        Date otIn = det.TimeInOT();
        Date otOut = det.TimeOutOT();
        if (std::fabs(otIn.value - otOut.value) > 25) {
            // Stamps of different days count by their times of day (minutes, no seconds).
            otIn = FromSecs(TimeOfDaySecs(otIn) / 60 * 60);
            otOut = FromSecs(TimeOfDaySecs(otOut) / 60 * 60);
        }
        int16_t ot = hdr.Status() == QLatin1String("OUT") ? CAbsen::HoursBetween(otIn, otOut) : int16_t(0);
        if (ot < 0)
            ot = ToInteger(std::abs(int(ot) + 10));
        hdr.SetOTHours(ot);

        const QString type = emp.EmpType();
        if (type == QLatin1String("HRN"))
            hdr.SetNormalAmount(emp.GP());
        else if (type == QLatin1String("MGN"))
            hdr.SetNormalAmount(RoundAmount(emp.GP() / 7));
        else
            hdr.SetNormalAmount(RoundAmount(emp.GP() / PeriodDays()));
        hdr.SetOTAmount(double(emp.RateOT()) * double(hdr.OTHours()));
        hdr.SetTotalUangMakan(emp.TMakan());
    }

    // Closing steps of both branches.
    if (hdr.NormalHours() < 1) {
        hdr.SetNormalAmount(0);
        hdr.SetOTAmount(0);
        hdr.SetTotalUangMakan(0);
    } else if (hdr.OTHours() >= 1) {
        hdr.SetNormalHours(ToInteger(hdr.NormalHours() - hdr.OTHours()));
    }
    hdr.SetKeterangan(QStringLiteral("AutoGenerated"));
    hdr.Save(true);
}

void Run::Create(const Employee& emp, TimeCardHeader& hdr, TimeCardDetail& det, int n)
{
    hdr.SetNIP(emp.NIP());
    hdr.SetStatus(m_gen.Status());
    hdr.SetNormalHours(CAbsen::HoursBetween(m_gen.TimeIn(), m_gen.TimeOut()));
    hdr.SetNormalAmount(RoundAmount(emp.GP() / PeriodDays()));
    hdr.SetKeterangan(QStringLiteral("AutoGenerated"));
    if (!hdr.Save(true))
        return;
    det.SetTCID(hdr.TCID());
    det.SetTanggal(Date{std::floor(m_period.DateStart().value) + (n - 1)});
    det.SetTimeIn(m_gen.TimeIn());
    det.SetTimeOut(m_gen.TimeOut());
    det.SetShiftCode(m_gen.Shift());
    det.Save(true);
}

void SetStatusText(const QString& text)
{
    if (gMainForm)
        gMainForm->SetStatus(text);
}

} // namespace

int CAbsen::PauseMs()
{
    return g_pauseMs;
}

void CAbsen::SetPauseMs(int ms)
{
    g_pauseMs = ms < 0 ? 0 : ms;
}

int16_t CAbsen::HoursBetween(Date a, Date b)
{
    return ToInteger(FloorDiv(Secs(b), 3600) - FloorDiv(Secs(a), 3600));
}

void CAbsen::AutoGenerated(const QString& sPeriodYYYYMM)
{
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
        const long days = Variant(period.DateEnd().value - period.DateStart().value + 1).toLong();
        for (long n = 1; n <= days; ++n) {
            const QString sheetId = QStringLiteral("T") + sPeriodYYYYMM + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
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
                bar.DelayProgBar(int16_t(g_pauseMs));
                run.Card(*emp, sheet.TCID() + emp->NIP(), int(n));
            }
        }

        QApplication::restoreOverrideCursor();
        hourglass = false;
        bar.SetProgBarPos(0);
        ui::MsgBox(QStringLiteral("Selesai di generate, selanjutnya anda bisa lihat di Daftar Absensi "
                                  "Karyawan untuk diperbaiki apabila diperlukan."),
                   ui::vbInformation);
    } catch (...) {
        if (hourglass)
            QApplication::restoreOverrideCursor();
        ReportDatabaseError(QStringLiteral("AutoGenerated"));
    }
}
