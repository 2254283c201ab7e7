#pragma once
// The employee-day cards (table TimeCardHeader): one card per employee and day with the
// day's status, hours and amounts, numbered by the database (id).
//
// A daily sheet is "T" + the date as yyyymmdd (9 characters); a card's TCID is its
// sheet's TCID followed directly by the employee's NIP. Save completes a 9-character
// TCID with the card's NIP in the stored row; the object keeps the TCID the caller set.
//
// A save that changes a card's status is a supervisor's correction: in the same transaction
// the card store (cardstore.h) marks it so (Origin) and works out the employee's day again,
// the object then holding the figures stored; amounts typed with it on a card without clock
// times stay as typed. A day it cannot work out refuses the save with the reason. Origin is
// kept by the card store alone; Keterangan is the user's remark.

#include "BusinessList.h"

class TimeCardHeaderList;

class TimeCardHeader : public rekamor::Business<TimeCardHeader, TimeCardHeaderList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_LONG(id, 0)
    REKAMOR_TEXT(TCID, 1)
    REKAMOR_TEXT(NIP, 2)
    REKAMOR_DOUBLE(NormalHours, 3)
    REKAMOR_DOUBLE(OTHours, 4)
    REKAMOR_DOUBLE(NormalAmount, 5)
    REKAMOR_DOUBLE(OTAmount, 6)
    REKAMOR_TEXT(Status, 7)
    REKAMOR_DOUBLE(TotalUangMakan, 8)
    REKAMOR_TEXT(Keterangan, 9)
    REKAMOR_TEXT(Origin, 10)

    // Loads the first card whose TCID is vTCID; false, the object cleared, when none.
    bool LoadTCID(const QString& vTCID, bool GetChildren = true);
    // The cards whose TCID (LoadByNIP: NIP) matches the Like pattern, in the order that
    // OrderByClause names. No message box: the cards read before a failure, none when the
    // select cannot be opened.
    std::shared_ptr<TimeCardHeaderList> LoadList_TCID(const QString& vTCID, const QString& OrderByClause = QString(),
                                                      bool GetChildren = false);
    std::shared_ptr<TimeCardHeaderList> LoadByNIP(const QString& vNIP, const QString& OrderByClause = QString(),
                                                  bool GetChildren = false);
    // Every employee's NIP, each followed by "|". Errors reach the caller.
    QString LoadListEmployee();

    // Fields 4 and 5 (the hours, in decimal hours as the terminal stores them) take the
    // number that the value's text begins with.
    void SetData(int32_t Field, const rekamor::Variant& newData) override;

protected:
    const automation::Members& DispatchMembers() const override;
    void SaveChildren() override;
    void PrepareSave() override;

private:
    bool m_statusChanged = false;   // by the save under way
    bool m_amountsTyped = false;
    std::shared_ptr<TimeCardHeaderList> loadLike(const QString& column, const QString& pattern,
                                                 const QString& OrderByClause, bool GetChildren);
};

// A new card saved under a TCID that already has a row in `table` takes that row's key,
// so that the save updates the card instead of adding a second one.
void AdoptStoredCard(rekamor::BusinessBase& card, const QString& table, const QString& keyColumn, const QString& tcid);
// After a card's row (of TCID `tcid`) is written in a save: a supervisor's change of its
// status or clock times goes to the card store, which prices the employee's day; a day it
// cannot work out refuses the save (rekamor::RefuseSave). True when the row was written
// again, so the record takes it as stored.
bool CardSavedBySupervisor(const QString& tcid, bool status, bool times, bool amounts);

class TimeCardHeaderList : public rekamor::RelatedList<TimeCardHeader> {
public:
    // The cards whose TCID begins with vTCID (a sheet's TCID gives that day's cards),
    // narrowed by the caller's clause; each stays new and clean under ":" + id.
    bool LoadRelated(const QString& vTCID, const QString& SQLWhereClause = QString()) override;
};
