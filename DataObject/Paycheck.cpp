#include "Paycheck.h"

#include "PaidFacts.h"

#include "Employee.h"
#include "Globals.h"
#include "PricedDays.h"
#include "bpph21.h"
#include "paycheckmatch.h"
#include "paycheckparts.h"
#include "TimeCardDetail.h"
#include "cardrule.h"
#include "cardstore.h"
#include "runlock.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "variant/amount.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

const rekamor::TableDef& Paycheck::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("Paycheck", "Paycheck", "SalaryNo", rekamor::KeyKind::K3)
        .Text("PaycheckNo").Text("EmployeeID").Required().Text("Dept").Text("Divisi").Text("EmpLevel").Text("AccountNo")
        .Date("PayDate").Date("PeriodStart").Date("PeriodEnd").Text("PayPeriod").Text("PayType")
        .Text("Position").Long("SalaryNo").Double("BJabatanG").Long("DayAlpha").Long("DayIjinK")
        .Long("DayIjinP").Long("DayIN").Long("DaySDSK").Long("DaySTSK").Double("GrossIncome")
        .Double("Incentive").Double("Jamsostek").Double("LoanInstallment").Text("Marital").Double("NetIncome")
        .Long("OTHour").Double("PKP").Double("PotonganLain").Double("PPH21Dibayar")
        .Double("PPH21Pemerintah").Double("PPH21Terutang").Double("PTKP").Double("Salary").Double("SC")
        .Double("SignAccount").Double("TJabatan").Double("TKesehatan").Double("TLain").Double("TMakan")
        .Double("TotalPotongan").Double("TTransport").Double("UnpaidLeave").Double("WageOverTime")
        .Text("Nama")
        .ListClass(QStringLiteral("PayCheckList"))
        .ListOrderBy(QStringLiteral("PaycheckNo"));
    return def;
}

bool PayCheckList::LoadRelated(const QString& vNIP, const QString& SQLWhereClause)
{
    return LoadRelatedRows(QStringLiteral("Select a.* From [PayCheck] as a WHERE a.[EmployeeID] = ?"),
                           {rekamor::Variant(vNIP)}, SQLWhereClause);
}

namespace {

thread_local const HeldPayPeriod* t_held = nullptr;

} // namespace

HeldPayPeriod::HeldPayPeriod(const QString& c, const variant::Date& s, const variant::Date& e, TaxTables* t)
    : code(c), start(s), end(e), taxes(t), m_outer(t_held)
{
    t_held = this;
}

HeldPayPeriod::~HeldPayPeriod()
{
    t_held = m_outer;
}

const HeldPayPeriod* HeldPayPeriod::Of(const QString& code)
{
    for (const HeldPayPeriod* held = t_held; held; held = held->m_outer)
        if (held->code.compare(code, Qt::CaseInsensitive) == 0)
            return held;
    return nullptr;
}

// The government's share of the tax is the tax of this fixed monthly base less the PTKP
// (1,000,000 less 5 per cent of it).
constexpr double GovernmentBase = 950000.0;

namespace {

using cardstore::PartRole;
using cardstore::PayCheckPart;
using cardstore::PayCheckParts;

int FieldOf(const QString& column)
{
    return Paycheck::Definition().IndexOf(column);
}

// What a part's field is looked up by: its column in the pay check, its employee's column,
// or his column of the hire date it is paid from.
enum class PartColumn { Own, Employee, EmployedSince };

// The place of each part of the declaration among the fields of `def`, by `column` (-1 for a
// part without one): looked up once, by the part's place in the declaration.
std::vector<int> PartFields(const rekamor::TableDef& def, PartColumn column)
{
    std::vector<int> fields;
    for (const PayCheckPart& part : PayCheckParts()) {
        const char* name = column == PartColumn::Own        ? part.column
                         : column == PartColumn::Employee ? part.employeeColumn
                                                          : part.employedSince;
        fields.push_back(name ? def.IndexOf(QString::fromLatin1(name)) : -1);
    }
    return fields;
}

size_t PlaceOf(const PayCheckPart& part)
{
    return size_t(&part - PayCheckParts().data());
}

int FieldOf(const PayCheckPart& part)
{
    static const std::vector<int> fields = PartFields(Paycheck::Definition(), PartColumn::Own);
    return fields[PlaceOf(part)];
}

int EmployeeFieldOf(const PayCheckPart& part)
{
    static const std::vector<int> fields = PartFields(Employee::Definition(), PartColumn::Employee);
    return fields[PlaceOf(part)];
}

int EmployedSinceFieldOf(const PayCheckPart& part)
{
    static const std::vector<int> fields = PartFields(Employee::Definition(), PartColumn::EmployedSince);
    return fields[PlaceOf(part)];
}

QDate DayOfDate(const variant::Date& d)
{
    return variant::IsNoDay(d) ? QDate() : variant::DayOfDate(d, nullptr);
}

// The days of the period `first` to `last` before the hire date `hired` of employee `nip` that
// his kept cards hold with a paid status (cardstore::KeptDaysBeforeHire), read only for a hire
// date after the period's first day: his employed days with those from his hire date.
int KeptDays(const QString& nip, const variant::Variant& hired, const QDate& first, const QDate& last)
{
    if (nip.trimmed().isEmpty() || hired.type() != variant::Variant::Type::Date || !first.isValid() || !last.isValid())
        return 0;
    const QDate day = DayOfDate(hired.toDate());
    if (!day.isValid() || day <= first)
        return 0;
    return int(cardstore::KeptDaysBeforeHire(*rekamor::SharedConnection(), nip, day, first, last).size());
}

} // namespace

namespace {

// The fields of the parts of a role, in the declaration's order: looked up once.
const std::vector<int>& FieldsOf(PartRole role)
{
    static const auto fieldsOf = [](PartRole r) {
        std::vector<int> fields;
        for (const PayCheckPart& part : PayCheckParts())
            if (part.role == r)
                fields.push_back(FieldOf(part));
        return fields;
    };
    static const std::vector<int> earnings = fieldsOf(PartRole::Earning), reliefs = fieldsOf(PartRole::Relief),
                                   deductions = fieldsOf(PartRole::Deduction);
    switch (role) {
    case PartRole::Earning: return earnings;
    case PartRole::Relief: return reliefs;
    case PartRole::Deduction: return deductions;
    default: break;
    }
    static const std::vector<int> none;
    return none;
}

} // namespace

