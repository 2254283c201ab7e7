/*
 * Describes the tax layer table and refuses to save a rate above 1, with the test and its message
 * kept as static functions that need no record.
 */
#include "PPH.h"

#include "Globals.h"

const rekamor::TableDef& PPH::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("PPH", "PPH", "Kode", rekamor::KeyKind::K1)
        .Currency("HighValue").PayAmount().Text("Kode").Currency("LowValue").PayAmount().Single("PercentValue").PayAmount()
        .RowNamed(QStringLiteral("PPH"));
    return def;
}

bool PPH::RateBeyondOne(double rate)
{
    // Exactly 1 still passes: 0.05 and 1 are accepted, 5 is refused.
    return rate > 1.0;
}

QString PPH::RateRefusal(const QString& kode, double rate)
{
    return QStringLiteral("PPH %1: PercentValue %2 lebih dari 1; tarif diisi pecahan, bukan persen "
                          "(5 % diisi 0.05, atau diketik 5%).\r\nTidak bisa disimpan.")
        .arg(kode, QString::number(rate, 'g', 15));
}

void PPH::PrepareSave()
{
    // A deleted layer is not checked, so one stored with too high a rate can still be removed.
    if (!IsDeleted() && RateBeyondOne(variant::SingleToDouble(PercentValue())))
        rekamor::RefuseSave(RateRefusal(Kode(), variant::SingleToDouble(PercentValue())), QStringLiteral("PercentValue"));
}

REKAMOR_REGISTER(PPH);
