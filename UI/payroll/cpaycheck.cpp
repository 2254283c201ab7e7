#include "payroll/cpaycheck.h"

#include "Employee.h"
#include "Paycheck.h"
#include "PeriodId.h"
#include "TimeCardDetail.h"
#include "Globals.h"
#include "cardrule.h"
#include "cardstore.h"
#include "ado/connection.h"
#include "ado/fileerrors.h"
#include "ado/recordset.h"
#include "ado/transaction.h"
#include "kit/progbar/cprogbar32.h"
#include "bpph21.h"
#include "paycheckmatch.h"
#include "presence.h"
#include "paycheckparts.h"
#include "runlock.h"
#include "InsertedColumn.h"
#include "ListedFields.h"
#include "shell/frmmain.h"
#include "kit/base/library.h"
#include "shell/global.h"
#include "shell/statusbar.h"
#include "ui/msgbox.h"
#include "variant/amount.h"

#include <QApplication>
#include <QDate>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

using variant::Variant;

namespace {

void NormalPointer()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

int16_t Percent(int32_t n, int32_t count)
{
    return int16_t(RoundHalfEven(double(n) / double(count) * 100.0));
}

// What every pay check of a run is made from besides its employee: the period, and the
// tax tables and card days as the run read and worked them out once.
struct RunBasis {
    RunBasis(const PeriodId& p, const QString& c)
        : period(p), code(c), firstCardDay(TimeCardDetail::CardDay(p.DateStart())),
          lastCardDay(TimeCardDetail::CardDay(p.DateEnd()))
    {
    }
    const PeriodId& period;
    const QString code;
    const QString firstCardDay, lastCardDay;
    TaxTables taxes;
};

// One pay check the run makes: a new one for an employee, numbered `number`, or the stored
// pay check `salaryNo` of the employee made again from his cards (it keeps its number and
// what the clerk typed on it).
struct Making {
    QString nip, nama;
    std::vector<Variant> employee;   // what a new pay check takes from him (Paycheck::EmployeeFields)
    QString number;
    int32_t salaryNo = 0;
    // His cards of the period as the run read them before it wrote anything, and the ids of
    // those whose TCID names another employee; none before.
    std::optional<cardstore::CardSums> cards;
    QStringList moved;
    // What the run's checks before it begins ask of his row, when it was read with the staff
    // (EveryEmployee): NoWage, PricedBelowZero; Unchecked when read otherwise.
    static constexpr int Unchecked = -1, NoWage = 1, PricedBelowZero = 2;
    int checked = Unchecked;

    // Where a new pay check takes his column `column` among `employee`; past its end when
    // it takes none.
    static size_t TakenAt(const char* column)
    {
        const int field = Employee::Definition().IndexOf(QString::fromLatin1(column));
        const std::vector<int>& fields = Paycheck::EmployeeFields();
        return size_t(std::find(fields.begin(), fields.end(), field) - fields.begin());
    }
    // The value of his column taken at `at` (TakenAt); Empty when it takes none.
    Variant Taken(size_t at) const { return at < employee.size() ? employee[at] : Variant(); }
    // His hire date and base wage as a new pay check takes them.
    Variant Hired() const
    {
        static const size_t at = TakenAt("HiredDate");
        return Taken(at);
    }
    Variant Wage() const
    {
        static const size_t at = TakenAt("GP");
        return Taken(at);
    }
    // The employee's marital status, as a new pay check takes it.
    QString Status() const
    {
        static const size_t at = TakenAt("Status");
        return rekamor::IfNull(Taken(at), Variant(QString())).toString();
    }
};

// The words of a new pay check of a monthly employee hired within the run's period, paid
// his base wage for the days from his hire date (cardstore::EmployedDaysWords): "NIP M10
// (Nama): gaji pokok 1,200,000 = 3,100,000 x 12/31 hari sejak tanggal masuk 20/03/2026";
// empty for any other.
QString EmployedDaysLine(const Paycheck& pay, const Making& m, const RunBasis& run)
{
    if (cardrule::PaidByCards(pay.PayType()))
        return QString();
    const Variant hired = m.Hired();
    if (hired.type() != Variant::Type::Date || variant::IsNoDay(hired.toDate()))
        return QString();
    const auto day = [](const variant::Date& d) { return variant::WallDateTimeFromDate(d).date(); };
    const QDate since = day(hired.toDate()), first = day(run.period.DateStart()), last = day(run.period.DateEnd());
    // His kept cards' days before his hire date are employed days too, named with them.
    const QString words = cardstore::EmployedDaysWords(
        rekamor::IfNull(m.Wage(), Variant(0.0)).toDouble(), since, first, last,
        cardstore::KeptDaysBeforeHire(*rekamor::SharedConnection(), m.nip, since, first, last));
    return words.isEmpty() ? QString()
                           : QStringLiteral("NIP %1 (%2): gaji pokok %3 = %4")
                                 .arg(m.nip, m.nama, variant::Format(Variant(pay.Salary()), QStringLiteral("#,##0")), words);
}

// The making of a pay check for the employee of record `emp`.
Making MakingOf(const Employee& emp, const QString& number, int32_t salaryNo = 0)
{
    Making m{emp.NIP(), emp.Nama(), {}, number, salaryNo, {}, {}};
    for (const int field : Paycheck::EmployeeFields())
        m.employee.push_back(emp.Value(field));
    return m;
}

// What the cards of employee `nip` of the run's period give his pay check
// (TimeCardDetail::NipCardSums); his cards whose TCID names another employee are added to
// `moved`. `isEmployee`: `nip` is as the run read it from table Employee.
cardstore::CardSums ReadCards(const QString& nip, RunBasis& run, QStringList& moved, bool isEmployee = false)
{
    QStringList movedHere;
    const cardstore::CardSums sums =
        TimeCardDetail::NipCardSums(nip, run.firstCardDay, run.lastCardDay, &movedHere, isEmployee);
    for (const QString& tcid : movedHere)
        moved << QStringLiteral("%1 (NIP %2)").arg(tcid, nip);
    return sums;
}

// Takes into the pay check what the employee's cards of the run's period give
// (Paycheck::TakeCards: the six day counters, the overtime hours, the meal money, the
// overtime pay and, for daily and weekly staff by the pay check's PayType, the salary); and
// the period's days. The cards as `read` read them when it holds them, else read now. The
// employee's cards whose TCID names another employee are added to `moved`.
void TakeCards(Paycheck& pay, RunBasis& run, QStringList& moved, const Making* read = nullptr)
{
    pay.SetPeriodStart(run.period.DateStart());
    pay.SetPeriodEnd(run.period.DateEnd());
    // The attendance of the period. Daily and weekly staff are paid the day prices of their
    // cards (their base wage is the price of one day or one week); everyone else the
    // monthly base wage, which the cards leave alone.
    if (read && read->cards) {
        pay.TakeCards(*read->cards);
        moved << read->moved;
        return;
    }
    pay.TakeCards(ReadCards(pay.EmployeeID(), run, moved));
}

// Fills the new pay check of `m`'s employee, numbered as `m` says, from what his record gives
// (Paycheck::FromEmployee, as a hand-made pay check takes it), the period and his cards. Its
// save under the run's HeldPayPeriod adds it up (Paycheck::AddUp).
void BuildPaycheck(Paycheck& pay, const Making& m, RunBasis& run, QStringList& moved)
{
    pay.SetEmployeeID(m.nip);
    pay.SetPaycheckNo(m.number);
    pay.SetPayDate(run.period.DateEnd());
    pay.SetPayPeriod(run.code);
    pay.SetSignAccount(0);
    pay.TakeFromEmployee(m.employee, run.period.DateStart(), run.period.DateEnd());
    TakeCards(pay, run, moved, &m);
}

// Makes the stored pay check `pay` again from its employee's cards as they stand: only what
// the cards give and the figures that follow from it change (its save under the run's
// HeldPayPeriod adds it up); everything else (what the clerk typed, the allowances and the
// employee's data as the pay check holds them) stands.
void RemakePaycheck(Paycheck& pay, RunBasis& run, QStringList& moved, const Making* read = nullptr)
{
    TakeCards(pay, run, moved, read);
}

QString AlreadyGenerated()
{
    return QStringLiteral("Periode tersebut sudah ada data \nTidak bisa diteruskan ?");
}

// The period of the run under way in this program, none between runs.
std::optional<QString>& RunningPeriod()
{
    static std::optional<QString> period;
    return period;
}

// What stops a run that has begun: the reason, for the clerk.
struct RunStop {
    QString why;
};

QString ErrorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RunStop& stop) {
        return stop.why;
    } catch (const ado::Error& e) {
        // Another program's lock waited out, a full disk: the programs' own words.
        const QString words = ado::InProgramWords(e.entry(), ado::Doing::Other);
        return words.isEmpty() ? e.description() : words;
    } catch (const variant::VbError& e) {
        return QStringLiteral("[%1] %2").arg(e.number()).arg(e.description());
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Automation error");
    }
}

