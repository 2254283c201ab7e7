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
} // namespace blaporan