void Paycheck::AddUp(TaxTables& taxes)
{
    // The sum of the amounts of the parts of a role, as they stand, in the declaration's order.
    const auto sum = [this](PartRole role) {
        double total = 0;
        for (const int field : FieldsOf(role))
            total += Value(field).toDouble();
        return total;
    };
    SetGrossIncome(sum(PartRole::Earning));
    SetPTKP(taxes.PTKP(Marital()).toDouble());
    SetPKP(GrossIncome() - sum(PartRole::Relief) - PTKP());
    SetPPH21Terutang(taxes.PPh21(ToCurrency(PKP())).toDouble());
    SetPPH21Pemerintah(taxes.PPh21(ToCurrency(GovernmentBase - PTKP())).toDouble());
    SetPPH21Dibayar(PPH21Terutang() > PPH21Pemerintah() ? PPH21Terutang() - PPH21Pemerintah() : 0.0);
    // The employee's deductions take the tax the employee pays; the government's share
    // is borne by the government.
    SetTotalPotongan(sum(PartRole::Deduction));
    SetNetIncome(GrossIncome() - TotalPotongan());
}

QString Paycheck::EmployeeNamed(const QString& typed)
{
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    return cardstore::NipNamed(inputs, typed);
}

const QStringList& Paycheck::Figures()
{
    static const QStringList figures = cardstore::PayCheckColumns(cardstore::PartSource::WorkedOut);
    return figures;
}

const QStringList& Paycheck::GrossParts()
{
    static const QStringList parts = cardstore::PayCheckColumns(PartRole::Earning);
    return parts;
}

const QStringList& Paycheck::DeductionParts()
{
    static const QStringList parts = cardstore::PayCheckColumns(PartRole::Deduction);
    return parts;
}

bool Paycheck::RestatesTax() const
{
    static const QStringList parts = GrossParts() + cardstore::PayCheckColumns(PartRole::Relief);
    return MaritalChanged()
        || std::any_of(parts.begin(), parts.end(), [this](const QString& part) { return ChangedSinceLoad(FieldOf(part)); });
}

bool Paycheck::MaritalChanged() const
{
    static const int marital = FieldOf(QStringLiteral("Marital"));
    if (!ChangedSinceLoad(marital))
        return false;
    const variant::Variant read = LoadedValue(marital);
    return !HasReadRow() || !SameMarital(read.isNull() || read.isEmpty() ? QString() : read.toString(), Marital());
}

void Paycheck::AddUpChanges()
{
    TaxTables today;
    AddUpChanges(today);
}

void Paycheck::AddUpChanges(TaxTables& tables)
{
    if (!HasReadRow()) {
        AddUp(tables);
        return;
    }
    const bool tax = RestatesTax();
    const QStringList& deductions = DeductionParts();
    if (!tax && std::none_of(deductions.begin(), deductions.end(),
                             [this](const QString& part) { return ChangedSinceLoad(FieldOf(part)); })) {
        // Nothing a figure is worked from changed: every figure as read.
        for (const QString& figure : Figures())
            if (ChangedSinceLoad(FieldOf(figure)))
                UndoChange(FieldOf(figure));
        return;
    }
    // What did not change is taken as the pay check was taxed: the PTKP of its Marital, and
    // the tax of its PKP and of the government's base; kept on a copy, so they stay this pay
    // check's.
    TaxTables taxes = tables;
    const auto stored = [this](const char* column) {
        return ToCurrency(LoadedValue(FieldOf(QString::fromLatin1(column))).toDouble());
    };
    if (!MaritalChanged())
        taxes.KeepPTKP(Marital(), stored("PTKP"));
    if (!tax) {
        taxes.KeepPPh21(stored("PKP"), stored("PPH21Terutang"));
        taxes.KeepPPh21(ToCurrency(GovernmentBase - stored("PTKP").toDouble()), stored("PPH21Pemerintah"));
    }
    AddUp(taxes);
}

QString Paycheck::ReadName() const
{
    const auto read = [this](const char* column) {
        const int i = FieldOf(QString::fromLatin1(column));
        return (HasReadRow() ? LoadedValue(i) : Value(i)).toString().trimmed();
    };
    return QStringLiteral("%1 (NIP %2)").arg(read("PaycheckNo"), read("EmployeeID"));
}

QString Paycheck::ChangedMeanwhileWords() const
{
    return QStringLiteral("Slip gaji %1 sudah diubah program lain; buka lagi.").arg(ReadName());
}

QString Paycheck::GoneMeanwhileWords() const
{
    return QStringLiteral("Slip gaji %1 sudah dihapus program lain; buka lagi.").arg(ReadName());
}

void Paycheck::NameMaritalRow(TaxTables& taxes)
{
    const QString marital = Marital();
    QString code = taxes.Code(marital);
    // A code changed that names no row is refused, in words naming the pay check.
    if (code.isEmpty() && MaritalChanged())
        code = taxes.NamedCode(marital, QStringLiteral("slip gaji ") + PaycheckNo(), QStringLiteral("Marital"));
    if (!code.isEmpty() && code != marital)
        SetMarital(code);
}

Paycheck::Values Paycheck::FromEmployee(const Employee& emp, const variant::Date& first, const variant::Date& last)
{
    Values values;
    const QDate firstDay = DayOfDate(first), lastDay = DayOfDate(last);
    const int kept = KeptDays(emp.NIP(), emp.HiredDate(), firstDay, lastDay);
    for (const PayCheckPart& part : PayCheckParts())
        if (part.employeeColumn)
            values.emplace_back(part.Column(),
                                part.FromEmployee(emp.Value(EmployeeFieldOf(part)),
                                                  part.employedSince ? emp.Value(EmployedSinceFieldOf(part)) : variant::Variant(),
                                                  firstDay, lastDay, kept));
    return values;
}

const std::vector<int>& Paycheck::EmployeeFields()
{
    static const std::vector<int> fields = [] {
        std::vector<int> f;
        for (const PayCheckPart& part : PayCheckParts())
            if (part.employeeColumn) {
                f.push_back(EmployeeFieldOf(part));
                if (part.employedSince)
                    f.push_back(EmployedSinceFieldOf(part));
            }
        return f;
    }();
    return fields;
}

