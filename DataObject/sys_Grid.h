#pragma once
// Stored grid rows (table sys_Grid): five date, twenty number and five text cells under
// a key the caller chooses (SelectionIndex), written when the row is inserted. The text
// column "ID" is the property id.

#include "BusinessList.h"

class sys_GridList;

class sys_Grid : public rekamor::Business<sys_Grid, sys_GridList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_DATE(ColDate1, 0)
    REKAMOR_DATE(ColDate2, 1)
    REKAMOR_DATE(ColDate3, 2)
    REKAMOR_DATE(ColDate4, 3)
    REKAMOR_DATE(ColDate5, 4)
    REKAMOR_DOUBLE(ColNum1, 5)
    REKAMOR_DOUBLE(ColNum10, 6)
    REKAMOR_DOUBLE(ColNum11, 7)
    REKAMOR_DOUBLE(ColNum12, 8)
    REKAMOR_DOUBLE(ColNum13, 9)
    REKAMOR_DOUBLE(ColNum14, 10)
    REKAMOR_DOUBLE(ColNum15, 11)
    REKAMOR_DOUBLE(ColNum16, 12)
    REKAMOR_DOUBLE(ColNum17, 13)
    REKAMOR_DOUBLE(ColNum18, 14)
    REKAMOR_DOUBLE(ColNum19, 15)
    REKAMOR_DOUBLE(ColNum2, 16)
    REKAMOR_DOUBLE(ColNum20, 17)
    REKAMOR_DOUBLE(ColNum3, 18)
    REKAMOR_DOUBLE(ColNum4, 19)
    REKAMOR_DOUBLE(ColNum5, 20)
    REKAMOR_DOUBLE(ColNum6, 21)
    REKAMOR_DOUBLE(ColNum7, 22)
    REKAMOR_DOUBLE(ColNum8, 23)
    REKAMOR_DOUBLE(ColNum9, 24)
    REKAMOR_TEXT(ColStr1, 25)
    REKAMOR_TEXT(ColStr2, 26)
    REKAMOR_TEXT(ColStr3, 27)
    REKAMOR_TEXT(ColStr4, 28)
    REKAMOR_TEXT(ColStr5, 29)
    REKAMOR_TEXT(Date_Time, 30)
    REKAMOR_TEXT(id, 31)
    REKAMOR_LONG(SelectionIndex, 32)
};

class sys_GridList : public rekamor::BusinessList<sys_Grid> {};
