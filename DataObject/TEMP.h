/*
 * Gives typed access to one row of table TEMP, with the amounts as doubles and the day counts as
 * integers. Each property reaches its value by position, so this class and the field list in
 * TEMP.cpp must agree in order and type.
 */
#pragma once
// The print copy of a pay check (table TEMP): the pay check's columns with the employee's
// name, type and a print date, in alphabetical order; the caller gives the key SalaryNo.

#include "BusinessList.h"

// Declared ahead because TEMP's base names the list, while the list's own base names TEMP.
class TEMPList;

class TEMP : public rekamor::Business<TEMP, TEMPList> {
public:
    static const rekamor::TableDef& Definition();
    // A field added between Dept (8) and Divisi (9) would take 9 and push Divisi to WageOverTime
    // up to 10 to 45. PeriodStart, PeriodEnd and PrintDate are text, not dates.
    REKAMOR_TEXT(AccountNo, 0)
    REKAMOR_DOUBLE(BJabatanG, 1)
    REKAMOR_INTEGER(DayAlpha, 2)
    REKAMOR_INTEGER(DayIjinK, 3)
    REKAMOR_INTEGER(DayIjinP, 4)
    REKAMOR_INTEGER(DayIN, 5)
    REKAMOR_INTEGER(DaySDSK, 6)
    REKAMOR_INTEGER(DaySTSK, 7)
    REKAMOR_TEXT(Dept, 8)
    REKAMOR_TEXT(Divisi, 9)
    REKAMOR_TEXT(EmpLevel, 10)
    REKAMOR_TEXT(EmployeeID, 11)
    REKAMOR_TEXT(EmpType, 12)
    REKAMOR_DOUBLE(GrossIncome, 13)
    REKAMOR_DOUBLE(Incentive, 14)
    REKAMOR_DOUBLE(Jamsostek, 15)
    REKAMOR_DOUBLE(LoanInstallment, 16)
    REKAMOR_TEXT(Marital, 17)
    REKAMOR_TEXT(Nama, 18)
    REKAMOR_DOUBLE(NetIncome, 19)
    REKAMOR_INTEGER(OTHour, 20)
    REKAMOR_TEXT(PaycheckNo, 21)
    REKAMOR_TEXT(PayPeriod, 22)
    REKAMOR_TEXT(PeriodEnd, 23)
    REKAMOR_TEXT(PeriodStart, 24)
    REKAMOR_DOUBLE(PKP, 25)
    REKAMOR_TEXT(Position, 26)
    REKAMOR_DOUBLE(PotonganLain, 27)
    REKAMOR_DOUBLE(PPH21Dibayar, 28)
    REKAMOR_DOUBLE(PPH21Pemerintah, 29)
    REKAMOR_DOUBLE(PPH21Terutang, 30)
    REKAMOR_TEXT(PrintDate, 31)
    REKAMOR_DOUBLE(PTKP, 32)
    REKAMOR_DOUBLE(Salary, 33)
    REKAMOR_LONG(SalaryNo, 34)
    REKAMOR_DOUBLE(SC, 35)
    REKAMOR_DOUBLE(SignAccount, 36)
    REKAMOR_DOUBLE(TJabatan, 37)
    REKAMOR_DOUBLE(TKesehatan, 38)
    REKAMOR_DOUBLE(TLain, 39)
    REKAMOR_DOUBLE(TMakan, 40)
    REKAMOR_DOUBLE(TotalPotongan, 41)
    REKAMOR_DOUBLE(TTransport, 42)
    REKAMOR_DOUBLE(UnpaidLeave, 43)
    REKAMOR_DOUBLE(WageOverTime, 44)
};

class TEMPList : public rekamor::BusinessList<TEMP> {};
