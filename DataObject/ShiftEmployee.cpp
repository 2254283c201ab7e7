#include "ShiftEmployee.h"

#include "PaidDayRows.h"

#include "Employee.h"
#include "Globals.h"
#include "LookupText.h"
#include "Shift.h"

#include "cardstore.h"

#include "ado/connection.h"

using rekamor::Variant;

const rekamor::TableDef& ShiftEmployee::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("ShiftEmployee", "ShiftEmployee", "LineNumber", rekamor::KeyKind::K2)
        .Long("LineNumber").Text("NIP").Date("Tgl").Text("ShiftCode").Text("Keterangan").Text("TcID");
    return def;
}

std::shared_ptr<ShiftEmployeeList> ShiftEmployee::LoadByNIP(const QString& vNIP, const QString& OrderByClause, bool GetChildren)
{
    auto list = std::make_shared<ShiftEmployeeList>();
    FillList(*list, QStringLiteral("Select * From [ShiftEmployee] a Where a.[NIP] Like ?   ") + OrderByClause,
             {Variant(vNIP)}, QString(), GetChildren);
    return list;
}

QString ShiftEmployee::LoadListEmployee()
{
    return Employee().GetNIPList();
}

QString ShiftEmployee::LoadListShift()
{
    Shift source;
    return rekamor::LookupText(source, QStringLiteral("Code"));
}

bool ShiftEmployee::LoadNipTanggal(const QString& vNIP, const variant::Date& vTanggal)
{
    // The day as a range of stored date-times, so that the (NIP, Tgl) index finds the rows
    // and no date of the employee's other days is taken apart; in the index's order.
    const QDate day = variant::WallDateTimeFromDate(vTanggal).date();
    return LoadFirstListed(QStringLiteral("Select * From [ShiftEmployee] a Where a.[NIP]=? and a.[Tgl]>=? and a.[Tgl]<? "
                                          "order by a.[Tgl], a.[LineNumber]"),
                           {Variant(vNIP), Variant::fromDate(day), Variant::fromDate(day.addDays(1))});
}

const priceddays::Columns& ShiftEmployee::DayColumns()
{
    static const priceddays::Columns columns{"ShiftEmployee", "LineNumber", "NIP", "Tgl"};
    return columns;
}

void ShiftEmployee::PrepareSave()
{
    m_before.Read(*this);
    if (IsDeleted())
        return;
    // Only what the user typed is judged: a stored row keeps what it was read with.
    const auto typed = [this](const char* field) {
        return !HasStoredKey() || ChangedSinceLoad(Definition().IndexOf(QLatin1String(field)));
    };
    const bool nipTyped = typed("NIP"), codeTyped = typed("ShiftCode"), dayTyped = typed("Tgl");
    cardstore::PlanRow row{nipTyped ? NIP() : QString(), codeTyped ? ShiftCode() : QString()};
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    QString field;
    if (const QString why = cardstore::PlanRowRefusal(inputs, row, &field); !why.isEmpty())
        rekamor::RefuseSave(why, field);
    // One row per employee and day: a row that would plan a day a row already plans is
    // refused, naming that one (a stored pair keeps working until its plan is changed).
    if ((nipTyped || codeTyped || dayTyped) && !variant::IsNoDay(Tgl())) {
        const QString nip = nipTyped ? row.nip : NIP();
        const QDate day = variant::WallDateTimeFromDate(Tgl()).date();
        if (const QString why = cardstore::SecondPlanRowRefusal(inputs, nip, day, LineNumber()); !why.isEmpty())
            rekamor::RefuseSave(why, QStringLiteral("Tgl"));
    }
    if (nipTyped && row.nip != NIP())
        SetNIP(row.nip);
    if (codeTyped && row.shiftCode != ShiftCode())
        SetShiftCode(row.shiftCode);
}

void ShiftEmployee::SaveChildren()
{
    m_before.PriceWith(*this);
}

std::function<void()> ShiftEmployee::RowsLeaving(const QString& clause)
{
    return priceddays::Leaving(DayColumns(), clause);
}

const automation::Members& ShiftEmployee::DispatchMembers() const
{
    static const auto members = automation::MemberTable<ShiftEmployee>(&Definition().BusinessMembers())
        .Method(QStringLiteral("LoadByNIP"), [](ShiftEmployee& s, std::vector<Variant>& a) {
            auto list = s.LoadByNIP(automation::Arg(a, 0).toString(), automation::OptionalArg(a, 1, Variant(QString())).toString(),
                                    automation::OptionalArg(a, 2, Variant(false)).toBool());
            return Variant(std::static_pointer_cast<automation::Dispatch>(list));
        })
        .Property(QStringLiteral("LoadListEmployee"), [](ShiftEmployee& s) { return Variant(s.LoadListEmployee()); })
        .Property(QStringLiteral("LoadListShift"), [](ShiftEmployee& s) { return Variant(s.LoadListShift()); })
        .Method(QStringLiteral("LoadNipTanggal"), [](ShiftEmployee& s, std::vector<Variant>& a) {
            return Variant(s.LoadNipTanggal(automation::Arg(a, 0).toString(), automation::Arg(a, 1).toDate()));
        });
    return members;
}

REKAMOR_REGISTER(ShiftEmployee);

namespace {

// A plan row of a paid day is a paid fact: a DeleteList over one is refused, nothing deleted.
const bool paidFactsDeclared = rekamor::DeclarePaidFacts(
    QStringLiteral("ShiftEmployee"),
    paiddayrows::OnPaidDays(
        {QStringLiteral("ShiftEmployee"), QStringLiteral("''"), QStringLiteral("NIP"), QStringLiteral("Tgl")},
        QStringLiteral("rencana shift"), QStringLiteral("Daftar Shift Karyawan")));

} // namespace