// The employees the run would make a new pay check for whom it cannot make one rightly stop
// it before anything is written, every one of them named in one box: a missing base wage
// would read as 0 and pay him nothing, and a marital status that names no PTKP row (read as
// the pay check's save reads it) would read as a PTKP of 0 and tax his whole gross. A pay
// check made again keeps the PTKP it was paid with and needs neither.
void RefuseUnpayable(const std::vector<Making>& makings, TaxTables& taxes)
{
    // The staff's rows as the run read them tell whose base wage is missing; else it is read.
    const bool checked = std::all_of(makings.begin(), makings.end(),
                                     [](const Making& m) { return m.salaryNo != 0 || m.checked != Making::Unchecked; });
    QSet<QString> noWage;
    if (!checked) {
        ado::Recordset rs;
        rs.OpenForward(QStringLiteral("select NIP from Employee where GP is null"), *rekamor::SharedConnection());
        for (; !rs.Eof(); rs.MoveNext())
            noWage.insert(rekamor::IfNull(rs[0].Value(), Variant(QString())).toString().trimmed().toUpper());
        rs.Close();
    }
    QStringList named;
    for (const Making& m : makings) {
        if (m.salaryNo != 0)
            continue;
        QStringList wrong;
        if (checked ? (m.checked & Making::NoWage) != 0 : !noWage.isEmpty() && noWage.contains(m.nip.trimmed().toUpper()))
            wrong << QStringLiteral("gaji pokok (GP) kosong");
        if (const QString status = MaritalReading(m.Status()); status.isEmpty())
            wrong << QStringLiteral("status perkawinan kosong");
        else if (taxes.Code(status).isEmpty())
            wrong << QStringLiteral("status perkawinan \"%1\" tidak ada di tabel PTKP").arg(status);
        if (!wrong.isEmpty())
            named << QStringLiteral("NIP %1 (%2): %3").arg(m.nip, m.nama, wrong.join(QStringLiteral(", ")));
    }
    if (!named.isEmpty())
        throw RunStop{QStringLiteral("%1 karyawan tidak bisa dibayar dengan benar:\n%2\n\nGaji pokok yang kosong terbaca "
                                     "0, dan tanpa status perkawinan yang ada di tabel PTKP, PTKP-nya tidak bisa dihitung. "
                                     "Perbaiki data karyawan ini di Daftar Karyawan, atau tambahkan kodenya di tabel PTKP.")
                          .arg(named.size())
                          .arg(cardstore::NamedLines(named, QStringLiteral("karyawan")))};
}

// The pay amounts of table Employee (TableDef::PayAmount) that a pay check does not take
// from him but his days are priced with (the meal allowance, the overtime rate and the
// like), read for the whole run by one statement that gives only the rows holding one below
// zero.
struct PricingAmounts {
    QString statement;
    std::vector<int> fields;   // by their places in Employee::Definition()
    QString belowOnA;          // whether one is below zero, as SQL on the row `a` of table Employee
};

const PricingAmounts& PricingAmountsBelowZero()
{
    static const PricingAmounts amounts = [] {
        const rekamor::TableDef& def = Employee::Definition();
        const std::vector<int>& taken = Paycheck::EmployeeFields();
        PricingAmounts a;
        QStringList columns, below, belowOnA;
        for (int i = 0; i < def.FieldCount(); ++i) {
            if (!def.FieldAt(i).payAmount || std::find(taken.begin(), taken.end(), i) != taken.end())
                continue;
            const QString column = QStringLiteral("[%1]").arg(def.FieldAt(i).column);
            a.fields.push_back(i);
            columns << column;
            below << column + QStringLiteral("<0");
            belowOnA << QStringLiteral("a.") + column + QStringLiteral("<0");
        }
        a.statement = QStringLiteral("select NIP, %1 from Employee where %2").arg(columns.join(QStringLiteral(", ")),
                                                                                 below.join(QStringLiteral(" or ")));
        a.belowOnA = belowOnA.join(QStringLiteral(" or "));
        return a;
    }();
    return amounts;
}

// What the run would pay or sum that no pay check holds rightly stops it before anything
// is written, every one named in one box, each with where to mend it: an amount below zero
// (stored before the records refused one: a wage, an allowance or a rate of an employee it
// makes a pay check for, new or again; a card of the period; a PTKP, UMR or PPH row), which
// would pay a negative salary or net; an amount beyond what a pay check holds
// (variant::MostPayCheckAmount) in the data of an employee it makes a new pay check for or
// on a card of the period; and a PPh 21 layer whose rate is beyond 1 (a percent taken for a
// factor: 5 would withhold 500 %). Nothing is read per pay check: the employees' data and
// cards as the run read them (Making), and for the whole run one statement per table that
// gives only the rows in the wrong; a card is looked for only when its employee's sums are.
void RefuseAmountsOutOfBounds(const std::vector<Making>& makings, const RunBasis& run)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const auto amount = [&](double value) { return us.toString(value, 'f', 0); };
    ado::Connection& db = *rekamor::SharedConnection();
    QStringList beyondNamed, negativeNamed;
    QSet<QString> negativeNips;   // the employees named for an amount below zero
    {
        const rekamor::TableDef& employee = Employee::Definition();
        const std::vector<int>& fields = Paycheck::EmployeeFields();
        const PricingAmounts& pricing = PricingAmountsBelowZero();
        QHash<QString, QStringList> pricedBelow;   // by NIP in upper case
        // Read only when a row the run read with its staff holds one, or a row was read otherwise.
        if (std::any_of(makings.begin(), makings.end(), [](const Making& m) {
                return m.checked == Making::Unchecked || (m.checked & Making::PricedBelowZero) != 0;
            })) {
            ado::Recordset rs;
            rs.OpenForward(pricing.statement, db);
            for (; !rs.Eof(); rs.MoveNext()) {
                QStringList& his = pricedBelow[rekamor::IfNull(rs[0].Value(), Variant(QString())).toString().toUpper()];
                for (size_t i = 0; i < pricing.fields.size(); ++i)
                    if (const double value = rekamor::IfNull(rs[int(i) + 1].Value(), Variant(0.0)).toDouble(); value < 0)
                        his << QStringLiteral("%1 %2").arg(employee.FieldAt(pricing.fields[i]).name, amount(value));
            }
            rs.Close();
        }
        // What a pay check takes from him, as the run read it.
        for (const Making& m : makings) {
            QStringList below, beyond;
            for (size_t i = 0; i < fields.size() && i < m.employee.size(); ++i) {
                if (!employee.FieldAt(fields[i]).payAmount)
                    continue;
                const double value = m.employee[i].toDouble();
                if (value < 0)
                    below << QStringLiteral("%1 %2").arg(employee.FieldAt(fields[i]).name, amount(value));
                else if (m.salaryNo == 0 && variant::BeyondAPayCheck(value))
                    beyond << QStringLiteral("%1 %2").arg(employee.FieldAt(fields[i]).name, amount(value));
            }
            if (!pricedBelow.isEmpty())
                below << pricedBelow.value(m.nip.toUpper());
            if (below.isEmpty() && beyond.isEmpty())
                continue;
            const QString who = QStringLiteral("NIP %1 (%2): ").arg(m.nip, m.nama);
            if (!below.isEmpty()) {
                negativeNamed << who + below.join(QStringLiteral(", "));
                negativeNips.insert(m.nip.trimmed().toUpper());
            }
            if (!beyond.isEmpty())
                beyondNamed << who + beyond.join(QStringLiteral(", "));
        }
    }
    // The cards: looked for one by one only when the sums the run read of them hold an amount
    // below zero or beyond what a pay check holds (one such card makes its employee's sum so,
    // but for another such card).
    const auto outOfBounds = [](double sum) { return sum < 0 || variant::BeyondAPayCheck(sum); };
    QStringList sumsNamed;
    for (const Making& m : makings)
        if (m.cards && (outOfBounds(m.cards->salary) || outOfBounds(m.cards->meal) || outOfBounds(m.cards->overtimePay)))
            sumsNamed << QStringLiteral("kartu absen NIP %1 (%2) periode ini: jumlah %3, uang makan %4, upah lembur %5")
                             .arg(m.nip, m.nama, amount(m.cards->salary), amount(m.cards->meal), amount(m.cards->overtimePay));
    if (!sumsNamed.isEmpty()) {
        // The cards of the period; those of an employee named for his own data are priced
        // again once it is mended.
        const qsizetype before = beyondNamed.size() + negativeNamed.size();
        ado::Recordset rs;
        const double most = variant::MostPayCheckAmount;
        rs.OpenForward(QStringLiteral("select TCID, NIP, NormalAmount, OTAmount, TotalUangMakan from TimeCardHeader "
                                      "where TCID>=? and TCID<? and (abs(NormalAmount)>? or abs(OTAmount)>? "
                                      "or NormalAmount<0 or OTAmount<0 or TotalUangMakan<0) order by TCID"),
                       db, {Variant(run.firstCardDay), Variant(cardstore::AfterSheetDay(run.lastCardDay)), Variant(most), Variant(most)});
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString nip = rekamor::IfNull(rs[1].Value(), Variant(QString())).toString();
            QStringList beyond, negative;
            for (const char* column : {"NormalAmount", "OTAmount", "TotalUangMakan"}) {
                const double value = rekamor::IfNull(rs[column].Value(), Variant(0.0)).toDouble();
                const QString named = QStringLiteral("%1 %2").arg(QString::fromLatin1(column), amount(value));
                if (value < 0)
                    negative << named;
                else if (variant::BeyondAPayCheck(value))
                    beyond << named;
            }
            const QString card = QStringLiteral("kartu absen %1 (NIP %2): ").arg(rs[0].Value().toString(), nip);
            if (!beyond.isEmpty())
                beyondNamed << card + beyond.join(QStringLiteral(", "));
            if (!negative.isEmpty() && !negativeNips.contains(nip.trimmed().toUpper()))
                negativeNamed << card + negative.join(QStringLiteral(", "));
        }
        rs.Close();
        // A sum no single card shows (a number stored as text): the sums are named.
        if (beyondNamed.size() + negativeNamed.size() == before && negativeNips.isEmpty())
            negativeNamed << sumsNamed;
    }
    QStringList rates, tables;
    {
        ado::Recordset rs;
        rs.OpenForward(QStringLiteral("select Kode, PercentValue, LowValue, HighValue from PPH where PercentValue>1 "
                                      "or PercentValue<0 or LowValue<0 or HighValue<0 order by Kode"),
                       db);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString kode = rs[0].Value().toString();
            if (const Variant rate = rs[1].Value(); !rate.isNull() && rate.toDouble() > 1)
                rates << QStringLiteral("PPH %1: PercentValue %2").arg(kode, rate.toString());
            QStringList below;
            for (int i = 1; i <= 3; ++i)
                if (const Variant v = rs[i].Value(); !v.isNull() && !v.isEmpty() && v.toDouble() < 0)
                    below << QStringLiteral("%1 %2").arg(rs[i].Name(), i == 1 ? v.toString() : amount(v.toDouble()));
            if (!below.isEmpty())
                tables << QStringLiteral("PPH %1: %2").arg(kode, below.join(QStringLiteral(", ")));
        }
        rs.Close();
        rs.OpenForward(QStringLiteral("select marital, ptkp from PTKP where ptkp<0 order by marital"), db);
        for (; !rs.Eof(); rs.MoveNext())
            tables << QStringLiteral("PTKP %1: ptkp %2").arg(rs[0].Value().toString(), amount(rs[1].Value().toDouble()));
        rs.Close();
        rs.OpenForward(QStringLiteral("select Code, Amount from UMR where Amount<0 order by Amount"), db);
        for (; !rs.Eof(); rs.MoveNext())
            tables << QStringLiteral("UMR %1: Amount %2")
                          .arg(rekamor::IfNull(rs[0].Value(), Variant(QString())).toString(), amount(rs[1].Value().toDouble()));
        rs.Close();
    }
    QStringList why;
    if (!negativeNamed.isEmpty() || !tables.isEmpty()) {
        QStringList named = negativeNamed + tables;
        why << QStringLiteral("Jumlah berikut kurang dari 0 (tidak boleh negatif: gaji, tunjangan, tarif, PTKP, UMR dan "
                              "PPH tidak boleh di bawah 0):\n%1\nPerbaiki jumlahnya di Daftar Karyawan, di kartu absennya, "
                              "atau di tabel PTKP, UMR atau PPH.")
                   .arg(cardstore::NamedLines(named, QStringLiteral("jumlah")));
    }
    if (!beyondNamed.isEmpty())
        why << QStringLiteral("Jumlah berikut lebih dari yang bisa ditampung slip gaji (paling banyak %1):\n%2\n"
                              "Perbaiki jumlahnya di data karyawan atau di kartu absennya.")
                   .arg(amount(variant::MostPayCheckAmount), cardstore::NamedLines(beyondNamed, QStringLiteral("jumlah")));
    if (!rates.isEmpty())
        why << QStringLiteral("Tarif PPh 21 berikut lebih dari 1 (tarif diisi pecahan: 5 % diisi 0.05):\n%1\n"
                              "Perbaiki tarifnya di tabel PPH.")
                   .arg(rates.join(QLatin1Char('\n')));
    if (!why.isEmpty())
        throw RunStop{why.join(QStringLiteral("\n\n"))};
}

