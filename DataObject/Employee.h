#pragma once
// The employees (table Employee), one row per employee under the employee number NIP,
// held and stored without leading or trailing blanks; his amounts (wage, allowances, rates:
// every number column) never below 0 nor beyond what a pay check holds (TableDef::PayAmount).
// Fields 9 and 11 are named "Agama" and "Perusahaan" in the field list and the table;
// their properties are agama and perusahaan.

#include "BusinessList.h"

#include <QDate>
#include <memory>
#include <optional>

#include "removal.h"

// The save of an employee's row, one path for every record of table Employee (an Employee,
// an EmployeeMaster) whatever door saves it (System > Employee, Employee Master, the
// master list's grid), so each door refuses, stores and tells the same:
// - Prepare, from the record's PrepareSave: a NIP typed over is refused in words, nothing
//   written ("NIP H05 tidak bisa diubah. Buat karyawan baru dengan NIP H95."): it is his key,
//   and his cards' and pay checks'; a marital status (Status) changed since it was read is
//   stored as the code table ptkp holds, or refused in words naming it (empty stays empty:
//   not known yet, the payroll run names him before it pays anyone); an EmpType changed is
//   stored as the code it names, or refused in words (cardstore::PayTypeNamed); a hire date
//   moved while a payroll run makes the pay checks of a period it reaches is refused in the
//   run's words (cardstore::HireDateRefusal), so the run pays by the date it read; and it keeps
//   for Finish whether the row is new, whether a column the card rule reads (pay type, wage,
//   overtime rate, meal allowance, hire date: cardstore::RuleReads) is new or changed since it
//   was read, and the hire date as read when that changed (an invalid date for none).
// - Finish, from the record's SaveChildren, in the save's transaction: a deleted row takes
//   his rows along (DeleteEmployeeRows); a hire date changed first takes away the cards the
//   generator made before it on days no finished pay check of his holds, names what stays and
//   the days a date moved earlier leaves without a card (cardstore::HireDateSaved); a new
//   employee is told the days of the periods the next run pays him in that their presence run
//   gave no card (cardstore::NewEmployeeSaved); the pay of the days employed of his pay checks
//   (the salary of one paid by the month, the allowances) whose days a moved hire date decides
//   follows it where it is what the old date gave, and one the clerk typed stays
//   (cardstore::SalariesAHireDateMoves), each named; then his days of the open periods are priced
//   (cardstore::RuleInputSaved; a day on his pay check keeps its price and the save says so).
//   What it tells is shown once the transaction is over (rekamor::TellAfterSave).
class EmployeeSave {
public:
    void Prepare(rekamor::BusinessBase& employee);
    void Finish(rekamor::BusinessBase& employee);
    // The clerk's answer to the question this save asks (a removal question of the card
    // store): of a deleted employee, cardstore::EmployeeDeleteQuestion (a Yes: he goes with
    // what a run would have paid him, named by the next run); of a hire date moved,
    // cardstore::HireDateQuestion (a Yes: his cards before it were never his and go). Without
    // a Yes they stay. Good for the next save alone. A Yes naming what its question named
    // (the screen's) takes those alone, and what appeared after it stays, named once the save
    // is over; a Yes without (by code) takes what the question names at the save.
    void AnswerRemoval(const cardstore::RemovalAnswer& answer) { m_answer = answer; }

private:
    cardstore::RemovalAnswer m_answer;   // AnswerRemoval's
    bool m_pricesDays = false;          // a column the card rule reads is new or changed
    std::optional<QDate> m_hireMoved;   // the hire date as read, when it changed
    bool m_made = false;                // saved for the first time
    bool m_payChanged = false;          // new, or a column the card rule reads besides the hire date changed
};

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
    // The employee's save (EmployeeSave).
    void PrepareSave() override;
    // A DeleteList of employees goes as each one's delete goes (DeleteEmployeeRows).
    std::function<void()> RowsLeaving(const QString& clause) override { return EmployeeRowsLeaving(clause); }

public:
    EmployeeSave& SaveRules() { return m_save; }

private:
    EmployeeSave m_save;
};

// What goes with an employee's row when it is deleted, inside the transaction of that
// delete: a leaver is taken off once his last pay check is made. While a card or shift plan
// row of his lies on a day none of his pay checks pays, the delete is refused in words
// (rekamor::RefuseSave, naming them: cardstore::EmployeeDeleteRefusal); otherwise his position history and his
// shift plan are deleted with him, and his pay checks and cards stay as the history of the
// months they paid. The employee and the employee master both delete through it; `hired`, his
// hire date as his row was read, is given once his row is gone in the delete's transaction.
// `answer`: the clerk's Yes to cardstore::EmployeeDeleteQuestion; his cards, plan rows and
// overtime lines on unpaid days go with him: those its `named` names where it is given (what
// the question he answered listed), the rest staying and named once the save is over.
void DeleteEmployeeRows(const rekamor::Variant& nip, const std::optional<rekamor::Variant>& hired = std::nullopt,
                        const cardstore::RemovalAnswer& answer = cardstore::RemovalAnswer());

class EmployeeList : public rekamor::BusinessList<Employee> {};