void Paycheck::TakeFromEmployee(const std::vector<variant::Variant>& employee, const variant::Date& first,
                                const variant::Date& last)
{
    size_t k = 0;
    const QDate firstDay = DayOfDate(first), lastDay = DayOfDate(last);
    std::optional<int> kept;   // read once, for the first part paid for the days employed
    for (const PayCheckPart& part : PayCheckParts()) {
        if (!part.employeeColumn)
            continue;
        const size_t at = k++;
        const size_t hired = part.employedSince ? k++ : at;
        if (hired >= employee.size())
            continue;
        if (part.employedSince && !kept)
            kept = KeptDays(EmployeeID(), employee[hired], firstDay, lastDay);
        Put(FieldOf(part), part.FromEmployee(employee[at], part.employedSince ? employee[hired] : variant::Variant(),
                                             firstDay, lastDay, kept.value_or(0)));
    }
}

Paycheck::Values Paycheck::FromCards(const Paycheck& attendance, const QString& payType)
{
    Values values;
    for (const PayCheckPart& part : PayCheckParts())
        if (part.FromCards(payType))
            values.emplace_back(part.Column(), attendance.Value(FieldOf(part)));
    return values;
}

variant::Variant Paycheck::OfCards(const cardstore::CardSums& sums, cardstore::CardValue value)
{
    using cardstore::CardValue;
    using cardstore::DayCounter;
    // Amounts as doubles; the counts whole, the overtime hours rounded once from their sum.
    const auto count = [&sums](DayCounter day) { return variant::Variant::fromLongLong(sums.days[int(day)]); };
    switch (value) {
    case CardValue::Wage: return variant::Variant(0.0 + sums.salary);
    case CardValue::Meal: return variant::Variant(0.0 + sums.meal);
    case CardValue::OvertimePay: return variant::Variant(0.0 + sums.overtimePay);
    case CardValue::OvertimeHours: return variant::Variant::fromLongLong(variant::Variant(sums.overtimeHours).toLong());
    case CardValue::DayIn: return count(DayCounter::In);
    case CardValue::DayAlpha: return count(DayCounter::Alpha);
    case CardValue::DayIjinP: return count(DayCounter::IjinP);
    case CardValue::DayIjinK: return count(DayCounter::IjinK);
    case CardValue::DaySDSK: return count(DayCounter::SDSK);
    case CardValue::DaySTSK: return count(DayCounter::STSK);
    case CardValue::None: break;
    }
    return variant::Variant();
}

void Paycheck::TakeCards(const cardstore::CardSums& sums)
{
    m_cardsTaken = std::make_shared<const cardstore::CardSums>(sums);
    const QString payType = PayType();
    for (const PayCheckPart& part : PayCheckParts())
        if (part.FromCards(payType))
            Put(FieldOf(part), OfCards(sums, part.card));
}

void Paycheck::TookFromEmployee(const Values& employedDays)
{
    m_employedDaysTaken = std::make_shared<const Values>(employedDays);
}

void Paycheck::PutEveryCardValue(const cardstore::CardSums& sums)
{
    for (const PayCheckPart& part : PayCheckParts())
        if (part.card != cardstore::CardValue::None)
            Put(FieldOf(part), OfCards(sums, part.card));
}

void Paycheck::Take(const Values& values)
{
    for (const auto& [column, value] : values)
        Put(FieldOf(column), value);
}

