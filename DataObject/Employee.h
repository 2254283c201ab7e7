#pragma once
// The employees (table Employee), one row per employee under the employee number NIP,
// held and stored without leading or trailing blanks; his amounts (wage, allowances, rates:
// every number column) never below 0 nor beyond what a pay check holds (TableDef::PayAmount).
// Fields 9 and 11 are named "Agama" and "Perusahaan" in the field list and the table;
// their properties are agama and perusahaan.

#include "BusinessList.h"

#include <QDate>
#include <optional>

// For the save of an employee's row (an Employee or an EmployeeMaster) whose Status changed
// since it was read: stores the marital-status code as table ptkp holds it; a code that
// names no PTKP row refuses the save in words naming it. Empty stays empty (not known yet:
// the payroll run names him before it pays anyone).
void StoreMaritalCode(rekamor::BusinessBase& employee);

// The card rule reads an employee's pay type, wage, overtime rate, meal allowance and hire
// date (cardstore::RuleReads): for the save of an employee's row (an Employee or an
// EmployeeMaster), whether it is new or one of them changed since it was read, from its
// PrepareSave; then PriceEmployeeDays from its SaveChildren prices, in the save's
// transaction, his days of the open periods (cardstore::RuleInputSaved; a day on his pay
// check keeps its price and the save says so).
// A save whose hire date changed (HireDateMoved, from PrepareSave: the hire date as read, an
// invalid date for none) first takes away the cards the generator made before it in the days
// no pay check of his holds, and names the days a date moved earlier leaves without a card
// (cardstore::HireDateSaved). An EmpType typed is stored as the code it names, or the save is
// refused in words (StorePayTypeCode: cardstore::PayTypeNamed).
bool PayColumnsChanged(rekamor::BusinessBase& employee);
// An employee's NIP is his key, and his cards' and pay checks': the save of his row (an
// Employee or an EmployeeMaster, by its record or a grid) that changes it is refused in
// words, nothing written ("NIP H05 tidak bisa diubah. Buat karyawan baru dengan NIP H95.").
void RefuseNipTypedOver(rekamor::BusinessBase& employee);
std::optional<QDate> HireDateMoved(rekamor::BusinessBase& employee);
void PriceEmployeeDays(const rekamor::BusinessBase& employee, const std::optional<QDate>& hireMoved, bool made = false);
void StorePayTypeCode(rekamor::BusinessBase& employee);

class EmployeeList;

// What a DeleteList of employees does before the rows `clause` names go: each goes as one
// employee's delete goes (DeleteEmployeeRows), refused while a card or plan row of his is unpaid.
std::function<void()> EmployeeRowsLeaving(const QString& clause);

class Employee : public rekamor::Business<Employee, EmployeeList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(NIP, 0)
    REKAMOR_TEXT(Nama, 1)
    REKAMOR_TEXT(Kelamin, 2)
    REKAMOR_TEXT(Alamat, 3)
    REKAMOR_TEXT(KodePos, 4)
    REKAMOR_TEXT(Telpon, 5)
    REKAMOR_TEXT(HP, 6)
    REKAMOR_DATE(TglLahir, 7)
    REKAMOR_TEXT(agama, 8)
    REKAMOR_TEXT(IDKTPNo, 9)
    REKAMOR_TEXT(perusahaan, 10)
    REKAMOR_DATE(HiredDate, 11)
    REKAMOR_TEXT(Dept, 12)
    REKAMOR_TEXT(Divisi, 13)
    REKAMOR_TEXT(Position, 14)
    REKAMOR_TEXT(Supervisor, 15)
    REKAMOR_TEXT(PathImage, 16)
    REKAMOR_TEXT(AccountInfo, 17)
    REKAMOR_TEXT(EmpLevel, 18)
    REKAMOR_TEXT(EmpType, 19)
    REKAMOR_TEXT(PayPeriod, 20)
    REKAMOR_TEXT(Status, 21)
    REKAMOR_DOUBLE(GP, 22)
    REKAMOR_DOUBLE(TJabatan, 23)
    REKAMOR_DOUBLE(TMakan, 24)
    REKAMOR_DOUBLE(TTransport, 25)
    REKAMOR_DOUBLE(TKesehatan, 26)
    REKAMOR_DOUBLE(TLain, 27)
    REKAMOR_DOUBLE(BJabatanG, 28)
    REKAMOR_DOUBLE(BLain, 29)
    REKAMOR_DOUBLE(Incentive, 30)
    REKAMOR_DOUBLE(IuranTHT, 31)
    REKAMOR_DOUBLE(RateOT, 32)
    REKAMOR_DOUBLE(SC, 33)

    // Every employee number of the table, each followed by "|". Errors reach the caller.
    QString GetNIPList();

protected:
    const automation::Members& DispatchMembers() const override;
    void SaveChildren() override;
    // A NIP typed over is refused (RefuseNipTypedOver). Its Status is stored by
    // StoreMaritalCode.
    void PrepareSave() override;
    // A DeleteList of employees goes as each one's delete goes (DeleteEmployeeRows).
    std::function<void()> RowsLeaving(const QString& clause) override { return EmployeeRowsLeaving(clause); }

private:
    bool m_pricesDays = false;   // PayColumnsChanged, from PrepareSave to SaveChildren
    std::optional<QDate> m_hireMoved;   // HireDateMoved, the same
    bool m_made = false;                // saved for the first time, the same
};

// What goes with an employee's row when it is deleted, inside the transaction of that
// delete: a leaver is taken off once his last pay check is made. While a card or shift plan
// row of his lies on a day none of his pay checks pays, the delete is refused in words
// (rekamor::RefuseSave, naming them: cardstore::EmployeeDeleteRefusal); otherwise his position history and his
// shift plan are deleted with him, and his pay checks and cards stay as the history of the
// months they paid. The employee and the employee master both delete through it; `hired`, his
// hire date as his row was read, is given once his row is gone in the delete's transaction.
void DeleteEmployeeRows(const rekamor::Variant& nip, const std::optional<rekamor::Variant>& hired = std::nullopt);

// For the save of an employee's row (an Employee or an EmployeeMaster) whose Status changed
// since it was read: stores the marital-status code as table ptkp holds it; a code that
// names no PTKP row refuses the save in words naming it. Empty stays empty (not known yet:
// the payroll run names him before it pays anyone).
void StoreMaritalCode(rekamor::BusinessBase& employee);

class EmployeeList : public rekamor::BusinessList<Employee> {};
