#pragma once
// The clock times of the employee-day cards (table TimeCardDetail): one row per card
// under the card's TCID, with the day, the clock and overtime times, the shift worked and
// the meal flag. id is numbered by the database and only read. A save goes through the card
// store as the card's does (see TimeCardHeader.h): changed clock times (TimeIn, TimeOut) are a
// supervisor's correction, a changed meal flag is priced, each against what the
// record read; a delete removes the card with its clock times. No clock time is Null; a time
// of day given alone (typed into an empty box) is stored on the card's day, as a punch's
// is, 12:00 and 00:00 as any other. Its date (Tanggal) is its
// card's day: another date is refused, as a changed TCID is (a card goes to another day by
// its move on Time Card Header). The overtime times (TimeInOT, TimeOutOT) and the shift code
// are the card rule's, worked out from the clock-out, the overtime order and the shift plan:
// a save that changed one is refused in words (TypedFigureWords; "ShiftCode kartu ...
// diambil dari rencana shift karyawan, tidak bisa diketik: ubah rencananya di Daftar Shift
// Karyawan."), nothing written.

#include "BusinessList.h"

#include <QStringList>

class Paycheck;
class TimeCardDetailList;
namespace cardstore {
struct CardSums;
} // namespace cardstore

class TimeCardDetail : public rekamor::Business<TimeCardDetail, TimeCardDetailList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_BOOLEAN(BeriUangMakan, 0)
    REKAMOR_LONG(id, 1)
    REKAMOR_TEXT(ShiftCode, 2)
    REKAMOR_DATE(Tanggal, 3)
    REKAMOR_TEXT(TCID, 4)
    REKAMOR_DATE(TimeIn, 5)
    REKAMOR_DATE(TimeInOT, 6)
    REKAMOR_DATE(TimeOut, 7)
    REKAMOR_DATE(TimeOutOT, 8)

    // The attendance summary of the payroll run: the cards of employee vNIP whose day lies
    // from vDateStart to vDateEnd (whole days), summed, and their days counted by status (a
    // day once, whatever sheets it has cards on, its cards taken in the day's order; statuses
    // read as the card rule reads them: cardstore::EmployeeCardSums), in a new,
    // unsaved pay check. A card counts for the employee its NIP column names, when vNIP is
    // an employee's, whatever NIP its TCID ends with. The counters are summed into the pay
    // check's 32-bit fields. Errors (the cards cannot be read) reach the caller; no box of
    // its own.
    std::shared_ptr<Paycheck> LoadNipTanggalRange(const QString& vNIP, const variant::Date& vDateStart,
                                                  const variant::Date& vDateEnd);
    // The same with the first and the last day as CardDay gives them, for a caller that sums
    // the cards of many employees over one period. The TCIDs of the cards counted whose id
    // does not end with vNIP (after the sheet's code: the day, and "-" and more for a
    // further sheet of the day), such as a card moved to another employee, are added to
    // `moved` when given.
    std::shared_ptr<Paycheck> LoadNipCardDays(const QString& vNIP, const QString& firstDay, const QString& lastDay,
                                              QStringList* moved = nullptr);
    // The sums of the cards LoadNipCardDays puts into its pay check (Paycheck::TakeCards);
    // errors as there. `isEmployee`: vNIP was just read from table Employee
    // (cardstore::EmployeeCardSums).
    static cardstore::CardSums NipCardSums(const QString& vNIP, const QString& firstDay, const QString& lastDay,
                                           QStringList* moved = nullptr, bool isEmployee = false);
    // A day as the TCID of its cards begins: "T" and the day as YYYYMMDD.
    static QString CardDay(const variant::Date& day);
    // The first text after every TCID whose first nine characters are `cardDay` (as CardDay
    // gives it), as the card tables compare them: a TCID's bounds for the cards of a range
    // of days, which the engine finds by the TCID's index.
    static QString AfterCardDay(const QString& cardDay);

protected:
    const automation::Members& DispatchMembers() const override;
    void PrepareSave() override;
    void SaveChildren() override;
    QString ChangedMeanwhileWords() const override;
    QString GoneMeanwhileWords() const override;

private:
    // By the save under way: its clock times changed, another field the card rule reads changed.
    bool m_timesChanged = false, m_readChanged = false;
};

class TimeCardDetailList : public rekamor::BusinessList<TimeCardDetail> {};
