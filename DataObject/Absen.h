#pragma once
// The attendance log (table Absen): free-standing clock entries as the screens enter
// them, numbered by the database (No). Employee is free text.

#include "BusinessList.h"

class AbsenList;

class Absen : public rekamor::Business<Absen, AbsenList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_LONG(No, 0)
    REKAMOR_DATE(Tgl, 1)
    REKAMOR_DATE(TimeIn, 2)
    REKAMOR_DATE(TimeOut, 3)
    REKAMOR_DOUBLE(Total, 4)
    REKAMOR_TEXT(Employee, 5)
};

class AbsenList : public rekamor::BusinessList<Absen> {};
