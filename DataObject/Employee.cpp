#include "Employee.h"

#include "LookupText.h"

const rekamor::TableDef& Employee::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("Employee", "Employee", "NIP", rekamor::KeyKind::K1)
        .Text("NIP").Required().Text("Nama").Text("Kelamin").Text("Alamat").Text("KodePos").Text("Telpon").Text("HP")
        .Date("TglLahir").Text("Agama").Text("IDKTPNo").Text("Perusahaan").Date("HiredDate")
        .Text("Dept").Text("Divisi").Text("Position").Text("Supervisor").Text("PathImage").Text("AccountInfo")
        .Text("EmpLevel").Text("EmpType").Text("PayPeriod").Text("Status")
        .Double("GP").Double("TJabatan").Double("TMakan").Double("TTransport").Double("TKesehatan").Double("TLain")
        .Double("BJabatanG").Double("BLain").Double("Incentive").Double("IuranTHT")
        .Double("RateOT").Double("SC");
    return def;
}

QString Employee::GetNIPList()
{
    Employee source;
    return rekamor::LookupText(source, QStringLiteral("NIP"));
}

const automation::Members& Employee::DispatchMembers() const
{
    static const auto members = automation::MemberTable<Employee>(&Definition().BusinessMembers())
        .Method(QStringLiteral("GetNIPList"), [](Employee& e, std::vector<rekamor::Variant>&) {
            return rekamor::Variant(e.GetNIPList());
        });
    return members;
}

REKAMOR_REGISTER(Employee);
