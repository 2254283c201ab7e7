#pragma once
// The lines of the overtime orders (table OvertimeDetail): one employee's overtime on one
// day. id is numbered by the database. The list is the child list of an order (Overtime),
// and the time-card generator finds an employee's line of a day with LoadNipTanggal.
// The card rule reads the lines beside the cards: a save or delete of a line prices, in its
// transaction, the employee-days it named before and names after (cardstore::OrderSaved).

#include "BusinessList.h"
#include "PricedDays.h"

#include <vector>

class OvertimeDetailList;

class OvertimeDetail : public rekamor::Business<OvertimeDetail, OvertimeDetailList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_LONG(id, 0)
    REKAMOR_TEXT(HeaderId, 1)
    REKAMOR_DATE(Tanggal, 2)
    REKAMOR_TEXT(NIP, 3)
    REKAMOR_DATE(TimeIn, 4)
    REKAMOR_DATE(TimeOut, 5)
    REKAMOR_SINGLE(TimeTotal, 6)
    REKAMOR_TEXT(Supervisor, 7)
    REKAMOR_TEXT(Keterangan, 8)

    // Loads the line of employee vNIP on the calendar day of vTanggal (the time of day on
    // either side plays no part; of several lines the lowest id). False, the object left
    // exactly as it was, when there is none. A list query that cannot run has shown the
    // library's box and reaches the caller as an error.
    bool LoadNipTanggal(const QString& vNIP, const variant::Date& vTanggal);

    // By number (the order screen's grid): Tanggal goes through its text first, and a Null
    // TimeIn or TimeOut is the time 00:00. By name the plain conversions apply.
    void SetData(int32_t Field, const rekamor::Variant& newData) override;
    void SetDataByName(const QString& FieldName, const rekamor::Variant& newData) override;
    // By number, a new line's TimeIn or TimeOut that no one has given yet reads as Null: the
    // grid shows an empty cell, not the noon the value for no date would show.
    rekamor::Variant GetData(int32_t Field) override;

    // The employee-days of the stored lines that meet `condition` (on the lines as a), each
    // its NIP and the day of its date, in id order. Reads in the caller's transaction.
    static std::vector<cardstore::OrderedDay> StoredDays(const QString& condition, const std::vector<rekamor::Variant>& params);

protected:
    // A line is a window of time: a line, with its NIP or without one yet, whose TimeIn or
    // TimeOut was never given, or whose two times are equal, is refused in words naming it
    // (cardstore::OrderLineRefusal), whatever was changed on it. A NIP typed on a line is
    // stored as the employee it names (blanks and tabs around it do not count, his NIP as
    // table Employee holds it; a line without one is kept as typed), or refused: "NIP 9999
    // tidak ada di Daftar Karyawan."
    void PrepareSave() override;
    // The days the line named before the save and names after it are priced.
    void SaveChildren() override;
    // The days of the lines a DeleteList removes are priced once they are gone.
    std::function<void()> RowsLeaving(const QString& clause) override;
    const automation::Members& DispatchMembers() const override;

private:
    static const priceddays::Columns& DayColumns();
    // The time of field `field` (5 TimeIn, 6 TimeOut) as the line would store it: Null while
    // a line not yet stored holds the value for no date and no one gave that time by number
    // or by name (a noon typed is given), and while it is emptied.
    rekamor::Variant TimeGiven(int32_t field) const;
    priceddays::DayBefore m_before{DayColumns()};
    uint8_t m_timesGiven = 0;     // bit 0 TimeIn, bit 1 TimeOut
    uint8_t m_timesEmptied = 0;   // the same bits: the time emptied (no time, refused at the save)
};

class OvertimeDetailList : public rekamor::RelatedList<OvertimeDetail> {
public:
    // Fills the list with the lines of order vID, each still new and not dirty.
    bool LoadRelated(const QString& vID, const QString& SQLWhereClause = QString()) override;
};
