#include "Employee.h"

#include "Globals.h"
#include "LookupText.h"
#include "Paycheck.h"
#include "PricedDays.h"
#include "bpph21.h"

#include "cardstore.h"
#include "paycheckmatch.h"
#include "paycheckparts.h"
#include "payrollguard.h"

#include "ado/recordset.h"
#include "variant/amount.h"

void DeleteEmployeeRows(const rekamor::Variant& nip, const std::optional<rekamor::Variant>& hired,
                        const cardstore::RemovalAnswer& answer)
{
    // What holds him is read once: the periods that owe him, read with the refusal, are those
    // the clerk's Yes keeps.
    QStringList owed;
    if (const QString refused = cardstore::EmployeeDeleteRefusal(*rekamor::SharedConnection(), nip.toString(), hired, answer,
                                                                 QDate::currentDate(), &owed);
        !refused.isEmpty())
        rekamor::RefuseSave(refused);
    const auto connection = rekamor::SharedConnection();
    QStringList keptPlans;
    if (answer.yes) {
        // The clerk's Yes: what of his lies on a day no pay check of his paid goes with him,
        // as his question named it, and the periods that owed him name him at their next run.
        const QString who = nip.toString().trimmed();
        cardstore::KeepOwedOfRemoved(*connection, who, owed);
        const cardstore::UnpaidDaysKept kept = cardstore::RemoveUnpaidDaysOfRemoved(*connection, who,
                                                                                       answer.named ? &*answer.named : nullptr);
        keptPlans = kept.plans;
        if (!kept.words.isEmpty())
            rekamor::TellAfterSave(
                QStringLiteral("Karyawan %1 dihapus. Yang dibuat setelah pertanyaan hapusnya ditampilkan tidak ikut dihapus "
                               "(pertanyaan itu tidak menyebutnya) dan tetap disimpan: %2. NIP %1 sudah tidak ada di Daftar "
                               "Karyawan: bila hari itu dibayar, masukkan lagi karyawannya; bila tidak, masukkan lagi lalu "
                               "hapus lagi dan jawab Ya: pertanyaannya menyebutnya.")
                    .arg(who, kept.words.join(QStringLiteral(", "))));
    }
    connection->Execute(QStringLiteral("DELETE FROM [RiwayatJabatan] WHERE [EmployeeID]=?"), {nip});
    // His plan, but the rows kept above.
    ado::Parameters params{nip};
    for (const QString& line : keptPlans)
        params.push_back(rekamor::Variant(line));
    connection->Execute(QStringLiteral("DELETE FROM [ShiftEmployee] WHERE [NIP]=?")
                            + (keptPlans.isEmpty() ? QString()
                                                   : QStringLiteral(" AND [LineNumber] NOT IN (%1)")
                                                         .arg(QStringList(keptPlans.size(), QStringLiteral("?")).join(QLatin1Char(',')))),
                        params);
}

std::function<void()> EmployeeRowsLeaving(const QString& clause)
{
    for (const QString& nip : priceddays::ValuesNamed(QStringLiteral("Employee"), QStringLiteral("NIP"), clause))
        DeleteEmployeeRows(rekamor::Variant(nip));
    return {};
}

const rekamor::TableDef& Employee::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("Employee", "Employee", "NIP", rekamor::KeyKind::K1)
        .Text("NIP").Required().Trimmed().Text("Nama").Text("Kelamin").Text("Alamat").Text("KodePos").Text("Telpon").Text("HP")
        .Date("TglLahir").Text("Agama").Text("IDKTPNo").Text("Perusahaan").Date("HiredDate")
        .Text("Dept").Text("Divisi").Text("Position").Text("Supervisor").Text("PathImage").Text("AccountInfo")
        .Text("EmpLevel").Text("EmpType").Text("PayPeriod").Text("Status")
        .Double("GP").PayAmount().Double("TJabatan").PayAmount().Double("TMakan").PayAmount()
        .Double("TTransport").PayAmount().Double("TKesehatan").PayAmount().Double("TLain").PayAmount()
        .Double("BJabatanG").PayAmount().Double("BLain").PayAmount().Double("Incentive").PayAmount()
        .Double("IuranTHT").PayAmount().Double("RateOT").PayAmount().Double("SC").PayAmount()
        .RowNamed(QStringLiteral("Karyawan NIP"));
    return def;
}

