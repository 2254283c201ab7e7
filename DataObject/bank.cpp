/*
 * Describes the banks' table; StoredAs renames the column declared just before it, BankName.
 */
#include "bank.h"

const rekamor::TableDef& bank::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("bank", "bank", "Code", rekamor::KeyKind::K1)
        .Text("Code").Text("Address").Text("BankName").StoredAs("Name");
    return def;
}

REKAMOR_REGISTER(bank);
