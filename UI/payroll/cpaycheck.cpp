#include "payroll/cpaycheck.h"

#include "Employee.h"
#include "Paycheck.h"
#include "PeriodId.h"
#include "TimeCardDetail.h"
#include "Globals.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "ado/transaction.h"
#include "kit/progbar/cprogbar32.h"
#include "payroll/bpph21.h"
#include "shell/frmmain.h"
#include "shell/global.h"
#include "ui/msgbox.h"

#include <QApplication>
#include <optional>
#include <vector>

using variant::Variant;

namespace {

void NormalPointer()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// The government's share of the tax is the tax of this fixed monthly base less the PTKP
// (1,000,000 less 5 per cent of it).
constexpr double GovernmentBase = 950000.0;

int16_t Percent(int32_t n, int32_t count)
{
    return int16_t(RoundHalfEven(double(n) / double(count) * 100.0));
}

// What every pay check of a run is made from besides its employee: the period, and the
// tax tables and card days as the run read and worked them out once.
struct RunBasis {
    RunBasis(const PeriodId& p, const QString& c)
        : period(p), code(c), firstCardDay(TimeCardDetail::CardDay(p.DateStart())),
          lastCardDay(TimeCardDetail::CardDay(p.DateEnd()))
    {
    }
    const PeriodId& period;
    const QString code;
    const QString firstCardDay, lastCardDay;
    TaxTables taxes;
    TimeCardDetail cards;
};

// Fills the pay check of one employee (number n of the run) and computes its totals.
void BuildPaycheck(Paycheck& pay, const Employee& emp, RunBasis& run, int32_t n)
{
    const PeriodId& period = run.period;
    const QString& code = run.code;
    pay.SetEmployeeID(emp.NIP());
    // The number of the run's n-th pay check: the period code, "-" and n in four digits or more.
    pay.SetPaycheckNo(code + QLatin1Char('-') + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')));
    pay.SetAccountNo(emp.AccountInfo());
    pay.SetDept(emp.Dept());
    pay.SetDivisi(emp.Divisi());
    pay.SetEmpLevel(emp.EmpLevel());
    pay.SetPosition(emp.Position());
    pay.SetIncentive(emp.Incentive());
    pay.SetMarital(emp.Status());
    pay.SetPayDate(period.DateEnd());
    pay.SetPayPeriod(code);
    pay.SetPayType(emp.EmpType());
    pay.SetPeriodStart(period.DateStart());
    pay.SetPeriodEnd(period.DateEnd());
    pay.SetSignAccount(0);
    pay.SetBJabatanG(emp.BJabatanG());
    pay.SetTJabatan(emp.TJabatan());
    pay.SetTKesehatan(emp.TKesehatan());
    pay.SetTLain(emp.TLain());
    pay.SetTTransport(emp.TTransport());

    // The attendance of the period; the salary is the base wage, not the cards' pay.
    const std::shared_ptr<Paycheck> attendance = run.cards.LoadNipCardDays(emp.NIP(), run.firstCardDay, run.lastCardDay);
    pay.SetDayAlpha(attendance->DayAlpha());
    pay.SetDayIjinK(attendance->DayIjinK());
    pay.SetDayIjinP(attendance->DayIjinP());
    pay.SetDayIN(attendance->DayIN());
    pay.SetDaySDSK(attendance->DaySDSK());
    pay.SetDaySTSK(attendance->DaySTSK());
    pay.SetOTHour(attendance->OTHour());
    pay.SetTMakan(attendance->TMakan());
    pay.SetWageOverTime(attendance->WageOverTime());
    pay.SetSalary(emp.GP());

    pay.SetGrossIncome(pay.Salary() + pay.TJabatan() + pay.TKesehatan() + pay.TLain() + pay.TTransport() +
                       pay.TMakan() + pay.WageOverTime() + pay.UnpaidLeave() + pay.Incentive());
    pay.SetTotalPotongan(pay.SignAccount() + pay.Jamsostek() + pay.PotonganLain());
    pay.SetPTKP(run.taxes.PTKP(pay.Marital()).toDouble());
    pay.SetPKP(pay.GrossIncome() - pay.BJabatanG() - pay.PTKP());
    pay.SetPPH21Terutang(run.taxes.PPh21(ToCurrency(pay.PKP())).toDouble());
    pay.SetPPH21Pemerintah(run.taxes.PPh21(ToCurrency(GovernmentBase - pay.PTKP())).toDouble());
    pay.SetPPH21Dibayar(pay.PPH21Terutang() > pay.PPH21Pemerintah() ? pay.PPH21Terutang() - pay.PPH21Pemerintah() : 0.0);
    // The employee's deductions take the tax the employee pays; the government's share
    // is borne by the government.
    pay.SetTotalPotongan(pay.TotalPotongan() + pay.PPH21Dibayar());
    pay.SetNetIncome(pay.GrossIncome() - pay.TotalPotongan());
}

QString AlreadyGenerated()
{
    return QStringLiteral("Periode tersebut sudah ada data \nTidak bisa diteruskan ?");
}

// The period of the run under way in this program, none between runs.
std::optional<QString>& RunningPeriod()
{
    static std::optional<QString> period;
    return period;
}

// What stops a run that has begun: the reason, for the clerk.
struct RunStop {
    QString why;
};

QString ErrorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RunStop& stop) {
        return stop.why;
    } catch (const variant::VbError& e) {
        return QStringLiteral("[%1] %2").arg(e.number()).arg(e.description());
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Automation error");
    }
}

