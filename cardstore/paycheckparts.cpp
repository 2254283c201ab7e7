#include "paycheckparts.h"

#include "cardrule.h"

#include <algorithm>
#include <cmath>

namespace cardstore {

namespace {

using R = PartRole;
using S = PartSource;
using C = CardValue;

constexpr const char* Allowances = "Tunjangan";
constexpr const char* Deductions = "Potongan";

} // namespace

const std::vector<PayCheckPart>& PayCheckParts()
{
    // column, role, source, employee's column, card value, slip line, screen page, worksheet row, slip-list sum
    static const std::vector<PayCheckPart> parts = {
        {"PaycheckNo", R::Data, S::Made},
        {"EmployeeID", R::Data, S::Made},
        // The employee's name as he was paid: his slips and worksheet keep it once his row goes.
        {"Nama", R::Data, S::Employee, "Nama"},
        {"PayPeriod", R::Data, S::Made},
        {"PayDate", R::Data, S::Made},
        {"PeriodStart", R::Data, S::Made},
        {"PeriodEnd", R::Data, S::Made},
        {"SalaryNo", R::Data, S::Made},
        {"Dept", R::Data, S::Employee, "Dept"},
        {"Divisi", R::Data, S::Employee, "Divisi"},
        {"Position", R::Data, S::Employee, "Position", C::None, "Jabatan"},
        {"EmpLevel", R::Data, S::Employee, "EmpLevel"},
        {"PayType", R::Data, S::Employee, "EmpType"},
        {"AccountNo", R::Data, S::Employee, "AccountInfo", C::None, "Rekening"},
        {"Marital", R::Data, S::Employee, "Status"},
        // The earnings, counted into GrossIncome.
        // A monthly employee hired within the period is paid the days from his hire date.
        {"Salary", R::Earning, S::EmployeeOrCards, "GP", C::Wage, "Gaji pokok", nullptr, 1, nullptr, "HiredDate"},
        // His allowances follow the days he was employed as his salary does, whatever his pay type.
        {"TJabatan", R::Earning, S::Employee, "TJabatan", C::None, "Tunjangan jabatan", Allowances, 3, "tunjangan", "HiredDate"},
        {"TKesehatan", R::Earning, S::Employee, "TKesehatan", C::None, "Tunjangan kesehatan", Allowances, 3, "tunjangan",
         "HiredDate"},
        {"TTransport", R::Earning, S::Employee, "TTransport", C::None, "Tunjangan transport", Allowances, 3, "tunjangan",
         "HiredDate"},
        {"TLain", R::Earning, S::Employee, "TLain", C::None, "Tunjangan lain", Allowances, 3, "tunjangan", "HiredDate"},
        {"TMakan", R::Earning, S::Cards, nullptr, C::Meal, "Uang makan", Allowances, 3},
        {"WageOverTime", R::Earning, S::Cards, nullptr, C::OvertimePay, "Upah lembur", Allowances, 3},
        {"Incentive", R::Earning, S::Employee, "Incentive", C::None, "Insentif", Allowances, 8, "insentif"},
        {"UnpaidLeave", R::Earning, S::Typed, nullptr, C::None, "Uang cuti", Allowances, 3, "insentif"},
        {"GrossIncome", R::Figure, S::WorkedOut, nullptr, C::None, "Gaji kotor", Allowances},
        // From the gross to the taxable income: the job-cost deduction and the PTKP of Marital.
        {"BJabatanG", R::Relief, S::Employee, "BJabatanG", C::None, nullptr, Allowances, 10},
        {"PTKP", R::Figure, S::WorkedOut, nullptr, C::None, nullptr, Allowances},
        {"PKP", R::Figure, S::WorkedOut, nullptr, C::None, nullptr, Allowances},
        // What the cards count.
        {"DayIN", R::Count, S::Cards, nullptr, C::DayIn, "Hari masuk"},
        {"DayAlpha", R::Count, S::Cards, nullptr, C::DayAlpha},
        {"DayIjinK", R::Count, S::Cards, nullptr, C::DayIjinK},
        {"DayIjinP", R::Count, S::Cards, nullptr, C::DayIjinP},
        {"DaySDSK", R::Count, S::Cards, nullptr, C::DaySDSK},
        {"DaySTSK", R::Count, S::Cards, nullptr, C::DaySTSK},
        {"OTHour", R::Count, S::Cards, nullptr, C::OvertimeHours, "Jam lembur"},
        // The tax, and the deductions counted into TotalPotongan.
        {"PPH21Terutang", R::Figure, S::WorkedOut, nullptr, C::None, nullptr, Deductions},
        {"PPH21Pemerintah", R::Figure, S::WorkedOut, nullptr, C::None, nullptr, Deductions},
        {"SignAccount", R::Deduction, S::Typed, nullptr, C::None, "Potongan rekening", Deductions, 0, "potongan"},
        {"Jamsostek", R::Deduction, S::Typed, nullptr, C::None, "Jamsostek", Deductions, 0, "potongan"},
        {"PotonganLain", R::Deduction, S::Typed, nullptr, C::None, "Potongan lain", Deductions, 0, "potongan"},
        {"PPH21Dibayar", R::Deduction, S::WorkedOut, nullptr, C::None, "PPh 21", Deductions},
        {"TotalPotongan", R::Figure, S::WorkedOut, nullptr, C::None, "Total potongan", Deductions},
        {"NetIncome", R::Figure, S::WorkedOut, nullptr, C::None, "Gaji bersih", Deductions},
        // Kept apart: shown after the net, counted in neither sum.
        {"LoanInstallment", R::Apart, S::Typed, nullptr, C::None, "Cicilan (tidak dipotong)", Deductions},
        {"SC", R::Apart, S::Typed, nullptr, C::None, "SC (tidak dipotong)", Deductions},
    };
    return parts;
}

bool PayCheckPart::FromCards(const QString& payType) const
{
    return source == S::Cards || (source == S::EmployeeOrCards && cardrule::PaidByCards(payType));
}

bool PayCheckPart::Typeable(const QString& payType) const
{
    switch (source) {
    case S::Employee:
    case S::Typed:
        return true;
    case S::EmployeeOrCards:
        return !cardrule::PaidByCards(payType);
    default:
        return false;
    }
}

int EmployedDays(const QDate& hired, const QDate& first, const QDate& last, int keptDays)
{
    const int days = cardrule::DaysOf(first, last);
    if (!hired.isValid() || hired.year() <= 1899 || hired <= first)
        return days;
    const int since = hired > last ? 0 : cardrule::DaysOf(hired, last);
    return std::clamp(since + std::max(keptDays, 0), 0, std::max(days, 0));
}

double EmployedShare(double amount, const QDate& hired, const QDate& first, const QDate& last, int keptDays)
{
    const int days = cardrule::DaysOf(first, last);
    const int employed = EmployedDays(hired, first, last, keptDays);
    if (days <= 0 || employed >= days)
        return amount;
    // The amount of the days first, then its share: 3,100,000 x 12 is exact in a double.
    return std::nearbyint(amount * double(employed) / double(days));
}

variant::Variant PayCheckPart::FromEmployee(const variant::Variant& value, const variant::Variant& hired, const QDate& first,
                                            const QDate& last, int keptDays) const
{
    if (!employedSince || value.isNull() || value.isEmpty() || !first.isValid() || !last.isValid())
        return value;
    QDate day;
    try {
        if (!hired.isNull() && !hired.isEmpty() && !variant::IsNoDay(hired.toDate()))
            day = variant::WallDateTimeFromDate(hired.toDate()).date();
    } catch (const std::exception&) {
        // A hire date that reads as no date is none.
    }
    return variant::Variant(EmployedShare(value.toDouble(), day, first, last, keptDays));
}

const PayCheckPart* PayCheckPartOf(const QString& column)
{
    for (const PayCheckPart& part : PayCheckParts())
        if (column.compare(QLatin1String(part.column), Qt::CaseInsensitive) == 0)
            return &part;
    return nullptr;
}

QStringList PayCheckColumns(PartRole role)
{
    QStringList columns;
    for (const PayCheckPart& part : PayCheckParts())
        if (part.role == role)
            columns << part.Column();
    return columns;
}

QStringList PayCheckColumns(PartSource source)
{
    QStringList columns;
    for (const PayCheckPart& part : PayCheckParts())
        if (part.source == source)
            columns << part.Column();
    return columns;
}

} // namespace cardstore
