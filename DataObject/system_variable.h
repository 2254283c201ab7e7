#pragma once
// The named settings of the system (table system_variable), such as "JamAwal" and
// "JamAkhir", the start and end of the working day. id is numbered by the database.
// The card rule reads the working day's hours (cardstore::Inputs::WorkingDay): a value typed
// for a row declared as a time of day (JamAwal, JamAkhir) is a time ("19:00", "19.00",
// "7:00 PM"), stored as "HH:mm", and one declared as an amount is an amount, or the save is
// refused in words (cardstore::WorkingDayRefusal); each row the rule reads has one row of its
// name (a second is refused, naming the first: cardstore::WorkingDaySecondRowRefusal). A name is stored
// without the blanks around it. The rows the rule reads are the ones its declaration names
// (cardstore::RuleReads, cardstore::IsDeclaredRow): a save or delete of such a row, by its
// name as stored before or as saved, that changes a column the rule reads prices the days it
// can touch in the open periods, as the row's declared reach says (the working day's hours:
// the days with no shift planned; any other row, whatever its kind: every day), by
// cardstore::RuleInputSaved, in its transaction or queued when
// they are many; a day on an employee's pay check keeps its price and the save says so. A
// row of another name prices nothing.

#include "BusinessList.h"

#include "cardstore.h"

#include <optional>

class system_variableList;

class system_variable : public rekamor::Business<system_variable, system_variableList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_LONG(id, 0)
    REKAMOR_TEXT(Keterangan, 1)
    REKAMOR_TEXT(VarName, 2)
    REKAMOR_TEXT(VarValue, 3)

    // The settings whose value matches the Like pattern vVarValue, in the order that
    // OrderByClause names (empty, or an ORDER BY on the table's columns). Always a list:
    // after the library's box, the rows read before the error.
    std::shared_ptr<system_variableList> LoadByVarValue(const QString& vVarValue, const QString& OrderByClause = QString(),
                                                        bool GetChildren = false);
    // Loads the first setting named sVarName; false, the object left as it was, when there
    // is none. A list query that cannot run has shown the library's box and reaches the
    // caller as an error.
    bool LoadByVarName(const QString& sVarName);

protected:
    const automation::Members& DispatchMembers() const override;
    void PrepareSave() override;
    // A row the rule reads changed or deleted (by a DeleteList too): the pay periods holding
    // its days judged wholly paid or not before the save's transaction
    // (priceddays::JudgeBeforeSave).
    void BeforeTransaction() override;
    void BeforeDeleteList(const QString& clause) override;
    void SaveChildren() override;
    // A DeleteList that takes rows the rule reads prices the days once they are gone.
    std::function<void()> RowsLeaving(const QString& clause) override;

private:
    // The days this save reaches (none when it changes no row the rule reads), asked before
    // the save's transaction and inside it.
    std::optional<cardstore::RuleInputChange> Reach();
    std::optional<cardstore::RuleInputChange> m_reach;   // set by PrepareSave for SaveChildren
};

class system_variableList : public rekamor::BusinessList<system_variable> {};
