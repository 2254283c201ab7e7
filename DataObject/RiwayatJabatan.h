#pragma once
// The position and salary history of the employees (table RiwayatJabatan): one dated
// entry per row under the caller's number NoJabatan, naming the employee by EmployeeID.

#include "BusinessList.h"

class RiwayatJabatanList;

class RiwayatJabatan : public rekamor::Business<RiwayatJabatan, RiwayatJabatanList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(EmployeeID, 0)
    REKAMOR_TEXT(NoJabatan, 1)
    REKAMOR_DATE(Tanggal, 2)
    REKAMOR_TEXT(Divisi, 3)
    REKAMOR_TEXT(Jenis, 4)
    REKAMOR_TEXT(Jabatan, 5)
    REKAMOR_TEXT(Supervisor, 6)
    REKAMOR_TEXT(SKNumber, 7)
    REKAMOR_DOUBLE(BJabatanG, 8)
    REKAMOR_DOUBLE(BJabatanK, 9)
    REKAMOR_DOUBLE(BLain, 10)
    REKAMOR_DOUBLE(IuranTHT, 11)
    REKAMOR_DATE(LastUpdate, 12)
    REKAMOR_DOUBLE(Salary, 13)
    REKAMOR_DOUBLE(TFungsional, 14)
    REKAMOR_DOUBLE(TJabatan, 15)
    REKAMOR_DOUBLE(TKesehatan, 16)
    REKAMOR_DOUBLE(TLain, 17)
    REKAMOR_DOUBLE(TMakan, 18)
    REKAMOR_DOUBLE(TPhone, 19)
    REKAMOR_DOUBLE(TTransport, 20)
    REKAMOR_DOUBLE(WageDay, 21)
    REKAMOR_DOUBLE(WageHour, 22)
    REKAMOR_DOUBLE(WageOverTime, 23)

    // The lookup texts of the detail screen: every employee's NIP and every division's
    // DivKode, each followed by "|". Errors reach the caller.
    QString LoadListEmployee();
    QString LoadListDivision();

protected:
    const automation::Members& DispatchMembers() const override;
};

class RiwayatJabatanList : public rekamor::RelatedList<RiwayatJabatan> {
public:
    // The history rows of the employee vNIP, narrowed by the caller's clause; each stays
    // new and clean under ":" + NoJabatan.
    bool LoadRelated(const QString& vNIP, const QString& SQLWhereClause = QString()) override;
};
