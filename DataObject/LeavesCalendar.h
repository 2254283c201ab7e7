#pragma once
// The holiday and collective-leave calendar (table LeavesCalendar); id is numbered by the
// database. ApplyTo and ApplyValue are kept as given. Save refuses an entry that ends a
// day before it starts (DayRange.h).

#include "BusinessList.h"

class LeavesCalendarList;

class LeavesCalendar : public rekamor::Business<LeavesCalendar, LeavesCalendarList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_LONG(id, 0)
    REKAMOR_INTEGER(Tahun, 1)
    REKAMOR_TEXT(Keterangan, 2)
    REKAMOR_DATE(DateStart, 3)
    REKAMOR_DATE(DateEnd, 4)
    REKAMOR_INTEGER(DayTotal, 5)
    REKAMOR_TEXT(ApplyTo, 6)
    REKAMOR_TEXT(ApplyValue, 7)

    // By name a Null DateStart or DateEnd is 1 January 1900; by number it stays an error.
    void SetData(int32_t Field, const rekamor::Variant& newData) override;
    void SetDataByName(const QString& FieldName, const rekamor::Variant& newData) override;

protected:
    void PrepareSave() override;
};

class LeavesCalendarList : public rekamor::BusinessList<LeavesCalendar> {};
