/*
 * Describes table TEMP for the record base and registers the class; the accessors are in TEMP.h.
 */
#include "TEMP.h"

const rekamor::TableDef& TEMP::Definition()
{
    // Built once, on the first call, then shared by reference. The order of the calls gives each
    // field its index, counted from 0: AccountNo is 0, Salary 33, SalaryNo 34. Moving a call means
    // renumbering the properties in TEMP.h.
    static const rekamor::TableDef def = rekamor::TableDef("TEMP", "TEMP", "SalaryNo", rekamor::KeyKind::K4)
        .Text("AccountNo").Double("BJabatanG").Integer("DayAlpha").Integer("DayIjinK").Integer("DayIjinP")
        .Integer("DayIN").Integer("DaySDSK").Integer("DaySTSK").Text("Dept").Text("Divisi").Text("EmpLevel")
        .Text("EmployeeID").Text("EmpType").Double("GrossIncome").Double("Incentive").Double("Jamsostek")
        .Double("LoanInstallment").Text("Marital").Text("Nama").Double("NetIncome").Integer("OTHour")
        .Text("PaycheckNo").Text("PayPeriod").Text("PeriodEnd").Text("PeriodStart").Double("PKP")
        .Text("Position").Double("PotonganLain").Double("PPH21Dibayar").Double("PPH21Pemerintah")
        .Double("PPH21Terutang").Text("PrintDate").Double("PTKP").Double("Salary").Long("SalaryNo")
        .Double("SC").Double("SignAccount").Double("TJabatan").Double("TKesehatan").Double("TLain")
        .Double("TMakan").Double("TotalPotongan").Double("TTransport").Double("UnpaidLeave")
        .Double("WageOverTime");
    return def;
}

REKAMOR_REGISTER(TEMP);
