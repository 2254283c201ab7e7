#pragma once
// The pay checks (table Paycheck): one per employee and pay period, written by the
// payroll run and corrected on the pay-check screens. The database numbers SalaryNo;
// LoadList sorts by PaycheckNo. PayCheckList is also the employee master's child list
// of pay checks, filled by LoadRelated. The day counters and overtime hours are 32-bit, so
// the sums of a period's cards always fit. A pay check is saved only for a period that
// Daftar Periode holds, and a new one, or one given another period, takes that period's
// dates whatever path saves it. A pay check always adds up: every save, the payroll run's
// too, works out again the figures whose parts changed (AddUpChanges), so a paid month's
// tax stays as it was paid until a part it is worked from is corrected, and its PTKP until
// its Marital is; a new pay check has every figure worked out (AddUp). Its EmployeeID is the
// employee it names, read as every door reads a NIP typed (EmployeeNamed) and stored as
// table Employee holds it, or the save is refused; one pay check per employee and period,
// whatever spelling another holds; its number is its own (a new one whose number another
// holds takes the first free one after it). Its Marital is stored as table ptkp holds the
// code and must name a row there when the pay check is made or its Marital changed. A pay
// check of a period whose payroll run stopped before it finished is not saved until the run
// is done; it may be deleted (by its record or a DeleteList alike), and once none of the
// stopped run's pay checks is left the period is free of it. No pay check is deleted while a
// payroll run of its period goes on. A delete takes the row as its record read it: one
// another program changed or deleted meanwhile (or deleted and made anew) is refused, named.
// What the cards give a pay check (its days, overtime hours, meal money, overtime pay and,
// for staff paid by their cards, its salary) is what the cards of its employee and days give
// it: a save outside the payroll run that stores anything else there is refused, whatever
// else it changes; a new pay check takes them as the cards stand at its save.

#include "BusinessList.h"
#include "cardstore.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Employee;
class PayCheckList;
struct LeavingRows;
namespace cardstore {
struct CardSums;
enum class CardValue;
} // namespace cardstore
class TaxTables;

