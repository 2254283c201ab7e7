#pragma once
// The employees' leave and absence entries (table Leaves); id is numbered by the database.
// Save refuses an entry that ends a day before it starts (DayRange.h).

#include "BusinessList.h"

class LeavesList;

class Leaves : public rekamor::Business<Leaves, LeavesList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_LONG(id, 0)
    REKAMOR_TEXT(NIP, 1)
    REKAMOR_DATE(DateStart, 2)
    REKAMOR_DATE(TimeStart, 3)
    REKAMOR_DATE(DateEnd, 4)
    REKAMOR_DATE(TimeEnd, 5)
    REKAMOR_TEXT(LeaveType, 6)
    REKAMOR_TEXT(LeaveDay, 7)

protected:
    void PrepareSave() override;
};

class LeavesList : public rekamor::BusinessList<Leaves> {};
