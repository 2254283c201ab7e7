#include "TimeCardHeader.h"

#include "Employee.h"
#include "cardrule.h"
#include "Globals.h"
#include "PeriodId.h"

#include "cardstore.h"
#include "payrollguard.h"

#include "ado/connection.h"
#include "ado/recordset.h"

const rekamor::TableDef& TimeCardHeader::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("TimeCardHeader", "TimeCardHeader", "id", rekamor::KeyKind::K2)
        .Long("id").Text("TCID").Text("NIP").Double("NormalHours").Double("OTHours").Double("NormalAmount")
        .Double("OTAmount").Text("Status").Double("TotalUangMakan").Text("Keterangan").Text("Origin");
    return def;
}

bool TimeCardHeader::LoadTCID(const QString& vTCID, bool GetChildren)
{
    return LoadWhere(QStringLiteral("a.[TCID]=?"), {rekamor::Variant(vTCID)}, GetChildren);
}

std::shared_ptr<TimeCardHeaderList> TimeCardHeader::LoadList_TCID(const QString& vTCID, const QString& OrderByClause,
                                                                  bool GetChildren)
{
    return loadLike(QStringLiteral("TCID"), vTCID, OrderByClause, GetChildren);
}

std::shared_ptr<TimeCardHeaderList> TimeCardHeader::LoadByNIP(const QString& vNIP, const QString& OrderByClause,
                                                              bool GetChildren)
{
    return loadLike(QStringLiteral("NIP"), vNIP, OrderByClause, GetChildren);
}

std::shared_ptr<TimeCardHeaderList> TimeCardHeader::loadLike(const QString& column, const QString& pattern,
                                                             const QString& OrderByClause, bool GetChildren)
{
    auto list = std::make_shared<TimeCardHeaderList>();
    FillList(*list, QStringLiteral("Select * From [TimeCardHeader] a Where a.[%1] Like ?   ").arg(column) + OrderByClause,
             {rekamor::Variant(pattern)}, QString(), GetChildren);
    return list;
}

QString TimeCardHeader::LoadListEmployee()
{
    return Employee().GetNIPList();
}

void TimeCardHeader::SetData(int32_t Field, const rekamor::Variant& newData)
{
    if (Field == 4 || Field == 5) {
        Put(Field - 1, rekamor::Variant(variant::Val(newData.toString())));
        return;
    }
    BusinessBase::SetData(Field, newData);
}

namespace {

// The TCID the card's row holds once saved: a sheet's TCID alone completed with the NIP.
QString StoredTcid(const TimeCardHeader& card)
{
    return card.TCID().size() == 9 ? cardrule::CardId(card.TCID(), card.NIP()) : card.TCID();
}

} // namespace

// A card saved under its sheet's TCID alone gets the NIP appended in its row; then the card
// store takes a changed status.
void TimeCardHeader::SaveChildren()
{
    if (IsDeleted())
        return;
    const QString tcid = StoredTcid(*this);
    if (TCID().size() == 9)
        rekamor::SharedConnection()->Execute(QStringLiteral("UPDATE [TimeCardHeader] SET [TCID] = ? WHERE [id] = ?"),
                                             {rekamor::Variant(tcid), KeyValue()});
    if (CardSavedBySupervisor(tcid, m_statusChanged, false, m_amountsTyped))
        TakeStoredRow();
}

bool CardSavedBySupervisor(const QString& tcid, bool status, bool times, bool amounts)
{
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    rekamor::TellAfterSave(cardstore::GuardCardAgainstPayroll(inputs, tcid, cardstore::CardDoor::Correction));
    const cardstore::Pricing priced =
        cardstore::SupervisorSaved(inputs, tcid, cardstore::SupervisorChange{status, times, amounts});
    if (!priced.problems.isEmpty())
        rekamor::RefuseSave(priced.problems.join(QLatin1Char('\n')));
    return status || times;
}

void AdoptStoredCard(rekamor::BusinessBase& card, const QString& table, const QString& keyColumn, const QString& tcid)
{
    if (card.HasStoredKey() || card.IsDeleted())
        return;
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT [%1] FROM [%2] WHERE [TCID]=?").arg(keyColumn, table), *rekamor::SharedConnection(),
            ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {rekamor::Variant(tcid)});
    if (!rs.Eof()) {
        rekamor::BusinessBase::SavedState state = card.State();
        state.key = state.oldKey = rs[0].Value();
        state.hasStoredKey = true;
        card.RestoreState(state);
    }
    rs.Close();
}

