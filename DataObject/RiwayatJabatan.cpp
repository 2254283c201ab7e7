/*
 * Maps the job history table, loads one employee's rows, and offers the two lookup texts both as
 * methods and as properties reached by name.
 */
#include "RiwayatJabatan.h"

#include "Division.h"
#include "Employee.h"
#include "LookupText.h"

const rekamor::TableDef& RiwayatJabatan::Definition()
{
    // The order must match the accessor numbers in the header, from EmployeeID 0 to WageOverTime
    // 23; a column put in between would shift all that follow.
    static const rekamor::TableDef def = rekamor::TableDef("RiwayatJabatan", "RiwayatJabatan", "NoJabatan", rekamor::KeyKind::K1)
        .Text("EmployeeID").Text("NoJabatan").Date("Tanggal").Text("Divisi").Text("Jenis").Text("Jabatan")
        .Text("Supervisor").Text("SKNumber").Double("BJabatanG").Double("BJabatanK").Double("BLain").Double("IuranTHT")
        .Date("LastUpdate").Double("Salary").Double("TFungsional").Double("TJabatan").Double("TKesehatan")
        .Double("TLain").Double("TMakan").Double("TPhone").Double("TTransport")
        .Double("WageDay").Double("WageHour").Double("WageOverTime");
    return def;
}

QString RiwayatJabatan::LoadListEmployee()
{
    return Employee().GetNIPList();
}

QString RiwayatJabatan::LoadListDivision()
{
    Division source;
    return rekamor::LookupText(source, QStringLiteral("DivKode"));
}

const automation::Members& RiwayatJabatan::DispatchMembers() const
{
    // Built once and shared by all objects, so each lambda takes its record as an argument instead
    // of capturing one.
    static const auto members = automation::MemberTable<RiwayatJabatan>(&Definition().BusinessMembers())
        .Property(QStringLiteral("LoadListEmployee"), [](RiwayatJabatan& r) { return rekamor::Variant(r.LoadListEmployee()); })
        .Property(QStringLiteral("LoadListDivision"), [](RiwayatJabatan& r) { return rekamor::Variant(r.LoadListDivision()); });
    return members;
}

bool RiwayatJabatanList::LoadRelated(const QString& vNIP, const QString& SQLWhereClause)
{
    // The NIP is bound to the ? mark, and the caller's clause can name the history columns through
    // the alias a.
    return LoadRelatedRows(QStringLiteral("Select a.* From [RiwayatJabatan] as a WHERE a.[EmployeeID] = ?"),
                           {rekamor::Variant(vNIP)}, SQLWhereClause);
}

REKAMOR_REGISTER(RiwayatJabatan);
