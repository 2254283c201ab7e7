/*
 * Describes table AbsenTipe, keyed by the text Kode, and registers its record class.
 */
#include "AbsenTipe.h"

const rekamor::TableDef& AbsenTipe::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("AbsenTipe", "AbsenTipe", "Kode", rekamor::KeyKind::K1)
        .Text("Kode").Text("Keterangan");
    return def;
}

REKAMOR_REGISTER(AbsenTipe);
