#include "TimeCardHeader.h"

#include "PaidDayRows.h"

#include "Employee.h"
#include "cardrule.h"
#include "Globals.h"
#include "PeriodId.h"

#include "cardstore.h"

#include "ado/connection.h"
#include "ado/recordset.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

const rekamor::TableDef& TimeCardHeader::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("TimeCardHeader", "TimeCardHeader", "id", rekamor::KeyKind::K2)
        .Long("id").Text("TCID").Owner().Text("NIP").Owner().Double("NormalHours").Double("OTHours").Double("NormalAmount")
        .Double("OTAmount").Text("Status").Double("TotalUangMakan").Text("Keterangan").Text("Origin");
    return def;
}

bool TimeCardHeader::LoadTCID(const QString& vTCID, bool GetChildren)
{
    return LoadWhere(QStringLiteral("a.[TCID]=?"), {rekamor::Variant(vTCID)}, GetChildren);
}

std::shared_ptr<TimeCardHeaderList> TimeCardHeader::LoadList_TCID(const QString& vTCID, const QString& OrderByClause,
                                                                  bool GetChildren)
{
    return loadLike(QStringLiteral("TCID"), vTCID, OrderByClause, GetChildren);
}

std::shared_ptr<TimeCardHeaderList> TimeCardHeader::LoadByNIP(const QString& vNIP, const QString& OrderByClause,
                                                              bool GetChildren)
{
    return loadLike(QStringLiteral("NIP"), vNIP, OrderByClause, GetChildren);
}

std::shared_ptr<TimeCardHeaderList> TimeCardHeader::loadLike(const QString& column, const QString& pattern,
                                                             const QString& OrderByClause, bool GetChildren)
{
    auto list = std::make_shared<TimeCardHeaderList>();
    FillList(*list, QStringLiteral("Select * From [TimeCardHeader] a Where a.[%1] Like ?   ").arg(column) + OrderByClause,
             {rekamor::Variant(pattern)}, QString(), GetChildren);
    return list;
}

QString TimeCardHeader::LoadListEmployee()
{
    return Employee().GetNIPList();
}

void TimeCardHeader::SetData(int32_t Field, const rekamor::Variant& newData)
{
    if (Field == 4 || Field == 5) {
        Put(Field - 1, rekamor::Variant(variant::Val(newData.toString())));
        return;
    }
    BusinessBase::SetData(Field, newData);
}

namespace {

// The TCID the card's row holds once saved: its sheet followed by its NIP (a sheet's TCID
// alone is completed with the NIP). The id as read is read with the NIP read with it; an id
// typed is read with the card's NIP.
QString StoredTcid(const TimeCardHeader& card)
{
    if (card.TCID().size() == 9)
        return cardrule::CardId(card.TCID(), card.NIP());
    if (!cardrule::DayOfId(card.TCID()).isValid() || card.NIP().trimmed().isEmpty())
        return card.TCID();
    const auto& def = TimeCardHeader::Definition();
    const QString readWith =
        rekamor::IfNull(card.LoadedValue(def.IndexOf(QStringLiteral("NIP"))), rekamor::Variant(QString())).toString().trimmed();
    if (card.HasStoredKey() && !readWith.isEmpty() && !card.ChangedSinceLoad(def.IndexOf(QStringLiteral("TCID"))))
        return cardstore::CardIdOf(card.TCID(), readWith, card.NIP());
    return cardstore::NewCardId(card.TCID(), card.NIP());
}

} // namespace

// A card saved under its sheet's TCID alone gets the NIP appended in its row; then the card
// store takes the move and what the supervisor changed.
void TimeCardHeader::SaveChildren()
{
    if (IsDeleted())
        return;
    const QString tcid = StoredTcid(*this);
    if (TCID().size() == 9)
        rekamor::SharedConnection()->Execute(QStringLiteral("UPDATE [TimeCardHeader] SET [TCID] = ? WHERE [id] = ?"),
                                             {rekamor::Variant(tcid), KeyValue()});
    const cardstore::SupervisorChange change{.status = m_statusChanged, .amounts = m_amountsTyped};
    bool written = false;
    if (!m_movedFrom.isEmpty()) {
        // Both days, both employees, what he changed with them, under the payroll's guard.
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        const cardstore::Pricing priced = cardstore::MoveCard(inputs, m_movedFrom, m_movedFromNip, tcid, change);
        if (!priced.problems.isEmpty())
            rekamor::RefuseSave(priced.problems.join(QLatin1Char('\n')));
        rekamor::TellAfterSave(priced.told.join(QLatin1Char('\n')));
        written = true;
    } else if (CardSavedBySupervisor(tcid, change)) {
        written = true;
    }
    if (written)
        TakeStoredRow();
}

