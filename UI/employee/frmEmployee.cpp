/*
 * Declares the employee record form and the employee list, and puts a question to the clerk ahead
 * of saving and deleting. The layout helpers turn column and row numbers into twips, so a field is
 * moved by changing its two indexes. Saving passes through AskBeforeSave and deleting through
 * delete_, and both leave the asking to employeequestions.
 */
#include "employee/frmEmployee.h"

#include "employee/employeelayout.h"
#include "employee/employeequestions.h"

#include "ZIDUDDataSource.h"
#include "automation/dispatch.h"

namespace {

using namespace employeelayout;

// Three columns of fields; the address reaches under the middle column, whose amounts
// begin below it. The combo boxes have no list: codes are typed and stored as typed.
const screens::DetailSpec& DetailDeclaration()
{
    // All defaults: Dept at column 2, row 4 has its label at 100 + 2 * 3500 = 7100 and its control
    // at 8400, top 600 + 4 * 360 = 2040. The control ends at 10400, just inside the window's
    // 10500.
    static const PairColumns c{};
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Alamat takes rows 3 to 5: from top 1680 it is 3 * 360 - 60 = 1020 high and ends at
    // 2700, before row 6 at 2760. Its width of 5500 runs from 1400 to 6900, so rows 3 to 5 of
    // column 1 must stay empty.
    static const screens::DetailSpec decl{
        .formName = "frmEmployee",
        .className = "Employee",
        .caption = "Employee",
        .keyProperty = "NIP",
        .width = 10500,
        .height = 5900,
        .fields = {
            Text(c, "NIP", 0, 0),
            Text(c, "Nama", 0, 1),
            Combo(c, "Kelamin", 0, 2),
            Address(c, "Alamat", 0, 3, 3, c.step + c.controlWidth),
            Text(c, "KodePos", 0, 6),
            Text(c, "Telpon", 0, 7),
            Text(c, "HP", 0, 8),
            Date(c, "TglLahir", 0, 9),
            Combo(c, "Agama", 0, 10),
            Text(c, "IDKTPNo", 0, 11),
            Combo(c, "Perusahaan", 0, 12),
            Date(c, "HiredDate", 0, 13),
            Combo(c, "Dept", 2, 4),
            Combo(c, "Divisi", 2, 5),
            Combo(c, "Position", 2, 6),
            Text(c, "Supervisor", 1, 0),
            Text(c, "PathImage", 1, 1),
            Text(c, "AccountInfo", 1, 2),
            Combo(c, "EmpLevel", 2, 7),
            Combo(c, "EmpType", 2, 8),
            Text(c, "PayPeriod", 2, 9),
            Text(c, "Status", 2, 10),
            Amount(c, "GP", 1, 6),
            Amount(c, "TJabatan", 1, 7),
            Amount(c, "TMakan", 1, 8),
            Amount(c, "TTransport", 1, 9),
            Amount(c, "TKesehatan", 1, 10),
            Amount(c, "TLain", 1, 11),
            Amount(c, "BJabatanG", 1, 12),
            Amount(c, "BLain", 1, 13),
            Amount(c, "Incentive", 2, 0),
            Amount(c, "IuranTHT", 2, 1),
            Rate(c, "RateOT", 2, 2),
            Amount(c, "SC", 2, 3),
        },
    };
    return decl;
}

// Read-only: the grid shows the employees and takes deletions; an employee is edited in
// the record screen.
const screens::ListSpec& ListDeclaration()
{
    // The columns keep the order of the form's fields. No width is passed, so colWidth stays empty
    // for each of them.
    static const screens::ListSpec decl{
        .formName = "frmEmployeeList",
        .className = "Employee",
        .caption = "Record list of Employee",
        .keyProperty = "NIP",
        .columns = {
            TextColumn("NIP"), TextColumn("Nama"), ComboColumn("Kelamin"), TextColumn("Alamat"),
            TextColumn("KodePos"), TextColumn("Telpon"), TextColumn("HP"), DateColumn("TglLahir"),
            ComboColumn("Agama"), TextColumn("IDKTPNo"), ComboColumn("Perusahaan"), DateColumn("HiredDate"),
            ComboColumn("Dept"), ComboColumn("Divisi"), ComboColumn("Position"), TextColumn("Supervisor"),
            TextColumn("PathImage"), TextColumn("AccountInfo"), ComboColumn("EmpLevel"), ComboColumn("EmpType"),
            TextColumn("PayPeriod"), TextColumn("Status"),
            AmountColumn("GP"), AmountColumn("TJabatan"), AmountColumn("TMakan"), AmountColumn("TTransport"),
            AmountColumn("TKesehatan"), AmountColumn("TLain"), AmountColumn("BJabatanG"), AmountColumn("BLain"),
            AmountColumn("Incentive"), AmountColumn("IuranTHT"), AmountColumn("RateOT"), AmountColumn("SC"),
        },
        .newDetail = [] { return static_cast<DetailScreen*>(new frmEmployee); },
    };
    return decl;
}

} // namespace

frmEmployee::frmEmployee(QWidget* parent) : DetailScreen(DetailDeclaration(), parent) {}

frmEmployeeList::frmEmployeeList(QWidget* parent) : ListScreen(ListDeclaration(), parent) {}

bool frmEmployee::AskBeforeSave()
{
    // If m_Obj is null, the cast gives nullptr and AskHireDate returns true without asking.
    return employeequestions::AskHireDate(dynamic_cast<automation::Dispatch*>(m_Obj.get()));
}

void frmEmployeeList::delete_()
{
    // The busy test comes first, so a busy list neither asks nor deletes. The base delete_ runs
    // only after AskDelete has gone through all the selected records.
    if (!IsBusy() && employeequestions::AskDelete(employeequestions::SelectedRecords(*DataEditGrid1, m_ListObject.get())))
        ListScreen::delete_();
}
