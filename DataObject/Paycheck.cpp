#include "Paycheck.h"

#include "Globals.h"
#include "bpph21.h"
#include "runlock.h"
#include "ado/connection.h"
#include "ado/recordset.h"

#include <utility>

const rekamor::TableDef& Paycheck::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("Paycheck", "Paycheck", "SalaryNo", rekamor::KeyKind::K3)
        .Text("PaycheckNo").Text("EmployeeID").Required().Text("Dept").Text("Divisi").Text("EmpLevel").Text("AccountNo")
        .Date("PayDate").Date("PeriodStart").Date("PeriodEnd").Text("PayPeriod").Text("PayType")
        .Text("Position").Long("SalaryNo").Double("BJabatanG").Long("DayAlpha").Long("DayIjinK")
        .Long("DayIjinP").Long("DayIN").Long("DaySDSK").Long("DaySTSK").Double("GrossIncome")
        .Double("Incentive").Double("Jamsostek").Double("LoanInstallment").Text("Marital").Double("NetIncome")
        .Long("OTHour").Double("PKP").Double("PotonganLain").Double("PPH21Dibayar")
        .Double("PPH21Pemerintah").Double("PPH21Terutang").Double("PTKP").Double("Salary").Double("SC")
        .Double("SignAccount").Double("TJabatan").Double("TKesehatan").Double("TLain").Double("TMakan")
        .Double("TotalPotongan").Double("TTransport").Double("UnpaidLeave").Double("WageOverTime")
        .ListClass(QStringLiteral("PayCheckList"))
        .ListOrderBy(QStringLiteral("PaycheckNo"));
    return def;
}

bool PayCheckList::LoadRelated(const QString& vNIP, const QString& SQLWhereClause)
{
    return LoadRelatedRows(QStringLiteral("Select a.* From [PayCheck] as a WHERE a.[EmployeeID] = ?"),
                           {rekamor::Variant(vNIP)}, SQLWhereClause);
}

namespace {

thread_local const HeldPayPeriod* t_held = nullptr;

} // namespace

HeldPayPeriod::HeldPayPeriod(const QString& c, const variant::Date& s, const variant::Date& e, TaxTables* t)
    : code(c), start(s), end(e), taxes(t), m_outer(t_held)
{
    t_held = this;
}

HeldPayPeriod::~HeldPayPeriod()
{
    t_held = m_outer;
}

const HeldPayPeriod* HeldPayPeriod::Of(const QString& code)
{
    for (const HeldPayPeriod* held = t_held; held; held = held->m_outer)
        if (held->code.compare(code, Qt::CaseInsensitive) == 0)
            return held;
    return nullptr;
}

// The government's share of the tax is the tax of this fixed monthly base less the PTKP
// (1,000,000 less 5 per cent of it).
constexpr double GovernmentBase = 950000.0;

void Paycheck::AddUp(TaxTables& taxes)
{
    SetGrossIncome(Salary() + TJabatan() + TKesehatan() + TLain() + TTransport() + TMakan() + WageOverTime() +
                   UnpaidLeave() + Incentive());
    SetPTKP(taxes.PTKP(Marital()).toDouble());
    SetPKP(GrossIncome() - BJabatanG() - PTKP());
    SetPPH21Terutang(taxes.PPh21(ToCurrency(PKP())).toDouble());
    SetPPH21Pemerintah(taxes.PPh21(ToCurrency(GovernmentBase - PTKP())).toDouble());
    SetPPH21Dibayar(PPH21Terutang() > PPH21Pemerintah() ? PPH21Terutang() - PPH21Pemerintah() : 0.0);
    // The employee's deductions take the tax the employee pays; the government's share
    // is borne by the government.
    SetTotalPotongan(SignAccount() + Jamsostek() + PotonganLain() + PPH21Dibayar());
    SetNetIncome(GrossIncome() - TotalPotongan());
}

