/*
 * Maps the minimum wages to their table and, before a save, moves a stored row to its retyped
 * amount, since the amount is the key the save writes by.
 */
#include "UMR.h"

#include "Globals.h"
#include "ado/connection.h"

#include <QLocale>

const rekamor::TableDef& UMR::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("UMR", "UMR", "Amount", rekamor::KeyKind::K4)
        .Long("Amount").PayAmount().Text("Code").Text("Description");
    return def;
}

void UMR::PrepareSave()
{
    static const int amount = Definition().KeyIndex();
    if (IsDeleted() || !HasReadRow() || !ChangedSinceLoad(amount))
        return;
    // The table still holds the row under the amount loaded: 1,000,000 retyped as 1,200,000 is
    // looked for at 1,000,000.
    const rekamor::Variant read = LoadedValue(amount);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    if (rekamor::GetSQLValue(QStringLiteral("select count(*) from [UMR] where Amount=?"), {Value(amount)}).toLong() > 0)
        rekamor::RefuseSave(QStringLiteral("UMR %1 sudah ada; UMR %2 tidak bisa diganti menjadi %1.\r\n"
                                           "Tidak bisa disimpan.")
                                .arg(us.toString(Value(amount).toDouble(), 'f', 0), us.toString(read.toDouble(), 'f', 0)),
                            QStringLiteral("Amount"));
    // The row read takes the new amount; the save then writes its other columns by it.
    if (rekamor::SharedConnection()->Execute(QStringLiteral("UPDATE [UMR] SET Amount=? WHERE Amount=?"), {Value(amount), read})
        == 0)
        rekamor::RefuseSave(GoneMeanwhileWords());
    // Without this the save would look for the row under the amount it has just left.
    SetOldKey(Value(amount));
}

REKAMOR_REGISTER(UMR);
