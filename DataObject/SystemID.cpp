/*
 * Describes table SystemID for the record base; the field order matches the property indexes in
 * SystemID.h.
 */
#include "SystemID.h"

const rekamor::TableDef& SystemID::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("SystemID", "SystemID", "Code", rekamor::KeyKind::K1)
        .Text("Code").Long("id").FilledByDatabase().Long("NextNumber").StoredAs("Next Number");
    return def;
}

REKAMOR_REGISTER(SystemID);