const QStringList& Paycheck::Figures()
{
    static const QStringList figures = {QStringLiteral("GrossIncome"), QStringLiteral("PTKP"), QStringLiteral("PKP"),
                                        QStringLiteral("PPH21Terutang"), QStringLiteral("PPH21Pemerintah"),
                                        QStringLiteral("PPH21Dibayar"), QStringLiteral("TotalPotongan"),
                                        QStringLiteral("NetIncome")};
    return figures;
}

namespace {

// A pay check of a period whose payroll run stopped before it finished is the next run's
// to remove: a value typed on it, or a delete, would be lost unnamed. Refused until the run
// has been made whole (the run itself saves under its HeldPayPeriod).
void RefuseStoppedRun(const QString& code, const QString& number)
{
    if (code.isEmpty() || HeldPayPeriod::Of(code))
        return;
    if (RunLock::Unfinished(*rekamor::SharedConnection(), RunLock::Job::Payroll, code))
        rekamor::RefuseSave(QStringLiteral("Generate slip gaji periode %1 belum selesai; jalankan lagi dulu "
                                           "(Generate Slip Gaji periode %1).\nSlip gaji %2 tidak bisa disimpan atau "
                                           "dihapus sebelum generate periode ini selesai.")
                                .arg(code, number));
}

} // namespace

void Paycheck::PrepareSave()
{
    static const int payPeriod = Definition().IndexOf(QStringLiteral("PayPeriod"));
    static const int periodStart = Definition().IndexOf(QStringLiteral("PeriodStart"));
    static const int periodEnd = Definition().IndexOf(QStringLiteral("PeriodEnd"));
    // The period the row was read with, and the one it is saved with.
    const QString stored = HasStoredKey() && !LoadedValue(payPeriod).isEmpty() ? LoadedValue(payPeriod).toString() : QString();
    RefuseStoppedRun(stored, PaycheckNo());
    if (IsDeleted())
        return;
    if (PayPeriod().compare(stored, Qt::CaseInsensitive) != 0)
        RefuseStoppedRun(PayPeriod(), PaycheckNo());
    const HeldPayPeriod* held = HeldPayPeriod::Of(PayPeriod());
    // Every save adds the pay check up afresh: its totals and tax follow its parts.
    const auto addUp = [this, held] {
        if (held && held->taxes) {
            AddUp(*held->taxes);
            return;
        }
        TaxTables taxes;
        try {
            AddUp(taxes);
        } catch (const variant::VbError& e) {
            rekamor::RefuseSave(QStringLiteral("Pajak slip gaji %1 tidak bisa dihitung: %2\nPerbaiki tabel PTKP / PPH dulu. "
                                               "Tidak bisa disimpan.")
                                    .arg(PaycheckNo(), e.description()));
        }
    };
    if (held) {
        if (!(HasStoredKey() && !ChangedSinceLoad(payPeriod))) {
            Put(periodStart, rekamor::Variant(held->start));
            Put(periodEnd, rekamor::Variant(held->end));
        }
        addUp();
        return;
    }
    ado::Recordset rs;
    rs.Open(QStringLiteral("select DateStart, DateEnd from [PeriodID] where Ket=? order by PeriodID"),
            *rekamor::SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
            {rekamor::Variant(PayPeriod())});
    if (rs.Eof())
        rekamor::RefuseSave(QStringLiteral("Periode \"%1\" slip gaji %2 belum terdaftar di Daftar Periode, \n"
                                           "Tolong cek setting periode. Tidak bisa disimpan.")
                                .arg(PayPeriod(), PaycheckNo()),
                            QStringLiteral("PayPeriod"));
    // A pay check pays the days of the period it names: a new one, or one given another
    // period, takes that period's dates, whatever the screen showed.
    if (!(HasStoredKey() && !ChangedSinceLoad(payPeriod)))
        for (const auto& [column, field] : {std::pair{0, periodStart}, std::pair{1, periodEnd}})
            if (const rekamor::Variant date = rs[column].Value(); !date.isNull() && !date.isEmpty())
                Put(field, rekamor::Variant(date.toDate()));
    rs.Close();
    addUp();
}

REKAMOR_REGISTER(Paycheck);