class Paycheck : public rekamor::Business<Paycheck, PayCheckList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(PaycheckNo, 0)
    REKAMOR_TEXT(EmployeeID, 1)
    REKAMOR_TEXT(Dept, 2)
    REKAMOR_TEXT(Divisi, 3)
    REKAMOR_TEXT(EmpLevel, 4)
    REKAMOR_TEXT(AccountNo, 5)
    REKAMOR_DATE(PayDate, 6)
    REKAMOR_DATE(PeriodStart, 7)
    REKAMOR_DATE(PeriodEnd, 8)
    REKAMOR_TEXT(PayPeriod, 9)
    REKAMOR_TEXT(PayType, 10)
    REKAMOR_TEXT(Position, 11)
    REKAMOR_LONG(SalaryNo, 12)
    REKAMOR_DOUBLE(BJabatanG, 13)
    REKAMOR_LONG(DayAlpha, 14)
    REKAMOR_LONG(DayIjinK, 15)
    REKAMOR_LONG(DayIjinP, 16)
    REKAMOR_LONG(DayIN, 17)
    REKAMOR_LONG(DaySDSK, 18)
    REKAMOR_LONG(DaySTSK, 19)
    REKAMOR_DOUBLE(GrossIncome, 20)
    REKAMOR_DOUBLE(Incentive, 21)
    REKAMOR_DOUBLE(Jamsostek, 22)
    REKAMOR_DOUBLE(LoanInstallment, 23)
    REKAMOR_TEXT(Marital, 24)
    REKAMOR_DOUBLE(NetIncome, 25)
    REKAMOR_LONG(OTHour, 26)
    REKAMOR_DOUBLE(PKP, 27)
    REKAMOR_DOUBLE(PotonganLain, 28)
    REKAMOR_DOUBLE(PPH21Dibayar, 29)
    REKAMOR_DOUBLE(PPH21Pemerintah, 30)
    REKAMOR_DOUBLE(PPH21Terutang, 31)
    REKAMOR_DOUBLE(PTKP, 32)
    REKAMOR_DOUBLE(Salary, 33)
    REKAMOR_DOUBLE(SC, 34)
    REKAMOR_DOUBLE(SignAccount, 35)
    REKAMOR_DOUBLE(TJabatan, 36)
    REKAMOR_DOUBLE(TKesehatan, 37)
    REKAMOR_DOUBLE(TLain, 38)
    REKAMOR_DOUBLE(TMakan, 39)
    REKAMOR_DOUBLE(TotalPotongan, 40)
    REKAMOR_DOUBLE(TTransport, 41)
    REKAMOR_DOUBLE(UnpaidLeave, 42)
    REKAMOR_DOUBLE(WageOverTime, 43)
    REKAMOR_TEXT(Nama, 44)

    // Works out the figures that follow from the pay check's parts (cardstore::PayCheckParts),
    // as the payroll run does: GrossIncome the sum of the earnings (Salary, TJabatan,
    // TKesehatan, TTransport, TLain, TMakan, WageOverTime, Incentive, UnpaidLeave); PTKP of
    // Marital; PKP = GrossIncome - BJabatanG - PTKP; PPH21Terutang the tax of PKP and
    // PPH21Pemerintah the tax of 950,000 - PTKP; PPH21Dibayar the part of the owed tax above
    // the government's share (0 when none); TotalPotongan the sum of the deductions
    // (SignAccount, Jamsostek, PotonganLain, PPH21Dibayar); NetIncome = GrossIncome -
    // TotalPotongan. LoanInstallment and SC count in neither. Errors of the tax tables reach
    // the caller.
    void AddUp(TaxTables& taxes);

    // The NIP of the employee a typed text names, as table Employee holds it (blanks, tabs and
    // case do not count: cardstore::NipNamed); empty when it names none. Errors reach the caller.
    static QString EmployeeNamed(const QString& typed);

    // The columns AddUp works out: shown, never typed.
    static const QStringList& Figures();
    // The parts AddUp counts into GrossIncome, and into TotalPotongan beside the tax.
    static const QStringList& GrossParts();
    static const QStringList& DeductionParts();

    // Whether a save works the PPh 21 figures out again by today's brackets: the pay check is
    // not stored yet, or a part they are worked from (a gross part, BJabatanG, Marital)
    // changed since it was read.
    bool RestatesTax() const;
    // Whether Marital names another code than it was read with (MaritalReading): a code
    // respelled ("tk/0 " for "TK/0") is no change. Always so for a pay check not stored yet.
    bool MaritalChanged() const;
    // The "as paid" rule, the one of every door that changes a stored pay check (the clerk's
    // save, the payroll run's re-make, the run's question): works out again, as AddUp does,
    // the figures whose parts changed since the pay check was read, and keeps the others as
    // read. GrossIncome follows its parts; the PPh 21 figures follow only when RestatesTax,
    // by the brackets of `taxes`; the PTKP stays the one the pay check was paid with unless
    // MaritalChanged (then the PTKP of `taxes`), so a code no row carries any longer needs
    // none; TotalPotongan and NetIncome follow a change of any of their parts (the
    // deductions, the tax). A pay check not stored yet is added up whole by `taxes`, which
    // keep nothing of a stored one. Errors of the tax tables reach the caller.
    void AddUpChanges(TaxTables& taxes);
    // The same by today's tables.
    void AddUpChanges();

    // What the last save that wrote the pay check says of its tax to the clerk: that its PPh
    // 21 figures were worked out again by today's tables (a stored pay check whose part they
    // are worked from was corrected); empty when its tax stayed as it was.
    const QString& TaxNote() const { return m_taxNote; }

    // The refusals of a save name the pay check as the clerk knows it: "Slip gaji
    // 202702-0002 (NIP 77) sudah diubah program lain; buka lagi.", by the number and NIP it
    // was read with.
    QString ChangedMeanwhileWords() const override;
    QString GoneMeanwhileWords() const override;
    // "<PaycheckNo> (NIP <EmployeeID>)" of the row as read.
    QString ReadName() const;

    // The row as stored now becomes the one the pay check read (another program may have
    // changed it since): what a delete's question reads, and what the delete then takes.
    // Nothing for a row gone. Errors reach the caller.
    void ReadStoredRow() { TakeStoredRow(); }

    // Values by column, to be put into a pay check in this order.
    using Values = std::vector<std::pair<QString, variant::Variant>>;
    // What a pay check of the days `first` to `last` takes from its employee's record when it
    // is made, the payroll run's and the pay-check screen's alike: every part whose source is
    // the employee, the salary of one paid by the month for the days he was employed
    // (cardstore::PayCheckPart::FromEmployee).
    static Values FromEmployee(const Employee& emp, const variant::Date& first, const variant::Date& last);
    // What a pay check of pay type `payType` takes from its employee's cards, as
    // `attendance` (TimeCardDetail::LoadNipCardDays) sums them: every part the cards give.
    static Values FromCards(const Paycheck& attendance, const QString& payType);
    // Puts the values into their columns.
    void Take(const Values& values);
    // The fields of table Employee a new pay check takes (FromEmployee), by their places in
    // Employee::Definition(), in the declaration's order (a part's hire date after its own).
    static const std::vector<int>& EmployeeFields();
    // Puts into their columns what FromEmployee gives for the days `first` to `last`, without
    // naming them, from those fields' values as the employee's record reads them, in that order.
    void TakeFromEmployee(const std::vector<variant::Variant>& employee, const variant::Date& first,
                          const variant::Date& last);
    // The value the cards give a part from their sums (cardstore::EmployeeCardSums), as the
    // pay check holds it: an amount as its sum, a count of days whole, the overtime hours
    // their sum rounded once.
    static variant::Variant OfCards(const cardstore::CardSums& sums, cardstore::CardValue value);
    // Puts into their columns the parts the pay check takes from the cards by its PayType,
    // worked out from the sums of its employee's cards (what FromCards takes from them). A
    // new pay check (or one given another employee, days or pay type) whose figures are
    // still those taken so when it is saved takes them again from the cards as they stand
    // then; one typed otherwise is refused.
    void TakeCards(const cardstore::CardSums& sums);
    // Puts every part the cards give, whatever the pay type: the attendance summary.
    void PutEveryCardValue(const cardstore::CardSums& sums);
    // The clerk's answer to the delete's question (cardstore::PayCheckDeleteQuestions) given
    // to this pay check: a Yes takes its employee's cards before his hire date on its days
    // with it (those its line named alone, when it names them: a card that appeared after the
    // question stays), and the cards a deleted employee's pay check alone paid. Without it,
    // they stay.
    void AnswerRemoval(const cardstore::RemovalAnswer& answer) { m_answer = answer; }
    // The pay checks a delete of the rows `clause` names takes (by this record, or by the list
    // whose struck pay checks it carries) that no run makes again (cardstore::
    // PayCheckDeleteQuestions' noRun: the employee no longer in the file, or one the period's
    // next run does not pay) and that the clerk has not answered Yes: the paid facts of a pay
    // check (rekamor::PaidFacts), each in the question's words.
    QStringList NoRunUnanswered(const QString& clause, const std::vector<rekamor::Variant>& params) const;
    // Keeps what the employee's record gave the parts paid for the days he was employed
    // (FromEmployee: the salary, the allowances) as they were put. A new pay check (or one
    // given another employee, days or pay type) whose part still holds that when it is saved
    // takes it again from his record as it stands then (a hire date another office moved
    // meanwhile), and the save tells the change; a part typed otherwise stays.
    void TookFromEmployee(const Values& employedDays);