namespace {

// A pay check of a period whose payroll run stopped before it finished is the next run's
// to remove or make again: a value typed on it would be lost unnamed. Refused until the run
// has been made whole (the run itself saves under its HeldPayPeriod); a delete is taken
// (FreeStoppedRuns).
void RefuseStoppedRun(const QString& code, const QString& number)
{
    if (code.isEmpty() || HeldPayPeriod::Of(code))
        return;
    if (RunLock::Unfinished(*rekamor::SharedConnection(), RunLock::Job::Payroll, code))
        rekamor::RefuseSave(QStringLiteral("Generate slip gaji periode %1 belum selesai; jalankan lagi dulu "
                                           "(Generate Slip Gaji periode %1).\nSlip gaji %2 tidak bisa disimpan sebelum "
                                           "generate periode ini selesai.")
                                .arg(code, number));
}

// Whether the pay check is made at this save: new, or given another employee, days or pay
// type; what it takes from the employee and his cards is taken again as they stand then.
bool MadeAtSave(const Paycheck& pay)
{
    bool made = !pay.HasReadRow();
    for (const char* column : {"EmployeeID", "PeriodStart", "PeriodEnd", "PayType"})
        made = made || pay.ChangedSinceLoad(FieldOf(QString::fromLatin1(column)));
    return made;
}

// What the cards give a pay check follows its cards: a save outside the payroll run that
// changes it is refused, whatever else the save changes. A pay check whose employee, days or
// pay type are not those it was read with (a new one too) holds what the cards give it as
// they stand at the save, read inside its transaction: a figure still as it was last taken
// from the cards (`taken`: a punch completed a day while the clerk typed) takes the cards' as
// they stand now; one that is neither is refused, naming it.
void TakeCardFiguresAtSave(Paycheck& pay, const cardstore::CardSums* taken)
{
    const bool made = MadeAtSave(pay);
    std::optional<cardstore::CardSums> sums;
    if (made)
        sums = cardstore::EmployeeCardSums(*rekamor::SharedConnection(), pay.EmployeeID(),
                                           TimeCardDetail::CardDay(pay.PeriodStart()),
                                           TimeCardDetail::CardDay(pay.PeriodEnd()));
    const auto differs = [](const variant::Variant& a, const variant::Variant& b) {
        return std::abs(a.toDouble() - b.toDouble()) >= 0.005;
    };
    QStringList changed;
    for (const PayCheckPart& part : PayCheckParts()) {
        if (!part.FromCards(pay.PayType()))
            continue;
        const int field = FieldOf(part);
        if (!sums) {
            if (pay.ChangedSinceLoad(field))
                changed << part.Column();
            continue;
        }
        const variant::Variant now = Paycheck::OfCards(*sums, part.card);
        if (!differs(pay.Value(field), now))
            continue;
        if (taken && !differs(pay.Value(field), Paycheck::OfCards(*taken, part.card)))
            pay.Put(field, now);
        else
            changed << part.Column();
    }
    if (!changed.isEmpty())
        rekamor::RefuseSave(QStringLiteral("Slip gaji %1: %2 diambil dari kartu absen, tidak diketik di slip gaji.\n"
                                           "Koreksi kartu absennya, lalu Generate Slip Gaji periode %3 lagi. "
                                           "Tidak bisa disimpan.")
                                .arg(pay.PaycheckNo(), changed.join(QStringLiteral(", ")), pay.PayPeriod()),
                            changed.front());
}

// A pay check made at this save takes the parts paid for the days employed that still hold
// what the employee's record gave them (`taken`, by column) from his record as it stands now:
// a hire date moved since the clerk picked him gives them anew, told after the save. A part
// the clerk typed stays.
void TakeEmployedDaysAtSave(Paycheck& pay, const Paycheck::Values* taken)
{
    if (!taken || taken->empty() || !MadeAtSave(pay))
        return;
    Employee emp;
    if (!emp.Load(rekamor::Variant(pay.EmployeeID()), false))
        return;
    QStringList changed;
    for (const auto& [column, now] : Paycheck::FromEmployee(emp, pay.PeriodStart(), pay.PeriodEnd())) {
        const PayCheckPart* part = cardstore::PayCheckPartOf(column);
        if (!part || !part->employedSince || part->FromCards(pay.PayType()))
            continue;
        const auto was = std::find_if(taken->begin(), taken->end(), [&](const auto& kept) { return kept.first == column; });
        const int field = FieldOf(*part);
        const double held = pay.Value(field).toDouble(), anew = now.toDouble();
        if (was == taken->end() || std::abs(held - anew) < 0.005 || std::abs(held - was->second.toDouble()) >= 0.005)
            continue;
        pay.Put(field, now);
        changed << QStringLiteral("%1 %2 menjadi %3")
                       .arg(QString::fromLatin1(part->slipLabel).toLower(), variant::Format(rekamor::Variant(held), QStringLiteral("#,##0")),
                            variant::Format(now, QStringLiteral("#,##0")));
    }
    if (!changed.isEmpty()) {
        const rekamor::Variant hired = emp.HiredDate();
        const QDate day = hired.type() == rekamor::Variant::Type::Date ? DayOfDate(hired.toDate()) : QDate();
        rekamor::TellAfterSave(QStringLiteral("Slip gaji %1: %2, menurut tanggal masuk NIP %3 sekarang (%4).")
                                   .arg(pay.PaycheckNo(), changed.join(QStringLiteral(", ")), pay.EmployeeID(),
                                        day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("kosong")));
    }
}

// An amount of a part beyond what a pay check holds is refused naming its box, before any
// sum or tax is worked from it.
void RefuseAmountsBeyondAPayCheck(const Paycheck& pay)
{
    // The amounts a clerk or a rule puts, with their fields: found once.
    static const std::vector<std::pair<const PayCheckPart*, int>> amounts = [] {
        std::vector<std::pair<const PayCheckPart*, int>> found;
        for (const PayCheckPart& part : PayCheckParts())
            if (part.IsAmount() && part.role != PartRole::Figure)
                found.emplace_back(&part, FieldOf(part));
        return found;
    }();
    for (const auto& [part, field] : amounts)
        if (variant::BeyondAPayCheck(pay.Value(field).toDouble()))
            rekamor::RefuseSave(QStringLiteral("Slip gaji %1: %2")
                                    .arg(pay.PaycheckNo(), variant::AmountTooLarge(part->Column(), pay.Value(field).toDouble(),
                                                                                   variant::MostPayCheckAmount)),
                                part->Column());
}

// A clerk's save that leaves the net pay negative, and lower than it was read, is refused
// naming the deductions that take it below nothing.
void RefuseNegativeNet(const Paycheck& pay)
{
    static const int net = FieldOf(QStringLiteral("NetIncome"));
    if (pay.NetIncome() > -0.005 || (pay.HasReadRow() && pay.NetIncome() >= pay.LoadedValue(net).toDouble() - 0.005))
        return;
    QStringList deductions;
    QString changed, held;   // the box named: the first deduction changed, else the first held
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    for (const QString& column : Paycheck::DeductionParts())
        if (const double amount = pay.Value(FieldOf(column)).toDouble(); amount != 0) {
            deductions << QStringLiteral("%1 %2").arg(column, us.toString(amount, 'f', 0));
            if (changed.isEmpty() && pay.ChangedSinceLoad(FieldOf(column)))
                changed = column;
            if (held.isEmpty())
                held = column;
        }
    rekamor::RefuseSave(QStringLiteral("Slip gaji %1: potongan (%2) lebih besar dari gaji kotor %3; gaji bersih "
                                       "jadi %4.\nPerbaiki potongannya. Tidak bisa disimpan.")
                            .arg(pay.PaycheckNo(), deductions.join(QStringLiteral(", ")),
                                 us.toString(pay.GrossIncome(), 'f', 0), us.toString(pay.NetIncome(), 'f', 0)),
                        changed.isEmpty() ? held : changed);
}

// The employee a pay check names, read as every door reads a NIP a clerk types
// (cardstore::NipNamed) and stored as table Employee holds it; a text that names no employee
// is refused in words.
void NameEmployee(Paycheck& pay)
{
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    const QString named = cardstore::NipNamed(inputs, pay.EmployeeID());
    if (named.isEmpty())
        rekamor::RefuseSave(QStringLiteral("Slip gaji %1: %2 Tidak bisa disimpan.")
                                .arg(pay.PaycheckNo(), cardstore::UnknownNipRefusal(inputs, pay.EmployeeID().trimmed())),
                            QStringLiteral("EmployeeID"));
    if (named != pay.EmployeeID())
        pay.SetEmployeeID(named);
}

// A pay check keeps the name of the employee it was made for (his slips and worksheet show
// it once his row is gone): one that names him anew, or holds no name, takes his row's.
void KeepEmployeeName(Paycheck& pay, bool namesAnew)
{
    if (!namesAnew && !pay.Nama().trimmed().isEmpty())
        return;
    const rekamor::Variant name = rekamor::GetSQLValue(QStringLiteral("select Nama from Employee where NIP=?"),
                                                       {rekamor::Variant(pay.EmployeeID())});
    if (!name.isNull() && !name.isEmpty() && name.toString() != pay.Nama())
        pay.SetNama(name.toString());
}

// The day a date column holds; none for a value that is not a date.
QDate DayOf(const rekamor::Variant& v)
{
    return v.type() == rekamor::Variant::Type::Date ? variant::WallDateTimeFromDate(v.toDate()).date() : QDate();
}

// A stored pay check pays its employee's cards of its days (the paid reading): given another
// employee, period or dates it would free days it paid unpriced, and take others. Refused; the
// clerk deletes it (the delete prices again the days it frees, and says so) and makes a new one.
void RefuseMovedPayCheck(const Paycheck& pay)
{
    if (!pay.HasStoredKey())
        return;
    QStringList moved;
    for (const char* name : {"EmployeeID", "PayPeriod"}) {
        const int field = FieldOf(QString::fromLatin1(name));
        if (pay.ChangedSinceLoad(field)
            && pay.LoadedValue(field).toString().trimmed().compare(pay.Value(field).toString().trimmed(), Qt::CaseInsensitive) != 0)
            moved << QString::fromLatin1(name);
    }
    // Dates that follow another period typed are named by the period.
    for (const char* name : {"PeriodStart", "PeriodEnd"}) {
        if (moved.contains(QStringLiteral("PayPeriod")))
            break;
        const int field = FieldOf(QString::fromLatin1(name));
        if (pay.ChangedSinceLoad(field) && DayOf(pay.LoadedValue(field)) != DayOf(pay.Value(field)))
            moved << QString::fromLatin1(name);
    }
    if (moved.isEmpty())
        return;
    rekamor::RefuseSave(QStringLiteral("Slip gaji %1 (NIP %2, periode %3) sudah dibuat dan membayar kartu absen NIP %2 "
                                       "periode itu: %4 tidak bisa diubah. Kalau slip gaji ini salah karyawan atau "
                                       "periode, hapus lalu buat baru. Tidak bisa disimpan.")
                            .arg(pay.LoadedValue(FieldOf(QStringLiteral("PaycheckNo"))).toString().trimmed(),
                                 pay.LoadedValue(FieldOf(QStringLiteral("EmployeeID"))).toString().trimmed(),
                                 pay.LoadedValue(FieldOf(QStringLiteral("PayPeriod"))).toString().trimmed(),
                                 moved.join(QStringLiteral(", "))),
                        moved.front());
}

// Whether the pay check is new, or names another employee or period than it was read with.
bool NamesAnew(const Paycheck& pay)
{
    return !pay.HasStoredKey() || pay.ChangedSinceLoad(FieldOf(QStringLiteral("EmployeeID")))
        || pay.ChangedSinceLoad(FieldOf(QStringLiteral("PayPeriod")));
}

// One pay check per employee and period: a second is refused naming the first. Every door
// stores the employee's NIP as table Employee holds it (NameEmployee), and the file's upgrade
// gave the pay checks stored before their employee's, so the check reads the column as the
// table's unique key on it does (case aside).
void RefuseSecondPayCheck(const Paycheck& pay)
{
    if (!NamesAnew(pay))
        return;
    ado::Recordset rs;
    rs.Open(QStringLiteral("select PaycheckNo from Paycheck where PayPeriod=? and EmployeeID=? and SalaryNo<>?"),
            *rekamor::SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
            {rekamor::Variant(pay.PayPeriod()), rekamor::Variant(pay.EmployeeID()),
             rekamor::Variant(pay.HasStoredKey() ? pay.SalaryNo() : int32_t(0))});
    if (rs.Eof())
        return;
    const QString first = rekamor::IfNull(rs[0].Value(), rekamor::Variant(QString())).toString().trimmed();
    rs.Close();
    rekamor::RefuseSave(QStringLiteral("NIP %1 sudah punya slip gaji periode %2 (%3): satu karyawan satu slip gaji "
                                       "per periode. Buka slip gaji itu untuk mengoreksinya. Tidak bisa disimpan.")
                            .arg(pay.EmployeeID(), pay.PayPeriod(), first),
                        QStringLiteral("EmployeeID"));
}

// Whether a pay check other than `pay` holds the number `number`.
bool NumberTaken(const Paycheck& pay, const QString& number)
{
    return rekamor::GetSQLValue(QStringLiteral("select count(*) from Paycheck where PaycheckNo=? and SalaryNo<>?"),
                                {rekamor::Variant(number), rekamor::Variant(pay.HasStoredKey() ? pay.SalaryNo() : int32_t(0))})
               .toLong()
        > 0;
}

// A pay check's number is its own. A new one whose number another pay check holds (the
// screen numbers a new pay check by the minute it was begun) takes the first free one after
// it ("2603151430-2"); a stored one given a number another holds is refused.
void NumberOwnPayCheck(Paycheck& pay)
{
    const QString number = pay.PaycheckNo().trimmed();
    if (number.isEmpty() || (pay.HasStoredKey() && !pay.ChangedSinceLoad(FieldOf(QStringLiteral("PaycheckNo")))))
        return;
    if (!NumberTaken(pay, number))
        return;
    if (pay.HasStoredKey())
        rekamor::RefuseSave(QStringLiteral("Nomor slip gaji %1 sudah dipakai slip gaji lain. Tidak bisa disimpan.").arg(number),
                            QStringLiteral("PaycheckNo"));
    int n = 2;
    while (NumberTaken(pay, QStringLiteral("%1-%2").arg(number).arg(n)))
        ++n;
    pay.SetPaycheckNo(QStringLiteral("%1-%2").arg(number).arg(n));
}

} // namespace

