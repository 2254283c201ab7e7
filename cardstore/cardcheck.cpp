/*
 * Reads and clears the stored upgrade notice, and checks the card tables for contradictions. A
 * caller reads the notice first and passes the same object to the clearing, which deletes up to
 * the last id read. The table check only reports: it gathers employees, sheets and paid days in
 * memory while walking the card headers, then compares headers with clock-time rows, and returns
 * one sentence per finding, or an empty list.
 */
#include "paycheckmatch.h"
#include "storeinternal.h"

#include <QHash>
#include <QSet>
#include <map>

namespace cardstore {

using variant::Variant;
using namespace detail;

UpgradeNotice ReadUpgradeNotice(ado::Connection& db)
{
    UpgradeNotice notice;
    for (const auto& row : Rows(db, QStringLiteral("select id, TCID, NIP, Backup, Note, PaycheckNo, PayPeriod from "
                                                   "UpgradeNotice order by id"))) {
        // Rows come in id order, so this ends as the highest id read. ClearUpgradeNotice deletes
        // up to it, and a row added later with a higher id stays for the next reading.
        notice.last = row[0].toLong();
        // A row with a card id is told as a card even if it also has pay check fields; a row with
        // neither can still add its note or backup below.
        if (!TextOf(row[1]).isEmpty())
            notice.cards << QStringLiteral("%1 (NIP %2)").arg(TextOf(row[1]), TextOf(row[2]).trimmed());
        else if (!row[5].isNull() || !row[6].isNull())
            notice.payChecks << QStringLiteral("%1 periode %2 (NIP %3)").arg(TextOf(row[5]), TextOf(row[6]), TextOf(row[2]));
        if (!TextOf(row[4]).isEmpty())
            notice.notes << TextOf(row[4]);
        // When several rows name a backup, the one with the highest id wins.
        if (!TextOf(row[3]).isEmpty())
            notice.backup = TextOf(row[3]);
    }
    return notice;
}

void ClearUpgradeNotice(ado::Connection& db, const UpgradeNotice& notice)
{
    db.Execute(QStringLiteral("delete from UpgradeNotice where id<=?"), {Variant(double(notice.last))});
}

QStringList CheckCardTables(ado::Connection& db)
{
    QStringList found;
    QSet<QString> employees;
    for (const auto& row : Rows(db, QStringLiteral("select NIP from Employee")))
        employees.insert(TextOf(row[0]).trimmed().toUpper());
    // Each card: its id is its sheet and its NIP, its NIP an employee's, one card of his per sheet.
    QHash<QString, QString> onSheet;   // sheet + "|" + NIP -> the card
    struct Paid {
        QStringList priced, meals;
    };
    // Keyed by upper-case NIP and day, so spellings that differ only in case share a day, and the
    // findings come out sorted by NIP, then day.
    std::map<std::pair<QString, QDate>, Paid> days;
    for (const auto& row : Rows(db, QStringLiteral("select TCID, NIP, NormalAmount, TotalUangMakan from TimeCardHeader "
                                                   "order by TCID"))) {
        const QString tcid = TextOf(row[0]), nip = TextOf(row[1]).trimmed();
        // Without a NIP the card belongs to no one's sheet or day, so the remaining header checks
        // are skipped.
        if (nip.isEmpty()) {
            found << QStringLiteral("Kartu %1 tidak punya NIP.").arg(tcid);
            continue;
        }
        if (!cardrule::IsCardOf(tcid, nip))
            found << QStringLiteral("Kartu %1 adalah kartu NIP %2: id-nya bukan lembarnya dan NIP-nya.").arg(tcid, nip);
        if (!employees.contains(nip.toUpper())) {
            // A leaver's card of a day his pay check pays stays as history of that month.
            if (!DayPaid(db, nip, cardrule::DayOfId(tcid)))
                found << QStringLiteral("Kartu %1: NIP %2 tidak ada di Daftar Karyawan.").arg(tcid, nip);
        }
        const QString sheet = cardrule::SheetOfCard(tcid, nip);
        // A card with no recognised sheet is keyed by its own id, so it does not clash with other
        // such cards of the employee.
        const QString key = (sheet.isEmpty() ? tcid : sheet).toUpper() + QLatin1Char('|') + nip.toUpper();
        // The first card keeps the place: a third card on the sheet is reported against the first,
        // not the second.
        if (const auto it = onSheet.constFind(key); it != onSheet.constEnd())
            found << QStringLiteral("NIP %1 punya dua kartu di lembar %2: %3 dan %4.").arg(nip, sheet, *it, tcid);
        else
            onSheet.insert(key, tcid);
        Paid& paid = days[{nip.toUpper(), cardrule::DayOfId(tcid)}];
        // Only amounts that differ from zero are collected, so a day with one priced card and one
        // at 0 raises nothing, while two priced cards do.
        if (!Same(NumberOf(row[2]), 0))
            paid.priced << tcid;
        if (!Same(NumberOf(row[3]), 0))
            paid.meals << tcid;
    }
    // A day is paid once: its price on one card, its meal on one card.
    for (const auto& [day, paid] : days) {
        if (paid.priced.size() > 1)
            found << QStringLiteral("Hari %1 NIP %2 dibayar dua kali: %3.").arg(DayText(day.second), day.first,
                                                                             paid.priced.join(QStringLiteral(", ")));
        if (paid.meals.size() > 1)
            found << QStringLiteral("Uang makan hari %1 NIP %2 dibayar dua kali: %3.")
                         .arg(DayText(day.second), day.first, paid.meals.join(QStringLiteral(", ")));
    }
    // A card and its clock-time row live together.
    for (const auto& row : Rows(db, QStringLiteral("select h.TCID from TimeCardHeader h where not exists "
                                                   "(select 1 from TimeCardDetail d where d.TCID=h.TCID) order by h.TCID")))
        found << QStringLiteral("Kartu %1 tidak punya baris jam (TimeCardDetail).").arg(TextOf(row[0]));
    // MakeCard deletes such a row before it inserts a card under that id, and ClockIn takes it
    // over for the punch.
    for (const auto& row : Rows(db, QStringLiteral("select d.TCID from TimeCardDetail d where not exists "
                                                   "(select 1 from TimeCardHeader h where h.TCID=d.TCID) order by d.TCID")))
        found << QStringLiteral("Baris jam %1 tanpa kartu (TimeCardHeader).").arg(TextOf(row[0]));
    // A card's date is its id's day.
    for (const auto& row : Rows(db, QStringLiteral("select TCID, Tanggal from TimeCardDetail order by TCID"))) {
        const QString tcid = TextOf(row[0]);
        const QDate day = cardrule::DayOfId(tcid);
        const std::optional<Moment> date = MomentOfField(row[1]);
        // Only the day is compared, so a stored time of day does not matter. A missing or
        // unreadable date is reported as "kosong"; a row whose id gives no valid day is passed
        // over.
        if (day.isValid() && (!date || cardrule::DayOf(*date) != day))
            found << QStringLiteral("Kartu %1 bertanggal %2, bukan hari kartunya %3.")
                         .arg(tcid, date ? DayText(cardrule::DayOf(*date)) : QStringLiteral("kosong"), DayText(day));
    }
    return found;
}

} // namespace cardstore
