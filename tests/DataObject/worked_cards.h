#pragma once
// A site's daily-paid staff and their cards of a worked day, as the records the card rule
// reads (overtime orders, the shift plan) find them: HRN, 150,000 a day, 20,000 an hour of
// overtime, 15,000 meal; worked 07:55-20:05 and priced on the working day 08:00-17:00:
// 07:55-17:00 is 9.0833 normal hours, and without an order 17:00-20:05 3 hours of
// overtime, 60,000.

#include "Globals.h"

#include <QString>
#include <QStringList>

namespace workedcards {

inline void Run(const QString& sql, const ado::Parameters& params)
{
    rekamor::SharedConnection()->Execute(sql, params);
}

inline void Staff(const QStringList& nips)
{
    for (const QString& nip : nips)
        Run("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan) VALUES (?, ?, 'HRN', 150000, 20000, 15000)",
            {rekamor::Variant(nip), rekamor::Variant("Karyawan " + nip)});
}

inline QString CardOf(const QString& nip, QString day)
{
    return "T" + day.remove('-') + nip;
}

// The card of `nip` on `day` (yyyy-MM-dd), worked 07:55-20:05 and priced with `otHours` of
// overtime from 17:00 (3 without an order).
inline void WorkedCard(const QString& nip, const QString& day, int otHours = 3)
{
    using rekamor::Variant;
    const QString tcid = CardOf(nip, day);
    const QString otEnd = otHours == 3 ? "20:05:00" : QStringLiteral("%1:00:00").arg(17 + otHours);
    Run("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, OTHours, NormalAmount, OTAmount, TotalUangMakan,"
        " Origin) VALUES (?, ?, 'OUT', 9.0833, ?, 150000, ?, 15000, 'Punched')",
        {Variant(tcid), Variant(nip), Variant(otHours), Variant(otHours * 20000.0)});
    Run("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeINOT, TimeOutOT, ShiftCode, BeriUangMakan)"
        " VALUES (?, ?, ?, ?, ?, ?, '', -1)",
        {Variant(tcid), Variant(day + " 00:00:00"), Variant(day + " 07:55:00"), Variant(day + " 20:05:00"),
         Variant(day + " 17:00:00"), Variant(day + " " + otEnd)});
}

} // namespace workedcards