// What the pay checks `tail` names (what follows "from Paycheck ") leave behind, read before
// they go: the days they paid, each one's employee and own dates (a pay check of a run that
// has not ended paid nothing), what each of those paid its employee for his days (its wage,
// overtime and meal, as its own columns hold them), the periods they belong to, and those of
// them a stopped run left.
struct LeavingRows {
    std::vector<cardstore::PayCheckDays> freed;
    std::vector<cardstore::FreedPay> paid;
    QStringList periods, stopped;
};

namespace {

LeavingRows ReadLeavingRows(const QString& tail, const std::vector<rekamor::Variant>& params)
{
    LeavingRows leaving;
    std::map<QString, size_t> paidOf;   // by NIP in capitals
    ado::Recordset rs;
    rs.OpenForward(QStringLiteral("select EmployeeID, PeriodStart, PeriodEnd, RunUnfinished, PaycheckNo, PayPeriod, "
                                  "Salary, WageOverTime, TMakan from Paycheck ")
                       + tail,
                   *rekamor::SharedConnection(), params);
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto text = [&rs](int column) { return rekamor::IfNull(rs[column].Value(), rekamor::Variant(QString())).toString(); };
        const QString code = text(5).trimmed();
        if (!code.isEmpty() && !leaving.periods.contains(code))
            leaving.periods << code;
        const rekamor::Variant unfinished = rs[3].Value();
        if (!unfinished.isNull() && !unfinished.isEmpty() && unfinished.toBool()) {
            if (!code.isEmpty() && !leaving.stopped.contains(code))
                leaving.stopped << code;
            continue;
        }
        const auto day = [&rs](int column) { return DayOf(rs[column].Value()); };
        leaving.freed.push_back({text(0), day(1), day(2), text(4), code});
        const auto amount = [&rs](int column) { return rekamor::IfNull(rs[column].Value(), rekamor::Variant(0.0)).toDouble(); };
        const QString nip = text(0).trimmed();
        auto [at, added] = paidOf.try_emplace(nip.toUpper(), leaving.paid.size());
        if (added)
            leaving.paid.push_back(cardstore::FreedPay{nip, 0, 0});
        leaving.paid[at->second].pay += amount(6) + amount(7) + amount(8);
    }
    rs.Close();
    return leaving;
}

