#pragma once
// The pay periods (table PeriodID). The library numbers the periods itself: Save gives a
// row whose key reads 0 the next free key. A period is also found by its code Ket
// (yyyymm), and the data-source writes convert leniently (see SetDataByName).

#include "BusinessList.h"

class PeriodIDList;

class PeriodId : public rekamor::Business<PeriodId, PeriodIDList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_LONG(PeriodID, 0)
    REKAMOR_DATE(Tanggal, 1)
    REKAMOR_DATE(DateStart, 2)
    REKAMOR_DATE(DateEnd, 3)
    REKAMOR_TEXT(Status, 4)
    REKAMOR_TEXT(Ket, 5)

    // Loads the first period whose code is vPeriod; false, the object cleared, when none.
    bool LoadByKode(const QString& vPeriod, bool GetChildren = true);
    // Whether a text is a period code: six digits, the year and the month 01-12 (yyyymm).
    static bool IsPeriodCode(const QString& code);
    // A date's whole day as the stored dates begin, "YYYY-MM-DD": stored dates compared by
    // their first ten characters against it compare by day.
    static QString DayText(const variant::Date& date);
    // Whether DateEnd is a day before DateStart.
    bool EndsBeforeItStarts() const;
    // The codes of the other stored periods whose days, from DateStart to DateEnd, meet
    // this period's days (a period the object was loaded or saved as is not counted), in
    // code order. Errors reach the caller.
    QStringList OverlappingPeriods() const;
    // The greatest stored key + 1, 1 on an empty table. Reserves nothing; errors reach the
    // caller.
    int32_t NextId();

    // The key and Status take the number the value's text begins with, the dates read
    // Null as 1 January 1900, Ket reads Null as an empty text.
    void SetDataByName(const QString& FieldName, const rekamor::Variant& newData) override;

protected:
    const automation::Members& DispatchMembers() const override;
};

class PeriodIDList : public rekamor::BusinessList<PeriodId> {};
