#include "Overtime.h"

#include "Cascade.h"
#include "Departments.h"
#include "Globals.h"
#include "LookupText.h"
#include "PeriodId.h"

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
    auto& lines = *static_cast<Overtime&>(copy).m_lines;
    for (const auto& line : *m_lines)
        lines.AddExisting(line->CopyBase());
}

bool Overtime::SaveLines()
{
    // The lines take the order's number and day; a deleted order takes its lines with it.
    static const rekamor::ChildCascade cascade{
        .stamp = [](const rekamor::BusinessBase& owner, rekamor::BusinessBase& line) {
            const auto& order = static_cast<const Overtime&>(owner);
            auto& l = static_cast<OvertimeDetail&>(line);
            l.SetHeaderId(order.HeaderId());
            l.SetTanggal(order.Tanggal());
        },
        .ownerKeyColumn = QStringLiteral("HeaderId")};
    return rekamor::SaveChildList(*this, *m_lines, cascade);
}

std::function<void()> Overtime::ChildrenState() const
{
    return rekamor::KeepChildren(m_lines);
}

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