bool CardSavedBySupervisor(const QString& tcid, const cardstore::SupervisorChange& change)
{
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    const cardstore::Pricing priced = cardstore::SupervisorSaved(inputs, tcid, change);
    if (!priced.problems.isEmpty())
        rekamor::RefuseSave(priced.problems.join(QLatin1Char('\n')));
    rekamor::TellAfterSave(priced.told.join(QLatin1Char('\n')));
    // A card made without its clock-time row got one: the row is read again all the same.
    return true;
}

QString CardChangedMeanwhile(const QString& tcid)
{
    return QStringLiteral("Kartu %1 sudah diubah program lain; buka lagi.").arg(tcid);
}

QString CardGoneMeanwhile(const QString& tcid)
{
    return QStringLiteral("Data kartu %1 sudah dihapus program lain; buka lagi.").arg(tcid);
}

bool CardFieldChanged(const rekamor::BusinessBase& card, int index)
{
    if (card.HasStoredKey())
        return card.ChangedSinceLoad(index);
    const rekamor::Variant& v = card.Value(index);
    if (v.isNull() || v.isEmpty())
        return false;
    switch (v.type()) {
    case rekamor::Variant::Type::String:
        return !v.toString().trimmed().isEmpty();
    case rekamor::Variant::Type::Date:
        return true;
    default:
        try {
            return v.toDouble() != 0;
        } catch (const std::exception&) {
            return true;
        }
    }
}

bool FigureChanged(const rekamor::BusinessBase& card, int index)
{
    if (!card.HasStoredKey())
        return CardFieldChanged(card, index);
    const auto number = [](const rekamor::Variant& v) {
        try {
            return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
        } catch (const std::exception&) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    };
    const double now = number(card.Value(index)), read = number(card.LoadedValue(index));
    return !(std::abs(now - read) < 0.00005);
}

QString TypedFigureWords(const QString& field, const QString& tcid)
{
    return QStringLiteral("%1 kartu %2 dihitung dari jam kartunya, tidak bisa diketik: koreksi jam masuk atau jam "
                          "keluarnya.")
        .arg(field, tcid);
}

namespace {

// A card's header row as stored, for what a save changes: its id and employee.
struct StoredHeader {
    bool found = false;
    QString tcid, nip, origin;
};

StoredHeader StoredHeaderOf(const rekamor::Variant& id)
{
    StoredHeader stored;
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT [TCID], [NIP], [Origin] FROM [TimeCardHeader] WHERE [id]=?"), *rekamor::SharedConnection(),
            ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {id});
    if (!rs.Eof()) {
        stored.found = true;
        stored.tcid = rekamor::IfNull(rs[0].Value(), rekamor::Variant(QString())).toString();
        stored.nip = rekamor::IfNull(rs[1].Value(), rekamor::Variant(QString())).toString();
        stored.origin = rekamor::IfNull(rs[2].Value(), rekamor::Variant(QString())).toString();
    }
    rs.Close();
    return stored;
}

int FieldIndex(const char* name)
{
    return TimeCardHeader::Definition().IndexOf(QString::fromLatin1(name));
}

} // namespace