// A pay check of a period whose payroll run goes on now is that run's: refused whole while it
// runs, in this program or another.
void RefuseDeleteWhileRunning(const QStringList& periods)
{
    const QString file = rekamor::SharedConnection()->DataSource();
    for (const QString& code : periods)
        if (!HeldPayPeriod::Of(code) && RunLock::Running(file, code, RunLock::Job::Payroll))
            rekamor::RefuseSave(RunLock::RunningMessage(code, RunLock::Job::Payroll)
                                + QStringLiteral("\nSlip gaji periode %1 tidak dihapus.").arg(code));
}

// A delete takes the rows its records read: a struck pay check that another program changed
// since it was read (a deduction typed in the other office), deleted, or deleted and made
// anew for the same employee and period, refuses the delete whole, named; nothing goes.
void RefuseStruckRowsChanged(const std::vector<const Paycheck*>& struck)
{
    QStringList words;
    for (const Paycheck* read : struck) {
        if (!read->HasReadRow())
            continue;
        Paycheck now;
        if (now.Load(read->OldKey(), false)) {
            QStringList changed;
            for (int i = 0; i < Paycheck::Definition().FieldCount(); ++i)
                if (!variant::SameValue(now.Value(i), read->LoadedValue(i)))
                    changed << Paycheck::Definition().FieldAt(i).name;
            if (!changed.isEmpty())
                words << QStringLiteral("Slip gaji %1 sudah diubah program lain (%2); buka lagi.")
                             .arg(read->ReadName(), changed.join(QStringLiteral(", ")));
            continue;
        }
        const auto readText = [read](const char* column) {
            return read->LoadedValue(FieldOf(QString::fromLatin1(column))).toString().trimmed();
        };
        const rekamor::Variant anew = rekamor::GetSQLValue(
            QStringLiteral("select PaycheckNo from Paycheck where EmployeeID=? and PayPeriod=? order by SalaryNo desc"),
            {rekamor::Variant(readText("EmployeeID")), rekamor::Variant(readText("PayPeriod"))});
        if (anew.isNull() || anew.isEmpty())
            words << read->GoneMeanwhileWords();
        else
            words << QStringLiteral("Slip gaji %1 sudah dihapus program lain, dan slip gaji %2 dibuat lagi untuk NIP %3 "
                                    "periode %4; buka lagi.")
                         .arg(read->ReadName(), anew.toString().trimmed(), readText("EmployeeID"), readText("PayPeriod"));
    }
    if (!words.isEmpty())
        rekamor::RefuseSave(cardstore::NamedLines(words, QStringLiteral("slip gaji"))
                            + QStringLiteral("\nTidak ada slip gaji yang dihapus."));
}

