/*
 * Stores one overtime line and keeps the pricing of employee-days in step with it. PrepareSave
 * first records the day the line named before, then settles the NIP and checks the times;
 * SaveChildren uses that record to price the days. Two small bit sets, updated by both setters and
 * read by TimeGiven, tell a time that was given from the placeholder the date field holds; GetData
 * and the save check both read times that way. DeleteList has its own path through RowsLeaving and
 * the paid-day declaration at the end.
 */
#include "OvertimeDetail.h"

#include "PaidDayRows.h"

#include "Globals.h"

#include "cardstore.h"


const rekamor::TableDef& OvertimeDetail::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("OvertimeDetail", "OvertimeDetail", "id", rekamor::KeyKind::K2)
        .Long("id").Text("HeaderId").Date("Tanggal").Text("NIP").Date("TimeIn").Date("TimeOut")
        .Single("TimeTotal").Text("Supervisor").Text("Keterangan");
    return def;
}

bool OvertimeDetail::LoadNipTanggal(const QString& vNIP, const variant::Date& vTanggal)
{
    using rekamor::Variant;
    const QDate day = variant::WallDateTimeFromDate(vTanggal).date();
    // The half-open range also matches rows stored with a time of day: any time on 5 May searches
    // from 5 May 00:00 up to, but not including, 6 May 00:00.
    return LoadFirstListed(
        QStringLiteral("Select * From [OvertimeDetail] a  where a.[NIP]=? and a.[Tanggal]>=? and a.[Tanggal]<? order by a.[id]"),
        {Variant(vNIP), Variant::fromDate(day), Variant::fromDate(day.addDays(1))});
}

void OvertimeDetail::SetData(int32_t Field, const rekamor::Variant& newData)
{
    using rekamor::Variant;
    switch (Field) {
    case 3:   // Tanggal
        Put(Field - 1, Variant(Variant(newData.toString()).toDate()));
        break;
    case 5:   // TimeIn, TimeOut
    case 6:
    {
        // An emptied time is no time, never a midnight: it reads as Null and the line's save
        // refuses it (the field itself cannot hold a Null).
        const auto bit = uint8_t(1 << (Field - 5));
        Put(Field - 1, newData.isNull() ? Variant(variant::Date{variant::NoDate}) : newData);
        // The flags change only after Put returns, so a value it rejects with an error leaves them
        // as they were.
        m_timesGiven |= bit;
        // Field 5 has bit value 1 and field 6 bit value 2: emptying TimeOut sets 2, and giving a
        // time there later clears 2 without touching TimeIn's flag.
        m_timesEmptied = newData.isNull() ? uint8_t(m_timesEmptied | bit) : uint8_t(m_timesEmptied & ~bit);
        break;
    }
    default:
        BusinessBase::SetData(Field, newData);
        break;
    }
}

void OvertimeDetail::SetDataByName(const QString& FieldName, const rekamor::Variant& newData)
{
    BusinessBase::SetDataByName(FieldName, newData);
    // Other field names give 0, which leaves both sets unchanged. A time set by name also ends an
    // earlier emptying by number.
    const uint8_t bit = FieldName == QLatin1String("TimeIn") ? 1 : FieldName == QLatin1String("TimeOut") ? 2 : 0;
    m_timesGiven |= bit;
    m_timesEmptied &= uint8_t(~bit);
}

rekamor::Variant OvertimeDetail::TimeGiven(int32_t field) const
{
    const rekamor::Variant& value = Value(field - 1);
    if (m_timesEmptied & (1 << (field - 5)))
        return rekamor::Variant::null();
    // The value alone cannot decide, since a typed noon equals the placeholder; the given flag
    // tells them apart. A stored line skips this test and returns its value as it stands.
    if (!HasStoredKey() && !(m_timesGiven & (1 << (field - 5))) && value.type() == rekamor::Variant::Type::Date
        && value.toDate() == variant::Date{variant::NoDate})
        return rekamor::Variant::null();
    return value;
}

rekamor::Variant OvertimeDetail::GetData(int32_t Field)
{
    return Field == 5 || Field == 6 ? TimeGiven(Field) : BusinessBase::GetData(Field);
}

const priceddays::Columns& OvertimeDetail::DayColumns()
{
    static const priceddays::Columns columns{"OvertimeDetail", "id", "NIP", "Tanggal"};
    return columns;
}

std::vector<cardstore::OrderedDay> OvertimeDetail::StoredDays(const QString& condition,
                                                             const std::vector<rekamor::Variant>& params)
{
    // The condition is joined in as SQL text, so values belong in params, and its columns take the
    // prefix a.
    return priceddays::Stored(DayColumns(), QStringLiteral("a where ") + condition + QStringLiteral(" order by a.[id]"), params);
}

void OvertimeDetail::PrepareSave()
{
    // This comes before the return for a deleted line, because a delete has to price the day it
    // leaves as well.
    m_before.Read(*this);
    if (IsDeleted())
        return;
    // Only a NIP the user typed is judged: a stored line keeps the one it was read with.
    const QString typed = NIP();
    // A blank NIP skips the lookup. A new line has no stored value to fall back on, so its NIP is
    // judged whenever it is not blank.
    if (!typed.trimmed().isEmpty()
        && (!HasStoredKey() || ChangedSinceLoad(Definition().IndexOf(QStringLiteral("NIP"))))) {
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        const QString nip = cardstore::NipNamed(inputs, typed);
        if (nip.isEmpty())
            rekamor::RefuseSave(cardstore::UnknownNipRefusal(inputs, typed.trimmed()), QStringLiteral("NIP"));
        // The NIP is replaced before the time check below, so that check already sees the
        // employee's NIP in its settled form.
        if (nip != typed)
            SetNIP(nip);
    }
    // A line of an employee is a window of time, whatever was changed on it.
    if (const QString why = cardstore::OrderLineRefusal(NIP(), TimeGiven(5), TimeGiven(6)); !why.isEmpty())
        rekamor::RefuseSave(why, QStringLiteral("TimeIn"));
}

void OvertimeDetail::SaveChildren()
{
    m_before.PriceWith(*this);
}

std::function<void()> OvertimeDetail::RowsLeaving(const QString& clause)
{
    return priceddays::Leaving(DayColumns(), clause);
}

const automation::Members& OvertimeDetail::DispatchMembers() const
{
    static const auto members = automation::MemberTable<OvertimeDetail>(&Definition().BusinessMembers())
        .Method(QStringLiteral("LoadNipTanggal"), [](OvertimeDetail& d, std::vector<rekamor::Variant>& a) {
            return rekamor::Variant(d.LoadNipTanggal(automation::Arg(a, 0).toString(), automation::Arg(a, 1).toDate()));
        });
    return members;
}

bool OvertimeDetailList::LoadRelated(const QString& vID, const QString& SQLWhereClause)
{
    return LoadRelatedRows(QStringLiteral("Select a.* From [OvertimeDetail] as a WHERE a.[HeaderID] = ?"),
                           {rekamor::Variant(vID)}, SQLWhereClause);
}

REKAMOR_REGISTER(OvertimeDetail);

namespace {

// An overtime line of a paid day is a paid fact: a DeleteList over one is refused, nothing
// deleted.
const bool paidFactsDeclared = rekamor::DeclarePaidFacts(
    QStringLiteral("OvertimeDetail"),
    paiddayrows::OnPaidDays(
        {QStringLiteral("OvertimeDetail"), QStringLiteral("''"), QStringLiteral("NIP"), QStringLiteral("Tanggal")},
        QStringLiteral("perintah lembur"), QStringLiteral("Daftar Over Time")));

} // namespace
