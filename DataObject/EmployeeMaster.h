#pragma once
// One employee as the master screens see it (table Employee again, key NIP, in its own
// field order): the row, the lookup texts of the screens' combo boxes, and four child
// lists: the employee's own row again as an EmployeeMaster (EmployeeMasterList), the
// pay checks, the time cards and the position history.
//
// Load(NIP, true) fills all four lists; Save writes the row when changed and then,
// changed or not, saves the EmployeeMasterList items (a changed item takes this record's
// NIP first, a deleted one leaves the list), all or nothing (Cascade.h); pay checks,
// cards and history are never saved from here. Delete marks the EmployeeMasterList
// items too; the row goes as an Employee's does (DeleteEmployeeRows). CopyMe copies the EmployeeMasterList items; the copy's other three lists
// are new and empty.
//
// Field 4 is "Agama" in the field list and the table; its property is agama.

#include "BusinessList.h"
#include "Employee.h"
#include "Paycheck.h"
#include "RiwayatJabatan.h"
#include "TimeCardHeader.h"

class EmployeeMasterList;

class EmployeeMaster : public rekamor::Business<EmployeeMaster, EmployeeMasterList> {
public:
    EmployeeMaster();
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(NIP, 0)
    REKAMOR_TEXT(Nama, 1)
    REKAMOR_DATE(TglLahir, 2)
    REKAMOR_TEXT(agama, 3)
    REKAMOR_TEXT(Kelamin, 4)
    REKAMOR_TEXT(Status, 5)
    REKAMOR_TEXT(IDKTPNo, 6)
    REKAMOR_DATE(HiredDate, 7)
    REKAMOR_TEXT(EmpType, 8)
    REKAMOR_TEXT(Dept, 9)
    REKAMOR_TEXT(Divisi, 10)
    REKAMOR_TEXT(EmpLevel, 11)
    REKAMOR_TEXT(Position, 12)
    REKAMOR_TEXT(Supervisor, 13)
    REKAMOR_TEXT(PayPeriod, 14)
    REKAMOR_TEXT(Alamat, 15)
    REKAMOR_TEXT(KodePos, 16)
    REKAMOR_TEXT(Telpon, 17)
    REKAMOR_TEXT(HP, 18)
    REKAMOR_DOUBLE(GP, 19)
    REKAMOR_DOUBLE(TJabatan, 20)
    REKAMOR_DOUBLE(TTransport, 21)
    REKAMOR_DOUBLE(TMakan, 22)
    REKAMOR_DOUBLE(Incentive, 23)
    REKAMOR_DOUBLE(SC, 24)
    REKAMOR_DOUBLE(RateOT, 25)
    REKAMOR_DOUBLE(TKesehatan, 26)
    REKAMOR_DOUBLE(TLain, 27)
    REKAMOR_DOUBLE(BJabatanG, 28)
    REKAMOR_DOUBLE(IuranTHT, 29)
    REKAMOR_DOUBLE(BLain, 30)
    REKAMOR_TEXT(Perusahaan, 31)
    REKAMOR_TEXT(PathImage, 32)
    REKAMOR_TEXT(AccountInfo, 33)

    // The value of agama (read-only).
    QString AgamaIncludeLookupx() const { return agama(); }

    // The child lists themselves, never copies and never no list: Clear (and so Load)
    // replaces each by a new, empty one. Set makes the record hold the caller's list (no
    // list at all is refused with error 91); neither marks anything changed.
    const std::shared_ptr<::EmployeeMasterList>& EmployeeMasterList() const { return m_employees; }
    void SetEmployeeMasterList(std::shared_ptr<::EmployeeMasterList> list);
    const std::shared_ptr<::PayCheckList>& PayCheckList() const { return m_paychecks; }
    void SetPayCheckList(std::shared_ptr<::PayCheckList> list);
    const std::shared_ptr<::TimeCardHeaderList>& TimeCardHeaderList() const { return m_cards; }
    void SetTimeCardHeaderList(std::shared_ptr<::TimeCardHeaderList> list);
    const std::shared_ptr<::RiwayatJabatanList>& RiwayatJabatanList() const { return m_history; }
    void SetRiwayatJabatanList(std::shared_ptr<::RiwayatJabatanList> list);

    // Marks the EmployeeMasterList items deleted (each with its own items), then this one.
    void Delete() override;

    // The lookup texts: each value followed by "|", in the order the table gives its rows;
    // the empty text for a table without rows. LoadListEmployee's values are NIP + "/" +
    // Nama. Every read runs its query again. A table that cannot be read has shown the
    // library's box and reaches the caller as error 91.
    QString LoadListEmployee();
    QString LoadListagama();
    QString LoadListJenisKelamin();
    QString LoadListDepartments();
    QString LoadListDivision();
    QString LoadListPosition();

protected:
    const automation::Members& DispatchMembers() const override;
    void ClearChildren() override;
    void LoadChildren(bool GetChildren) override;
    void LoadListedChildren(bool GetChildren) override;
    void CopyChildrenTo(rekamor::BusinessBase& copy) const override;
    void SaveChildren() override;
    bool SaveLines() override;
    // The employee's save, as an Employee's (EmployeeSave).
    void PrepareSave() override;
    // A DeleteList of employees goes as each one's delete goes (DeleteEmployeeRows).
    std::function<void()> RowsLeaving(const QString& clause) override { return EmployeeRowsLeaving(clause); }
    std::function<void()> ChildrenState() const override;

public:
    EmployeeSave& SaveRules() { return m_save; }

private:
    EmployeeSave m_save;
    friend class ::EmployeeMasterList;
    // The employee's pay checks, time cards (the TimeCardHeader rows whose NIP is vNIP) and
    // position history into the three lists, each replaced first.
    void LoadRecordsOf(const QString& vNIP);

    std::shared_ptr<::EmployeeMasterList> m_employees;
    std::shared_ptr<::PayCheckList> m_paychecks;
    std::shared_ptr<::TimeCardHeaderList> m_cards;
    std::shared_ptr<::RiwayatJabatanList> m_history;
};

class EmployeeMasterList : public rekamor::RelatedList<EmployeeMaster> {
public:
    // The row of the employee vNIP, narrowed by the caller's clause, with its pay checks,
    // time cards and position history (its own EmployeeMasterList stays empty); the item
    // stays new and clean under ":" + NIP.
    bool LoadRelated(const QString& vNIP, const QString& SQLWhereClause = QString()) override;
    // Marks every item deleted (each with its own items); nothing leaves the list.
    void DeleteAll();
};
