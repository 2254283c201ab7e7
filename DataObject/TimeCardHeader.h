#pragma once
// The employee-day cards (table TimeCardHeader): one card per employee and day with the
// day's status, hours and amounts, numbered by the database (id).
//
// A daily sheet is "T" + the date as yyyymmdd (9 characters); a card's TCID is its
// sheet's TCID followed directly by the employee's NIP, always: Save completes a 9-character
// TCID with the card's NIP, and a card given to another employee (or typed with another's
// id) takes his id on its sheet; the record then holds the row as stored. A NIP typed is
// the employee's it names (cardstore::NipNamed: blanks around it and its case do not count),
// stored as table Employee holds it; one that names no employee is refused ("NIP X99 tidak
// ada di Daftar Karyawan."), nothing written. The hours (NormalHours, OTHours) are the card
// rule's: a save that changed them is refused (TypedFigureWords), nothing written.
//
// Every save and delete goes through the card store (cardstore.h) in the save's transaction,
// which prices every employee-day it touches. A save counts only what this record changed
// since it read the card: a changed status or typed amounts are a supervisor's correction
// (SupervisorSaved: Origin, the employee's day worked out again, the object then holding the
// figures stored); a changed NIP or TCID moves the card with its clock-time row and prices
// the day it left and the day it came to, both under the payroll's guard (the store's
// verbs keep it; what to tell comes after the save). A new card, or one moved, where the employee
// already has a card on that sheet is refused with the card's name, nothing written; a
// stored row this record never read is never written over. A column another program
// changed meanwhile that this record changed too refuses the save as stale ("Kartu ...
// sudah diubah program lain; buka lagi.", with the card's id as read), and so does a card
// another program gave another id or employee (TCID and NIP are its owner columns),
// whatever this record changed, a delete too; a card deleted meanwhile by another program is
// never written back ("Data kartu ... sudah dihapus program lain; buka lagi."). A delete removes the card with its clock-time
// row and prices the day's remaining cards. A day the store cannot work out refuses the
// save with the reason. Origin is kept by the card store alone: a save never stores an
// Origin put on the record (a card read keeps the one stored, a new card of the desktop
// program is a supervisor's correction); Keterangan is the user's remark.

#include "BusinessList.h"

class TimeCardHeaderList;
namespace cardstore { struct SupervisorChange; }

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
    // A DeleteList's cards go as a record's delete takes one (cardstore::DeleteCard): each with
    // its clock-time rows, the day's other cards priced again.
    std::function<void()> RowsLeaving(const QString& clause) override;
    QString ChangedMeanwhileWords() const override;
    QString GoneMeanwhileWords() const override;

private:
    // By the save under way: what it changed, and the card it moves (its id and employee
    // as stored before), empty when it moves none.
    bool m_statusChanged = false;
    bool m_amountsTyped = false;
    QString m_movedFrom, m_movedFromNip;
    std::shared_ptr<TimeCardHeaderList> loadLike(const QString& column, const QString& pattern,
                                                 const QString& OrderByClause, bool GetChildren);
};

// After a card's row (of TCID `tcid`) is written in a save: what a supervisor changed since
// he read it goes to the card store (cardstore::SupervisorSaved), which prices the
// employee's day; a day it cannot work out refuses the save (rekamor::RefuseSave). True when
// the row was written again, so the record takes it as stored.
bool CardSavedBySupervisor(const QString& tcid, const cardstore::SupervisorChange& change);
// The stale refusal of a card record: "Kartu <tcid> sudah diubah program lain; buka lagi."
QString CardChangedMeanwhile(const QString& tcid);
// The refusal of a save of a card record whose card is gone meanwhile: "Data kartu <tcid>
// sudah dihapus program lain; buka lagi."
QString CardGoneMeanwhile(const QString& tcid);
// Whether field `index` of a card record differs from what it read: for a record that read
// no row, whether it holds anything (a non-empty text, a non-zero number, a date).
bool CardFieldChanged(const rekamor::BusinessBase& card, int index);
// The same for a number: whether it differs from the number read (to 4 places), for a record
// that read no row whether it holds one other than 0.
bool FigureChanged(const rekamor::BusinessBase& card, int index);
// The refusal of a figure the card rule works out (hours, overtime times) that a save would
// store as typed: "OTHours kartu T20260302H09 dihitung dari jam kartunya, tidak bisa diketik:
// koreksi jam masuk atau jam keluarnya."
QString TypedFigureWords(const QString& field, const QString& tcid);

class TimeCardHeaderList : public rekamor::RelatedList<TimeCardHeader> {
public:
    // The cards of the sheet vTCID: a day's sheet gives every card of that day, its further
    // sheets' too; a further sheet gives its own cards, each read with its NIP
    // (cardrule::SheetOfCard: T20260302-111 of NIP 11 is sheet T20260302-1's, not
    // T20260302-11's). Another id gives the cards whose TCID begins with it. Narrowed by the
    // caller's clause; each stays new and clean under ":" + id.
    bool LoadRelated(const QString& vTCID, const QString& SQLWhereClause = QString()) override;
};
