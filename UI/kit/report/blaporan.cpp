#include "kit/report/blaporan.h"
#include "kit/report/frmpreview.h"
#include "kit/report/rptformula.h"
#include "kit/pick/picklist.h"
#include "kit/base/errors.h"

#include <QApplication>
#include <QCoreApplication>

namespace blaporan {

namespace {
Picker& picker()
{
    static Picker p;
    return p;
}
} // namespace

Picker SetPicker(Picker p)
{
    Picker before = std::move(picker());
    picker() = std::move(p);
    return before;
}

QString PickCode(const QString& sql, const QString& procName, const QString& what)
{
    try {
        return picker() ? picker()(sql) : PickFromList(sql, what);
    } catch (const variant::VbError& e) {
        // A pick list that cannot be read is told, not passed over.
        ReportError(e.number(), e.description(), procName, QStringLiteral("BLaporan"));
        return QString();
    }
}

} // namespace blaporan

namespace {

void normalPointer()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// A report of a picked code: the selection `field` = code and the criteria text
// "Periode: code". The code goes into both formulas as a quoted text constant, so
// whatever it holds stays one value.
void previewPicked(const QString& pickSql, const QString& what, const QString& file, const QString& field,
                   const QString& procName)
{
    normalPointer();
    const QString code = blaporan::PickCode(pickSql, procName, what);
    if (code.isEmpty())
        return;
    // The row at the array's upper bound stays empty: Display stops below it.
    const FormulaArray formulas{{QStringLiteral("kriteria"), report::quoteText(QStringLiteral("Periode: ") + code)}, {}};
    frmPreview::Display(QCoreApplication::applicationDirPath() + file, field + QLatin1Char('=') + report::quoteText(code),
                        formulas);
}

} // namespace

void ReportDaftarAbsensi()
{
    previewPicked(QStringLiteral("select tcid from TimeCardMaster order by tcid"), QStringLiteral("lembar absen (TCID)"),
                  QStringLiteral("\\DaftarAbsen.Rpt"),
                  QStringLiteral("left({TimeCardHeader.TCID},9)"), QStringLiteral("ReportDaftarAbsensi"));
}

void ReportLaporanSlipGaji()
{
    previewPicked(QString::fromLatin1(blaporan::PayPeriodPick), QStringLiteral("periode gaji"), QStringLiteral("\\SlipGajiAll.Rpt"),
                  QStringLiteral("{PayCheck.PayPeriod}"), QStringLiteral("ReportLaporanSlipGaji"));
}

void ReportDaftarKaryawan()
{
    normalPointer();
    frmPreview::Display(QCoreApplication::applicationDirPath() + QStringLiteral("\\EmployeeList.Rpt"), QString());
}
