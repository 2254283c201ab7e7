/*
 * Declares kode as the text key at position 1, behind keterangan at 0, as the accessors expect.
 */
#include "jenis_tunjangan.h"

const rekamor::TableDef& jenis_tunjangan::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("jenis_tunjangan", "jenis_tunjangan", "kode", rekamor::KeyKind::K1)
        .Text("keterangan").Text("kode");
    return def;
}

REKAMOR_REGISTER(jenis_tunjangan);
