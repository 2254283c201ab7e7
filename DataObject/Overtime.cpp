/*
 * Keeps an overtime order and its lines together through loading, copying, saving and deleting.
 * The lines live in one shared list, which may be replaced but not set to null. On a save,
 * SaveLines stamps the loaded lines with the order's number and day and saves them. It then prices
 * the days of a deleted order's lines, or for a changed order goes on to LinesFollowTheOrder for
 * stored lines still on another day. In both cases the days to price must be read before the rows
 * change.
 */
#include "Overtime.h"

#include "Cascade.h"
#include "Departments.h"
#include "Globals.h"
#include "LookupText.h"
#include "PeriodId.h"

#include "cardstore.h"

using rekamor::Variant;

Overtime::Overtime() : m_lines(std::make_shared<::OvertimeDetailList>()) {}

const rekamor::TableDef& Overtime::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("Overtime", "OvertimeHeader", "HeaderId", rekamor::KeyKind::K1)
        .Text("HeaderId").Date("Tanggal").Text("PeriodId").Text("Dept").Text("Keterangan");
    return def;
}

void Overtime::SetOvertimeDetailList(std::shared_ptr<::OvertimeDetailList> lines)
{
    // Loading, copying and saving use the list without testing it, so null is refused before the
    // old list is given up.
    if (!lines)
        throw variant::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    m_lines = std::move(lines);
}

void Overtime::ClearChildren()
{
    m_lines = std::make_shared<::OvertimeDetailList>();
}

void Overtime::ReSetBrokenRule(bool BrokenAll)
{
    if (!m_lines)
        return;
    for (const auto& line : *m_lines)
        line->ReSetBrokenRule(BrokenAll);
}

void Overtime::LoadChildren(bool GetChildren)
{
    if (GetChildren)
        m_lines->LoadRelated(HeaderId());
}

void Overtime::CopyChildrenTo(rekamor::BusinessBase& copy) const
{
    // The cast is unchecked, so copy must be an Overtime. Its list gets what CopyBase returns for
    // each line, not the line pointers held here.
    auto& lines = *static_cast<Overtime&>(copy).m_lines;
    for (const auto& line : *m_lines)
        lines.AddExisting(line->CopyBase());
}

bool Overtime::SaveLines()
{
    // Every line is of the order's number and day, changed or not; a deleted order takes its
    // lines with it.
    static const rekamor::ChildCascade cascade{
        .stamp = [](const rekamor::BusinessBase& owner, rekamor::BusinessBase& line) {
            const auto& order = static_cast<const Overtime&>(owner);
            auto& l = static_cast<OvertimeDetail&>(line);
            if (l.HeaderId() != order.HeaderId())
                l.SetHeaderId(order.HeaderId());
            // Dates are compared as storage text, so a line already on the order's day is not set
            // again.
            if (rekamor::Variant(l.Tanggal()).toStorageDateText() != rekamor::Variant(order.Tanggal()).toStorageDateText())
                l.SetTanggal(order.Tanggal());
        },
        .stampEvery = true,
        .ownerKeyColumn = QStringLiteral("HeaderId")};
    // The lines a deleted order takes with it, loaded or not: their days are priced once
    // they are gone.
    std::vector<cardstore::OrderedDay> taken;
    // This must run before SaveChildList, because afterwards the deleted lines can no longer be
    // read. OldKey finds them under the number the order was stored with, even if HeaderId was
    // edited since.
    if (IsDeleted() && HasStoredKey())
        taken = OvertimeDetail::StoredDays(QStringLiteral("a.[HeaderId]=?"), {OldKey()});
    if (!rekamor::SaveChildList(*this, *m_lines, cascade))
        return false;
    // A deleted order has no lines left to move, and an unchanged one skips the search for lines
    // on other days.
    if (IsDeleted())
        priceddays::Price(taken);
    else if (IsDirty())
        LinesFollowTheOrder();
    return true;
}

void Overtime::LinesFollowTheOrder()
{
    // Its lines stored on another day (not loaded with the order) take its day as well.
    const std::vector<rekamor::Variant> params = {rekamor::Variant(HeaderId()), rekamor::Variant(Tanggal())};
    // Null is tested separately because in SQL a comparison with Null is not true, and such lines
    // would be missed. The days are read before the update, since afterwards this condition no
    // longer matches those lines.
    const QString elsewhere = QStringLiteral("a.[HeaderId]=? and (a.[Tanggal] is null or a.[Tanggal]<>?)");
    std::vector<cardstore::OrderedDay> touched = OvertimeDetail::StoredDays(elsewhere, params);
    if (touched.empty())
        return;
    // The placeholders are filled in order: the new date for SET first, then the same number and
    // date the search used.
    rekamor::SharedConnection()->Execute(
        QStringLiteral("UPDATE [OvertimeDetail] SET [Tanggal]=? WHERE [HeaderId]=? and ([Tanggal] is null or [Tanggal]<>?)"),
        {rekamor::Variant(Tanggal()), params[0], params[1]});
    const QDate day = variant::WallDateTimeFromDate(Tanggal()).date();
    // Both the day left and the day joined need pricing. The count is fixed before the loop
    // because the vector grows inside it: two lines moved from 3 to 5 May give four entries, both
    // employees on the 3rd and then both on the 5th.
    for (size_t i = 0, moved = touched.size(); i < moved; ++i)
        touched.push_back(cardstore::OrderedDay{touched[i].nip, day});
    priceddays::Price(touched);
}

std::function<void()> Overtime::ChildrenState() const
{
    return rekamor::KeepChildren(m_lines);
}

// The leading :: on the source's type is needed because inside this class the plain name means the
// order's own property.
QString Overtime::LoadListPeriodID()
{
    ::PeriodId source;
    return rekamor::LookupText(source, QStringLiteral("Ket"));
}

QString Overtime::LoadListDepartments()
{
    Departments source;
    return rekamor::LookupText(source, QStringLiteral("DeptCode"));
}

const automation::Members& Overtime::DispatchMembers() const
{
    static const auto members = automation::MemberTable<Overtime>(&Definition().BusinessMembers())
        .Property(QStringLiteral("OvertimeDetailList"),
                  [](Overtime& o) { return Variant(std::static_pointer_cast<automation::Dispatch>(o.OvertimeDetailList())); },
                  [](Overtime& o, const Variant& v) {
                      // An object of another class comes out of the cast as null and is reported
                      // as a type mismatch, ahead of the setter's own null check.
                      auto lines = std::dynamic_pointer_cast<::OvertimeDetailList>(v.toObject());
                      if (!lines)
                          throw variant::VbError::make(variant::ErrTypeMismatch);
                      o.SetOvertimeDetailList(std::move(lines));
                  })
        .Property(QStringLiteral("LoadListPeriodID"), [](Overtime& o) { return Variant(o.LoadListPeriodID()); })
        .Property(QStringLiteral("LoadListDepartments"), [](Overtime& o) { return Variant(o.LoadListDepartments()); });
    return members;
}

bool OvertimeList::LoadRelated(const QString& vID, const QString& SQLWhereClause)
{
    return LoadRelatedRows(QStringLiteral("Select a.* From [OvertimeHeader] as a WHERE a.[HeaderId] = ?"),
                           {Variant(vID)}, SQLWhereClause, [](rekamor::BusinessBase& item) {
                               auto& order = static_cast<Overtime&>(item);
                               order.OvertimeDetailList()->LoadRelated(order.HeaderId());
                           });
}

void OvertimeList::DeleteAll()
{
    for (const auto& order : *this)
        order->Delete();
}

REKAMOR_REGISTER(Overtime);
