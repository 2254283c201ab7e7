#include "attendance/cabsen.h"

#include "Employee.h"
#include "OvertimeDetail.h"
#include "PeriodId.h"
#include "Shift.h"
#include "ShiftEmployee.h"
#include "TimeCardDetail.h"
#include "TimeCardHeader.h"
#include "TimeCardMaster.h"
#include "cardrule.h"
#include "kit/progbar/cprogbar32.h"
#include "shell/frmmain.h"
#include "kit/base/errors.h"
#include "shell/global.h"
#include "shell/statusbar.h"
#include "system_variable.h"
#include "ui/msgbox.h"

#include <QApplication>
#include <QCursor>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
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

QString DayText(long long day)
{
    return variant::DateTimeFromDate(FromSecs(day)).date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString TimeText(long long t)
{
    return variant::DateTimeFromDate(FromSecs(t)).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// A card that cannot be worked out: what is wrong with it, in the user's words.
struct CardProblem {
    QString what;
};

// The lookups of the run: made on first use, kept for the run.
struct Lookups {
    std::shared_ptr<ShiftEmployee> plan;
    std::shared_ptr<OvertimeDetail> overtime;
    std::optional<std::vector<cardrule::Shift>> shifts;
    std::optional<cardrule::Shift> workingDay;

    ShiftEmployee& Plan() { return *(plan ? plan : plan = std::make_shared<ShiftEmployee>()); }
    OvertimeDetail& Overtime() { return *(overtime ? overtime : overtime = std::make_shared<OvertimeDetail>()); }

    // Every shift code, in the table's order.
    const std::vector<cardrule::Shift>& Shifts()
    {
        if (!shifts) {
            shifts.emplace();
            const auto list = ::Shift().LoadList(QString());
            if (!list)
                throw variant::VbError::make(91);
            for (const auto& shift : list->NewEnum())
                shifts->push_back(cardrule::Shift{shift->Code(), int(TimeOfDaySecs(shift->TimeIn())),
                                                  int(TimeOfDaySecs(shift->TimeOut()))});
        }
        return *shifts;
    }

    // The start and end of the working day: the settings' times of day, or the fallbacks.
    const cardrule::Shift& WorkingDay()
    {
        if (!workingDay) {
            system_variable setting;
            const auto read = [&setting](const QString& name, const QString& fallback) {
                const QString value = setting.LoadByVarName(name) ? setting.VarValue() : fallback;
                return int(TimeOfDaySecs(Variant(value).toDate()));
            };
            workingDay = cardrule::Shift{QString(), read(QStringLiteral("JamAwal"), QStringLiteral("08:00")),
                                         read(QStringLiteral("JamAkhir"), QStringLiteral("17:00"))};
        }
        return *workingDay;
    }

    // The window of employee nip on `day`; `unknownCode` gets a planned code that names no shift.
    cardrule::Window WindowOf(const QString& nip, long long day, std::optional<long long> clockIn, QString& unknownCode)
    {
        const QDate date = variant::WallDateTimeFromDate(FromSecs(day)).date();
        const cardrule::Shift* planned = nullptr;
        if (Plan().LoadNipTanggal(nip, FromSecs(day))) {
            const QString code = Plan().ShiftCode();
            for (const cardrule::Shift& shift : Shifts())
                if (!planned && shift.code.compare(code, Qt::CaseInsensitive) == 0)
                    planned = &shift;
            if (!planned && !code.isEmpty())
                unknownCode = code;
        }
        return cardrule::WindowOf(date, planned, Shifts(), WorkingDay(), clockIn);
    }

    std::optional<cardrule::Order> OrderOf(const QString& nip, long long day)
    {
        if (!Overtime().LoadNipTanggal(nip, FromSecs(day)))
            return std::nullopt;
        return cardrule::Order{int(TimeOfDaySecs(Overtime().TimeIn())), int(TimeOfDaySecs(Overtime().TimeOut()))};
    }
};

class Run {
public:
    Run(const CAbsen& gen, const PeriodId& period)
        : m_gen(gen),
          m_periodDays(cardrule::DaysOf(variant::WallDateTimeFromDate(period.DateStart()).date(),
                                        variant::WallDateTimeFromDate(period.DateEnd()).date()))
    {
    }

    // Makes or works out the card of employee emp on the day `day` (seconds, midnight).
    void Card(const Employee& emp, const QString& sheetId, long long day);
    const QStringList& Notes() const { return m_notes; }

private:
    void Work(const Employee& emp, TimeCardHeader& hdr, TimeCardDetail& det, long long day);
    void Note(const Employee& emp, long long day, const QString& what)
    {
        m_notes << QStringLiteral("%1, %2: %3").arg(emp.NIP(), DayText(day), what);
    }

    const CAbsen& m_gen;
    const int m_periodDays;
    Lookups m_look;
    QStringList m_notes;
};

void Run::Card(const Employee& emp, const QString& sheetId, long long day)
{
    const QString cardId = cardrule::CardId(sheetId, emp.NIP());
    TimeCardHeader hdr;
    const bool hasHeader = hdr.LoadTCID(cardId, true);
    if (!hasHeader)
        hdr.SetTCID(cardId);
    const QString given = hdr.Status();
    if (hasHeader && !given.isEmpty() && !cardrule::IsWorked(given) && !cardrule::IsAbsent(given))
        return;   // a supervisor's status, or a card still open: it stays as it is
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
        det.SetBeriUangMakan(cardrule::IsWorked(m_gen.Status()));
    }
    if (hdr.Status().isEmpty())
        hdr.SetStatus(m_gen.Status());
    hdr.SetNIP(emp.NIP());

    try {
        Work(emp, hdr, det, day);
    } catch (const CardProblem& p) {
        Note(emp, day, p.what + QStringLiteral("; kartu tidak diproses"));
        return;
    }
    // The run's remark goes on the cards it makes, and on those whose figures it changed
    // while they had no remark of their own.
    const QString remark = hdr.Keterangan();
    if (!hasHeader || ((remark.isEmpty() || remark == QLatin1String("AutoGenerated")) && hdr.ChangedSinceLoad()))
        hdr.SetKeterangan(QStringLiteral("AutoGenerated"));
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
    const QString status = hdr.Status();
    if (!cardrule::IsWorked(status) && !cardrule::IsAbsent(status))
        return;   // a new card with a status the rule does not price: as the wizard made it

    // The clock times on the card's day.
    const QDate date = variant::WallDateTimeFromDate(FromSecs(day)).date();
    const std::optional<long long> in = cardrule::ClockTime(Secs(det.TimeIn()), date);
    QString unknownCode;
    const cardrule::Window w = m_look.WindowOf(emp.NIP(), day, in, unknownCode);
    const std::optional<long long> out = cardrule::ClockOutOnWindow(in, cardrule::ClockTime(Secs(det.TimeOut()), date), w);
    if (in)
        det.SetTimeIn(FromSecs(*in));
    if (out)
        det.SetTimeOut(FromSecs(*out));

    cardrule::Card card;
    card.status = status;
    card.in = in;
    card.out = out;
    card.mealFlag = det.BeriUangMakan();
    card.firstOfDay = !cardrule::IsExtensionId(hdr.TCID());
    const cardrule::Employee pay{emp.EmpType(), emp.GP(), double(emp.RateOT()), emp.TMakan(), m_periodDays};
    const cardrule::Priced p =
        cardrule::PriceCard(card, w, cardrule::IsWorked(status) ? m_look.OrderOf(emp.NIP(), day) : std::nullopt, pay);
    if (p.outcome == cardrule::Outcome::ClockOutBeforeClockIn)
        throw CardProblem{QStringLiteral("jam keluar (%1) sebelum jam masuk (%2)").arg(TimeText(*out), TimeText(*in))};
    if (p.outcome == cardrule::Outcome::ClockTimesOutOfRange)
        throw CardProblem{QStringLiteral("jam kerja %1 sampai %2 di luar batas").arg(TimeText(*in), TimeText(*out))};
    if (!unknownCode.isEmpty())
        Note(emp, day, QStringLiteral("kode shift '%1' tidak terdaftar, dihitung dengan jam kerja biasa").arg(unknownCode));

    const Date noStamp = FromSecs(cardrule::NoStamp());
    det.SetTimeInOT(p.otStart ? FromSecs(*p.otStart) : noStamp);
    det.SetTimeOutOT(p.otEnd ? FromSecs(*p.otEnd) : noStamp);
    det.SetShiftCode(p.shiftCode);
    det.SetBeriUangMakan(p.mealFlag);
    hdr.SetStatus(p.status);
    hdr.SetNormalHours(p.normalHours);
    hdr.SetOTHours(p.overtimeHours);
    hdr.SetNormalAmount(p.normalAmount);
    hdr.SetOTAmount(p.otAmount);
    hdr.SetTotalUangMakan(p.meal);
}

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
    const auto cards = TimeCardHeader().LoadList(QStringLiteral(" where left(TCID,9) between ? and ? and Status=? order by TCID"),
                                                 false, {Variant(TimeCardDetail::CardDay(period.DateStart())),
                                                         Variant(TimeCardDetail::CardDay(period.DateEnd())),
                                                         Variant(cardrule::StatusIn)});
    if (!cards)
        throw variant::VbError::make(91);
    QStringList lines;
    for (const auto& card : cards->NewEnum()) {
        const QDate day = cardrule::DayOfId(card->TCID());
        lines << QStringLiteral("%1, %2").arg(card->NIP(), day.toString(QStringLiteral("dd/MM/yyyy")));
    }
    return lines;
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
            const QString sheetId = cardrule::SheetId(variant::WallDateTimeFromDate(FromSecs(day)).date());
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
        // The cards the run skipped or worked out on the working day, and the period's cards
        // still open, for the clerk to mend before the payroll run.
        const QStringList open = OpenCards(period);
        QStringList report;
        if (!run.Notes().isEmpty())
            report << QStringLiteral("Catatan generate absensi:") << Screenful(run.Notes());
        if (!open.isEmpty())
            report << QStringLiteral("Kartu masih IN (sudah absen masuk, belum absen keluar):") << Screenful(open);
        if (!report.isEmpty())
            ui::MsgBox(report.join(QLatin1Char('\n')), ui::vbExclamation);
        ui::MsgBox(QStringLiteral("Selesai di generate, selanjutnya anda bisa lihat di Daftar Absensi "
                                  "Karyawan untuk diperbaiki apabila diperlukan."),
                   ui::vbInformation);
    } catch (...) {
        if (hourglass)
            QApplication::restoreOverrideCursor();
        ReportDatabaseError(QStringLiteral("AutoGenerated"));
    }
}
