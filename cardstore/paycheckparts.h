#pragma once
// The parts of a pay check (table Paycheck), each declared once: what it is to the pay
// check's sum (its role), where its value comes from (its source) and how the pay slips,
// the pay-check screen and the PPh 21 worksheet show it. Everything that treats a part by
// what it is reads it here: the sum (Paycheck::AddUp), the pay-check screens (which boxes
// are typed, which only shown), the payroll run's and the hand-made pay check's copy from
// the employee, the run's take from the cards and the finder of pay checks that no longer
// match their cards, the delete's question about typed values, the pay slip and the
// pay-slip list, and the worksheet.
//
// A typed allowance is one line in the table (PayCheckParts), its column in the record
// and the file, and the layout step that gives the pay checks made before it 0.

#include <QString>
#include <QStringList>
#include <vector>

namespace cardstore {

// What a part is to the pay check's sum.
enum class PartRole {
    Earning,     // counted into GrossIncome
    Deduction,   // counted into TotalPotongan
    Apart,       // kept apart: shown, counted in neither (a loan instalment, SC)
    Relief,      // subtracted from the gross for the taxable income (PKP): the job-cost deduction
    Figure,      // worked out from the other parts (GrossIncome, PTKP, PKP, tax, totals)
    Count,       // a count of the cards: days and overtime hours, no amount
    Data,        // the pay check's own data and the employee's: counted in no sum
};

// Where a part's value comes from.
enum class PartSource {
    Made,              // set when the pay check is made: its number, employee, period, days, key
    Employee,          // copied from the employee's record when the pay check is made; the clerk may correct it
    Cards,             // the employee's cards of the pay check's days: shown, corrected on the card
    EmployeeOrCards,   // the employee's for monthly staff, the cards' for staff paid by their cards
    Typed,             // the clerk's own: the payroll run sets none of it (SignAccount it sets to 0)
    WorkedOut,         // worked out from the other parts (Paycheck::AddUp)
};

// Which sum of the cards a part taken from them holds (cardstore::CardSums).
enum class CardValue { None, DayIn, DayAlpha, DayIjinP, DayIjinK, DaySDSK, DaySTSK, OvertimeHours, Meal, OvertimePay, Wage };

struct PayCheckPart {
    const char* column;
    PartRole role;
    PartSource source;
    // Employee: the column of table Employee it is copied from.
    const char* employeeColumn = nullptr;
    // Cards, EmployeeOrCards: what the cards give it.
    CardValue card = CardValue::None;
    // Its line on the pay slip; none for a part the slip does not show.
    const char* slipLabel = nullptr;
    // The page of the pay-check screen its box stands on ("Tunjangan", "Potongan"); none for
    // the boxes the screen places itself (the header, the employee's data, the days).
    const char* page = nullptr;
    // The row of the PPh 21 worksheet it adds into: every earning in one (1 salary, 3
    // allowances, overtime and leave pay, 8 bonus) and the job-cost deduction in 10, so the
    // worksheet's gross and PKP are the pay check's; 0 for none (a deduction from the net,
    // such as Jamsostek, lowers no tax the pay check owes).
    int worksheetRow = 0;
    // The formula field of the pay-slip list that adds it with others ("tunjangan",
    // "insentif", "potongan"); none for an amount with a column of its own.
    const char* listSum = nullptr;

    QString Column() const { return QString::fromLatin1(column); }
    // Whether the pay check of pay type `payType` takes it from the cards.
    bool FromCards(const QString& payType) const;
    // Whether the clerk types it on the pay-check screen: the employee's data and amounts
    // and his own values; never a figure worked out or taken from the cards.
    bool Typeable(const QString& payType) const;
    // Whether it holds rupiah (every role but the data and the counts).
    bool IsAmount() const { return role != PartRole::Data && role != PartRole::Count; }
};

// Every column of table Paycheck, the pay slip's order among them.
const std::vector<PayCheckPart>& PayCheckParts();
// The part of column `column` (case ignored); nullptr for a name that is none.
const PayCheckPart* PayCheckPartOf(const QString& column);
// The columns of the parts of a role, or of a source, in the declaration's order.
QStringList PayCheckColumns(PartRole role);
QStringList PayCheckColumns(PartSource source);

} // namespace cardstore
