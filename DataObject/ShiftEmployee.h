#pragma once
// The shift plan (table ShiftEmployee): which shift an employee works on one day, one row
// per plan entry numbered by the database (LineNumber). The sixth field is spelled "TcID"
// in the field list and the table; its property is TCID.
// The card rule reads the plan beside the cards (cardstore::Inputs::PlannedOf): a save or
// delete of a row prices, in its transaction, the employee-days it named before and names
// after (cardstore::OrderSaved), as Pindalo's plan grid does (cardstore::SetPlannedShift).

#include "BusinessList.h"
#include "PricedDays.h"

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
    // A NIP and a shift code typed are stored as what they name (cardstore::PlanRowRefusal:
    // the employee's NIP as table Employee holds it, the shift's code as table Shift holds
    // it; blanks around them and letter case do not count), or the save is refused: "NIP 9999
    // tidak ada di Daftar Karyawan.", "Kode shift S9 tidak ada di Daftar Shift.". A blank
    // code is no planned shift. A stored row keeps what it was read with. One row per
    // employee and day: a row whose NIP, day or code is typed for a day another row of the
    // employee plans is refused, naming that row (cardstore::SecondPlanRowRefusal).
    void PrepareSave() override;
    // The days the row named before the save and names after it are priced.
    void SaveChildren() override;
    // The days of the rows a DeleteList removes are priced once they are gone.
    std::function<void()> RowsLeaving(const QString& clause) override;
    const automation::Members& DispatchMembers() const override;

private:
    static const priceddays::Columns& DayColumns();
    priceddays::DayBefore m_before{DayColumns()};
};

class ShiftEmployeeList : public rekamor::BusinessList<ShiftEmployee> {};
