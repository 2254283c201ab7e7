#pragma once
// The parts of a pay check (table Paycheck), each declared once: what it is to the pay
// check's sum (its role), where its value comes from (its source) and how the pay slips,
// the pay-check screen and the PPh 21 worksheet show it. Everything that treats a part by
// what it is reads it here: the sum (Paycheck::AddUp), the pay-check screens (which boxes
// are typed, which only shown), the payroll run's and the hand-made pay check's copy from
// the employee (a monthly employee's salary for the days he was employed), the run's take
// from the cards and the finder of pay checks that no longer
// match their cards, the delete's question about typed values, the pay slip and the
// pay-slip list, and the worksheet.
//
// A typed allowance is one line in the table (PayCheckParts), its column in the record
// and the file, and the layout step that gives the pay checks made before it 0.

#include "ado/connection.h"
#include "variant/variant.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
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
    // Employee: the column of table Employee holding his hire date, for a part paid for the
    // days he was employed (the salary of one paid by the month, the allowances of everyone:
    // EmployedShare); none for a part copied whole.
    const char* employedSince = nullptr;

    QString Column() const { return QString::fromLatin1(column); }
    // What a pay check of the days `first` to `last` takes for it from its employee's `value`
    // (of employeeColumn): the value, or for a part paid for the days he was employed, the
    // part of it for the days from his hire date `hired` (of employedSince; Null, Empty or the
    // base day for none) to the last (EmployedShare): 3,100,000 of 1-31 March hired
    // on 20 March is 1,200,000; with 10 kept days before it (KeptDaysBeforeHire: his earlier
    // employment under the same NIP) 2,200,000. The run's new pay check, a hand-made one, the
    // hire date's door and the delete's question about typed values all take it here. A Null
    // value stays Null.
    variant::Variant FromEmployee(const variant::Variant& value, const variant::Variant& hired, const QDate& first,
                                  const QDate& last, int keptDays = 0) const;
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

// ---- the pay of the days employed ---------------------------------------------------------

// The share of a month's `amount` an employee hired on `hired` is paid for the pay period
// `first` to `last`: the whole amount; hired within the period (after its first day), the
// amount for the period's days from his hire date to its last day over the period's days,
// rounded once as a day's price is (cardrule::DayPrice: whole rupiah, a half to the even
// neighbour): the price his own cards carry. Hired on 20 March, 3,100,000 of 1-31 March is
// 3,100,000 x 12 / 31 = 1,200,000. No hire date (invalid, or the base day 1899-12-30), or one
// on or before the first day, is the whole amount; one after the last day is 0 (he was
// employed no day of it). The one rule of it, for the salary of an employee paid by the month
// (not cardrule::PaidByCards) and every allowance his record gives a pay check, whatever his
// pay type: the copy from the employee (PayCheckPart::FromEmployee), the hire date's door and
// the words all work it out here.
// `keptDays`: the days of the period before his hire date that a kept card of his holds with
// a paid status (KeptDaysBeforeHire: an earlier employment under the same NIP), employed days
// too: hired on 20 March with 10 such days, 3,100,000 x 22 / 31 = 2,200,000.
double EmployedShare(double amount, const QDate& hired, const QDate& first, const QDate& last, int keptDays = 0);
// The days of the period `first` to `last` an employee hired on `hired` was employed, as
// EmployedShare counts them: every day without a hire date or hired on or before the first;
// else the days from his hire date to the last, and his `keptDays` before it.
int EmployedDays(const QDate& hired, const QDate& first, const QDate& last, int keptDays = 0);

// The days of the period `first` to `last` before the hire date `hired` of employee `nip`
// that a kept card of his holds with a paid status (worked, or a leave; not absent, not a
// card still open): his earlier employment under the same NIP, which the clerk kept when his
// hire date was saved. Each day once, in order; none without a hire date within or after the
// period's first day. Read through his NIP and the days' ids; errors reach the caller.
std::vector<QDate> KeptDaysBeforeHire(ado::Connection& db, const QString& nip, const QDate& hired, const QDate& first,
                                      const QDate& last);

// The clerk's words of the salary of an employee paid by the month hired within the period
// `first` to `last` (EmployedShare): "3,100,000 x 12/31 hari sejak tanggal masuk
// 20/03/2026", with the kept days before it "3,100,000 x 22/31 hari (12 hari sejak tanggal
// masuk 20/03/2026 dan 10 hari kartu sebelumnya: 01/03/2026 - 10/03/2026)"; empty when he is
// paid his whole base wage.
QString EmployedDaysWords(double baseWage, const QDate& hired, const QDate& first, const QDate& last,
                          const std::vector<QDate>& kept = {});

// A finished pay check whose pay of the days employed (EmployedShare: the salary of one paid
// by the month, every allowance his record gives) his hire date decides, as a hire date moved
// finds it.
struct SalaryOfAHireDate {
    int32_t salaryNo = 0;
    QString number, period;
    // The parts (by column) that held what the old hire date gave them (the run's or the
    // copy's figure on his record of today), each with what the new hire date gives it: the
    // pay check takes them. A part the clerk typed, or paid on another base wage or
    // allowance, stays, and `words` say what the new hire date gives it by the amount of the
    // pay check's own period.
    std::vector<std::pair<QString, double>> takes;
    bool made = false;   // some part follows the new hire date (`takes` not empty)
    QString words;       // for the clerk, after the save
};
// The finished pay checks of employee `nip` whose own days hold his hire date as it was
// (`before`) or as it is now (`hired`; invalid or the base day for none), where the move
// changes what a part paid for the days employed is (EmployedShare on his record as table
// Employee holds it, or for a part that stays, on the amount its own period paid), in date
// order: the salary only of an employee paid by the month (table Employee and the pay check's
// PayType say so), the allowances of every one. A pay check of a period wholly before or after both dates is not one of them,
// nor one whose days all lie before the new hire date (a pay check he should not have, named
// by HireDateSaved). The amount a part's period paid is the one that gives what the pay check
// holds by the old hire date: his record's of today, else the one the pay check's figure
// gives back whole (1,100,000 paid for 11 of 30 days is 3,000,000 a month), else his
// record's. Reads in the caller's transaction; errors reach the caller.
std::vector<SalaryOfAHireDate> SalariesAHireDateMoves(ado::Connection& db, const QString& nip, const QDate& before,
                                                      const QDate& hired);

} // namespace cardstore