// Why a pay check's save failed: the programs' own words for the engine's error where they
// have them (a full disk), else the library's.
QString SaveFailure()
{
    for (const ado::ErrorEntry& e : rekamor::SharedConnection()->Errors())
        if (const QString words = ado::InProgramWords(e, ado::Doing::Other); !words.isEmpty())
            return words;
    return rekamor::LastErrDescription();
}

// Makes a library call whose failure the run tells in its own message: the library's box
// is held back meanwhile (and only meanwhile, so screens used during the run keep theirs).
template <class Call>
auto Quietly(Call&& call)
{
    const rekamor::ErrorBoxesHeld held;
    return call();
}

// The number the first column of a statement's first row gives.
int32_t CountOf(const QString& statement, const ado::Parameters& params)
{
    return rekamor::GetSQLValue(statement, params).toLong();   // no row: Empty, 0
}

// Whether period `code` holds a pay check: a look in the period's index, none of them read.
bool PeriodHasPayChecks(const QString& code)
{
    return CountOf(QStringLiteral("select exists (select 1 from Paycheck where PayPeriod=?)"), {Variant(code)}) != 0;
}

// A run under way keeps its mark (RunLock::MarkUnfinished) from the transaction of its
// first pay check to the transaction of its last one. A period that has pay checks and the
// mark, while no living run holds its RunLock, is one whose run stopped before it finished
// (killed, cut off, or its clean-up failed).
bool UnfinishedRunOf(const QString& code)
{
    return RunLock::Unfinished(*rekamor::SharedConnection(), RunLock::Job::Payroll, code);
}

// Puts the mark of the period's unfinished run in, or takes it out; inside the caller's
// transaction.
void MarkUnfinished(const QString& code, bool unfinished)
{
    RunLock::MarkUnfinished(*rekamor::SharedConnection(), RunLock::Job::Payroll, code, unfinished);
}

// The refusal of a period whose card generator has not made every employee whole: how
// many are left, the first of them by name, and what to run; empty when none is left.
QString CardsNotComplete(const QString& code)
{
    bool everyone = false;
    const QStringList nips = RunLock::UnfinishedEmployees(*rekamor::SharedConnection(), code, &everyone);
    if (everyone)
        return QStringLiteral("Kartu absen periode %1 belum lengkap: Generate Data Absen periode ini belum selesai "
                              "(dihentikan atau gagal di tengah jalan). \nJalankan Generate Data Absen periode %1 lagi "
                              "sampai selesai, lalu generate slip gaji periode ini.")
            .arg(code);
    if (nips.isEmpty())
        return QString();
    constexpr int shown = 20;
    QStringList lines;
    for (const QString& nip : nips.mid(0, shown)) {
        ado::Recordset rs;
        rs.Open(QStringLiteral("select Nama, Dept from Employee where NIP=?"), *rekamor::SharedConnection(),
                ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(nip)});
        const auto text = [&rs](int i) { return rs.Eof() ? QString() : rekamor::IfNull(rs[i].Value(), Variant(QString())).toString(); };
        lines << QStringLiteral("%1 %2 (%3)").arg(nip, text(0), text(1));
    }
    if (nips.size() > shown)
        lines << QStringLiteral("... dan %1 karyawan lagi").arg(nips.size() - shown);
    return QStringLiteral("Kartu absen periode %1 belum lengkap untuk %2 karyawan: Generate Data Absen periode ini "
                          "berhenti sebelum kartu mereka selesai.\n%3\n\nJalankan Generate Data Absen periode %1 lagi "
                          "untuk karyawan ini (atau semua karyawan) sampai selesai, lalu generate slip gaji periode ini.")
        .arg(code)
        .arg(nips.size())
        .arg(lines.join(QLatin1Char('\n')));
}

// Which pay checks pay days of the period: those whose last day is not before its first day
// and whose first day is before the day after its last, compared as the stored dates read
// (the day first, all 19 characters), so the engine finds them by their last day's index
// (Paycheck_PeriodEnd), whatever the years of pay checks behind them.
const QString OtherPeriodsPaying = QStringLiteral(" from Paycheck where PeriodEnd>=? and PeriodStart<? and PayPeriod<>?");

ado::Parameters OtherPeriodsPayingValues(const QString& code, const PeriodId& period)
{
    const QString end = PeriodId::DayText(period.DateEnd());
    const QString dayAfter = QDate::fromString(end, QStringLiteral("yyyy-MM-dd")).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    return {Variant(PeriodId::DayText(period.DateStart())), Variant(dayAfter.isEmpty() ? end : dayAfter), Variant(code)};
}

