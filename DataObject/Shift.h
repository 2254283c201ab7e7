#pragma once
// The shift codes (table Shift): each shift's start and end as times of day on
// 30 December 1899. Load finds a shift by the beginning of its code, LoadCode by the
// whole code.

#include "BusinessList.h"

class ShiftList;

class Shift : public rekamor::Business<Shift, ShiftList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(Code, 0)
    REKAMOR_DATE(TimeIn, 1)
    REKAMOR_DATE(TimeOut, 2)

    // Loads the first shift, in the table's order, whose code begins with vCode ("_" and
    // "%" in it are Like wildcards); false, the object cleared, when there is none.
    bool Load(const QString& vCode, bool GetChildren = true);
    // Loads the shift whose code is exactly vCode (no pattern: "N" does not find "NS");
    // false, the object cleared, when there is none.
    bool LoadCode(const QString& vCode);

protected:
    const automation::Members& DispatchMembers() const override;
};

class ShiftList : public rekamor::BusinessList<Shift> {};