void TimeCardHeader::PrepareSave()
{
    m_statusChanged = m_amountsTyped = false;
    m_movedFrom.clear();
    m_movedFromNip.clear();
    const StoredHeader stored = HasStoredKey() ? StoredHeaderOf(OldKey()) : StoredHeader{};
    cardstore::Inputs inputs(*rekamor::SharedConnection());
    if (IsDeleted()) {
        // The card goes with its clock-time row; the day's other cards are priced again.
        if (stored.found) {
            const cardstore::Pricing priced = cardstore::DeleteCard(inputs, stored.tcid);
            if (priced.refused)
                rekamor::RefuseSave(priced.problems.join(QLatin1Char('\n')));
            rekamor::TellAfterSave(priced.told.join(QLatin1Char('\n')));
        }
        return;
    }
    // The card this record read is gone (deleted by another program): the delete stands.
    if (!stored.found && HasReadRow())
        rekamor::RefuseSave(GoneMeanwhileWords());
    // The hours are the card rule's, worked out from the card's clock times: never typed.
    for (const char* hours : {"NormalHours", "OTHours"})
        if (FigureChanged(*this, FieldIndex(hours)))
            rekamor::RefuseSave(TypedFigureWords(QString::fromLatin1(hours), StoredTcid(*this)), QString::fromLatin1(hours));
    // The NIP typed is the employee's it names, stored as table Employee holds it (blanks
    // around it do not count, nor its case); one that names no employee is refused below.
    if (CardFieldChanged(*this, FieldIndex("NIP")))
        if (const QString named = cardstore::NipNamed(inputs, NIP()); !named.isEmpty())
            SetNIP(named);
    // A card's id is its sheet and its NIP: a card given to another employee, or typed with
    // another's id, takes his id on its sheet, and the screen shows it.
    const QString tcid = StoredTcid(*this);
    if (TCID().size() != 9 && tcid != TCID())
        SetTCID(tcid);
    // A new card, or one put on another employee or sheet, as it would stand: the store's one
    // refusal, asked before the row is written (never over a card stored already).
    const bool moved = stored.found
        && (stored.tcid.compare(tcid, Qt::CaseSensitive) != 0 || stored.nip.compare(NIP(), Qt::CaseSensitive) != 0);
    if (!stored.found || moved) {
        const QString why = cardstore::CardRefusal(
            inputs, cardstore::CardToStore{.tcid = tcid, .nip = NIP(), .self = stored.found ? stored.tcid : QString()});
        if (!why.isEmpty())
            rekamor::RefuseSave(why, QStringLiteral("NIP"));
    }
    if (moved) {
        m_movedFrom = stored.tcid;
        m_movedFromNip = stored.nip;
    }
    // How the card came to be is the card store's record, never what a door typed: a card
    // this record read keeps the origin it read (the save leaves the stored one alone); a
    // new card of the desktop program is a supervisor's, one over a stored row it never read
    // takes the stored origin.
    const int origin = FieldIndex("Origin");
    if (HasReadRow()) {
        if (ChangedSinceLoad(origin)) {
            if (LoadedValue(origin).isNull())
                Put(origin, rekamor::Variant(QString()));
            else
                UndoChange(origin);
        }
    } else {
        SetOrigin(stored.origin.isEmpty() ? cardrule::OriginText(cardrule::Origin::Corrected) : stored.origin);
    }
    // What this save changes, against what the record read.
    m_statusChanged = CardFieldChanged(*this, FieldIndex("Status"))
        && (!HasStoredKey() || cardrule::Canonical(Status()) != cardrule::Canonical(rekamor::IfNull(LoadedValue(FieldIndex("Status")), rekamor::Variant(QString())).toString()));
    m_amountsTyped = CardFieldChanged(*this, FieldIndex("NormalAmount")) || CardFieldChanged(*this, FieldIndex("OTAmount"))
        || CardFieldChanged(*this, FieldIndex("TotalUangMakan"));
}

// The card as this record read it: the one the user opened, whatever he typed over it.
QString TimeCardHeader::ChangedMeanwhileWords() const
{
    return CardChangedMeanwhile(HasReadRow() ? LoadedValue(FieldIndex("TCID")).toString() : StoredTcid(*this));
}

QString TimeCardHeader::GoneMeanwhileWords() const
{
    return CardGoneMeanwhile(StoredTcid(*this));
}

