/*
 * Declares the employee master form, with general fields above a strip of tabs, and a list that
 * can be edited in place. Three specs work together by name: the fields point to their tab page
 * through container, the lookups point to fields, and the grids point to pages. Renaming a page or
 * field in one spec therefore means changing it in the others. As on the plain employee screens,
 * saving and deleting first pass through employeequestions.
 */
#include "employee/frmEmployeeMaster.h"

#include "employee/employeelayout.h"
#include "employee/employeequestions.h"

#include "ZIDUDDataSource.h"
#include "automation/dispatch.h"

namespace {

using namespace employeelayout;

// The focus runs down the upper area's left column, then its right one, then the pages
// in tab order, each page's left column first.
const screens::DetailSpec& DetailDeclaration()
{
    // The wider step moves the right column's label to 100 + 4300 = 4400 and its control to 5700,
    // which ends at 7700 in a window 9000 wide.
    static const PairColumns up{.step = 4300};
    // On a page the rows start at 200 instead of 600, as positions count from the page named in
    // container. The default step puts column 1's label at 3600 and its control at 4900.
    static const PairColumns umum{.top = 200, .container = "pageUmum"};
    static const PairColumns pendapatan{.top = 200, .container = "pagePendapatan"};
    static const PairColumns potongan{.top = 200, .container = "pagePotongan"};
    // The fields above the tabs must end before the strip at 3500: the last one, HP in row 7, has
    // top 600 + 7 * 360 = 3120 and ends at 3420. Alamat is 2800 wide, from 1400 to 4200, to stay
    // clear of the right column's labels at 4400. Status is built by a lambda called on the spot,
    // because its width is cut from 2000 to 800 after Text returns; the lambda needs no capture
    // since up is static.
    static const screens::DetailSpec decl{
        .formName = "frmEmployeeMaster",
        .className = "EmployeeMaster",
        .caption = "EmployeeMaster",
        .keyProperty = "NIP",
        .width = 9000,
        .height = 7300,
        .fields = {
            Text(up, "NIP", 0, 0),
            Text(up, "Nama", 0, 1),
            Date(umum, "TglLahir", 0, 0),
            Combo(umum, "Agama", 0, 1),
            Combo(umum, "Kelamin", 0, 2),
            [] { auto f = Text(up, "Status", 1, 3); f.control.width = 800; return f; }(),
            Text(umum, "IDKTPNo", 0, 3),
            Date(up, "HiredDate", 1, 4),
            Text(up, "EmpType", 1, 5),
            Combo(up, "Dept", 1, 0),
            Combo(up, "Divisi", 1, 1),
            Text(umum, "EmpLevel", 1, 1),
            Combo(up, "Position", 1, 2),
            Text(umum, "Supervisor", 1, 2),
            Text(umum, "PayPeriod", 0, 5),
            Address(up, "Alamat", 0, 2, 3, 2800),
            Text(up, "KodePos", 0, 5),
            Text(up, "Telpon", 0, 6),
            Text(up, "HP", 0, 7),
            Amount(pendapatan, "GP", 0, 0),
            Amount(pendapatan, "TJabatan", 0, 1),
            Amount(pendapatan, "TTransport", 0, 2),
            Amount(pendapatan, "TMakan", 0, 3),
            Amount(pendapatan, "Incentive", 0, 4),
            Amount(pendapatan, "SC", 1, 0),
            Rate(pendapatan, "RateOT", 1, 1),
            Amount(pendapatan, "TKesehatan", 1, 2),
            Amount(pendapatan, "TLain", 1, 3),
            Amount(potongan, "BJabatanG", 0, 0),
            Amount(potongan, "IuranTHT", 0, 1),
            Amount(potongan, "BLain", 0, 2),
            Text(umum, "Perusahaan", 1, 0),
            Text(umum, "PathImage", 0, 4),
            Text(umum, "AccountInfo", 1, 3),
        },
    };
    return decl;
}

// Light blue window and tab strip; the tab "Potongan" is shown when the window opens. The
// grids only show the child lists: no editor opens, and nothing in them is saved here.
const screens::MasterSpec& MasterDeclaration()
{
    // Pages are counted from 0, so selected = 2 is the third one, pagePotongan. The strip ends at
    // 3500 + 3700 = 7200, within the form's height of 7300. The first three pages hold the fields
    // placed by container; the last three hold one grid each. The five lookups match the five
    // Combo fields of the form, so a new combo box needs an entry here to get a list.
    static const screens::MasterSpec decl{
        .tabs = {.at = {100, 3500, 8800, 3700},
                 .pages = {{"pageUmum", "Umum"}, {"pagePendapatan", "Pendapatan"}, {"pagePotongan", "Potongan"},
                           {"pagePayCheck", "Pay Check"}, {"pageTimeCard", "Time Card"},
                           {"pageRiwayatJabatan", "Riwayat Jabatan"}},
                 .selected = 2},
        .lookups = {{"Agama", "LoadListagama"}, {"Kelamin", "LoadListJenisKelamin"}, {"Dept", "LoadListDepartments"},
                    {"Divisi", "LoadListDivision"}, {"Position", "LoadListPosition"}},
        .grids = {{.page = "pagePayCheck", .listProperty = "PayCheckList", .allowAddNew = true},
                  {.page = "pageTimeCard", .listProperty = "TimeCardHeaderList", .allowAddNew = true},
                  {.page = "pageRiwayatJabatan", .listProperty = "RiwayatJabatanList", .allowAddNew = true}},
        .backColor = QColor(0x96, 0xCC, 0xFE),
    };
    return decl;
}

// Edited in place: every column opens its editor, the key included; the combo columns
// have no items, so nothing can be picked there. 1000 twips a column, Nama 2000.
const screens::ListSpec& ListDeclaration()
{
    // The columns keep the order of the form's fields, and each passes its width explicitly: 33
    // columns of 1000 and Nama with 2000 make 35000 twips in all. allowAddNew and allowUpdate are
    // what set this list apart from the read-only employee list.
    static const screens::ListSpec decl{
        .formName = "frmEmployeeMasterList",
        .className = "EmployeeMaster",
        .caption = "Record list of EmployeeMaster",
        .keyProperty = "NIP",
        .allowAddNew = true,
        .allowUpdate = true,
        .columns = {
            TextColumn("NIP", 1000), TextColumn("Nama", 2000), DateColumn("TglLahir", 1000),
            ComboColumn("Agama", 1000), ComboColumn("Kelamin", 1000), TextColumn("Status", 1000),
            TextColumn("IDKTPNo", 1000), DateColumn("HiredDate", 1000), TextColumn("EmpType", 1000),
            ComboColumn("Dept", 1000), ComboColumn("Divisi", 1000), TextColumn("EmpLevel", 1000),
            ComboColumn("Position", 1000), TextColumn("Supervisor", 1000), TextColumn("PayPeriod", 1000),
            TextColumn("Alamat", 1000), TextColumn("KodePos", 1000), TextColumn("Telpon", 1000),
            TextColumn("HP", 1000), AmountColumn("GP", 1000), AmountColumn("TJabatan", 1000),
            AmountColumn("TTransport", 1000), AmountColumn("TMakan", 1000), AmountColumn("Incentive", 1000),
            AmountColumn("SC", 1000), AmountColumn("RateOT", 1000), AmountColumn("TKesehatan", 1000),
            AmountColumn("TLain", 1000), AmountColumn("BJabatanG", 1000), AmountColumn("IuranTHT", 1000),
            AmountColumn("BLain", 1000), TextColumn("Perusahaan", 1000), TextColumn("PathImage", 1000),
            TextColumn("AccountInfo", 1000),
        },
        .findOptions = {"NIP", "Nama"},
        .newDetail = [] { return static_cast<DetailScreen*>(new frmEmployeeMaster); },
    };
    return decl;
}

} // namespace

// The first spec's container names refer to pages defined in the second, so the two belong
// together.
frmEmployeeMaster::frmEmployeeMaster(QWidget* parent)
    : MasterScreen(DetailDeclaration(), MasterDeclaration(), parent)
{
}

frmEmployeeMasterList::frmEmployeeMasterList(QWidget* parent) : ListScreen(ListDeclaration(), parent) {}

bool frmEmployeeMaster::AskBeforeSave()
{
    // Only the hire date can raise a question here; a false result comes from the clerk's cancel
    // and stops the save.
    return employeequestions::AskHireDate(dynamic_cast<automation::Dispatch*>(m_Obj.get()));
}

void frmEmployeeMasterList::delete_()
{
    // The questions come before the base delete_, so when the clerk refuses one record, none of
    // the selection is marked. With nothing to ask about, AskDelete returns true and the base
    // class takes over.
    if (!IsBusy() && employeequestions::AskDelete(employeequestions::SelectedRecords(*DataEditGrid1, m_ListObject.get())))
        ListScreen::delete_();
}