// The freed days of a deleted pay check that lie before its employee's hire date as it stands
// now (a hire date corrected after the month was paid, or an earlier employment under the
// same NIP): where the clerk answered Yes they were never days of his, and the cards Generate
// Data Absen made there go with the pay check (cardstore::RemoveCardsBeforeHire), so no run
// pays them; else they stay, told, and the run pays them as they stand. Only the few
// employees hired after the first freed day are asked.
QString DayWords(const QDate& day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

void RemoveFreedCardsBeforeHire(cardstore::Inputs& inputs, const std::vector<cardstore::PayCheckDays>& freed)
{
    QDate earliest;
    for (const cardstore::PayCheckDays& pay : freed)
        if (pay.first.isValid() && (!earliest.isValid() || pay.first < earliest))
            earliest = pay.first;
    if (!earliest.isValid())
        return;
    std::map<QString, QDate> hired;   // by NIP in capitals: those hired after the first freed day
    ado::Recordset rs;
    rs.Open(QStringLiteral("select NIP, HiredDate from Employee where HiredDate > ?"), inputs.Db(), ado::adOpenForwardOnly,
            ado::adLockReadOnly, -1, {rekamor::Variant::fromDate(earliest)});
    for (; !rs.Eof(); rs.MoveNext()) {
        const rekamor::Variant day = rs[1].Value();
        if (day.type() == rekamor::Variant::Type::Date && !variant::IsNoDay(day.toDate()))
            hired[rs[0].Value().toString().trimmed().toUpper()] = variant::WallDateTimeFromDate(day.toDate()).date();
    }
    rs.Close();
    for (const cardstore::PayCheckDays& pay : freed) {
        const auto it = hired.find(pay.nip.trimmed().toUpper());
        if (it == hired.end() || !pay.first.isValid() || pay.first >= it->second)
            continue;
        const QDate before = std::min(pay.last, it->second.addDays(-1));
        if (pay.answer.yes) {
            priceddays::TellPriced(cardstore::RemoveCardsBeforeHire(
                inputs, pay.nip, pay.first, before,
                QStringLiteral("Slip gaji %1 dihapus; tanggal masuk NIP %2 %3")
                    .arg(pay.number.trimmed(), pay.nip.trimmed(), DayWords(it->second)),
                pay.answer.named ? &pay.answer.named->cards : nullptr));
            continue;
        }
        const qsizetype cards =
            cardstore::CardsOfDays(inputs.Db(), pay.nip, pay.first, pay.last, it->second, false).ids.size();
        if (cards > 0)
            rekamor::TellAfterSave(QStringLiteral("Slip gaji %1 dihapus; %2 kartu absen NIP %3 sebelum tanggal masuknya (%4) "
                                                  "tetap (%5 - %6): Generate Slip Gaji periode %7 membayarnya seperti "
                                                  "tertulis di kartu.")
                                       .arg(pay.number.trimmed())
                                       .arg(cards)
                                       .arg(pay.nip.trimmed(), DayWords(it->second), DayWords(pay.first),
                                            DayWords(before), pay.period.trimmed()));
    }
}

// The days the deleted pay checks paid, priced now that they are gone (or queued, priced once
// the delete is over); told after the save, with what each employee's deleted pay checks paid
// him for them (`paid`, their own columns) and what the next run pays him for them now, where
// the two differ. That figure is read once the delete is over and its queued days are priced,
// outside its write lock.
void PriceFreedDays(const std::vector<cardstore::PayCheckDays>& freed, std::vector<cardstore::FreedPay> paid)
{
    if (freed.empty())
        return;
    const std::shared_ptr<ado::Connection> db = rekamor::SharedConnection();
    cardstore::Inputs inputs(*db);
    RemoveFreedCardsBeforeHire(inputs, freed);
    priceddays::TellPriced(cardstore::PayChecksDeleted(inputs, freed));
    rekamor::WorkAfterSave([db, freed, paid = std::move(paid)] {
        return cardstore::FreedDaysRepriced(paid, cardstore::FreedDaysPay(*db, freed));
    });
}

// The periods of deleted pay checks whose payroll run stopped before it finished and no
// longer holds a pay check it made: the stopped run holds nothing more, and its mark goes
// in the delete's transaction, so the period is free (its next run is a run of its own).
void FreeStoppedRuns(const QStringList& periods)
{
    ado::Connection& db = *rekamor::SharedConnection();
    for (const QString& code : periods) {
        if (HeldPayPeriod::Of(code) || !RunLock::Unfinished(db, RunLock::Job::Payroll, code)
            || RunLock::Running(db.DataSource(), code, RunLock::Job::Payroll))
            continue;
        ado::Recordset rs;
        rs.Open(QStringLiteral("select exists (select 1 from Paycheck p where p.PayPeriod=? and not %1)")
                    .arg(cardrule::FinishedPayCheckSql(QStringLiteral("p"))),
                db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {rekamor::Variant(code)});
        const bool left = !rs.Eof() && rs[0].Value().toLong() != 0;
        rs.Close();
        if (!left)
            RunLock::MarkUnfinished(db, RunLock::Job::Payroll, code, false);
    }
}

// What the next run of each period of deleted pay checks will do (cardstore::NextRunWords);
// told after the save, below what the freed days pay now.
void TellNextRuns(const QStringList& periods)
{
    if (periods.isEmpty())
        return;
    rekamor::WorkAfterSave([periods] {
        QStringList words;
        for (const QString& code : periods)
            if (const QString said = cardstore::NextRunWords(*rekamor::SharedConnection(), code); !said.isEmpty())
                words << said;
        return words.join(QStringLiteral("\n\n"));
    });
}

} // namespace

void Paycheck::PrepareSave()
{
    static const int payPeriod = Definition().IndexOf(QStringLiteral("PayPeriod"));
    static const int periodStart = Definition().IndexOf(QStringLiteral("PeriodStart"));
    static const int periodEnd = Definition().IndexOf(QStringLiteral("PeriodEnd"));
    // The period the row was read with, and the one it is saved with.
    const QString stored = HasStoredKey() && !LoadedValue(payPeriod).isEmpty() ? LoadedValue(payPeriod).toString() : QString();
    m_keepsDays = false;
    if (IsDeleted()) {
        RefuseStruckRowsChanged({this});
        m_leaving = std::make_shared<LeavingRows>(ReadLeavingRows(QStringLiteral("where SalaryNo=?"), {OldKey()}));
        for (cardstore::PayCheckDays& pay : m_leaving->freed) {
            pay.answer = m_answer;
        }
        RefuseDeleteWhileRunning(m_leaving->periods);
        return;
    }
    RefuseStoppedRun(stored, PaycheckNo());
    if (PayPeriod().compare(stored, Qt::CaseInsensitive) != 0)
        RefuseStoppedRun(PayPeriod(), PaycheckNo());
    const HeldPayPeriod* held = HeldPayPeriod::Of(PayPeriod());
    // Outside the run (which pays the employees of table Employee as it holds them), the
    // employee is the one the text names, once a period, and the number the pay check's own.
    if (!held) {
        NameEmployee(*this);
        RefuseMovedPayCheck(*this);
        KeepEmployeeName(*this, NamesAnew(*this));
        RefuseSecondPayCheck(*this);
        NumberOwnPayCheck(*this);
    }
    // Every save, the payroll run's re-make too, works out again what follows from the parts
    // changed, so a paid month's tax stays as it was paid (AddUpChanges).
    const auto addUp = [this, held] {
        m_taxNote.clear();
        try {
            TaxTables fresh;
            // The run reads each code once, with its tables.
            TaxTables& taxes = held && held->taxes ? *held->taxes : fresh;
            const bool restates = RestatesTax();
            static const int marital = FieldOf(QStringLiteral("Marital"));
            if (restates || ChangedSinceLoad(marital))
                NameMaritalRow(taxes);
            if (!held && HasReadRow() && restates)
                m_taxNote = QStringLiteral("PPh 21 slip gaji %1 dihitung ulang dengan tabel %2.")
                                .arg(PaycheckNo(), MaritalChanged() ? QStringLiteral("PTKP dan PPH hari ini")
                                                                    : QStringLiteral("PPH hari ini; PTKP tetap seperti saat dibayar"));
            AddUpChanges(taxes);
        } catch (const variant::VbError& e) {
            if (e.number() == rekamor::ErrSaveRefused)
                throw;
            rekamor::RefuseSave(QStringLiteral("Pajak slip gaji %1 tidak bisa dihitung: %2\nPerbaiki tabel PTKP / PPH dulu. "
                                               "Tidak bisa disimpan.")
                                    .arg(PaycheckNo(), e.description()));
        }
    };
    if (held) {
        if (!(HasStoredKey() && !ChangedSinceLoad(payPeriod))) {
            Put(periodStart, rekamor::Variant(held->start));
            Put(periodEnd, rekamor::Variant(held->end));
        }
        RefuseAmountsBeyondAPayCheck(*this);
        addUp();
        return;
    }
    ado::Recordset rs;
    rs.Open(QStringLiteral("select DateStart, DateEnd from [PeriodID] where Ket=? order by PeriodID"),
            *rekamor::SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
            {rekamor::Variant(PayPeriod())});
    if (rs.Eof())
        rekamor::RefuseSave(QStringLiteral("Periode \"%1\" slip gaji %2 belum terdaftar di Daftar Periode, \n"
                                           "Tolong cek setting periode. Tidak bisa disimpan.")
                                .arg(PayPeriod(), PaycheckNo()),
                            QStringLiteral("PayPeriod"));
    // A pay check pays the days of the period it names: a new one, or one given another
    // period, takes that period's dates, whatever the screen showed.
    if (!(HasStoredKey() && !ChangedSinceLoad(payPeriod)))
        for (const auto& [column, field] : {std::pair{0, periodStart}, std::pair{1, periodEnd}})
            if (const rekamor::Variant date = rs[column].Value(); !date.isNull() && !date.isEmpty())
                Put(field, rekamor::Variant(date.toDate()));
    rs.Close();
    m_keepsDays = MadeAtSave(*this);
    TakeCardFiguresAtSave(*this, m_cardsTaken.get());
    TakeEmployedDaysAtSave(*this, m_employedDaysTaken.get());
    RefuseAmountsBeyondAPayCheck(*this);
    addUp();
    RefuseNegativeNet(*this);
}

