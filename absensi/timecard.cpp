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
        problems = cardstore::PriceCardDay(inputs, tcid).problems;
        transaction.Commit();
    }
    ShowCardProblems(problems);
}

void ShowCardProblems(const QStringList& problems)
{
    if (!problems.isEmpty())
        ui::MsgBox(problems.join(QLatin1Char('\n')), ui::vbExclamation);
}

} // namespace pindalo