// A missing base wage would read as 0 and pay the employee nothing: such an employee stops
// the run before anything is written, named in nip and nama.
void RefuseMissingBaseWage(QString* nip, QString* nama)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select NIP, Nama from Employee where GP is null"), *rekamor::SharedConnection(),
            ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (rs.Eof())
        return;
    *nip = rs["NIP"].Value().isNull() ? QString() : rs["NIP"].Value().toString();
    *nama = rs["Nama"].Value().isNull() ? QString() : rs["Nama"].Value().toString();
    rs.Close();
    throw RunStop{QStringLiteral("Gaji pokok (GP) karyawan ini kosong.")};
}

// Saves the run's first pay check only while the period has no other pay check, both in one
// write transaction: a run of the same period in this or another program that got there
// first holds the period, and this run then writes nothing. False when the period is held.
bool ClaimPeriod(Paycheck& pay, const QString& code)
{
    ado::Transaction transaction(*rekamor::SharedConnection());
    ado::Recordset rs;
    rs.Open(QStringLiteral("select count(*) as n from Paycheck where PayPeriod=?"), *rekamor::SharedConnection(),
            ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(code)});
    const bool held = rs["n"].Value().toLong() != 0;
    rs.Close();
    if (held)
        return false;
    if (!pay.Save(false))
        throw RunStop{rekamor::LastErrDescription()};
    transaction.Commit();
    return true;
}

// Removes the pay checks of a run, all in one transaction.
void RemovePayChecks(const std::vector<int32_t>& salaryNos)
{
    if (salaryNos.empty())
        return;
    ado::Transaction transaction(*rekamor::SharedConnection());
    for (const int32_t no : salaryNos)
        rekamor::SharedConnection()->Execute(QStringLiteral("DELETE FROM Paycheck WHERE SalaryNo=?"), {Variant(no)});
    transaction.Commit();
}