namespace {

// What a delete does once the rows `leaving` are gone, in its transaction.
void Left(LeavingRows leaving)
{
    FreeStoppedRuns(leaving.stopped);
    PriceFreedDays(leaving.freed, std::move(leaving.paid));
    TellNextRuns(leaving.periods);
}

} // namespace

void Paycheck::SaveChildren()
{
    if (IsDeleted() && m_leaving)
        Left(std::move(*std::exchange(m_leaving, nullptr)));
    // A pay check made by hand pays its days as its cards stand at its save: kept so.
    if (!IsDeleted() && std::exchange(m_keepsDays, false))
        cardstore::KeepPaidDays(*rekamor::SharedConnection(),
                                QStringLiteral("p.SalaryNo = ?1 AND ") + cardrule::FinishedPayCheckSql(QStringLiteral("p")),
                                {QString::number(SalaryNo())});
}

std::function<void()> Paycheck::RowsLeaving(const QString& clause)
{
    const std::vector<const Paycheck*> struck = std::exchange(m_struck, {});
    RefuseStruckRowsChanged(struck);
    LeavingRows leaving = ReadLeavingRows(clause, {});
    // The clerk's Yes of each struck pay check's question goes with its days.
    for (cardstore::PayCheckDays& pay : leaving.freed)
        for (const Paycheck* read : struck)
            if (read->m_answer.yes && read->PaycheckNo().trimmed().compare(pay.number.trimmed(), Qt::CaseInsensitive) == 0)
                pay.answer = read->m_answer;
    RefuseDeleteWhileRunning(leaving.periods);
    return [leaving = std::move(leaving)]() mutable { Left(std::move(leaving)); };
}

QStringList Paycheck::NoRunUnanswered(const QString& clause, const std::vector<rekamor::Variant>& params) const
{
    // The clerk's Yes: of this record's delete, or of a list's struck pay check.
    const auto answered = [this](const cardstore::PayCheckDays& pay) {
        return m_answer.yes || std::any_of(m_struck.begin(), m_struck.end(), [&pay](const Paycheck* read) {
                   return read->m_answer.yes && read->PaycheckNo().trimmed().compare(pay.number.trimmed(), Qt::CaseInsensitive) == 0;
               });
    };
    std::vector<cardstore::PayCheckDays> unanswered;
    for (const cardstore::PayCheckDays& pay : ReadLeavingRows(clause, params).freed)
        if (!answered(pay))
            unanswered.push_back(pay);
    if (unanswered.empty())
        return {};
    return cardstore::PayCheckDeleteQuestions(*rekamor::SharedConnection(), unanswered).noRun.LineWords();
}

namespace {

// A pay check no run makes again goes only with the clerk's Yes to Daftar Slip Gaji's
// question (AnswerRemoval); a delete without it, by its record or a DeleteList, is
// refused whole, nothing deleted.
const bool paidFactsDeclared = rekamor::DeclarePaidFacts(
    QStringLiteral("Paycheck"),
    {QStringLiteral("Daftar Slip Gaji"),
     [](rekamor::BusinessBase& record, const QString& clause, const std::vector<rekamor::Variant>& params) {
         const auto* pay = dynamic_cast<const Paycheck*>(&record);
         return pay ? pay->NoRunUnanswered(clause, params) : QStringList();
     },
     true});

} // namespace

bool PayCheckList::Save()
{
    // The struck pay checks go by one delete: one transaction, their freed days priced
    // together and told in one box; the rest as every list saves them.
    std::vector<std::shared_ptr<Paycheck>> struck;
    QStringList keys;
    for (int32_t i = 1; i <= Count(); ++i)
        if (auto pay = std::dynamic_pointer_cast<Paycheck>(ItemBase(rekamor::Variant(i)));
            pay && pay->IsDeleted() && pay->IsDirty() && !pay->IsNew() && pay->HasStoredKey()) {
            keys << QString::number(pay->OldKey().toLong());
            struck.push_back(std::move(pay));
        }
    if (!struck.empty()) {
        Paycheck deleting;
        for (const auto& pay : struck)
            deleting.m_struck.push_back(pay.get());
        if (!deleting.DeleteList(QStringLiteral("WHERE SalaryNo IN (%1)").arg(keys.join(QLatin1Char(',')))))
            return false;
        for (const auto& pay : struck) {
            pay->SetIsDirty(false);
            pay->SetIsNew(false);
        }
    }
    return RelatedList<Paycheck>::Save();
}

REKAMOR_REGISTER(Paycheck);
