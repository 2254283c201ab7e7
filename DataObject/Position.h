/*
 * Declares the Position record and its list; each accessor's number is its column's place in the
 * definition's chain, from 0.
 */
#pragma once
// The positions (table Position).

#include "BusinessList.h"

class PositionList;

class Position : public rekamor::Business<Position, PositionList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(PositionKode, 0)
    REKAMOR_TEXT(PositionName, 1)
    REKAMOR_DATE(CreationDate, 2)
    REKAMOR_TEXT(Keterangan, 3)
};

class PositionList : public rekamor::BusinessList<Position> {};
