#include "paycheckmatch.h"
#include "payrollguard.h"
#include "storeinternal.h"

#include "variant/variant.h"

#include <QSet>
#include <algorithm>

namespace cardstore {

using variant::Variant;
using namespace detail;

// ---- the settings the rule reads: one row each --------------------------------------------

QString WorkingDaySecondRowRefusal(ado::Connection& db, const QString& name, const Variant& ownId)
{
    if (!IsDeclaredRow(QStringLiteral("system_variable"), name))
        return QString();
    const QString bare = name.trimmed();
    // The rule reads the first row by id: a row before this one (any, for a new one) has the name.
    const bool made = ownId.isNull() || ownId.isEmpty();
    const auto rows = Rows(db,
                           made ? QStringLiteral("select id, VarValue from system_variable where VarName=? order by id")
                                : QStringLiteral("select id, VarValue from system_variable where VarName=? and id<? "
                                                 "order by id"),
                           made ? ado::Parameters{Variant(bare)} : ado::Parameters{Variant(bare), ownId});
    if (rows.empty())
        return QString();
    return QStringLiteral("%1 sudah ada di Sys Variable (id %2, nilai %3). Ubah baris itu; satu nama satu baris.")
        .arg(bare, TextOf(rows[0][0]), TextOf(rows[0][1]));
}

// ---- the employee's pay type ------------------------------------------------------------

namespace {

// The pay types the card rule prices by, as their codes are spelt.
const QStringList& RulePayTypes()
{
    static const QStringList codes = {QStringLiteral("HRN"), QStringLiteral("MGN"), QStringLiteral("BLN")};
    return codes;
}

} // namespace

QString PayTypeNamed(ado::Connection& db, const QString& typed)
{
    const QString bare = typed.trimmed();
    if (bare.isEmpty())
        return QString();
    const auto rows = Rows(db, QStringLiteral("select Kode from employee_type where Kode=?"), {Variant(bare)});
    if (!rows.empty())
        return TextOf(rows[0][0]);
    for (const QString& code : RulePayTypes())
        if (code.compare(bare, Qt::CaseInsensitive) == 0)
            return code;
    return QString();
}

QString PayTypeRefusal(ado::Connection& db, const QString& typed)
{
    if (typed.trimmed().isEmpty() || !PayTypeNamed(db, typed).isEmpty())
        return QString();
    return QStringLiteral("Tipe karyawan (EmpType) '%1' tidak ada di Daftar Employee Type. Pilih kodenya dari daftar "
                          "(HRN harian, MGN mingguan, BLN bulanan).")
        .arg(typed.trimmed());
}

// ---- the hire date ------------------------------------------------------------------------

namespace {

// A period of Daftar Periode as the presence run reads it: its code and its calendar days.
struct PeriodDays {
    QString code;
    QDate first, last;
};

// The periods whose dates reach `from` or later and begin before `before` (every later one
// when `before` is invalid), in date order; a period without two dates holds no day.
std::vector<PeriodDays> PeriodsFrom(ado::Connection& db, const QDate& from, const QDate& before)
{
    std::vector<PeriodDays> periods;
    ado::Parameters bounds{Variant::fromDate(from)};
    if (before.isValid())
        bounds.push_back(Variant::fromDate(before));
    for (const auto& row : Rows(db,
                                QStringLiteral("select Ket, DateStart, DateEnd from PeriodID where DateEnd>=?")
                                    + (before.isValid() ? QStringLiteral(" and DateStart<?") : QString())
                                    + QStringLiteral(" order by DateStart"),
                                bounds)) {
        const std::optional<Moment> start = MomentOfField(row[1]), end = MomentOfField(row[2]);
        if (start && end)
            periods.push_back(PeriodDays{TextOf(row[0]).trimmed(), cardrule::DayOf(*start), cardrule::DayOf(*end)});
    }
    return periods;
}

// The words of the days from `hired` to the day before `before` (every later day when
// `before` is invalid) of `periods` whose presence run was made (a card of Generate Data
// Absen among its days) that hold no card of employee `nip`, one text a period: `lead`
// opens it, and the run of Generate Data Absen for him alone over those days follows. Such a
// day before his hire date as it stood was no day of his employment: a pay check of his
// that holds it (the paid reading) did not pay it, and is named, for the run to make it
// again once the cards are made.
QStringList DaysWithoutPresence(ado::Connection& db, const QString& nip, const QDate& hired, const QDate& before,
                                const std::vector<PeriodDays>& periods, const QString& lead)
{
    QStringList words;
    for (const PeriodDays& period : periods) {
        const ado::Parameters sheets{Variant(cardrule::SheetId(period.first)),
                                     Variant(cardrule::SheetId(period.last.addDays(1)))};
        // The period's presence run was made: it holds a card the generator made.
        ado::Parameters generated = sheets;
        generated.push_back(OriginField(cardrule::Origin::Generated));
        if (Rows(db, QStringLiteral("select TCID from TimeCardHeader where TCID>=? and TCID<? and Origin=? limit 1"), generated)
                .empty())
            continue;
        ado::Parameters his = sheets;
        his.insert(his.begin(), Variant(nip));
        QSet<qint64> carded;
        for (const auto& card : Rows(db, QStringLiteral("select TCID from TimeCardHeader where NIP=? and TCID>=? and TCID<?"), his))
            carded.insert(cardrule::DayOfId(TextOf(card[0])).toJulianDay());
        std::vector<QDate> days;
        QStringList payChecks;
        const QDate from = hired.isValid() ? std::max(period.first, hired) : period.first;
        for (QDate day = from; day <= period.last && (!before.isValid() || day < before); day = day.addDays(1)) {
            if (carded.contains(day.toJulianDay()))
                continue;
            days.push_back(day);
            if (const PaidDay paid = PaidDayOf(db, nip, day); !paid.number.isEmpty() && !payChecks.contains(paid.number))
                payChecks << paid.number;
        }
        if (days.empty())
            continue;
        // The run that makes them is his alone, over his days: a run of the whole staff would
        // fill the paid absences (days without a card in a paid pay check) of everyone else.
        QString text = QStringLiteral("%1: %2 hari periode %3 belum punya kartu absen NIP %4, jadi belum dibayar: %5. "
                                      "Jalankan Generate Data Absen periode %3 untuk NIP %4 saja (langkah 1: NIP %4; "
                                      "langkah 2: tanggal %6 s/d %7) supaya kartunya dibuat, sebelum Generate Slip Gaji; "
                                      "kartu karyawan lain dan kartu yang sudah ada tidak diubah.")
                           .arg(lead, QString::number(days.size()), period.code, nip, DayRuns(days),
                                DayText(days.front()), DayText(days.back()));
        if (!payChecks.isEmpty())
            text += QStringLiteral(" Slip gaji %1 sudah dibuat tanpa hari-hari itu: Generate Slip Gaji periode %2 lagi "
                                   "membuatnya ulang supaya hari-hari itu dibayar.")
                        .arg(payChecks.join(QStringLiteral(", ")), period.code);
        words << text;
    }
    return words;
}

// The periods a new employee hired on `hired` (invalid: no hire date) belongs to that the
// next payroll run pays him in: from the newest back, those none of whose pay checks is
// made (a first run pays everyone hired by then) and the one his hire date lies in (a later
// run pays one hired within it); the periods paid before he came owe him nothing. Asks one
// period at a time, newest first, so a file's years of paid months are not read.
std::vector<PeriodDays> PeriodsOwingANewcomer(ado::Connection& db, const QDate& hired)
{
    std::vector<PeriodDays> periods;
    const std::vector<PeriodDays> reached = PeriodsFrom(db, hired.isValid() ? hired : QDate(1900, 1, 1), QDate());
    for (auto it = reached.rbegin(); it != reached.rend(); ++it) {
        const bool holdsHire = hired.isValid() && it->first <= hired && hired <= it->last;
        static const QString made = QStringLiteral("select 1 from Paycheck p where p.PayPeriod=? and ")
            + cardrule::FinishedPayCheckSql(QStringLiteral("p")) + QStringLiteral(" limit 1");
        if (!holdsHire && !Rows(db, made, {Variant(it->code)}).empty())
            break;
        periods.insert(periods.begin(), *it);
    }
    return periods;
}

} // namespace

CardsOnDays CardsOfDays(ado::Connection& db, const QString& nip, const QDate& first, const QDate& last, const QDate& hired,
                        bool unpaidOnly)
{
    CardsOnDays found;
    const QString own = nip.trimmed();
    QDate end = last;
    if (hired.isValid())
        end = end.isValid() ? std::min(end, hired.addDays(-1)) : hired.addDays(-1);
    if (first.isValid() && end.isValid() && end < first)
        return found;
    // His cards of those days, through his NIP and the ids of the days.
    for (const auto& row : Rows(db,
                                QStringLiteral("select TCID, Origin from TimeCardHeader where NIP=? and TCID>=? and TCID<? "
                                               "order by TCID"),
                                {Variant(own), Variant(first.isValid() ? cardrule::SheetId(first) : QStringLiteral("T")),
                                 Variant(end.isValid() ? cardrule::SheetId(end.addDays(1)) : QStringLiteral("U"))})) {
        const QString tcid = TextOf(row[0]);
        const QDate day = cardrule::DayOfId(tcid);
        if (!day.isValid() || (first.isValid() && day < first) || (end.isValid() && day > end)
            || (unpaidOnly && DayPaid(db, own, day)))
            continue;
        found.ids << tcid;
        if (cardrule::OriginOf(TextOf(row[1])) == cardrule::Origin::Generated)
            found.generated << tcid;
        if (found.days.empty() || found.days.back() != day)
            found.days.push_back(day);
    }
    return found;
}

namespace {

// The cards before a hire date that no pay check holds, in the words of its question and of
// its save: "NIP L02: 10 kartu sebelum tanggal masuk 20/03/2026 belum dibayar slip gaji:
// 01/03/2026 - 10/03/2026"; empty for none.
QString UnpaidBeforeHireWords(const QString& nip, const QDate& hired, const CardsOnDays& cards)
{
    if (cards.ids.isEmpty())
        return QString();
    return QStringLiteral("NIP %1: %2 kartu sebelum tanggal masuk %3 belum dibayar slip gaji: %4")
        .arg(nip.trimmed())
        .arg(cards.ids.size())
        .arg(DayText(hired), DayRuns(cards.days));
}

} // namespace

RemovalQuestion HireDateQuestion(ado::Connection& db, const QString& nip, const QDate& hired)
{
    RemovalQuestion question;
    if (!hired.isValid())
        return question;
    const CardsOnDays cards = CardsOfDays(db, nip, QDate(), QDate(), hired);
    const QString words = UnpaidBeforeHireWords(nip, hired, cards);
    if (words.isEmpty())
        return question;
    question.text = words + QLatin1Char('.');
    question.yesDoes = QStringLiteral("hari-hari itu bukan hari kerjanya; kartu buatan Generate Data Absen di hari-hari itu "
                                      "dihapus, dan Generate Slip Gaji tidak membayarnya.");
    question.noDoes = QStringLiteral("kartunya tetap (masa kerja sebelumnya dengan NIP yang sama), dan Generate Slip Gaji "
                                     "membayarnya seperti tertulis di kartu.");
    question.cancelDoes = QStringLiteral("tanggal masuk tidak disimpan.");
    question.lines.push_back({0, words, RemovalNamed{cards.ids, {}, {}}});
    return question;
}

Pricing HireDateSaved(Inputs& inputs, const QString& nip, const QDate& before, const RemovalAnswer& answer)
{
    const Employee& employee = inputs.EmployeeOf(nip);
    if (!employee.known || !employee.hired.isValid())
        return Pricing();
    const QString own = employee.nip;
    const QDate hired = employee.hired;
    ado::Connection& db = inputs.Db();
    const QString lead = QStringLiteral("Tanggal masuk NIP %1 %2 disimpan").arg(own, DayText(hired));
    Pricing priced;
    if (answer.yes)
        priced = RemoveCardsBeforeHire(inputs, own, QDate(), QDate(), lead, answer.named ? &answer.named->cards : nullptr);
    else if (const QString kept = UnpaidBeforeHireWords(own, hired, CardsOfDays(db, own, QDate(), QDate(), hired));
             !kept.isEmpty())
        priced.told << lead + QStringLiteral("; kartu absennya tetap (") + kept
                + QStringLiteral("): Generate Slip Gaji membayarnya seperti tertulis di kartu.");
    // A date moved later (or given for the first time) past days a pay check of his paid.
    if (!before.isValid() || before < hired)
        priced.told << PaidBeforeHire(db, own, hired, before);
    if (before.isValid() && hired < before)
        priced.told << DaysWithoutPresence(db, own, hired, before, PeriodsFrom(db, hired, before),
                                           QStringLiteral("Tanggal masuk NIP %1 %2 disimpan, lebih awal dari sebelumnya (%3)")
                                               .arg(own, DayText(hired), DayText(before)));
    return priced;
}

QStringList NewEmployeeSaved(Inputs& inputs, const QString& nip)
{
    const Employee& employee = inputs.EmployeeOf(nip);
    if (!employee.known)
        return {};
    ado::Connection& db = inputs.Db();
    const QString lead = employee.hired.isValid()
        ? QStringLiteral("Karyawan baru NIP %1 disimpan (tanggal masuk %2)").arg(employee.nip, DayText(employee.hired))
        : QStringLiteral("Karyawan baru NIP %1 disimpan (tanpa tanggal masuk)").arg(employee.nip);
    return DaysWithoutPresence(db, employee.nip, employee.hired, QDate(), PeriodsOwingANewcomer(db, employee.hired), lead);
}

} // namespace cardstore
