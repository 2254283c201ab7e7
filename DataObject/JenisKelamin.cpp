/*
 * Defines the one-column table layout and registers the class with the library.
 */
#include "JenisKelamin.h"

const rekamor::TableDef& JenisKelamin::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("JenisKelamin", "JenisKelamin", "Kode", rekamor::KeyKind::K1)
        .Text("Kode");
    return def;
}

REKAMOR_REGISTER(JenisKelamin);
