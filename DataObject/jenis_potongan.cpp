/*
 * Builds the table's declaration once, on first use; its field order must match the accessor
 * positions.
 */
#include "jenis_potongan.h"

const rekamor::TableDef& jenis_potongan::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("jenis_potongan", "jenis_potongan", "kode", rekamor::KeyKind::K1)
        .Text("keterangan").Text("kode");
    return def;
}

REKAMOR_REGISTER(jenis_potongan);
