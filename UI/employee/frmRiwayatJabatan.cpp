/*
 * Describes the position history's record screen and its list as two static declarations and hands
 * them to the shared screen bases. Each constructor only passes its declaration on, so layout,
 * fields and columns are changed in the declarations and not in the classes. The two are joined by
 * the list's newDetail function, which makes the record screen, and by the same class name and key
 * property in both.
 */
#include "employee/frmRiwayatJabatan.h"

#include "employee/employeelayout.h"

namespace {

using namespace employeelayout;

// Rows 1 to 15 on the left, 16 to 24 on the right; Divisi is typed (its list is empty).
const screens::DetailSpec& DetailDeclaration()
{
    // Every field shares this row step and label width. The two numbers after a field's name are
    // its column and its row, both counted from 0, so BLain with 0, 2 stands third on the left.
    static const PairColumns c{.step = 3600, .labelWidth = 1400};
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for as long as a screen uses it.
    static const screens::DetailSpec decl{
        .formName = "frmRiwayatJabatan",
        .className = "RiwayatJabatan",
        .caption = "RiwayatJabatan",
        .keyProperty = "NoJabatan",
        .width = 7300,
        .height = 6200,
        .fields = {
            Amount(c, "BJabatanG", 0, 0),
            Amount(c, "BJabatanK", 0, 1),
            Amount(c, "BLain", 0, 2),
            Combo(c, "Divisi", 0, 3),
            Text(c, "EmployeeID", 0, 4),
            Amount(c, "IuranTHT", 0, 5),
            Text(c, "Jabatan", 0, 6),
            Text(c, "Jenis", 0, 7),
            Date(c, "LastUpdate", 0, 8),
            Text(c, "NoJabatan", 0, 9),
            Amount(c, "Salary", 0, 10),
            Text(c, "SKNumber", 0, 11),
            Text(c, "Supervisor", 0, 12),
            Date(c, "Tanggal", 0, 13),
            Amount(c, "TFungsional", 0, 14),
            Amount(c, "TJabatan", 1, 0),
            Amount(c, "TKesehatan", 1, 1),
            Amount(c, "TLain", 1, 2),
            Amount(c, "TMakan", 1, 3),
            Amount(c, "TPhone", 1, 4),
            Amount(c, "TTransport", 1, 5),
            Amount(c, "WageDay", 1, 6),
            Amount(c, "WageHour", 1, 7),
            Amount(c, "WageOverTime", 1, 8),
        },
    };
    return decl;
}

// The two dates are shown as text columns; rows are changed in the record screen only.
const screens::ListSpec& ListDeclaration()
{
    // The columns have an order of their own, employee and key first, so a new field has to be
    // entered here as well as in the record screen's declaration. Each call of newDetail makes a
    // new record screen without a parent.
    static const screens::ListSpec decl{
        .formName = "frmRiwayatJabatanList",
        .className = "RiwayatJabatan",
        .caption = "Record list of RiwayatJabatan",
        .keyProperty = "NoJabatan",
        .columns = {
            TextColumn("EmployeeID"), TextColumn("NoJabatan"), TextColumn("Tanggal"), ComboColumn("Divisi"),
            TextColumn("Jenis"), TextColumn("Jabatan"), TextColumn("Supervisor"), TextColumn("SKNumber"),
            AmountColumn("BJabatanG"), AmountColumn("BJabatanK"), AmountColumn("BLain"), AmountColumn("IuranTHT"),
            TextColumn("LastUpdate"), AmountColumn("Salary"), AmountColumn("TFungsional"), AmountColumn("TJabatan"),
            AmountColumn("TKesehatan"), AmountColumn("TLain"), AmountColumn("TMakan"), AmountColumn("TPhone"),
            AmountColumn("TTransport"), AmountColumn("WageDay"), AmountColumn("WageHour"), AmountColumn("WageOverTime"),
        },
        .newDetail = [] { return static_cast<DetailScreen*>(new frmRiwayatJabatan); },
    };
    return decl;
}

} // namespace

frmRiwayatJabatan::frmRiwayatJabatan(QWidget* parent) : DetailScreen(DetailDeclaration(), parent) {}

frmRiwayatJabatanList::frmRiwayatJabatanList(QWidget* parent) : ListScreen(ListDeclaration(), parent) {}
