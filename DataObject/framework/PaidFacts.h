#pragma once
// The rows of a record that are paid facts (a pay check no run makes again; a card, its
// clock-time row, a plan row or an overtime line on a paid day): a door that asks nobody
// keeps them. A record declares them once, beside its table, and the template applies the
// declaration: before a DeleteList (and, where `record` is set, before a record's own
// delete) the rows the delete takes that a screen would ask about are read (`asked`, each in
// the clerk's words, given the record, the delete's clause and its values); any refuses the
// delete whole, naming them and `screen`, the screen that asks first; nothing is deleted.
//
//   const bool declared = rekamor::DeclarePaidFacts(QStringLiteral("ShiftEmployee"), {...});

#include "BusinessObject.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace rekamor {

struct PaidFacts {
    QString screen;
    std::function<QStringList(BusinessBase& record, const QString& clause, const std::vector<Variant>& params)> asked;
    bool record = false;   // a record's own delete asks it too (its screen's answer goes with the record)
};

// Declares the paid facts of the rows of table `table`; true, for a static's initializer.
bool DeclarePaidFacts(const QString& table, PaidFacts facts);
// The paid facts declared for table `table`; nullptr for none.
const PaidFacts* PaidFactsOf(const QString& table);
// Refuses (RefuseSave) a delete by `record` of the rows `clause` names (with `params`) that
// takes a paid fact of its table; `own`: the record's own delete, else a DeleteList.
void RefusePaidFacts(BusinessBase& record, const QString& clause, const std::vector<Variant>& params, bool own);

} // namespace rekamor
