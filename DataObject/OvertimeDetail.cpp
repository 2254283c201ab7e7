#include "OvertimeDetail.h"

#include "Globals.h"

#include "cardstore.h"

#include "ado/recordset.h"

#include <utility>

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
        Put(Field - 1, newData.isNull() ? Variant(Variant("00:00").toDate()) : newData);
        break;
    default:
        BusinessBase::SetData(Field, newData);
        break;
    }
}

std::vector<cardstore::OrderedDay> OvertimeDetail::StoredDays(const QString& condition,
                                                             const std::vector<rekamor::Variant>& params)
{
    std::vector<cardstore::OrderedDay> days;
    ado::Recordset rs;
    rs.OpenForward(QStringLiteral("Select a.[NIP], a.[Tanggal] From [OvertimeDetail] a where ") + condition
                       + QStringLiteral(" order by a.[id]"),
                   *rekamor::SharedConnection(), params);
    for (; !rs.Eof(); rs.MoveNext()) {
        const rekamor::Variant nip = rs[0].Value(), tanggal = rs[1].Value();
        if (nip.isNull() || tanggal.isNull() || tanggal.type() != rekamor::Variant::Type::Date)
            continue;
        days.push_back(cardstore::OrderedDay{nip.toString(), variant::WallDateTimeFromDate(tanggal.toDate()).date()});
    }
    rs.Close();
    return days;
}

void OvertimeDetail::PriceDays(const std::vector<cardstore::OrderedDay>& touched)
{
    if (touched.empty())
        return;
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    const cardstore::Pricing priced = cardstore::OrderSaved(inputs, touched);
    rekamor::TellAfterSave(priced.told.join(QLatin1Char('\n')));
    QStringList left;
    for (const QString& problem : priced.problems)
        left << problem + QStringLiteral("; kartu tidak dihitung ulang");
    rekamor::TellAfterSave(left.join(QLatin1Char('\n')));
}

void OvertimeDetail::PrepareSave()
{
    m_nipBefore.clear();
    m_dayBefore = QDate();
    if (HasStoredKey())
        for (const cardstore::OrderedDay& stored : StoredDays(QStringLiteral("a.[id]=?"), {OldKey()})) {
            m_nipBefore = stored.nip;
            m_dayBefore = stored.day;
        }
    // Only a NIP the user typed is judged: a stored line keeps the one it was read with.
    const QString typed = NIP();
    if (IsDeleted() || typed.trimmed().isEmpty()
        || (HasStoredKey() && !ChangedSinceLoad(Definition().IndexOf(QStringLiteral("NIP")))))
        return;
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    const QString nip = cardstore::NipNamed(inputs, typed);
    if (nip.isEmpty())
        rekamor::RefuseSave(cardstore::UnknownNipRefusal(inputs, typed.trimmed()), QStringLiteral("NIP"));
    if (nip != typed)
        SetNIP(nip);
}

void OvertimeDetail::SaveChildren()
{
    std::vector<cardstore::OrderedDay> touched;
    if (m_dayBefore.isValid())
        touched.push_back(cardstore::OrderedDay{std::exchange(m_nipBefore, QString()), std::exchange(m_dayBefore, QDate())});
    if (!IsDeleted()) {
        const std::vector<cardstore::OrderedDay> now = StoredDays(QStringLiteral("a.[id]=?"), {KeyValue()});
        touched.insert(touched.end(), now.begin(), now.end());
    }
    PriceDays(touched);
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