// True when a pay check of another period pays a day of this period: one look through the
// index, short enough for the transaction that claims the period.
bool OtherPeriodsPay(const QString& code, const PeriodId& period)
{
    return CountOf(QStringLiteral("select count(*)") + OtherPeriodsPaying, OtherPeriodsPayingValues(code, period)) != 0;
}

// The pay checks of other periods that pay days of this period, by period and number,
// each named with its period and days; the first few, then how many more.
QStringList PaidOverlapping(const QString& code, const PeriodId& period)
{
    ado::Recordset rs;
    rs.OpenForward(QStringLiteral("select PaycheckNo, PayPeriod, PeriodStart, PeriodEnd") + OtherPeriodsPaying
                       + QStringLiteral(" order by +PayPeriod, +PaycheckNo"),
                   *rekamor::SharedConnection(), OtherPeriodsPayingValues(code, period));
    constexpr int shown = 5;
    QStringList named;
    int more = 0;
    const auto day = [](const Variant& v) { return variant::Format(v, QStringLiteral("Short Date")); };
    for (; !rs.Eof(); rs.MoveNext()) {
        if (named.size() == shown) {
            ++more;
            continue;
        }
        named << QStringLiteral("slip gaji %1 (periode %2, %3 s/d %4)")
                     .arg(rekamor::IfNull(rs[0].Value(), Variant(QString())).toString(),
                          rekamor::IfNull(rs[1].Value(), Variant(QString())).toString(), day(rs[2].Value()),
                          day(rs[3].Value()));
    }
    if (more > 0)
        named << QStringLiteral("dan %1 slip gaji lagi").arg(more);
    return named;
}

QString Overlapping(const QString& code, const QStringList& others)
{
    return QStringLiteral("Tanggal periode %1 bertumpuk dengan %2, yang sudah membayar hari periode ini.\n"
                          "Perbaiki tanggal slip gaji itu atau hapus di Daftar Slip Gaji; bila tanggal periodenya yang "
                          "salah, perbaiki di Proses Transaksi > Daftar Periode.")
        .arg(code, others.join(QStringLiteral(", ")));
}

// The end of a run that made new pay checks, in the caller's
// transaction: its pay checks count as paid from here on (cardstore::MarkRunPaid), the period's
// unfinished mark goes and, at a first run, the period has had its run (RunLock::MarkRan),
// all at once. A pay check it made for an
// employee deleted meanwhile (behind the doors' backs: they refuse it while the run holds
// the period) is removed instead, its employee named in `gone`; a run whose every new pay
// check went so made none. Answers the NIPs of those named.
// The deleted employees are looked for first by walking the staff's NIPs beside the period's
// pay checks' (cardstore::PayChecksWithoutEmployee: no row is read), so that the one statement
// that marks the run's pay checks paid asks nothing of the employees.
QStringList EndRun(const QString& code, cardstore::RunKind kind, QStringList& gone)
{
    ado::Connection& db = *rekamor::SharedConnection();
    QStringList nips;
    if (cardstore::PayChecksWithoutEmployee(db, code) != 0) {
        ado::Recordset rs;
        rs.OpenForward(QStringLiteral("select EmployeeID, Nama from Paycheck p where p.PayPeriod=? and p.RunUnfinished<>0 "
                                      "and not exists (select 1 from Employee e where e.NIP=p.EmployeeID) order by SalaryNo"),
                       db, {Variant(code)});
        const auto text = [&rs](int i) { return rekamor::IfNull(rs[i].Value(), Variant(QString())).toString(); };
        for (; !rs.Eof(); rs.MoveNext()) {
            nips << text(0);
            gone << QStringLiteral("NIP %1 (%2)").arg(text(0), text(1));
        }
        rs.Close();
        if (!nips.isEmpty())
            db.Execute(QStringLiteral("DELETE FROM Paycheck WHERE PayPeriod=? AND RunUnfinished<>0 AND NOT EXISTS "
                                      "(SELECT 1 FROM Employee e WHERE e.NIP=Paycheck.EmployeeID)"),
                       {Variant(code)});
    }
    // What each of the run's pay checks paid for each of its days, kept in one statement.
    cardstore::KeepPaidDays(db, QStringLiteral("p.PayPeriod = ?1 AND p.RunUnfinished <> 0"), {code});
    const long long paid = cardstore::MarkRunPaid(db, code);
    MarkUnfinished(code, false);
    if (kind == cardstore::RunKind::First && paid != 0) {
        RunLock::MarkRan(db, code);
        cardstore::KeepWhomTheRunOwes(db, code);
    }
    return nips;
}

// Where a new pay check stands in its run: whether it claims the period (the first of a run
// of a period without pay checks), whether it is the run's first new one (the period's
// unfinished mark goes in with it) and whether the run ends with it (its last).
struct InRun {
    bool claims = false, first = false, last = false;
    cardstore::RunKind kind = cardstore::RunKind::First;
};

// Saves one new pay check of the run in a write transaction of its own, marked in the same
// insert as made by a run that has not ended (RunUnfinished), so that until the run ends it
// pays nothing and a run after a stopped one removes it. One that claims the period is saved
// only while the period has no pay check and no period with pay checks meets its days, so a
// run in another program that got there first leaves this one refused. The run's last one
// ends it (EndRun) in its transaction, so the period counts as finished exactly when its
// last pay check is stored; the employees deleted while the run went on are added to
// `gone`, their NIPs to `goneNips`. A refusal (its message) writes nothing; a save that fails stops the run.
QString SaveInRun(Paycheck& pay, const QString& code, const PeriodId& period, const InRun& step, QStringList& gone,
                  QStringList& goneNips)
{
    ado::Connection& db = *rekamor::SharedConnection();
    bool othersPay = false;
    {
        ado::Transaction transaction(db);
        if (step.claims) {
            if (PeriodHasPayChecks(code))
                return AlreadyGenerated();
            othersPay = OtherPeriodsPay(code, period);
        }
        if (!othersPay) {
            if (step.first)
                MarkUnfinished(code, true);
            {
                const rekamor::InsertedColumn mark(QStringLiteral("Paycheck"), QStringLiteral("RunUnfinished"), Variant(true));
                if (!pay.SaveAndLetGo(false))
                    throw RunStop{SaveFailure()};
            }
            if (step.last)
                goneNips = EndRun(code, step.kind, gone);
            transaction.Commit();
        }
    }
    // The pay checks that got there first are named once the transaction has ended.
    return othersPay ? Overlapping(code, PaidOverlapping(code, period)) : QString();
}

QString Rupiah(double amount)
{
    return variant::Format(Variant(amount), QStringLiteral("#,##0"));
}

// A pay check the run saved whose salary or net pay is below zero (its deductions beyond its
// gross), named for the closing words: the run pays it as it adds up, never in silence.
void NameNegative(const Paycheck& pay, QStringList& negative)
{
    if (pay.Salary() > -0.005 && pay.NetIncome() > -0.005)
        return;
    negative << QStringLiteral("%1 (NIP %2): gaji %3, gaji bersih %4")
                    .arg(pay.PaycheckNo(), pay.EmployeeID(), Rupiah(pay.Salary()), Rupiah(pay.NetIncome()));
}

// Makes again, in a write transaction of its own, the stored pay check of `m`: read in the
// transaction, so that what another program wrote on it before is kept as well. A pay check
// deleted or given to another employee or period meanwhile is left alone: its words, else
// empty. A save that fails stops the run.
QString RemakeInRun(const Making& m, RunBasis& run, QStringList& moved, QStringList& negative)
{
    ado::Transaction transaction(*rekamor::SharedConnection());
    Paycheck pay;
    if (!pay.Load(Variant(m.salaryNo), false) || pay.PayPeriod().compare(run.code, Qt::CaseInsensitive) != 0
        || pay.EmployeeID().trimmed().compare(m.nip.trimmed(), Qt::CaseInsensitive) != 0)
        return QStringLiteral("%1 (NIP %2): dihapus atau diubah di program lain, tidak dibuat ulang").arg(m.number, m.nip);
    RemakePaycheck(pay, run, moved, &m);
    if (!pay.SaveAndLetGo(false))
        throw RunStop{SaveFailure()};
    // What it pays for each of its days now, kept in place of what it paid before.
    cardstore::KeepPaidDays(*rekamor::SharedConnection(), QStringLiteral("p.SalaryNo = ?1"), {QString::number(m.salaryNo)});
    transaction.Commit();
    NameNegative(pay, negative);
    return QString();
}

