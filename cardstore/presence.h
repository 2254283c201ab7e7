#pragma once
// The presence question before a payroll run (WithoutPresenceWords in paycheckmatch.h)
// asked of the rows a statement over table Employee reads anyway: the run's own reading of
// its staff, so that the staff is read once.
//
//   const QString column = cardstore::PresenceColumn(db, code, QStringLiteral("a"));
//   ... select ..., <column> from Employee a ...: a row whose column is not Null is lacking
//   const QString words = cardstore::WithoutPresenceWords(db, code, lacking);

#include "ado/connection.h"
#include "variant/variant.h"

#include <QString>
#include <vector>

namespace cardstore {

// The column to add to a select list over table Employee for the row `employee` (an alias),
// empty when the question is not asked (the period's presence run was not made, or no pay
// type of the file is paid by its cards). For an employee paid by his cards none of whose
// cards of period `code` the presence run made, it reads his first card's TCID of the period
// ('' for none); Null for any other. Reads the file's pay types and whether the presence run
// was made; errors reach the caller.
QString PresenceColumn(ado::Connection& db, const QString& code, const QString& employee);

// One employee whose column was not Null, as the statement read him.
struct PresenceLack {
    QString nip, nama;
    variant::Variant hired;   // his HiredDate as stored
    QString firstCard;        // the column: his first card's TCID of the period, '' for none
};

// The words of the question for the employees of `lacking` (those the run pays without a pay
// check of the period), by NIP; empty when none is named.
QString WithoutPresenceWords(ado::Connection& db, const QString& code, std::vector<PresenceLack> lacking);

} // namespace cardstore
