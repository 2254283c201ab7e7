#pragma once
// Date texts of the SQL layer: the storage text of a date column ("YYYY-MM-DD HH:MM:SS")
// and the forms that statements write dates in (#1/31/2024#, #2024-01-31 08:05:00#,
// '1/31/2024', '12-30-1899 08:00:00', '8:05:00 AM').

#include <QDate>
#include <QString>
#include <QTime>

namespace ado::jet {

struct DateTimeParts {
    QDate date;        // 1899-12-30 when the text held a time of day only
    QTime time;        // 00:00:00 when the text held a date only
};

// The year, month and day of the day a stored date begins with ("yyyy-MM-dd", alone or before
// a blank and its time, which is not read), without a calendar's arithmetic; false for any
// other text or an impossible day.
bool StorageDayFields(const char* text, qsizetype size, int fields[3]);
// The year, month, day, hour, minute and second of a date in its storage form (as
// ParseStorageText reads it), without a calendar's arithmetic; false for any other text.
bool StorageFields(const char* text, qsizetype size, int fields[6]);
// Reads a date in the storage form only ("yyyy-MM-dd HH:mm:ss", `size` bytes at `text`);
// false for any other text. The quick path of ParseDateText.
bool ParseStorageText(const char* text, qsizetype size, DateTimeParts* out);
// Reads a date in the storage form or one of the literal forms. Month before day in the
// slash and dash forms (M/d/yyyy, M-d-yyyy); two-digit years 00-29 are 2000-2029, 30-99 are
// 1930-1999. False for anything else, including impossible dates.
bool ParseDateText(const QString& text, DateTimeParts* out);

// "YYYY-MM-DD HH:MM:SS".
QString StorageText(const QDate& date, const QTime& time);
inline QString StorageText(const DateTimeParts& p) { return StorageText(p.date, p.time); }

// Days since 30 December 1899 with the time of day as the fraction, and back. A date
// holds 1 January 100 to 31 December 9999: a day number outside, or one whose time rounds
// to the second past the last day, gives false.
double SerialFromParts(const DateTimeParts& p);
bool PartsFromSerial(double serial, DateTimeParts* out);
// Whether a day lies within 1 January 100 and 31 December 9999.
bool InDateRange(const QDate& date);

inline const QDate BaseDate{1899, 12, 30};

} // namespace ado::jet
