#include "timecard.h"

#include "cardstore.h"
#include "common.h"
#include "lookups.h"
#include "ui/msgbox.h"

#include "ado/recordset.h"

namespace pindalo {

cardrule::Window CardWindow(const QString& nip, const QDate& day, std::optional<cardrule::Moment> clockIn)
{
    cardstore::Inputs inputs(Db());
    return inputs.WindowOf(nip, day, clockIn);
}

void OpenCardForEdit(const QString& tcid, ado::Recordset& header, ado::Recordset& detail)
{
    header.Open(QStringLiteral("select * from TimeCardHeader Where TCID=?"), Db(), ado::adOpenKeyset,
                ado::adLockOptimistic, -1, {Variant(tcid)});
    detail.Open(QStringLiteral("select * from TimeCardDetail Where TCID=?"), Db(), ado::adOpenKeyset,
                ado::adLockOptimistic, -1, {Variant(tcid)});
}

QStringList PriceCard(const QString& tcid)
{
    if (tcid.isEmpty())
        return {};
    cardstore::Inputs inputs(Db());
    return cardstore::PriceCardDay(inputs, tcid).problems;
}

void CalcTimeCard(const QString& tcid)
{
    QStringList problems;
    {
        DbTransaction transaction;
        problems = PriceCard(tcid);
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
