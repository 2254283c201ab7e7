/*
 * Handles time cards and pay checks lying before an employee's hire date. The removal hands
 * generated cards to DeleteCard one by one and sums the results into one Pricing, whose texts tell
 * what was removed, what appeared too late and what was kept. The second function issues no write
 * itself: it words the finished pay checks that still hold such days. The removal opens no
 * transaction, so undoing a half-done one rests with the caller.
 */
#include "paycheckparts.h"
#include "payrollguard.h"
#include "storeinternal.h"

#include "variant/variant.h"

#include <QSet>

namespace cardstore {

using variant::Variant;
using namespace detail;

// With a null `named`, each generated card found is deleted; otherwise a card must be both named
// and generated. An unknown employee, or one without a hire date, gets an empty result because
// there is no day to delete up to.
Pricing RemoveCardsBeforeHire(Inputs& inputs, const QString& nip, const QDate& first, const QDate& last, const QString& lead,
                              const QStringList* named)
{
    Pricing priced;
    const Employee& employee = inputs.EmployeeOf(nip);
    if (!employee.known || !employee.hired.isValid())
        return priced;
    const QString own = employee.nip;
    const QDate hired = employee.hired;
    // A day a finished pay check of his holds stays as it was paid.
    const CardsOnDays cards = CardsOfDays(inputs.Db(), own, first, last, hired);
    const QSet<QString> generated(cards.generated.begin(), cards.generated.end());
    std::vector<QDate> removed;   // the days, each once
    int removedCards = 0;
    QStringList kept, appeared;
    for (const QString& tcid : cards.ids) {
        // A card the clerk's question did not name appeared after it: his Yes is no answer for it.
        if (named && !named->contains(tcid)) {
            // Left out of `kept` too, even when it was not generated, so a card is told in one
            // list only.
            appeared << tcid;
            continue;
        }
        if (!generated.contains(tcid)) {
            kept << tcid;
            continue;
        }
        // DeleteCard prices the day again for the cards that remain, so `written` counts remaining
        // cards whose figures changed, while removedCards counts the deletes.
        const Pricing gone = DeleteCard(inputs, tcid);
        ++removedCards;
        const QDate day = cardrule::DayOfId(tcid);
        // Only the last day is compared, so a day is listed once as long as the ids come grouped
        // by day. Two cards on 03/03 and one on 04/03 give a count of 3 and two days.
        if (removed.empty() || removed.back() != day)
            removed.push_back(day);
        // What each card's delete would tell of its own day is no word of a removal: the
        // removal is told once below, with its count and days.
        priced.written += gone.written;
        priced.problems << gone.problems;
    }
    const QString hiredText = DayText(hired);
    const QString opening = lead.isEmpty() ? QStringLiteral("Tanggal masuk NIP %1 %2").arg(own, hiredText) : lead;
    if (!removed.empty())
        priced.told << QStringLiteral("%1: %2 kartu buatan Generate Data Absen sebelum tanggal itu dihapus (%3); "
                                      "Generate Slip Gaji tidak membayar hari-hari itu.")
                           .arg(opening)
                           .arg(removedCards)
                           .arg(DayRuns(removed));
    if (!appeared.isEmpty())
        priced.told << QStringLiteral("%1. Yang dibuat setelah pertanyaannya ditampilkan tidak ikut dihapus (pertanyaan "
                                      "itu tidak menyebutnya) dan tetap disimpan: kartu absen %2. Bila hari itu bukan hari "
                                      "kerjanya, hapus kartunya di Daftar Absensi Karyawan.")
                           .arg(opening, appeared.join(QStringLiteral(", kartu absen ")));
    if (!kept.isEmpty()) {
        // At most three ids are spelled out: five kept cards give three ids and "dan 2 lagi".
        QString listed = kept.mid(0, 3).join(QStringLiteral(", "));
        if (kept.size() > 3)
            listed += QStringLiteral(" dan %1 lagi").arg(kept.size() - 3);
        priced.told << QStringLiteral("NIP %1 punya kartu absen sebelum tanggal masuknya (%2) yang bukan buatan Generate "
                                      "Data Absen: %3. Kartu itu tidak dihapus; periksa di Daftar Absensi Karyawan.")
                           .arg(own, hiredText, listed);
    }
    return priced;
}

} // namespace cardstore