// Removes what a stopped run of the period left, its pay checks and its mark, in one
// transaction; the number of pay checks removed.
long long RemoveUnfinishedRun(const QString& code)
{
    ado::Transaction transaction(*rekamor::SharedConnection());
    // Only the pay checks the stopped run made: a hand-made one, and a finished run's, stay.
    const long long removed = rekamor::SharedConnection()->Execute(
        QStringLiteral("DELETE FROM Paycheck WHERE PayPeriod=? AND RunUnfinished<>0"), {Variant(code)});
    MarkUnfinished(code, false);
    transaction.Commit();
    return removed;
}

// Removes the pay checks of this run that it has not ended and its mark, all in one
// transaction.
void RemovePayChecks(const QString& code, const std::vector<int32_t>& salaryNos)
{
    ado::Transaction transaction(*rekamor::SharedConnection());
    for (const int32_t no : salaryNos)
        rekamor::SharedConnection()->Execute(QStringLiteral("DELETE FROM Paycheck WHERE SalaryNo=? AND RunUnfinished<>0"),
                                             {Variant(no)});
    MarkUnfinished(code, false);
    transaction.Commit();
}

// The end of a run that cannot finish: the pay checks it made new go, and the clerk learns
// which employee stopped it and why. The period can then be run again; when the pay checks
// cannot go (the same lock or full disk that stopped the run), the next run of the period
// removes them first. The pay checks it made again (`remade` of them) stay: each one is
// whole, and a run again makes the others.
void Abandon(const QString& code, const QString& nip, const QString& nama, const QString& why,
             const std::vector<int32_t>& written, qsizetype remade)
{
    NormalPointer();
    QString removed = remade == 0
        ? QStringLiteral("Proses ini belum membuat slip gaji, periode bisa di generate lagi setelah diperbaiki.")
        : QStringLiteral("%1 slip gaji sudah dibuat ulang; slip gaji lain yang tidak sama dengan kartu absennya dibuat "
                         "ulang bila periode ini di generate lagi setelah diperbaiki.")
              .arg(remade);
    if (!written.empty()) {
        try {
            RemovePayChecks(code, written);
            removed = QStringLiteral("Slip gaji periode ini dari proses ini sudah dihapus, periode bisa di generate lagi "
                                     "setelah diperbaiki.");
        } catch (...) {
            removed = QStringLiteral("Slip gaji yang sudah dibuat (%1) tidak bisa dihapus: %2\nGenerate periode ini lagi "
                                     "setelah diperbaiki: slip gaji yang tersisa dihapus dulu, lalu periode di generate "
                                     "ulang.")
                          .arg(written.size())
                          .arg(ErrorText(std::current_exception()));
        }
    }
    const QString who = nip.isEmpty() && nama.isEmpty() ? QString()
                                                        : QStringLiteral(" pada NIP %1 (%2)").arg(nip, nama);
    ui::MsgBox(QStringLiteral("Generate slip gaji periode %1 dibatalkan%2:\n%3\n\n%4").arg(code, who, why, removed),
               ui::vbCritical);
}

// The closing message `done`, with the cards counted for another employee than their TCID
// names.
QString Finished(QString done, const QStringList& moved)
{
    if (moved.isEmpty())
        return done;
    return done + QStringLiteral("\n\n%1 kartu absen yang TCID-nya menyebut NIP lain dihitung untuk NIP di kolom NIP-nya:\n%2")
                      .arg(moved.size())
                      .arg(cardstore::NamedLines(moved, QStringLiteral("kartu")));
}

QString MadeNew()
{
    return QStringLiteral("Selesai di generate, selanjutnya anda bisa lihat di Daftar Slip Gaji untuk diperbaiki apabila "
                          "diperlukan.");
}

// What a re-make changes and what it keeps, for the clerk (Paycheck::AddUpChanges).
QString WhatChanges()
{
    return QStringLiteral("Hanya angka dari kartu absen (hari, jam dan upah lembur, uang makan, gaji karyawan harian dan "
                          "mingguan, tanggal periode) dan yang mengikutinya yang berubah: gaji kotor, PPh 21 (dengan "
                          "tabel PPH hari ini dan PTKP seperti saat dibayar), total potongan dan gaji bersih; nilai lain "
                          "yang ada di slip gaji tetap");
}

// The closing words of a run over a paid period: which pay checks it made again, which it
// made new for employees left without one, and which it left.
QString MadeAgain(const QString& code, const QStringList& remade, const QStringList& made, const QStringList& left)
{
    if (remade.isEmpty() && made.isEmpty())
        return left.isEmpty()
            ? QStringLiteral("Slip gaji periode %1 sudah sama dengan kartu absennya: tidak ada yang dibuat ulang.").arg(code)
            : QStringLiteral("Tidak ada slip gaji periode %1 yang dibuat ulang:\n%2")
                  .arg(code, cardstore::NamedLines(left, QStringLiteral("slip gaji")));
    QStringList parts;
    if (!remade.isEmpty())
        parts << QStringLiteral("%1 slip gaji periode %2 dibuat ulang dari kartu absennya:\n%3")
                     .arg(remade.size())
                     .arg(code, cardstore::NamedLines(remade, QStringLiteral("slip gaji")));
    if (!made.isEmpty())
        parts << QStringLiteral("%1 slip gaji periode %2 dibuat untuk karyawan yang belum punya:\n%3")
                     .arg(made.size())
                     .arg(code, cardstore::NamedLines(made, QStringLiteral("slip gaji")));
    QString text = parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") + WhatChanges()
        + QStringLiteral(", slip gaji lain tidak diubah.");
    if (!left.isEmpty())
        text += QStringLiteral("\n\nTidak dibuat ulang:\n") + cardstore::NamedLines(left, QStringLiteral("slip gaji"));
    return text;
}

// The question before a paid period's pay checks that do not match their cards (`stale`)
// are made again and those of the employees without one (`unpaid`) made: each named with
// its net pay now and after, worked out from the cards as they stand (`nets`, by line;
// none when they cannot be worked out before the run), the new pay checks apart from the
// re-makes, in the words and in the question itself; then `left`, the words naming those
// the run leaves without a pay check.
QString RemakeQuestion(const QString& code, const std::vector<cardstore::StalePayCheck>& stale,
                       const std::vector<cardstore::UnpaidEmployee>& unpaid, const QStringList& nets, const QString& left)
{
    QStringList parts;
    if (!stale.empty())
        parts << cardstore::StaleWords(code, stale, nets.mid(0, qsizetype(stale.size())));
    if (!unpaid.empty())
        parts << cardstore::UnpaidWords(code, unpaid, nets.mid(qsizetype(stale.size())));
    if (!left.isEmpty())
        parts << left;
    QStringList asked;
    if (!stale.empty())
        asked << QStringLiteral("buat ulang %1 slip gaji yang tidak sama dengan kartunya dari kartu absen sekarang")
                     .arg(stale.size());
    if (!unpaid.empty()) {
        QStringList nips;
        for (const cardstore::UnpaidEmployee& u : unpaid)
            nips << u.nip;
        asked << QStringLiteral("buat %1 slip gaji baru (NIP %2)")
                     .arg(unpaid.size())
                     .arg(cardstore::NamedLines(nips, QStringLiteral("NIP")).replace(QLatin1Char('\n'), QStringLiteral(", ")));
    }
    QString question = asked.join(QStringLiteral(" dan "));
    question[0] = question[0].toUpper();
    return QStringLiteral("Slip gaji periode %1 sudah dibuat. ").arg(code) + parts.join(QStringLiteral("\n\n"))
        + QStringLiteral("\n\n%1? %2, dan slip gaji lain tidak diubah.").arg(question, WhatChanges());
}

// The net pay of each pay check of `stale` now and as a re-make would make it, then that of
// each new pay check of `unpaid`: one text per line of the question, worked out from the
// cards, the employees and the tax tables as they stand, by the rule the run's saves follow
// (Paycheck::AddUpChanges). None when they cannot be worked out (the run then says why).
QStringList Nets(const QString& code, const std::vector<cardstore::StalePayCheck>& stale,
                 const std::vector<Making>& unpaid)
{
    QStringList nets;
    try {
        const rekamor::ErrorBoxesHeld held;
        PeriodId period;
        if (!period.LoadByKode(code, true))
            return {};
        RunBasis run(period, code);
        QStringList moved;
        for (const cardstore::StalePayCheck& s : stale) {
            Paycheck pay;
            if (!pay.Load(Variant(s.salaryNo), false))
                return {};
            const double before = pay.NetIncome();
            RemakePaycheck(pay, run, moved);
            pay.AddUpChanges(run.taxes);
            nets << QStringLiteral(": gaji bersih %1 menjadi %2").arg(Rupiah(before), Rupiah(pay.NetIncome()));
        }
        for (const Making& m : unpaid) {
            Paycheck pay;
            BuildPaycheck(pay, m, run, moved);
            pay.AddUpChanges(run.taxes);
            nets << QStringLiteral(": slip gaji baru, gaji bersih %1").arg(Rupiah(pay.NetIncome()));
        }
    } catch (...) {
        return {};
    }
    return nets;
}

