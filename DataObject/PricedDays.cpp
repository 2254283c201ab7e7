/*
 * Turns a save of rows the card rule reads into pricing: touched days go to the card store at
 * once, and messages and longer work are handed to the library to run once the save is over.
 * DayBefore and Leaving read the old days before the write and price them after it. A rule input
 * passes through JudgeBeforeSave, then PriceRuleInput, which ends in TellPriced. The program's two
 * hooks are kept in function statics, and either may be empty.
 */
#include "PricedDays.h"

#include "Globals.h"

#include "cardstore.h"

#include "ado/recordset.h"

#include <utility>

namespace priceddays {

std::vector<cardstore::OrderedDay> Stored(const Columns& columns, const QString& tail,
                                          const std::vector<rekamor::Variant>& params)
{
    std::vector<cardstore::OrderedDay> days;
    ado::Recordset rs;
    // The tail is added after arg() has run, so a % in its clause is left alone; its values are
    // bound through params.
    rs.OpenForward(QStringLiteral("Select [%1], [%2] From [%3] ").arg(columns.nip, columns.day, columns.table) + tail,
                   *rekamor::SharedConnection(), params);
    for (; !rs.Eof(); rs.MoveNext()) {
        const rekamor::Variant nip = rs[0].Value(), day = rs[1].Value();
        if (nip.isNull() || day.isNull() || day.type() != rekamor::Variant::Type::Date)
            continue;
        // The time of day is dropped: a row dated 5 March 17:30 names 5 March.
        days.push_back(cardstore::OrderedDay{nip.toString(), variant::WallDateTimeFromDate(day.toDate()).date()});
    }
    rs.Close();
    return days;
}

void Price(const std::vector<cardstore::OrderedDay>& touched)
{
    if (touched.empty())
        return;
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    rekamor::TellAfterSave(cardstore::SavedWords(cardstore::OrderSaved(inputs, touched)).join(QLatin1Char('\n')));
}

namespace {

std::function<QString()>& QueuePricing()
{
    static std::function<QString()> pricing;
    return pricing;
}

} // namespace

void SetQueuePricing(std::function<QString()> pricing)
{
    QueuePricing() = std::move(pricing);
}

namespace {

std::function<QString(const std::function<QString(const JudgeStep&)>&)>& JudgingShown()
{
    static std::function<QString(const std::function<QString(const JudgeStep&)>&)> shown;
    return shown;
}

} // namespace

void SetJudgingShown(std::function<QString(const std::function<QString(const JudgeStep&)>& judge)> shown)
{
    JudgingShown() = std::move(shown);
}

void JudgeBeforeSave(const cardstore::RuleInputChange& change)
{
    // Holds change by reference, so it may run only during this call; the hook must not keep it
    // for later.
    const auto judge = [&change](const JudgeStep& step) {
        return cardstore::JudgeBeforeSave(*rekamor::SharedConnection(), change, step);
    };
    // The mend is committed before the save begins: told whether the save is kept or refused.
    rekamor::TellDoneBeforeSave(JudgingShown() ? JudgingShown()(judge) : judge({}));
}

void PriceRuleInput(const cardstore::RuleInputChange& change)
{
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    const cardstore::Pricing priced = cardstore::RuleInputSaved(inputs, change);
    // The paid days kept are named once the save is over, before its queued days are priced,
    // read in the steps the program gives the judging (its events taken between them).
    rekamor::WorkAfterSave([change] {
        // This work runs after PriceRuleInput has returned, so it owns a copy of change, and it
        // builds new Inputs instead of using those of the transaction.
        const auto words = [&change](const JudgeStep& step) {
            cardstore::Inputs after(*rekamor::SharedConnection());
            return cardstore::RuleInputWords(after, change, step).join(QLatin1Char('\n'));
        };
        return JudgingShown() ? JudgingShown()(words) : words({});
    });
    // Stays after the work above: this call queues the pricing, and the kept paid days are named
    // before it.
    TellPriced(priced);
}

void TellPriced(const cardstore::Pricing& priced)
{
    rekamor::TellAfterSave(cardstore::SavedWords(priced).join(QLatin1Char('\n')));
    // One branch at most runs: a kept reach first, then a small queue, then the program's hook. A
    // small queue with a negative queuedAfter also falls to the hook.
    if (priced.keptAfter >= 0) {
        // One employee's reach kept whole: his cards are a moment's work, read and priced here
        // once the save is over.
        rekamor::WorkAfterSave([after = priced.keptAfter, kept = priced.kept] {
            return cardstore::SavedWords(cardstore::PriceKeptReach(*rekamor::SharedConnection(), after, kept))
                .join(QLatin1Char('\n'));
        });
    } else if (priced.queued > 0 && priced.queued <= cardstore::QueuedAbove && priced.queuedAfter >= 0) {
        // A moment's work, priced here once the save is over.
        rekamor::WorkAfterSave([after = priced.queuedAfter, last = priced.queuedAfter + priced.queued] {
            // With queuedAfter 40 and 3 days queued, last is 43, which bounds the work to this
            // save's own days.
            return cardstore::SavedWords(cardstore::PriceSavedDays(*rekamor::SharedConnection(), after, last))
                .join(QLatin1Char('\n'));
        });
    } else if (priced.queued > 0 && QueuePricing()) {
        rekamor::WorkAfterSave(QueuePricing());
    }
}

bool RuleColumnsChanged(rekamor::BusinessBase& record)
{
    if (record.IsDeleted())
        return false;
    const rekamor::TableDef& def = record.Def();
    for (const cardstore::RuleRead& read : cardstore::RuleReads()) {
        if (read.table.compare(def.TableName(), Qt::CaseInsensitive) != 0)
            continue;
        if (!record.HasStoredKey())
            return true;
        // A declared column the record's definition lacks has a negative index and is passed over.
        for (const QString& column : read.columns)
            if (const int index = def.IndexOf(column); index >= 0 && record.ChangedSinceLoad(index))
                return true;
    }
    return false;
}

QStringList ValuesNamed(const QString& table, const QString& column, const QString& clause)
{
    // Values come back trimmed, and one found in several rows is listed once for each.
    QStringList values;
    ado::Recordset rs;
    rs.OpenForward(QStringLiteral("Select [%1] From [%2] ").arg(column, table) + clause, *rekamor::SharedConnection());
    for (; !rs.Eof(); rs.MoveNext())
        values << rs[0].Value().toString().trimmed();
    rs.Close();
    return values;
}

std::function<void()> Leaving(const Columns& columns, const QString& clause)
{
    // The capture reads the days now, while the rows still exist; the function returned only
    // prices them.
    return [days = Stored(columns, clause)] { Price(days); };
}

std::vector<cardstore::OrderedDay> DayBefore::OfKey(const rekamor::Variant& key) const
{
    return Stored(m_columns, QStringLiteral("where [%1]=?").arg(m_columns.key), {key});
}

void DayBefore::Read(const rekamor::BusinessBase& record)
{
    // Cleared first, so a new record, or a stored row without NIP or date, leaves no day from an
    // earlier save.
    m_nip.clear();
    m_day = QDate();
    if (record.HasStoredKey())
        for (const cardstore::OrderedDay& stored : OfKey(record.OldKey())) {
            m_nip = stored.nip;
            m_day = stored.day;
        }
}

void DayBefore::PriceWith(rekamor::BusinessBase& record)
{
    std::vector<cardstore::OrderedDay> touched;
    // The exchange empties the kept day, so a second call without a new Read does not price it
    // again.
    if (m_day.isValid())
        touched.push_back(cardstore::OrderedDay{std::exchange(m_nip, QString()), std::exchange(m_day, QDate())});
    if (!record.IsDeleted()) {
        // Read back from the table, so the row must already be written. One moved from 3 May to 5
        // May gives both days; a deleted one gives only its old day.
        const std::vector<cardstore::OrderedDay> now = OfKey(record.KeyValue());
        touched.insert(touched.end(), now.begin(), now.end());
    }
    Price(touched);
}

} // namespace priceddays