const automation::Members& TimeCardHeader::DispatchMembers() const
{
    using rekamor::Variant;
    static const auto listResult = [](const std::shared_ptr<TimeCardHeaderList>& list) {
        return list ? Variant(std::static_pointer_cast<automation::Dispatch>(list)) : Variant();
    };
    static const auto members = automation::MemberTable<TimeCardHeader>(&Definition().BusinessMembers())
        .Method(QStringLiteral("LoadTCID"), [](TimeCardHeader& c, std::vector<Variant>& a) {
            return Variant(c.LoadTCID(automation::Arg(a, 0).toString(), automation::OptionalArg(a, 1, Variant(true)).toBool()));
        })
        .Method(QStringLiteral("LoadList_TCID"), [](TimeCardHeader& c, std::vector<Variant>& a) {
            return listResult(c.LoadList_TCID(automation::Arg(a, 0).toString(),
                                              automation::OptionalArg(a, 1, Variant(QString())).toString(),
                                              automation::OptionalArg(a, 2, Variant(false)).toBool()));
        })
        .Method(QStringLiteral("LoadByNIP"), [](TimeCardHeader& c, std::vector<Variant>& a) {
            return listResult(c.LoadByNIP(automation::Arg(a, 0).toString(),
                                          automation::OptionalArg(a, 1, Variant(QString())).toString(),
                                          automation::OptionalArg(a, 2, Variant(false)).toBool()));
        })
        .Property(QStringLiteral("LoadListEmployee"), [](TimeCardHeader& c) { return Variant(c.LoadListEmployee()); });
    return members;
}

bool TimeCardHeaderList::LoadRelated(const QString& vTCID, const QString& SQLWhereClause)
{
    const QDate day = cardrule::DayOfId(vTCID);
    if (!day.isValid())
        return LoadRelatedRows(QStringLiteral("Select a.* From [TimeCardHeader] as a WHERE left(a.[TCID],%1) = ?").arg(vTCID.size()),
                               {rekamor::Variant(vTCID)}, SQLWhereClause);
    // The day's cards lie from its sheet's id to the next day's: the bounds let the engine
    // read the day's cards only, whatever the years behind them. The day's sheet holds them
    // all, its further sheets' too; a further sheet holds its own, each card on the sheet its
    // id gives read with its NIP (T20260302-111 of NIP 11 is on T20260302-1, never on
    // T20260302-11). Any other id holds the day's cards whose ids begin with it. They come in
    // the order they were stored, as a read of the whole table gives them, unless the caller
    // orders them.
    static const QRegularExpression ordered(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    const QString daySheet = cardrule::SheetId(day);
    QString statement = QStringLiteral("Select a.* From [TimeCardHeader] as a WHERE a.[TCID] >= ? and a.[TCID] < ?");
    std::vector<rekamor::Variant> params{rekamor::Variant(daySheet), rekamor::Variant(cardrule::SheetId(day.addDays(1)))};
    if (vTCID.compare(daySheet, Qt::CaseInsensitive) != 0) {
        statement += cardrule::IsSheetId(vTCID) ? QStringLiteral(" and card_sheet(a.[TCID], a.[NIP]) = ? COLLATE NOCASE")
                                                : QStringLiteral(" and left(a.[TCID],%1) = ?").arg(vTCID.size());
        params.emplace_back(vTCID);
    }
    QString clause = SQLWhereClause;
    if (!clause.contains(ordered))
        (clause.isEmpty() ? statement : clause) += QStringLiteral(" order by a.[id]");
    return LoadRelatedRows(statement, params, clause);
}

std::function<void()> TimeCardHeader::RowsLeaving(const QString& clause)
{
    // The cards the clause takes, read first; each goes by the card store's delete, so the
    // list's own statement finds none left.
    QStringList cards;
    const std::shared_ptr<ado::Connection> db = rekamor::SharedConnection();
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT [TCID] FROM [TimeCardHeader] ") + clause, *db, ado::adOpenForwardOnly, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        cards << rs[0].Value().toString();
    rs.Close();
    cardstore::Inputs inputs(*db);
    QStringList told;
    for (const QString& tcid : cards) {
        const cardstore::Pricing priced = cardstore::DeleteCard(inputs, tcid);
        if (priced.refused)
            rekamor::RefuseSave(priced.problems.join(QLatin1Char('\n')));
        told << priced.told;
    }
    told.removeAll(QString());
    if (!told.isEmpty())
        rekamor::TellAfterSave(told.join(QLatin1Char('\n')));
    return {};
}

REKAMOR_REGISTER(TimeCardHeader);

namespace {

// A card on a paid day is a paid fact: a DeleteList over one is refused, nothing deleted.
const bool paidFactsDeclared = rekamor::DeclarePaidFacts(
    QStringLiteral("TimeCardHeader"),
    paiddayrows::OnPaidDays(
        {QStringLiteral("TimeCardHeader"), QStringLiteral("TCID"), QStringLiteral("NIP"), QStringLiteral("TCID")},
        QStringLiteral("kartu"), QStringLiteral("Daftar Absensi Karyawan")));

} // namespace
