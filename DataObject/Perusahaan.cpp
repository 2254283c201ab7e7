#include "Perusahaan.h"

const rekamor::TableDef& Perusahaan::Definition()
{
    // Named "perusahaan" as the type library and the error boxes name it.
    static const rekamor::TableDef def = rekamor::TableDef("perusahaan", "perusahaan", "kode", rekamor::KeyKind::K1)
        .Text("alamat").Text("fax").Long("id").FilledByDatabase().Text("kode")
        .Text("kontak").Text("nama").Text("npwp").Text("telp");
    return def;
}

REKAMOR_REGISTER(Perusahaan);
