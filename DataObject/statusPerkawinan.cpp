/*
 * Declares the table with Code as a text key that Save writes on insert only.
 */
#include "statusPerkawinan.h"

const rekamor::TableDef& statusPerkawinan::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("statusPerkawinan", "statusPerkawinan", "Code", rekamor::KeyKind::K1)
        .Text("Code").Text("Description");
    return def;
}

REKAMOR_REGISTER(statusPerkawinan);