QString Employee::GetNIPList()
{
    Employee source;
    return rekamor::LookupText(source, QStringLiteral("NIP"));
}

namespace {

void StoreMaritalCode(rekamor::BusinessBase& employee)
{
    const int status = employee.Def().IndexOf(QStringLiteral("Status"));
    const QString typed = employee.Value(status).toString();
    if (!employee.ChangedSinceLoad(status))
        return;
    const QString nip = employee.Value(employee.Def().IndexOf(QStringLiteral("NIP"))).toString();
    const QString code = MaritalReading(typed).isEmpty()
        ? QString()
        : TaxTables().NamedCode(typed, QStringLiteral("karyawan ") + nip, QStringLiteral("Status"));
    if (code != typed)
        employee.Put(status, rekamor::Variant(code));
}

void StorePayTypeCode(rekamor::BusinessBase& employee)
{
    const int type = employee.Def().IndexOf(QStringLiteral("EmpType"));
    if (!employee.ChangedSinceLoad(type))
        return;
    ado::Connection& db = *rekamor::SharedConnection();
    const QString typed = employee.Value(type).toString();
    if (const QString why = cardstore::PayTypeRefusal(db, typed); !why.isEmpty())
        rekamor::RefuseSave(why, QStringLiteral("EmpType"));
    const QString code = cardstore::PayTypeNamed(db, typed);
    if (code != typed)
        employee.Put(type, rekamor::Variant(code));
}

// The day a hire date's value holds; an invalid date for none.
QDate HireDay(const rekamor::Variant& value)
{
    return value.type() == rekamor::Variant::Type::Date && !variant::IsNoDay(value.toDate())
        ? variant::WallDateTimeFromDate(value.toDate()).date()
        : QDate();
}

QDate HireDateSaving(const rekamor::BusinessBase& employee)
{
    return HireDay(employee.Value(employee.Def().IndexOf(QStringLiteral("HiredDate"))));
}

// The hire date as read before this save (an invalid date for none), when the save changes
// a stored row's hire date.
std::optional<QDate> HireDateMoved(rekamor::BusinessBase& employee)
{
    const int hired = employee.Def().IndexOf(QStringLiteral("HiredDate"));
    if (!employee.HasStoredKey() || !employee.ChangedSinceLoad(hired))
        return std::nullopt;
    return HireDay(employee.HasReadRow() ? employee.LoadedValue(hired) : rekamor::Variant());
}

// A hire date moved makes again the pay of the days employed of his pay checks whose days it
// decides (cardstore::SalariesAHireDateMoves: the salary of one paid by the month, the
// allowances): a part that holds what the old hire date gave takes what the new one gives, its totals and tax following as a clerk's correction's do
// (Paycheck::AddUpChanges), refused whole while a run holds its period; one the clerk typed
// stays. Each is told after the save.
void RemakeEmployedDaysSalaries(const rekamor::BusinessBase& employee, const QDate& before)
{
    ado::Connection& db = *rekamor::SharedConnection();
    const QString nip = employee.KeyValue().toString();
    for (const cardstore::SalaryOfAHireDate& moved :
         cardstore::SalariesAHireDateMoves(db, nip, before, HireDateSaving(employee))) {
        if (moved.made) {
            if (const QString run = cardstore::RunHoldingPeriod(db, moved.period); !run.isEmpty())
                rekamor::RefuseSave(run + QStringLiteral("\nTanggal masuk NIP %1 tidak disimpan: slip gaji %2 mengikutinya.")
                                              .arg(nip, moved.number));
            Paycheck pay;
            if (!pay.Load(rekamor::Variant(moved.salaryNo), false))
                continue;
            Paycheck::Values takes;
            for (const auto& [column, value] : moved.takes)
                takes.emplace_back(column, rekamor::Variant(value));
            pay.Take(takes);
            if (!pay.Save())
                rekamor::RefuseSave(rekamor::LastErrDescription());
        }
        rekamor::TellAfterSave(moved.words);
    }
}

// Whether a stored employee's save changes a column the card rule reads other than his hire
// date: what he is paid by.
bool PayColumnsChanged(rekamor::BusinessBase& employee)
{
    const rekamor::TableDef& def = employee.Def();
    for (const cardstore::RuleRead& read : cardstore::RuleReads())
        if (read.table.compare(def.TableName(), Qt::CaseInsensitive) == 0)
            for (const QString& column : read.columns)
                if (const int index = def.IndexOf(column);
                    index >= 0 && column.compare(QLatin1String("HiredDate"), Qt::CaseInsensitive) != 0
                    && employee.ChangedSinceLoad(index))
                    return true;
    return false;
}

// The save as the words about its priced days name it: what it changed of what the card rule
// reads (a new employee's pay; a hire date moved alone is no change of his pay).
QString SavedWhat(const QString& nip, bool payChanged, bool hireMoved)
{
    if (hireMoved && !payChanged)
        return QStringLiteral("Tanggal masuk karyawan NIP %1").arg(nip);
    if (hireMoved)
        return QStringLiteral("Gaji, tarif dan tanggal masuk karyawan NIP %1").arg(nip);
    return QStringLiteral("Gaji dan tarif karyawan NIP %1").arg(nip);
}

} // namespace

