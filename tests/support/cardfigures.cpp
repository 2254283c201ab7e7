/*
 * Reads one card's sums back from TimeCardHeader and joins them into a single text, or gives a
 * fixed marker when no row has that id.
 */
#include "cardfigures.h"

#include "ado/recordset.h"

QString CardFigures(ado::Connection& db, const QString& tcid)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select NormalHours, OTHours, OTAmount, NormalAmount, TotalUangMakan from TimeCardHeader "
                           "where TCID=?"),
            db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {variant::Variant(tcid)});
    if (rs.Eof())
        return QStringLiteral("<no card>");
    const auto of = [&](int i) { return rs[i].Value().toDouble(); };
    // The last four figures use the default six significant digits: 150000 prints in full, 1500000
    // as 1.5e+06.
    const QString text =
        QStringLiteral("%1 h, %2 h %3, %4 %5").arg(of(0), 0, 'f', 4).arg(of(1)).arg(of(2)).arg(of(3)).arg(of(4));
    rs.Close();
    return text;
}