// The pay checks of `asked` (by SalaryNo) that still do not match their cards, each to be
// made again for its employee; those whose employee is gone are named in `left`.
std::vector<Making> StillStale(const QString& code, const std::vector<int32_t>& asked, QStringList& left)
{
    std::vector<Making> makings;
    for (const cardstore::StalePayCheck& stale : cardstore::StalePayChecks(*rekamor::SharedConnection(), code)) {
        if (std::find(asked.begin(), asked.end(), stale.salaryNo) == asked.end())
            continue;   // the clerk was not asked about it
        Employee emp;
        if (!Quietly([&] { return emp.Load(Variant(stale.nip), false); })) {
            left << stale.Name() + QStringLiteral(": NIP tidak ada di data karyawan, hapus di Daftar Slip Gaji bila "
                                                  "tidak dibayar");
            continue;
        }
        makings.push_back(MakingOf(emp, stale.number, stale.salaryNo));
    }
    return makings;
}

QString NumberOf(const QString& code, int64_t n)
{
    // Written into one string of its length: the period, "-", then n to four places at least.
    char digits[24];
    const qsizetype count = std::to_chars(digits, digits + sizeof digits, n).ptr - digits;
    QString number;
    number.reserve(code.size() + 1 + std::max<qsizetype>(4, count));
    number += code;
    number += QLatin1Char('-');
    for (qsizetype i = count; i < 4; ++i)
        number += QLatin1Char('0');
    number += QLatin1StringView(digits, count);
    return number;
}

// The new pay checks of paid period `code` for the employees of `unpaid`, numbered after
// the period's last; an employee gone meanwhile gets none.
std::vector<Making> NewMakings(const QString& code, const std::vector<cardstore::UnpaidEmployee>& unpaid)
{
    std::vector<Making> makings;
    int64_t n = cardstore::LastRunNumber(*rekamor::SharedConnection(), code);
    for (const cardstore::UnpaidEmployee& u : unpaid) {
        Employee emp;
        if (Quietly([&] { return emp.Load(Variant(u.nip), false); }))
            makings.push_back(MakingOf(emp, NumberOf(code, ++n)));
    }
    return makings;
}

// The employees of `asked` (by NIP) still without a pay check of paid period `code`, each to
// get a new one numbered after the period's last.
std::vector<Making> StillUnpaid(const QString& code, const QStringList& asked)
{
    std::vector<cardstore::UnpaidEmployee> unpaid = cardstore::UnpaidEmployees(*rekamor::SharedConnection(), code);
    std::erase_if(unpaid, [&asked](const cardstore::UnpaidEmployee& u) { return !asked.contains(u.nip, Qt::CaseInsensitive); });
    return NewMakings(code, unpaid);
}

// Every employee a run of `kind` of period `code` pays (cardstore::RunPays) who has no pay
// check of it, each to get a new pay check numbered in list order after the period's last:
// the period code, "-" and n in four digits or more. Only what the pay checks take of them is
// read, as their records read it. With `presence` (cardstore::PresenceColumn on the alias
// "a") the same statement asks the presence question of each, those it names added to
// `lacking`.
std::vector<Making> EveryEmployee(const QString& code, const PeriodId& period, cardstore::RunKind kind,
                                  const QString& presence = QString(),
                                  std::vector<cardstore::PresenceLack>* lacking = nullptr)
{
    // Each column read once: NIP, Nama, then those a new pay check takes that are not read
    // yet (several parts take the hire date); `at` places each of Paycheck::EmployeeFields
    // among them.
    struct Columns {
        std::vector<int> fields;
        std::vector<size_t> at;
    };
    static const Columns columns = [] {
        const rekamor::TableDef& def = Employee::Definition();
        Columns c;
        c.fields = {def.IndexOf(QStringLiteral("NIP")), def.IndexOf(QStringLiteral("Nama"))};
        for (const int field : Paycheck::EmployeeFields()) {
            auto found = std::find(c.fields.begin(), c.fields.end(), field);
            if (found == c.fields.end())
                found = c.fields.insert(c.fields.end(), field);
            c.at.push_back(size_t(found - c.fields.begin()));
        }
        return c;
    }();
    const auto day = [](const variant::Date& d) {
        return QDate::fromString(PeriodId::DayText(d), QStringLiteral("yyyy-MM-dd"));
    };
    std::vector<Making> makings;
    int64_t n = cardstore::LastRunNumber(*rekamor::SharedConnection(), code);
    // Those with a pay check of the period are left out: asked of each employee only when the
    // period holds one.
    QString clause = QStringLiteral("where ")
        + cardstore::RunPays(QStringLiteral("a"), code, day(period.DateStart()), day(period.DateEnd()), kind);
    if (PeriodHasPayChecks(code))
        clause += QStringLiteral(" and not exists (select 1 from Paycheck p where p.EmployeeID=a.NIP and p.PayPeriod=%1)")
                      .arg(ado::QuoteText(code));
    const bool asked = !presence.isEmpty() && lacking;
    // What the run's checks before it begins ask of each row (Making::checked), read with it.
    static const QString checks = QStringLiteral("(case when a.[GP] is null then %1 else 0 end) + (case when %2 then %3 "
                                                 "else 0 end)")
                                      .arg(Making::NoWage)
                                      .arg(PricingAmountsBelowZero().belowOnA)
                                      .arg(Making::PricedBelowZero);
    const size_t checkedAt = columns.fields.size();
    try {
        rekamor::ReadListedFieldsAnd(
            Employee::Definition(), columns.fields, asked ? QStringList{checks, presence} : QStringList{checks}, clause,
            [&](std::vector<Variant>& row) {
                Making& m = makings.emplace_back();
                m.nip = row[0].toString();
                m.nama = row[1].toString();
                m.employee.reserve(columns.at.size());
                for (const size_t at : columns.at)
                    m.employee.push_back(row[at]);
                m.number = NumberOf(code, ++n);
                m.checked = int(row[checkedAt].toLong());
                if (asked && !row.back().isNull())
                    lacking->push_back({m.nip, m.nama, m.Hired(), row.back().toString()});
            });
    } catch (const variant::VbError& e) {
        throw RunStop{e.description()};
    }
    return makings;
}

// The run's staff as read before it began, with the presence question (EveryEmployee): a
// first run whose clerk was not asked anything takes it, when the period's dates still read
// as they did.
struct StaffRead {
    QString first, last;   // the period's dates it was read for (PeriodId::DayText)
    std::vector<Making> makings;
};

// What a run of a period does, and what it has done so far.
struct RunWork {
    // Null: a new pay check for every employee. Else the pay checks (SalaryNo) the clerk
    // agreed to have made again, of those that do not match their cards.
    const std::vector<int32_t>* remake = nullptr;
    QStringList unpaid;             // with remake: the employees (NIP) to get a pay check
    std::vector<int32_t> written;   // the new pay checks saved
    QStringList remade, made, left; // the pay checks made again, made new in a paid period, and left
    QString nip, nama;              // the employee being worked on
    QStringList moved;              // cards counted for another employee than their TCID names
    QStringList gone;               // the employees deleted while the run went on, left without one
    QStringList negative;           // the pay checks saved with a salary or net pay below zero
    QStringList employedDays;       // the monthly employees hired within the period (EmployedDaysLine)
    std::optional<StaffRead> staff; // the staff read with the presence question, for a first run
    bool ended = false;             // the run has ended: its new pay checks are paid
    ui::MsgBoxStyle style = ui::vbExclamation;
    QString removedBefore;          // what was removed of an earlier run that did not finish
    // Who the run pays: a first run of the period pays everyone but a later hire; a later
    // one only those with cards in the period or hired within it.
    cardstore::RunKind kind = cardstore::RunKind::First;
};

// Why the run of period `code`, its lock held, makes nothing: its words, else empty with the
// period read into `period`.
QString RunRefusal(const QString& code, bool hasPayChecks, bool unfinished, const RunWork& work, PeriodId& period)
{
    ado::Connection& db = *rekamor::SharedConnection();
    if (work.remake && unfinished)
        return QStringLiteral("Generate slip gaji periode %1 di program lain tidak selesai. \nJalankan Generate Slip Gaji "
                              "periode %1 lagi.")
            .arg(code);
    if (!work.remake && hasPayChecks && !unfinished) {
        // The pay checks the period's cards no longer match are named with the refusal.
        const QString stale = cardstore::MismatchWords(db, code);
        return stale.isEmpty() ? AlreadyGenerated() : AlreadyGenerated() + QStringLiteral("\n\n") + stale;
    }
    if (const QString why = PeriodId::RunRefusal(code); !why.isEmpty())
        return why;
    if (!Quietly([&] { return period.LoadByKode(code, true); }))
        return QStringLiteral("Periode tersebut belum terdaftar, \nTolong cek setting periode ");
    if (const QString why = CardsNotComplete(code); !why.isEmpty())
        return why;
    // Days waiting to be priced again are paid as they will read, never as they read now.
    if (const QString why = cardstore::QueuedDaysRefusal(db, code, variant::WallDateTimeFromDate(period.DateStart()).date(),
                                                         variant::WallDateTimeFromDate(period.DateEnd()).date());
        !why.isEmpty())
        return why;
    if (const QStringList others = PaidOverlapping(code, period); !others.isEmpty())
        return Overlapping(code, others);
    return QString();
}