void EmployeeSave::Prepare(rekamor::BusinessBase& employee)
{
    // A deleted employee prices nothing: his cards all lie on paid days, which keep their prices.
    m_pricesDays = priceddays::RuleColumnsChanged(employee);
    m_made = !employee.IsDeleted() && !employee.HasStoredKey();
    m_hireMoved = employee.IsDeleted() ? std::nullopt : HireDateMoved(employee);
    m_payChanged = m_made || (m_pricesDays && PayColumnsChanged(employee));
    if (employee.IsDeleted())
        return;
    // The hire date a running payroll pays a period by stays as it read it.
    if (m_hireMoved)
        if (const QString refused = cardstore::HireDateRefusal(*rekamor::SharedConnection(), employee.KeyValue().toString(),
                                                               *m_hireMoved, HireDateSaving(employee));
            !refused.isEmpty())
            rekamor::RefuseSave(refused, QStringLiteral("HiredDate"));
    rekamor::RefuseKeyTypedOver(employee, QStringLiteral("NIP"), QStringLiteral("karyawan"));
    StoreMaritalCode(employee);
    StorePayTypeCode(employee);
}

void EmployeeSave::Finish(rekamor::BusinessBase& employee)
{
    // The clerk's answer holds for this save alone.
    const cardstore::RemovalAnswer answer = std::exchange(m_answer, cardstore::RemovalAnswer());
    if (employee.IsDeleted() && employee.HasStoredKey())
        DeleteEmployeeRows(employee.OldKey(), employee.LoadedValue(employee.Def().IndexOf(QStringLiteral("HiredDate"))),
                           answer);
    const std::optional<QDate> hireMoved = std::exchange(m_hireMoved, std::nullopt);
    const bool made = std::exchange(m_made, false);
    const bool payChanged = std::exchange(m_payChanged, false);
    if (!std::exchange(m_pricesDays, false))
        return;
    const QString nip = employee.KeyValue().toString();
    // The cards the generator made before his hire date go first; then his days are priced.
    if (hireMoved) {
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        rekamor::TellAfterSave(cardstore::SavedWords(cardstore::HireDateSaved(inputs, nip, *hireMoved, answer))
                                   .join(QLatin1Char('\n')));
        RemakeEmployedDaysSalaries(employee, *hireMoved);
    }
    // One entered after the presence run of a period he belongs to is told the days it has
    // not given him and what to run, as a hire date moved earlier is.
    if (made) {
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        rekamor::TellAfterSave(cardstore::NewEmployeeSaved(inputs, nip).join(QLatin1Char('\n')));
    }
    priceddays::PriceRuleInput(cardstore::RuleInputChange{nip, SavedWhat(nip, payChanged, hireMoved.has_value()),
                                                          cardstore::RuleInputChange::Reach::Days, {}, {}, made});
}

void Employee::PrepareSave()
{
    m_save.Prepare(*this);
}

void Employee::SaveChildren()
{
    m_save.Finish(*this);
}

const automation::Members& Employee::DispatchMembers() const
{
    static const auto members = automation::MemberTable<Employee>(&Definition().BusinessMembers())
        .Method(QStringLiteral("GetNIPList"), [](Employee& e, std::vector<rekamor::Variant>&) {
            return rekamor::Variant(e.GetNIPList());
        });
    return members;
}

REKAMOR_REGISTER(Employee);
