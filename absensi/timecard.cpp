/*
 * Prices one card's employee-day in a transaction and shows the collected messages only after the
 * block has closed it, so no message box keeps the transaction open.
 */
#include "timecard.h"

#include "cardstore.h"
#include "common.h"
#include "ui/msgbox.h"

namespace pindalo {

void CalcTimeCard(const QString& tcid)
{
    if (tcid.isEmpty())
        return;
    QStringList problems;
    {
        DbTransaction transaction;
        cardstore::Inputs inputs(Db());
        const cardstore::Pricing priced = cardstore::PriceCardDay(inputs, tcid);
        problems = priced.problems + priced.told;
        transaction.Commit();
    }
    ShowCardProblems(problems);
}

void ShowCardProblems(const QStringList& problems)
{
    QStringList shown = problems;
    // Blank entries would otherwise add empty lines or open an empty box.
    shown.removeAll(QString());
    if (!shown.isEmpty())
        ui::MsgBox(shown.join(QLatin1Char('\n')), ui::vbExclamation);
}

} // namespace pindalo