// Removes what a stopped run of the period left before this one begins, told in `work`; the
// run goes on as the stopped one would have.
void ClearStoppedRun(const QString& code, RunWork& work)
{
    long long removed = 0;
    try {
        removed = RemoveUnfinishedRun(code);
    } catch (...) {
        throw RunStop{QStringLiteral("Slip gaji dari generate sebelumnya yang tidak selesai tidak bisa dihapus: ")
                      + ErrorText(std::current_exception())};
    }
    work.removedBefore = QStringLiteral("Generate slip gaji periode %1 sebelumnya tidak selesai: %2 slip gaji yang "
                                        "sudah dibuat dihapus, \nperiode ini di generate ulang.")
                             .arg(code)
                             .arg(removed);
    // It runs as the stopped run would have: a first run unless the period had its run.
    work.kind = cardstore::HadItsRun(*rekamor::SharedConnection(), code) ? cardstore::RunKind::Later
                                                                         : cardstore::RunKind::First;
}

// The pay checks the run makes, in the order it makes them: those the clerk agreed to have
// made again and the unpaid employees' new ones, else a new one for every employee it pays
// (the staff read before it began when the period still reads as it was read for).
std::vector<Making> RunMakings(const QString& code, const PeriodId& period, bool unfinished, RunWork& work)
{
    std::vector<Making> makings;
    if (work.remake)
        makings = StillStale(code, *work.remake, work.left);
    else if (work.staff && !unfinished && work.staff->first == PeriodId::DayText(period.DateStart())
             && work.staff->last == PeriodId::DayText(period.DateEnd()))
        makings = std::move(work.staff->makings);
    else
        makings = EveryEmployee(code, period, work.kind);
    work.staff.reset();
    if (work.remake)
        for (Making& m : StillUnpaid(code, work.unpaid))
            makings.push_back(std::move(m));
    return makings;
}

// Every employee's cards are read once, before anything is written, so that what they give
// no pay check rightly stops the run first.
void ReadEveryCard(std::vector<Making>& makings, RunBasis& run, RunWork& work, CProgBar32& bar)
{
    for (Making& m : makings) {
        work.nip = m.nip;
        work.nama = m.nama;
        m.cards = Quietly([&] { return ReadCards(m.nip, run, m.moved, true); });
        bar.PaceEvents();
    }
    work.nip.clear();
    work.nama.clear();
}

// Makes the run's pay check `m`, `step` telling where a new one stands in the run: the stored
// one made again, else a new one saved (SaveInRun), each told in `work`. Answers the words of
// a refused new pay check, empty when it was made or left.
QString MakeInRun(const Making& m, RunBasis& run, const PeriodId& period, const InRun& step, RunWork& work,
                  QStringList& goneNips)
{
    if (m.salaryNo != 0) {
        if (const QString gone = Quietly([&] { return RemakeInRun(m, run, work.moved, work.negative); }); gone.isEmpty())
            work.remade << QStringLiteral("%1 (NIP %2)").arg(m.number, m.nip);
        else
            work.left << gone;
        return QString();
    }
    Paycheck pay;
    Quietly([&] { BuildPaycheck(pay, m, run, work.moved); });
    const QString refused = Quietly([&] { return SaveInRun(pay, run.code, period, step, work.gone, goneNips); });
    work.ended = refused.isEmpty() && step.last;
    if (refused.isEmpty()) {
        NameNegative(pay, work.negative);
        if (const QString line = EmployedDaysLine(pay, m, run); !line.isEmpty())
            work.employedDays << line;
        work.written.push_back(pay.SalaryNo());
        if (work.remake)
            work.made << QStringLiteral("%1 (NIP %2)").arg(m.number, m.nip);
    }
    return refused;
}

// The run's one loop: each pay check made in turn, the bar moved; the first refusal stops it
// (its words), and a run whose last making was no new pay check ends after it. The employees
// deleted meanwhile are taken from the pay checks made new.
QString MakeEvery(const std::vector<Making>& makings, RunBasis& run, const PeriodId& period, bool unfinished,
                  RunWork& work, CProgBar32& bar)
{
    const int32_t count = int32_t(makings.size());
    int32_t n = 0;
    QStringList goneNips;
    for (const Making& m : makings) {
        work.nip = m.nip;
        work.nama = m.nama;
        ++n;
        bar.SetProgBarPos(Percent(n, count));
        // Only a run of a period without pay checks claims it; the last new pay check ends
        // the run.
        const InRun step{!work.remake && !unfinished && work.written.empty(), work.written.empty(), n == count, work.kind};
        if (const QString refused = MakeInRun(m, run, period, step, work, goneNips); !refused.isEmpty()) {
            NormalPointer();
            bar.SetProgBarPos(0);
            return refused;
        }
        bar.PaceEvents();
    }

    // A run whose last making was no new pay check ends here.
    if (!work.written.empty() && !work.ended) {
        ado::Transaction transaction(*rekamor::SharedConnection());
        goneNips = EndRun(run.code, work.kind, work.gone);
        transaction.Commit();
        work.ended = true;
    }
    // The employees deleted meanwhile got none.
    for (const QString& nip : goneNips)
        work.made.removeIf([&nip](const QString& made) { return made.endsWith(QStringLiteral("(NIP %1)").arg(nip)); });
    return QString();
}

// The words of the box that tells how a run that ended went, its style in `work`.
QString EndedRunWords(const QString& code, RunWork& work)
{
    ado::Connection& db = *rekamor::SharedConnection();
    // Every employee the run left without a pay check is named, with why; none when every
    // employee has his pay check of the period (asked once for the two lists below).
    const bool everyoneHasOne = cardstore::EveryEmployeeHasPayCheck(db, code);
    QString left = everyoneHasOne ? QString() : cardstore::LeftUnpaidWords(code, cardstore::LeftUnpaid(db, code, work.kind));
    // Those removed while the period owed them are named by the run that ends, once.
    if (const QString removed = cardstore::OwedAndRemovedWords(db, code, true); !removed.isEmpty())
        left = left.isEmpty() ? removed : removed + QStringLiteral("\n\n") + left;
    // An employee saved while the run went on, after it read its staff, is owed and named:
    // the next run pays him.
    if (const QString since = everyoneHasOne ? QString() : cardstore::UnpaidWords(code, cardstore::UnpaidEmployees(db, code));
        !since.isEmpty())
        left = since
            + QStringLiteral("\nDisimpan di Daftar Karyawan selama generate berjalan. Generate Slip Gaji periode %1 lagi "
                             "untuk membuat slip gajinya.")
                  .arg(code)
            + (left.isEmpty() ? QString() : QStringLiteral("\n\n") + left);
    work.style = left.isEmpty() ? ui::vbInformation : ui::vbExclamation;
    QString done = Finished(work.remake ? MadeAgain(code, work.remade, work.made, work.left) : MadeNew(), work.moved);
    if (!work.gone.isEmpty()) {
        done += QStringLiteral("\n\n%1 karyawan dihapus dari data karyawan selama generate, tidak dibuatkan slip gaji:\n%2")
                    .arg(work.gone.size())
                    .arg(cardstore::NamedLines(work.gone, QStringLiteral("karyawan")));
        work.style = ui::vbExclamation;
    }
    if (!work.employedDays.isEmpty())
        done += QStringLiteral("\n\n%1 karyawan bulanan masuk di tengah periode, dibayar gaji pokok hari kerjanya sejak "
                               "tanggal masuk:\n%2")
                    .arg(work.employedDays.size())
                    .arg(cardstore::NamedLines(work.employedDays, QStringLiteral("karyawan")));
    // Cards kept from an earlier employment under the same NIP are paid as they stand, named.
    if (const QStringList before = cardstore::PaidBeforeHireLines(db, code, work.written); !before.isEmpty())
        done += QStringLiteral("\n\n%1 karyawan dibayar kartu absennya sebelum tanggal masuknya (kartu yang disimpan di "
                               "periode ini, seperti tertulis di kartu):\n%2")
                    .arg(before.size())
                    .arg(cardstore::NamedLines(before, QStringLiteral("karyawan")));
    if (!work.negative.isEmpty()) {
        done += QStringLiteral("\n\n%1 slip gaji bergaji atau bergaji bersih kurang dari 0 (potongannya lebih dari gaji "
                               "kotornya):\n%2\nPeriksa potongannya di Daftar Slip Gaji.")
                    .arg(work.negative.size())
                    .arg(cardstore::NamedLines(work.negative, QStringLiteral("slip gaji")));
        work.style = ui::vbExclamation;
    }
    return left.isEmpty() ? done : done + QStringLiteral("\n\n") + left;
}

