/*
 * Keeps a registry of declarations by table name, written by static initializers and read when a
 * delete is about to run, which a non-empty answer from the declared function stops.
 */
#include "PaidFacts.h"

#include "Globals.h"

#include <map>
#include <utility>

namespace rekamor {

namespace {

std::map<QString, PaidFacts>& Declared()
{
    // Made on first use, so a static initializer in another source file can declare safely
    // whatever the order of initialization.
    static std::map<QString, PaidFacts> declared;   // by table name in capitals
    return declared;
}

} // namespace

bool DeclarePaidFacts(const QString& table, PaidFacts facts)
{
    Declared()[table.toUpper()] = std::move(facts);
    return true;
}

const PaidFacts* PaidFactsOf(const QString& table)
{
    const auto it = Declared().find(table.toUpper());
    return it == Declared().end() ? nullptr : &it->second;
}

void RefusePaidFacts(BusinessBase& record, const QString& clause, const std::vector<Variant>& params, bool own)
{
    const PaidFacts* facts = PaidFactsOf(record.Def().TableName());
    if (!facts || !facts->asked || (own && !facts->record))
        return;
    const QStringList asked = facts->asked(record, clause, params);
    if (asked.isEmpty())
        return;
    // With five rows asked about, the first three are named and "; dan 2 lagi" follows.
    constexpr int named = 3;
    QString rows = asked.mid(0, named).join(QStringLiteral("; "));
    if (asked.size() > named)
        rows += QStringLiteral("; dan %1 lagi").arg(asked.size() - named);
    RefuseSave(QStringLiteral("Data %1 tidak dihapus: %2. Yang sudah dibayar hanya dihapus di %3, yang menanyakannya dulu. "
                              "Tidak ada yang dihapus.")
                   .arg(record.Def().TableName(), rows, facts->screen));
}

} // namespace rekamor
