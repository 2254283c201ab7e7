#include "Paycheck.h"

#include "Globals.h"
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

HeldPayPeriod::HeldPayPeriod(const QString& c, const variant::Date& s, const variant::Date& e)
    : code(c), start(s), end(e), m_outer(t_held)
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

void Paycheck::PrepareSave()
{
    if (IsDeleted())
        return;
    static const int payPeriod = Definition().IndexOf(QStringLiteral("PayPeriod"));
    static const int periodStart = Definition().IndexOf(QStringLiteral("PeriodStart"));
    static const int periodEnd = Definition().IndexOf(QStringLiteral("PeriodEnd"));
    if (const HeldPayPeriod* held = HeldPayPeriod::Of(PayPeriod())) {
        if (HasStoredKey() && !ChangedSinceLoad(payPeriod))
            return;
        Put(periodStart, rekamor::Variant(held->start));
        Put(periodEnd, rekamor::Variant(held->end));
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
    if (HasStoredKey() && !ChangedSinceLoad(payPeriod))
        return;
    for (const auto& [column, field] : {std::pair{0, periodStart}, std::pair{1, periodEnd}})
        if (const rekamor::Variant date = rs[column].Value(); !date.isNull() && !date.isEmpty())
            Put(field, rekamor::Variant(date.toDate()));
}

REKAMOR_REGISTER(Paycheck);