// The run of period `code` while it holds the period's lock: the pay checks, saved one by
// one, and the text of the box that tells how it ended, with its style, in `work`. Errors
// reach the caller, the lock let go.
QString Run(const QString& code, bool hasPayChecks, RunWork& work)
{
    ado::Connection& db = *rekamor::SharedConnection();
    // One run of a period at a time in all programs, the card generator's included; a run
    // that holds the period is alive.
    const RunLock hold(db.DataSource(), code, RunLock::Job::Payroll);
    if (!hold.Error().isEmpty())
        throw RunStop{QStringLiteral("Periode tidak bisa dikunci untuk generate: ") + hold.Error()};
    if (!hold.Held())
        return hold.Refusal();
    // A card saved in another program before the period was taken is in; one after it is
    // refused (the card store asks RunLock::Running).
    hold.TakeOver(db);
    const bool unfinished = UnfinishedRunOf(code);
    PeriodId period;
    if (const QString why = RunRefusal(code, hasPayChecks, unfinished, work, period); !why.isEmpty())
        return why;
    if (unfinished)
        ClearStoppedRun(code, work);

    CProgBar32 bar;
    ShowStatusProgress(bar);
    if (gMainForm)
        gMainForm->SetStatus(QStringLiteral("Loading Data..."));
    bar.SetProgBarPos(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    std::vector<Making> makings = RunMakings(code, period, unfinished, work);
    RunBasis run(period, code);
    RefuseUnpayable(makings, run.taxes);
    ReadEveryCard(makings, run, work, bar);
    RefuseAmountsOutOfBounds(makings, run);
    // The period is this run's until it ends (hold): its pay checks take its dates as read.
    const HeldPayPeriod held(code, period.DateStart(), period.DateEnd(), &run.taxes);
    if (const QString refused = MakeEvery(makings, run, period, unfinished, work, bar); !refused.isEmpty())
        return refused;
    NormalPointer();
    bar.SetProgBarPos(0);
    return EndedRunWords(code, work);
}

// Before a run that makes a pay check for every employee it pays: those paid by their cards
// whose days lack the presence run's cards (cardstore::WithoutPresenceWords) are named, and
// the run goes on only when the clerk says so; asked while nothing is held. A first run of the
// period reads its staff in the same statement (EveryEmployee), kept in `work` for the run
// when the clerk was asked nothing: the staff is read once.
bool AskedPastMissingPresence(const QString& code, bool paid, RunWork& work)
{
    ado::Connection& db = *rekamor::SharedConnection();
    // A presence run going on or left unfinished refuses the run in its own words.
    if (RunLock::Running(db.DataSource(), code, RunLock::Job::Generator) || !CardsNotComplete(code).isEmpty())
        return true;
    const cardstore::RunKind kind = paid && cardstore::HadItsRun(db, code) ? cardstore::RunKind::Later : cardstore::RunKind::First;
    QString missing;
    PeriodId period;
    // A period the run refuses is read no further here: the run says why.
    if (!paid && PeriodId::RunRefusal(code).isEmpty() && Quietly([&] { return period.LoadByKode(code, true); })) {
        std::vector<cardstore::PresenceLack> lacking;
        const QString column = cardstore::PresenceColumn(db, code, QStringLiteral("a"));
        work.staff = StaffRead{PeriodId::DayText(period.DateStart()), PeriodId::DayText(period.DateEnd()),
                               EveryEmployee(code, period, kind, column, &lacking)};
        missing = cardstore::WithoutPresenceWords(db, code, std::move(lacking));
    } else {
        missing = cardstore::WithoutPresenceWords(db, code, kind);
    }
    if (missing.isEmpty())
        return true;
    // Whom the run pays is read again after the clerk's answer: a box left open holds nothing.
    work.staff.reset();
    return ui::MsgBox(missing + QStringLiteral("\n\nTeruskan generate slip gaji sekarang? Slip gajinya dibuat tanpa hari "
                                               "itu; setelah Generate Data Absen, Generate Slip Gaji lagi membuat ulang "
                                               "slip gajinya dari kartunya."),
                      ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2)
        == ui::vbYes;
}

} // namespace

void CPayCheck::AutoGenerated(const QString& sPeriodYYYYMM)
{
    const QString code = sPeriodYYYYMM;
    // The message loop runs between employees, so the menu can start a run inside this one.
    if (RunningPeriod()) {
        if (RunningPeriod()->compare(code, Qt::CaseInsensitive) == 0)
            ui::MsgBox(AlreadyGenerated(), ui::vbExclamation);
        else
            ui::MsgBox(QStringLiteral("Generate slip gaji periode %1 sedang berjalan, \nTunggu sampai selesai.")
                           .arg(*RunningPeriod()),
                       ui::vbExclamation);
        return;
    }
    RunningPeriod() = code;
    struct EndOfRun {
        ~EndOfRun() { RunningPeriod().reset(); }
    } endOfRun;

    RunWork work;
    std::vector<int32_t> asked;   // the pay checks the clerk agreed to have made again
    // The run's one box, shown once it has let go of its period: a box left open holds nothing.
    QString told;
    try {
        // The period's number is its lock's.
        if (const QString why = PeriodId::CodeRefusal(code); !why.isEmpty()) {
            ui::MsgBox(why, ui::vbExclamation);
            return;
        }
        // Whether the period has pay checks.
        const bool paid = PeriodHasPayChecks(code);
        if (paid && !UnfinishedRunOf(code)) {
            // A paid period: the pay checks that no longer match their cards are made again
            // once the clerk agrees, asked while the run holds nothing.
            ado::Connection& db = *rekamor::SharedConnection();
            if (cardstore::HadItsRun(db, code))
                work.kind = cardstore::RunKind::Later;
            const std::vector<cardstore::StalePayCheck> stale = cardstore::StalePayChecks(db, code);
            std::vector<cardstore::UnpaidEmployee> unpaid = cardstore::UnpaidEmployees(db, code);
            // Those the run leaves without a pay check are named with the question, not paid;
            // so are those it pays whose days lack the presence run's cards.
            QString left = cardstore::LeftUnpaidWords(code, cardstore::LeftUnpaid(db, code, work.kind));
            const QString removed = cardstore::OwedAndRemovedWords(db, code);
            if (!removed.isEmpty())
                left = left.isEmpty() ? removed : removed + QStringLiteral("\n\n") + left;
            if (stale.empty() && unpaid.empty()) {
                // Nothing to make: those removed while the period owed them are named now, once.
                if (!removed.isEmpty()) {
                    ado::Transaction transaction(db);
                    cardstore::OwedAndRemovedWords(db, code, true);
                    transaction.Commit();
                }
                ui::MsgBox(left.isEmpty() ? AlreadyGenerated() : AlreadyGenerated() + QStringLiteral("\n\n") + left,
                           ui::vbExclamation);
                return;
            }
            // The new pay checks are worked out for the question as the run would make them:
            // one it cannot make rightly stops it before the clerk is asked.
            const std::vector<Making> made = NewMakings(code, unpaid);
            unpaid.clear();
            for (const Making& m : made)
                unpaid.push_back({m.nip, m.nama, QDate()});
            {
                TaxTables taxes;
                RefuseUnpayable(made, taxes);
            }
            if (const QString missing = cardstore::WithoutPresenceWords(db, code, work.kind); !missing.isEmpty())
                left = left.isEmpty() ? missing : left + QStringLiteral("\n\n") + missing;
            const QString question = RemakeQuestion(code, stale, unpaid, Nets(code, stale, made), left);
            if (ui::MsgBox(question, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) != ui::vbYes)
                return;
            for (const cardstore::StalePayCheck& s : stale)
                asked.push_back(s.salaryNo);
            for (const cardstore::UnpaidEmployee& u : unpaid)
                work.unpaid << u.nip;
            work.remake = &asked;
        } else if (!AskedPastMissingPresence(code, paid, work)) {
            return;
        }
        told = Run(code, paid, work);
        // The working day's hours stored as no time priced the cards on a default: named.
        if (const QStringList hours = cardstore::WorkingDayProblems(*rekamor::SharedConnection()); !hours.isEmpty()) {
            told += (told.isEmpty() ? QString() : QStringLiteral("\n\n")) + hours.join(QLatin1Char('\n'));
            work.style = ui::vbExclamation;
        }
    } catch (const RunStop& stop) {
        Abandon(code, work.nip, work.nama, stop.why, work.ended ? std::vector<int32_t>() : work.written, work.remade.size());
        return;
    } catch (...) {
        Abandon(code, work.nip, work.nama, ErrorText(std::current_exception()),
                work.ended ? std::vector<int32_t>() : work.written, work.remade.size());
        return;
    }
    if (!work.removedBefore.isEmpty())
        ui::MsgBox(work.removedBefore, ui::vbInformation);
    if (!told.isEmpty())
        ui::MsgBox(told, work.style);
}
