#pragma once
// The terminal's text reports: each writes PRINT.TXT in the program folder (fixed-width
// lines ended by CR LF), opens it in the text viewer and returns the lines it wrote.

#include <QDate>
#include <QStringList>

namespace pindalo {

// The file the reports write.
QString PrintFilePath();
// Writes the lines to PRINT.TXT and opens it in the text viewer; false (after telling
// the user) when the file cannot be written.
bool WritePrintFile(const QStringList& lines);

// Cells of the layouts: text cut or padded to n, a 7-character time cell, a date as
// dd-MMM-yyyy.
QString TextCell(const QString& value, int width);
QString TimeCell(const QDateTime& time);
QString ReportDate(const QDate& date);

// A sort choice's key as the reports take it; anything else reads as "Nama".
QString SafeSortKey(const QString& sortKey);

QStringList ReportAbsensiHarian(const QDate& tanggal, const QString& sortKey);
QStringList ReportAbsensiDetailKaryawan(const QDate& from, const QDate& to, const QString& nip, const QString& sortKey);
QStringList ReportAbsensiDivisi(const QDate& from, const QDate& to, const QString& dept, const QString& divisi,
                                const QString& sortKey);
// deptName and divisiName: the names the criteria lists show, for the head lines.
QStringList ReportAbsensiSumKary(const QDate& from, const QDate& to, const QString& dept, const QString& divisi,
                                 const QString& sortKey, const QString& deptName, const QString& divisiName);

} // namespace pindalo