namespace cardstore::detail {

// An invalid `hired` gives no sentences. An invalid `from` means no lower bound; a valid one
// leaves out pay checks that end before it.
QStringList PaidBeforeHire(ado::Connection& db, const QString& nip, const QDate& hired, const QDate& from)
{
    QStringList words;
    if (!hired.isValid())
        return words;
    // The values must stand in the order of the question marks: NIP, hire date, then `from` only
    // when its condition joins the query.
    ado::Parameters bounds{Variant(nip), Variant::fromDate(hired)};
    if (from.isValid())
        bounds.push_back(Variant::fromDate(from));
    auto payChecks = Rows(db,
                                QStringLiteral("select p.PaycheckNo, p.PayPeriod, p.PeriodStart, p.PeriodEnd from Paycheck p "
                                               "where p.EmployeeID=? and p.PeriodStart<?")
                                    + (from.isValid() ? QStringLiteral(" and p.PeriodEnd>=?") : QString())
                                    + QStringLiteral(" and ") + cardrule::FinishedPayCheckSql(QStringLiteral("p"))
                                    + QStringLiteral(" order by p.PeriodStart"),
                                bounds);
    // A pay check whose pay of the days employed follows the new date is told by that
    // (SalariesAHireDateMoves): it does not stay as paid.
    QStringList follows;
    for (const SalaryOfAHireDate& moved : SalariesAHireDateMoves(db, nip, from, hired))
        if (moved.made)
            follows << moved.number;
    // Done before the limit of three, so neither the sentences nor the closing count include these
    // pay checks.
    std::erase_if(payChecks, [&](const auto& row) { return follows.contains(TextOf(row[0]).trimmed()); });
    constexpr int named = 3;
    for (size_t i = 0; i < payChecks.size() && i < size_t(named); ++i) {
        const auto& row = payChecks[i];
        const std::optional<Moment> start = MomentOfField(row[2]), end = MomentOfField(row[3]);
        if (!start || !end)
            continue;
        const QDate periodFirst = cardrule::DayOf(*start), periodLast = cardrule::DayOf(*end);
        const QString number = TextOf(row[0]).trimmed(), period = TextOf(row[1]).trimmed();
        // His cards on the pay check's days before his hire date (and from `from`).
        const QDate cardsFrom = from.isValid() ? std::max(periodFirst, from) : periodFirst;
        // For a period 01/03 - 31/03, `from` 05/03 and hire date 10/03, the count starts at 05/03,
        // not at the period's start.
        const qsizetype cards = CardsOfDays(db, nip, cardsFrom, periodLast, hired, false).ids.size();
        const QString stays = cards > 0 ? QStringLiteral("slip itu dan %1 kartu absennya di hari-hari itu tetap seperti dibayar")
                                              .arg(cards)
                                        : QStringLiteral("slip itu tetap seperti dibayar");
        // A hire date on the period's last day still counts as inside it: for a period ending
        // 31/03, 31/03 gives the second text and 01/04 the first.
        const QString run = periodLast < hired
            ? QStringLiteral("Generate Slip Gaji periode %1 lalu tidak membayarnya (tanggal masuknya setelah periode itu)")
                  .arg(period)
            : QStringLiteral("Generate Slip Gaji periode %1 lalu membayarnya hanya sejak tanggal masuknya").arg(period);
        words << QStringLiteral("Slip gaji %1 periode %2 (%3 - %4) NIP %5 sudah dibuat dan memegang hari sebelum tanggal "
                                "masuknya (%6): %7. Bila ia belum bekerja di hari-hari itu, hapus slip gaji %1 di Daftar "
                                "Slip Gaji dan jawab Ya: kartu buatan Generate Data Absen sebelum tanggal masuknya ikut "
                                "dihapus, dan %8.")
                     .arg(number, period, DayText(periodFirst), DayText(periodLast), nip, DayText(hired), stays, run);
    }
    // Five pay checks left give three sentences and a count of 2. The size test also keeps the
    // unsigned subtraction from wrapping.
    if (payChecks.size() > size_t(named))
        words << QStringLiteral("NIP %1 punya %2 slip gaji lagi sebelum tanggal masuknya (%3); semuanya tetap seperti "
                                "dibayar.")
                     .arg(nip)
                     .arg(payChecks.size() - size_t(named))
                     .arg(DayText(hired));
    return words;
}

} // namespace cardstore::detail