namespace {

// A card's header row as stored, for what a save changes; empty for a card not stored.
struct StoredHeader {
    QString status, origin;
    double amounts[3] = {0, 0, 0};   // NormalAmount, OTAmount, TotalUangMakan
};

StoredHeader StoredHeaderOf(const rekamor::Variant& id)
{
    StoredHeader stored;
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Status], [NormalAmount], [OTAmount], [TotalUangMakan], [Origin] FROM [TimeCardHeader] "
                           "WHERE [id]=?"),
            *rekamor::SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {id});
    if (!rs.Eof()) {
        stored.status = rekamor::IfNull(rs[0].Value(), rekamor::Variant(QString())).toString();
        for (int i = 0; i < 3; ++i)
            stored.amounts[i] = rekamor::IfNull(rs[i + 1].Value(), rekamor::Variant(0.0)).toDouble();
        stored.origin = rekamor::IfNull(rs[4].Value(), rekamor::Variant(QString())).toString();
    }
    rs.Close();
    return stored;
}

} // namespace

void TimeCardHeader::PrepareSave()
{
    AdoptStoredCard(*this, QStringLiteral("TimeCardHeader"), QStringLiteral("id"), StoredTcid(*this));
    if (IsDeleted()) {
        rekamor::TellAfterSave(cardstore::GuardCardAgainstPayroll(*rekamor::SharedConnection(), StoredTcid(*this),
                                                                  cardstore::CardDoor::Correction));
        return;
    }
    // What the save changes, against the row as stored now.
    const StoredHeader stored = HasStoredKey() ? StoredHeaderOf(KeyValue()) : StoredHeader{};
    // A card written without its origin (a new one, or one saved over a stored row) keeps
    // the stored origin; a new card of the desktop program is a supervisor's.
    if (Origin().trimmed().isEmpty())
        SetOrigin(stored.origin.isEmpty() ? cardrule::OriginText(cardrule::Origin::Corrected) : stored.origin);
    m_statusChanged = cardrule::Canonical(Status()) != cardrule::Canonical(stored.status);
    m_amountsTyped =
        NormalAmount() != stored.amounts[0] || OTAmount() != stored.amounts[1] || TotalUangMakan() != stored.amounts[2];
}

const automation::Members& TimeCardHeader::DispatchMembers() const
{
    using rekamor::Variant;
    static const auto listResult = [](const std::shared_ptr<TimeCardHeaderList>& list) {
        return list ? Variant(std::static_pointer_cast<automation::Dispatch>(list)) : Variant();
    };
    static const auto members = automation::MemberTable<TimeCardHeader>(&Definition().BusinessMembers())
        .Method(QStringLiteral("LoadTCID"), [](TimeCardHeader& c, std::vector<Variant>& a) {
            return Variant(c.LoadTCID(automation::Arg(a, 0).toString(), automation::OptionalArg(a, 1, Variant(true)).toBool()));
        })
        .Method(QStringLiteral("LoadList_TCID"), [](TimeCardHeader& c, std::vector<Variant>& a) {
            return listResult(c.LoadList_TCID(automation::Arg(a, 0).toString(),
                                              automation::OptionalArg(a, 1, Variant(QString())).toString(),
                                              automation::OptionalArg(a, 2, Variant(false)).toBool()));
        })
        .Method(QStringLiteral("LoadByNIP"), [](TimeCardHeader& c, std::vector<Variant>& a) {
            return listResult(c.LoadByNIP(automation::Arg(a, 0).toString(),
                                          automation::OptionalArg(a, 1, Variant(QString())).toString(),
                                          automation::OptionalArg(a, 2, Variant(false)).toBool()));
        })
        .Property(QStringLiteral("LoadListEmployee"), [](TimeCardHeader& c) { return Variant(c.LoadListEmployee()); });
    return members;
}

bool TimeCardHeaderList::LoadRelated(const QString& vTCID, const QString& SQLWhereClause)
{
    return LoadRelatedRows(QStringLiteral("Select a.* From [TimeCardHeader] as a WHERE left(a.[TCID],%1) = ?").arg(vTCID.size()),
                           {rekamor::Variant(vTCID)}, SQLWhereClause);
}

REKAMOR_REGISTER(TimeCardHeader);
