#pragma once
// Module BLaporan: the list reports of the main window's menu tree ("DaftarAbsensi",
// "LaporanSlipGaji", "DaftarKaryawan"). Each opens its report of the program folder in
// the preview window; the two that ask for a code first do nothing when none is picked.

#include <QString>
#include <functional>

// The attendance list of one daily sheet (DaftarAbsen.Rpt).
void ReportDaftarAbsensi();
// The pay-slip list of one pay period (SlipGajiAll.Rpt).
void ReportLaporanSlipGaji();
// The employee list (EmployeeList.Rpt), without a pick.
void ReportDaftarKaryawan();

namespace blaporan {
// How the launchers ask for a code: the rows of a query in the pick dialog; the picked
// text, or the empty text when nothing is picked. Tests install their own.
using Picker = std::function<QString(const QString& sql)>;
Picker SetPicker(Picker picker);

// The pick of a pay period: the codes of table PeriodID, sorted.
inline constexpr const char* PayPeriodPick = "select ket from periodid order by ket";

// Asks for a code from the rows of SQL, the pick dialog naming what it picks (`what`): the
// picked text, or the empty text when none is picked. A pick list that cannot be read is
// told in the error box under procName and gives the empty text.
QString PickCode(const QString& sql, const QString& procName, const QString& what = QString());
} // namespace blaporan
