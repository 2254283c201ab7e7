#pragma once
// The shift plan (table ShiftEmployee): which shift an employee works on one day, one row
// per plan entry numbered by the database (LineNumber). The sixth field is spelled "TcID"
// in the field list and the table; its property is TCID.

#include "BusinessList.h"

class ShiftEmployeeList;

class ShiftEmployee : public rekamor::Business<ShiftEmployee, ShiftEmployeeList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_LONG(LineNumber, 0)
    REKAMOR_TEXT(NIP, 1)
    REKAMOR_DATE(Tgl, 2)
    REKAMOR_TEXT(ShiftCode, 3)
    REKAMOR_TEXT(Keterangan, 4)
    REKAMOR_TEXT(TCID, 5)

    // The plan rows whose NIP matches the Like pattern, in the order that OrderByClause
    // names. No message box: the rows read before a failure, none when the select cannot
    // be opened.
    std::shared_ptr<ShiftEmployeeList> LoadByNIP(const QString& vNIP, const QString& OrderByClause = QString(),
                                                 bool GetChildren = false);
    // The lookup texts of the detail screen: every employee's NIP and every shift's code,
    // each followed by "|". Errors reach the caller.
    QString LoadListEmployee();
    QString LoadListShift();
    // Loads the first plan row of employee vNIP on the calendar day of vTanggal (its time
    // of day plays no part) and answers True; answers False and leaves the object as it
    // was when there is none. Errors reach the caller.
    bool LoadNipTanggal(const QString& vNIP, const variant::Date& vTanggal);

protected:
    const automation::Members& DispatchMembers() const override;
};

class ShiftEmployeeList : public rekamor::BusinessList<ShiftEmployee> {};