// The end of a run that cannot finish: its pay checks go, and the clerk learns which
// employee stopped it and why. The period can then be run again.
void Abandon(const QString& code, const QString& nip, const QString& nama, const QString& why,
             const std::vector<int32_t>& written)
{
    NormalPointer();
    QString removed = QStringLiteral("Slip gaji periode ini dari proses ini sudah dihapus, periode bisa di generate "
                                     "lagi setelah diperbaiki.");
    try {
        RemovePayChecks(written);
    } catch (...) {
        removed = QStringLiteral("Slip gaji yang sudah dibuat (%1) tidak bisa dihapus: %2")
                      .arg(written.size())
                      .arg(ErrorText(std::current_exception()));
    }
    const QString who = nip.isEmpty() && nama.isEmpty() ? QString()
                                                        : QStringLiteral(" pada NIP %1 (%2)").arg(nip, nama);
    ui::MsgBox(QStringLiteral("Generate slip gaji periode %1 dibatalkan%2:\n%3\n\n%4").arg(code, who, why, removed),
               ui::vbCritical);
}

} // namespace

void CPayCheck::AutoGenerated(const QString& sPeriodYYYYMM)
{
    const QString code = sPeriodYYYYMM;
    // The message loop runs between employees, so the menu can start a run inside this one.
    if (RunningPeriod()) {
        if (RunningPeriod()->compare(code, Qt::CaseInsensitive) == 0)
            ui::MsgBox(AlreadyGenerated(), ui::vbExclamation);
        else
            ui::MsgBox(QStringLiteral("Generate slip gaji periode %1 sedang berjalan, \nTunggu sampai selesai.")
                           .arg(*RunningPeriod()),
                       ui::vbExclamation);
        return;
    }
    RunningPeriod() = code;
    struct EndOfRun {
        ~EndOfRun() { RunningPeriod().reset(); }
    } endOfRun;

    std::vector<int32_t> written;   // the pay checks this run has saved
    QString nip, nama;              // the employee being worked on
    try {
        const auto existing = Paycheck().LoadList(QStringLiteral(" where PayPeriod=") + ado::QuoteText(code), false);
        if (!existing)
            throw variant::VbError(91, QStringLiteral("Object variable or With block variable not set"));
        if (existing->Count() != 0) {
            ui::MsgBox(AlreadyGenerated(), ui::vbExclamation);
            return;
        }
        PeriodId period;
        if (!period.LoadByKode(code, true)) {
            ui::MsgBox(QStringLiteral("Periode tersebut belum terdaftar, \nTolong cek setting periode "), ui::vbExclamation);
            return;
        }

        CProgBar32 bar;
        ShowStatusProgress(bar);
        if (gMainForm)
            gMainForm->SetStatus(QStringLiteral("Loading Data..."));
        bar.SetProgBarPos(0);
        int32_t n = 0;
        QApplication::setOverrideCursor(Qt::WaitCursor);

        const auto employees = Employee().LoadList(QString(), false);
        if (!employees)
            throw variant::VbError(91, QStringLiteral("Object variable or With block variable not set"));
        RefuseMissingBaseWage(&nip, &nama);
        RunBasis run(period, code);
        const int32_t count = employees->Count();
        for (const std::shared_ptr<Employee>& emp : employees->NewEnum()) {
            nip = emp->NIP();
            nama = emp->Nama();
            ++n;
            bar.SetProgBarPos(Percent(n, count));
            Paycheck pay;
            BuildPaycheck(pay, *emp, run, n);
            if (written.empty()) {
                if (!ClaimPeriod(pay, code)) {
                    NormalPointer();
                    bar.SetProgBarPos(0);
                    ui::MsgBox(AlreadyGenerated(), ui::vbExclamation);
                    return;
                }
            } else if (!pay.Save(true)) {
                throw RunStop{rekamor::LastErrDescription()};
            }
            written.push_back(pay.SalaryNo());
            bar.PaceEvents();
        }

        NormalPointer();
        bar.SetProgBarPos(0);
        ui::MsgBox(QStringLiteral("Selesai di generate, selanjutnya anda bisa lihat di Daftar Slip Gaji untuk "
                                  "diperbaiki apabila diperlukan."),
                   ui::vbInformation);
    } catch (const RunStop& stop) {
        Abandon(code, nip, nama, stop.why, written);
    } catch (...) {
        Abandon(code, nip, nama, ErrorText(std::current_exception()), written);
    }
}
