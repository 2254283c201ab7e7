#include "storeinternal.h"

#include "variant/amount.h"

#include "variant/variant.h"

#include <algorithm>

namespace cardstore {

using variant::Variant;
using namespace detail;

namespace {

// The sheet of card `tcid` of employee `nip`: the id without the NIP it ends with; empty
// when the id is not a sheet followed by that NIP. A sheet holds no blank: an id with one
// was made of a NIP as typed (T20261111-190 90 for " 90 ").
QString OwnSheet(const QString& tcid, const QString& nip)
{
    if (!cardrule::IsCardOf(tcid, nip))
        return QString();
    const QString sheet = cardrule::SheetOfCard(tcid, nip);
    return std::any_of(sheet.begin(), sheet.end(), [](QChar c) { return c.isSpace(); }) ? QString() : sheet;
}

// The sheet a stored card is on: its id without its NIP; for a card an earlier program gave
// him under another's id, the sheet that id names.
QString SheetOfStored(const QString& tcid, const QString& nip)
{
    return cardrule::SheetOfCard(tcid, nip.trimmed());
}

QString DuplicateWords(const QString& found, const QString& nip)
{
    return QStringLiteral("Kartu %1 untuk NIP %2 sudah ada di lembar ini.").arg(found, nip);
}

// The id a card of employee `nip` on `sheet` would have is the id of `other`'s card: an
// extension and a NIP both of digits can spell one id (12 on T20260302-11 and 112 on
// T20260302-1 are both T20260302-1112). The words name that card, its employee and its
// sheet.
QString OtherEmployeesIdRefusal(const QString& tcid, const QString& other, const QString& otherNip, const QString& sheet,
                                const QString& nip)
{
    const QString otherSheet = cardrule::SheetOfCard(other, otherNip);
    const QString whose = otherSheet.isEmpty() ? QStringLiteral("NIP %1").arg(otherNip)
                                               : QStringLiteral("NIP %1 di lembar %2").arg(otherNip, otherSheet);
    return QStringLiteral("Id kartu %1 sudah dipakai kartu %2: kartu NIP %3 di lembar %4 tidak bisa memakai id itu.")
        .arg(tcid, whose, nip, sheet);
}

// A card of id `tcid`, or another card of employee `nip` on `sheet`, stored already besides
// the card `self`: the day would be his twice, or the id is another employee's card.
QString DuplicateRefusal(Inputs& inputs, const QString& tcid, const QString& sheet, const QString& nip, const QString& self)
{
    QString found;
    const auto same = Rows(inputs.Db(), QStringLiteral("select TCID, NIP from TimeCardHeader where TCID=? and TCID<>?"),
                           {Variant(tcid), Variant(self)});
    if (!same.empty()) {
        found = TextOf(same[0][0]);
        const QString owner = cardrule::NipOfCard(found, TextOf(same[0][1]));
        if (!owner.isEmpty() && owner.compare(nip, Qt::CaseInsensitive) != 0)
            return OtherEmployeesIdRefusal(tcid, found, owner, sheet, nip);
    }
    const QDate day = cardrule::DayOfId(tcid);
    if (found.isEmpty()) {
        for (const auto& row : Rows(inputs.Db(),
                                    QStringLiteral("select TCID, NIP from TimeCardHeader where NIP=? and TCID>=? and TCID<? "
                                                   "and TCID<>?"),
                                    {Variant(nip), Variant(sheet), Variant(cardrule::SheetId(day.addDays(1))), Variant(self)})) {
            const QString other = TextOf(row[0]);
            if (SheetOfStored(other, TextOf(row[1])).compare(sheet, Qt::CaseInsensitive) == 0) {
                found = other;
                break;
            }
        }
    }
    return found.isEmpty() ? QString() : DuplicateWords(found, nip);
}

// The same over the employee's day the caller has just read.
QString DuplicateRefusal(const DayCards& read, const QString& tcid, const QString& sheet, const QString& nip,
                         const QString& self)
{
    if (read.idTaken)
        return DuplicateWords(tcid, nip);
    for (const StoredCard& other : read.cards)
        if (other.tcid.compare(self, Qt::CaseInsensitive) != 0
            && (other.tcid.compare(tcid, Qt::CaseInsensitive) == 0
                || SheetOfStored(other.tcid, other.nip).compare(sheet, Qt::CaseInsensitive) == 0))
            return DuplicateWords(other.tcid, nip);
    return QString();
}

// True when a real punch of kind `punch` would undo the supervisor's correction `card` of
// `day`: his clock times or typed amounts stand. Only the clock-out of a card he left
// clocked in (a typed clock-in) closes it.
bool UndoesCorrection(const StoredCard& card, const QDate& day, CardToStore::Punch punch)
{
    if (punch == CardToStore::Punch::None || !cardrule::IsCorrection(card.origin))
        return false;
    if (punch == CardToStore::Punch::Out && cardrule::IsAtWork(card.status))
        return false;
    return card.origin == cardrule::Origin::Typed || HoldsClockTimes(card, day);
}

QString OffDayRefusal(const QString& tcid, const QString& what, const QString& when, const QDate& day)
{
    return QStringLiteral("Kartu %1: %2 %3 bukan hari kartunya (%4).").arg(tcid, what, when, DayText(day));
}

QString CorrectedRefusal(const QString& tcid)
{
    return QStringLiteral("Kartu %1 sudah dikoreksi supervisor, tidak bisa absen.").arg(tcid);
}

} // namespace

QString CardRefusal(Inputs& inputs, const CardToStore& card)
{
    // The card is the employee's its NIP names, whatever blanks or case it was typed with.
    const QString nip = NipNamed(inputs, card.nip);
    if (nip.isEmpty()) {
        // A leaver's stored card is refused as his, whatever the door does with it.
        if (!card.self.isEmpty())
            if (const std::optional<StoredCard> stored = CardOf(inputs, card.self))
                if (QString why = LeaverCardRefusal(inputs, *stored); !why.isEmpty())
                    return why;
        return UnknownNipRefusal(inputs, card.nip.trimmed());
    }
    const QString sheet = OwnSheet(card.tcid, nip);
    if (sheet.isEmpty())
        return card.tcid.trimmed().isEmpty()
            ? QStringLiteral("Kartu NIP %1 tanpa id: id kartu adalah lembarnya diikuti NIP-nya.").arg(nip)
            : QStringLiteral("Kartu %1 bukan kartu NIP %2: id kartu adalah lembarnya diikuti NIP-nya.").arg(card.tcid, nip);
    if (QString why = card.read ? DuplicateRefusal(*card.read, card.tcid, sheet, nip, card.self)
                                : DuplicateRefusal(inputs, card.tcid, sheet, nip, card.self);
        !why.isEmpty())
        return why;
    const QDate day = cardrule::DayOfId(card.tcid);
    if (card.date && *card.date != day)
        return OffDayRefusal(card.tcid, QStringLiteral("tanggal"), DayText(*card.date), day);
    // A clock-in on the card's day; a clock-out on it or, after a night shift, the next morning.
    if (const std::optional<Moment> in = cardrule::ClockTime(card.in, day); in && cardrule::DayOf(*in) != day)
        return OffDayRefusal(card.tcid, QStringLiteral("jam masuk"), TimeText(*in), day);
    if (const std::optional<Moment> out = cardrule::ClockTime(card.out, day);
        out && (cardrule::DayOf(*out) < day || cardrule::DayOf(*out) > day.addDays(1)))
        return OffDayRefusal(card.tcid, QStringLiteral("jam keluar"), TimeText(*out), day);
    if (card.before && UndoesCorrection(*card.before, day, card.punch))
        return CorrectedRefusal(card.before->tcid);
    if (card.amounts)
        return TypedAmountsRefusal(card.tcid, *card.amounts);
    return QString();
}

QString TypedAmountsRefusal(const QString& tcid, const std::array<double, 3>& amounts)
{
    static const char* const names[] = {"Norm Amnt", "OT Amount", "Uang Makan"};
    for (size_t i = 0; i < amounts.size(); ++i) {
        if (const QString why = variant::PayAmountRefusal(QString::fromLatin1(names[i]), amounts[i]); !why.isEmpty())
            return QStringLiteral("Kartu %1: %2").arg(tcid, why);
    }
    return QString();
}

QString UnknownNipRefusal(Inputs& inputs, const QString& nip)
{
    if (!nip.isEmpty() && inputs.EmployeeOf(nip).known)
        return QString();
    return QStringLiteral("NIP %1 tidak ada di Daftar Karyawan.").arg(nip);
}

QString NipNamed(Inputs& inputs, const QString& typed)
{
    const QString nip = typed.trimmed();
    if (nip.isEmpty())
        return QString();
    return inputs.EmployeeOf(nip).nip;
}

namespace detail {

QString NipOrTyped(Inputs& inputs, const QString& typed)
{
    const QString named = NipNamed(inputs, typed);
    return named.isEmpty() ? typed.trimmed() : named;
}

} // namespace detail

QString LeaverCardRefusal(Inputs& inputs, const StoredCard& card)
{
    // A leaver is one his pay checks name; a NIP no one was ever paid under is a NIP typed
    // wrong, for the clerk to correct (UnknownNipRefusal where it is given).
    const QString nip = NipOf(card).trimmed();
    if (nip.isEmpty() || inputs.EmployeeOf(nip).known
        || Rows(inputs.Db(), QStringLiteral("select 1 from Paycheck where EmployeeID=? limit 1"), {Variant(nip)}).empty())
        return QString();
    return QStringLiteral("Kartu %1 milik NIP %2, yang sudah tidak ada di Daftar Karyawan: kartu karyawan yang sudah "
                          "dihapus tetap seperti saat dibayar, tidak bisa diubah, dipindah atau dihapus.")
        .arg(card.tcid, nip);
}

QString ClockTimeRowRefusal(Inputs& inputs, const ClockTimeRow& row)
{
    const std::optional<StoredCard> card = CardOf(inputs, row.tcid);
    if (!card)
        return QStringLiteral("Kartu %1 belum ada: buat kartunya di Time Card Header dulu.").arg(row.tcid);
    if (QString why = LeaverCardRefusal(inputs, *card); !why.isEmpty())
        return why;
    const QString nip = NipOf(*card);
    if (row.made && card->hasDetail)
        return DuplicateWords(card->tcid, nip);
    return CardRefusal(inputs, CardToStore{.tcid = card->tcid, .nip = nip, .self = card->tcid, .date = row.date,
                                           .in = row.in, .out = row.out});
}

} // namespace cardstore
