/*
 * Ties the table's three columns to the record's fields, in the order the header's accessors
 * number them.
 */
#include "PTKP.h"

const rekamor::TableDef& PTKP::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("PTKP", "PTKP", "marital", rekamor::KeyKind::K1)
        .Text("marital").Double("ptkp").PayAmount().Long("no").FilledByDatabase().RowNamed(QStringLiteral("PTKP"));
    return def;
}

REKAMOR_REGISTER(PTKP);