protected:
    // A pay check pays a period of Daftar Periode: one whose PayPeriod no period carries is
    // refused, whatever path saves it.
    void PrepareSave() override;
    // A pay check deleted frees the days it paid: those no other pay check of its employee
    // pays are priced on today's records (cardstore::PayChecksDeleted), so a pay check made
    // again pays today's price; by DeleteList too. Told once the delete is over: what the
    // deleted pay checks paid for those days (their own columns) beside what the next run
    // pays for them (cardstore::FreedDaysRepriced), and what the period's next run will make
    // (cardstore::NextRunWords).
    void SaveChildren() override;
    std::function<void()> RowsLeaving(const QString& clause) override;

private:
    // Marital read as the code it names (TaxTables::NamedCode), or the save refused naming it;
    // a code the pay check was read with is only respelled as its row holds it, when one does.
    void NameMaritalRow(TaxTables& taxes);

    QString m_taxNote;
    std::shared_ptr<LeavingRows> m_leaving;        // a delete's, from PrepareSave to SaveChildren
    std::vector<const Paycheck*> m_struck;         // a list's struck pay checks, as read, for RowsLeaving
    std::shared_ptr<const cardstore::CardSums> m_cardsTaken;   // the sums TakeCards last put
    cardstore::RemovalAnswer m_answer;             // AnswerRemoval's
    bool m_keepsDays = false;                      // made by hand at this save: its days kept at SaveChildren
    std::shared_ptr<const Values> m_employedDaysTaken;         // what TookFromEmployee last kept
    friend class PayCheckList;
};

// The dates of the period a payroll run holds, as the run read them. The run holds the
// period (RunLock) for its whole length and no one may change or delete a period while its
// run holds it, so while one of these lives the pay checks of that period saved on this
// thread take their dates from it instead of reading the period for each pay check.
class HeldPayPeriod {
public:
    HeldPayPeriod(const QString& code, const variant::Date& start, const variant::Date& end, TaxTables* taxes = nullptr);
    ~HeldPayPeriod();
    HeldPayPeriod(const HeldPayPeriod&) = delete;
    HeldPayPeriod& operator=(const HeldPayPeriod&) = delete;

    // The one held for period `code` on this thread; nullptr when none is.
    static const HeldPayPeriod* Of(const QString& code);

    const QString code;
    const variant::Date start, end;
    // The tax tables as the run read them, for the totals of its pay checks; may be null.
    TaxTables* const taxes;

private:
    const HeldPayPeriod* const m_outer;
};

class PayCheckList : public rekamor::RelatedList<Paycheck> {
public:
    // Replaces the items by the stored pay checks of the employee vNIP, narrowed by the
    // clause; each stays new and clean under ":" + SalaryNo. False after the error box.
    bool LoadRelated(const QString& vNIP, const QString& SQLWhereClause = QString()) override;
    // Saves as every list does, but the stored pay checks marked deleted go at once, by one
    // DeleteList: their freed days priced together and told in one box, each refused whole
    // when another program changed or deleted it since it was read (Paycheck::RowsLeaving).
    bool Save() override;
};
