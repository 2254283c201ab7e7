#include "TEMP.h"

const rekamor::TableDef& TEMP::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("TEMP", "TEMP", "SalaryNo", rekamor::KeyKind::K4)
        .Text("AccountNo").Double("BJabatanG").Integer("DayAlpha").Integer("DayIjinK").Integer("DayIjinP")
        .Integer("DayIN").Integer("DaySDSK").Integer("DaySTSK").Text("Dept").Text("Divisi").Text("EmpLevel")
        .Text("EmployeeID").Text("EmpType").Double("GrossIncome").Integer("Incentive").Integer("Jamsostek")
        .Integer("LoanInstallment").Text("Marital").Text("Nama").Double("NetIncome").Integer("OTHour")
        .Text("PaycheckNo").Text("PayPeriod").Text("PeriodEnd").Text("PeriodStart").Integer("PKP")
        .Text("Position").Integer("PotonganLain").Integer("PPH21Dibayar").Integer("PPH21Pemerintah")
        .Integer("PPH21Terutang").Text("PrintDate").Integer("PTKP").Integer("Salary").Long("SalaryNo")
        .Integer("SC").Integer("SignAccount").Integer("TJabatan").Integer("TKesehatan").Integer("TLain")
        .Integer("TMakan").Double("TotalPotongan").Integer("TTransport").Integer("UnpaidLeave")
        .Integer("WageOverTime");
    return def;
}

REKAMOR_REGISTER(TEMP);
