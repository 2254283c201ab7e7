#include "daygrid.h"

#include "common.h"
#include "fields.h"
#include "lookups.h"
#include "timetext.h"

#include <QFontMetrics>
#include <QHash>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <vector>

namespace pindalo {

using cardrule::Moment;

namespace {

// ---- a row's texts ----------------------------------------------------------------------

// A clock value as the card rule reads it on the sheet's day; the stamp of no overtime is none.
std::optional<Moment> ClockOn(const std::optional<Moment>& stored, const QDate& day)
{
    static const Moment noStamp = cardrule::NoStamp();
    const std::optional<Moment> m = cardrule::ClockTime(stored, day);
    return m && *m != noStamp ? m : std::nullopt;
}

// The texts of the latest 1,024 values of one kind (seconds of the day, minutes worked) met
// on this thread, each kept in the slot of its value modulo 1,024. A day's clock times
// crowd around the shifts' starts and ends, and most hours are a few values: the rows share
// one text of each in place of making thousands of the same.
class RecentTexts {
public:
    template <typename Make>
    const QString& Of(long long value, Make make)
    {
        if (m_slots.empty())
            m_slots.resize(1024);
        Slot& slot = m_slots[size_t(value & 1023)];
        if (slot.value != value || slot.text.isNull()) {
            slot.value = value;
            slot.text = make();
        }
        return slot.text;
    }

private:
    struct Slot {
        long long value = 0;
        QString text;
    };
    std::vector<Slot> m_slots;
};

QString ClockTextOf(const std::optional<Moment>& m)
{
    if (!m)
        return QString();
    thread_local RecentTexts texts;
    const int seconds = cardrule::SecondsOfDay(*m);
    return texts.Of(seconds, [seconds] { return ClockText(QTime::fromMSecsSinceStartOfDay(seconds * 1000)); });
}

// HoursText of `seconds`, shared as ClockTextOf's texts are.
QString HoursTextOf(Moment seconds)
{
    thread_local RecentTexts texts;
    const Moment minutes = seconds > 0 ? seconds / 60 : 0;
    return texts.Of(minutes, [minutes] { return HoursText(minutes * 60); });
}

} // namespace

RowTexts DayRowTexts(const GridCard& card, const QDate& day, Moment now)
{
    RowTexts t;
    t.status = QStringLiteral("A");
    if (!card.found)
        return t;
    if (!card.status.isEmpty())
        t.status = card.status;
    const std::optional<Moment> in = ClockOn(card.in, day), out = ClockOn(card.out, day);
    const std::optional<Moment> otIn = ClockOn(card.otIn, day), otOut = ClockOn(card.otOut, day);
    t.in = ClockTextOf(in);
    t.out = ClockTextOf(out);
    t.otIn = ClockTextOf(otIn);
    t.otOut = ClockTextOf(otOut);
    const bool open = cardrule::IsAtWork(card.status);
    Moment worked = 0;
    if (open && in) {
        worked = now - *in;
        // The hours show whole minutes: they hold until the next minute since the clock-in.
        const Moment minutes = worked > 0 ? worked / 60 : 0;
        if (worked >= 60)
            t.from = *in + minutes * 60;
        t.until = *in + (minutes + 1) * 60;
    } else if (!open && in && out) {
        worked = *out - *in;
    }
    t.hours = HoursTextOf(worked);
    t.otHours = HoursTextOf(!open && otIn && otOut ? *otOut - *otIn : 0);
    return t;
}

namespace {

// ---- the sheet's cards ------------------------------------------------------------------

// A cell of the grid that holds its text itself, in place of an item's list of roles: one
// allocation less for each of the grid's cells, up to ten an employee, most of them made at
// the first refresh.
class TextCell final : public QTableWidgetItem {
public:
    static constexpr int Type = QTableWidgetItem::UserType + 1;

    explicit TextCell(const QString& text) : QTableWidgetItem(Type), m_text(text) {}

    const QString& Text() const { return m_text; }

    QVariant data(int role) const override
    {
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(m_text) : QTableWidgetItem::data(role);
    }

    void setData(int role, const QVariant& value) override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole) {
            QTableWidgetItem::setData(role, value);
            return;
        }
        SetText(value.toString());
    }

    // Tells the grid, as any item does when its text changes.
    void SetText(const QString& text)
    {
        if (text == m_text && text.isNull() == m_text.isNull())
            return;
        m_text = text;
        QTableWidget* grid = tableWidget();
        QAbstractItemModel* model = grid ? grid->model() : nullptr;
        if (model && !model->signalsBlocked()) {
            const QModelIndex at = model->index(grid->row(this), grid->column(this));
            Q_EMIT model->dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
        }
    }

    QTableWidgetItem* clone() const override { return new TextCell(*this); }

private:
    QString m_text;
};

QString CellText(const QTableWidgetItem* item)
{
    if (!item)
        return QString();
    return item->type() == TextCell::Type ? static_cast<const TextCell*>(item)->Text() : item->text();
}

// An empty cell needs no item: the grid shows a cell without one as empty.
void SetCell(QTableWidget* grid, int row, int column, const QString& value)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        if (!value.isEmpty())
            grid->setItem(row, column, new TextCell(value));
    } else if (item->type() == TextCell::Type) {
        static_cast<TextCell*>(item)->SetText(value);
    } else {
        item->setText(value);
    }
}

// Employee `nip`'s card under one code, read on its own; none when the code is another's card.
GridCard OneCard(const QString& tcid, const QString& nip)
{
    GridCard card;
    const std::vector<Variant> header =
        GetRecordFields(QStringLiteral("select Status, NIP from TimeCardHeader where TCID=?"), {Variant(tcid)});
    if (header.size() < 2 || cardrule::NipOfCard(tcid, FieldText(header[1])).compare(nip, Qt::CaseInsensitive) != 0)
        return card;
    ado::Recordset detail;
    OpenTimeCardDetail(tcid, detail);
    if (detail.State() != ado::adStateOpen || detail.Eof())
        return card;
    card.found = true;
    card.status = FieldText(header[0]);
    card.in = FieldMoment(detail[QStringLiteral("TimeIN")].Value());
    card.out = FieldMoment(detail[QStringLiteral("TimeOUT")].Value());
    card.otIn = FieldMoment(detail[QStringLiteral("TimeINOT")].Value());
    card.otOut = FieldMoment(detail[QStringLiteral("TimeOutOT")].Value());
    return card;
}

// A card's columns of the day's query as the engine holds them: the status and the four
// clock values, a NULL column as a null text. Comparing them tells a changed card from the
// one on the screen without making a value of every column of every row.
struct CardTexts {
    bool found = false;
    QString texts[5];
};

bool SameTexts(const CardTexts& a, const CardTexts& b)
{
    if (a.found != b.found)
        return false;
    for (int i = 0; i < 5; ++i)
        if (a.texts[i].isNull() != b.texts[i].isNull() || a.texts[i] != b.texts[i])
            return false;
    return true;
}

// The text of a column as stored, a null text for NULL; a value stored otherwise than as
// text comes as its runtime text behind a mark that no stored text starts with.
QString StoredText(ado::Recordset& rs, int column)
{
    QString text;
    if (rs.ReadText(column, &text))
        return text.isNull() ? QStringLiteral("") : text;
    const Variant value = rs[column].Value();
    return value.isNull() ? QString() : QStringLiteral("\x01") + value.toString();
}

// A clock value of the day's query: its storage text ("YYYY-MM-DD HH:MM:SS") read as it
// stands, any other form through its value.
std::optional<Moment> StoredMoment(const QString& text, ado::Recordset& rs, int column)
{
    if (text.isNull())
        return std::nullopt;
    const auto digits = [&text](int at, int count, int* value) {
        *value = 0;
        for (int i = at; i < at + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            *value = *value * 10 + int(c - u'0');
        }
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (text.size() == 19 && digits(0, 4, &y) && text[4] == u'-' && digits(5, 2, &mo) && text[7] == u'-'
        && digits(8, 2, &d) && text[10] == u' ' && digits(11, 2, &h) && text[13] == u':' && digits(14, 2, &mi)
        && text[16] == u':' && digits(17, 2, &s) && h < 24 && mi < 60 && s < 60) {
        const QDate day(y, mo, d);
        if (day.isValid())
            return cardrule::MomentOf(day, h * 3600 + mi * 60 + s);
    }
    return FieldMoment(rs[column].Value());
}

// One row of the day's query: an employee and the card, and whether either differs from
// what the same row held at the previous refresh.
struct SheetCard {
    // What the grid's rows read, ahead of the texts that only the next query compares.
    QString nip;
    GridCard card;
    bool changed = true;
    CardTexts texts;
};

// Reads every employee's card on the sheet in one query, in the order it gives them, over
// what the previous refresh left in `cards`; each row notes whether it changed, and only a
// changed row's clock values are read as moments. True when the same employees came in the
// same order as before. A failed query leaves `cards` empty: then each grid row reads its
// own card.
bool ReadDayCards(const QString& sheet, std::vector<SheetCard>& cards)
{
    bool sameOrder = true;
    try {
        ado::Recordset rs;
        // Row by row, each column taken from the engine only when read.
        // Each employee's own card of the sheet, read by its id and his NIP: an id that is
        // also another employee's card (12 on T20260302-11 and 112 on T20260302-1 are both
        // T20260302-1112) shows nothing of that card on his row.
        rs.OpenForward(QStringLiteral("select e.NIP, d.id, d.TimeIN, d.TimeOUT, d.TimeINOT, d.TimeOutOT, h.Status"
                                      " from Employee e left join TimeCardHeader h on h.TCID = ? & e.NIP"
                                      " and (Trim(h.NIP) = e.NIP or (Nz(Trim(h.NIP), '') = '' and ? = 0))"
                                      " left join TimeCardDetail d on d.TCID = h.TCID"),
                       Db(), {Variant(sheet), Variant(int32_t(cardrule::IsExtensionId(sheet) ? 1 : 0))}, true);
        size_t k = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++k) {
            CardTexts texts;
            texts.found = !StoredText(rs, 1).isNull();
            if (texts.found) {
                texts.texts[0] = StoredText(rs, 6);
                for (int c = 2; c <= 5; ++c)
                    texts.texts[c - 1] = StoredText(rs, c);
            }
            QString nip = StoredText(rs, 0);
            const bool added = k == cards.size();
            if (added)
                cards.emplace_back();
            SheetCard& row = cards[k];
            const bool moved = added || row.nip.isNull() != nip.isNull() || row.nip != nip;
            sameOrder = sameOrder && !moved;
            row.changed = moved || !SameTexts(texts, row.texts);
            if (moved)
                row.nip = std::move(nip);
            if (!row.changed)
                continue;
            GridCard card;
            card.found = texts.found;
            if (card.found) {
                const QString& status = texts.texts[0];
                card.status = status.startsWith(u'\x01') ? FieldText(rs[6].Value()) : status;
                card.in = StoredMoment(texts.texts[1], rs, 2);
                card.out = StoredMoment(texts.texts[2], rs, 3);
                card.otIn = StoredMoment(texts.texts[3], rs, 4);
                card.otOut = StoredMoment(texts.texts[4], rs, 5);
            }
            row.card = std::move(card);
            row.texts = std::move(texts);
        }
        rs.Close();
        if (k != cards.size()) {
            cards.resize(k);
            sameOrder = false;
        }
    } catch (const std::exception&) {
        cards.clear();
        return false;
    }
    return sameOrder;
}

// Where each NIP stands among the query's rows (the last row of a NIP that comes twice):
// open addressing over the rows' indexes, each slot beside its NIP's hash, so that a probe
// reads a row's NIP only when the hashes agree.
class NipIndex {
public:
    explicit NipIndex(const std::vector<SheetCard>& cards) : m_cards(cards)
    {
        size_t size = 16;
        while (size < 2 * cards.size())
            size *= 2;
        m_slots.assign(size, Slot{});
        for (size_t k = 0; k < cards.size(); ++k) {
            const size_t hash = qHash(cards[k].nip);
            Slot& slot = m_slots[find(cards[k].nip, hash)];
            slot.hash = hash;
            slot.card = int(k);
        }
    }

    // The row of `nip`, -1 when no row has it.
    int operator[](const QString& nip) const { return m_slots[find(nip, qHash(nip))].card; }

private:
    struct Slot {
        size_t hash = 0;
        int card = -1;
    };

    // The slot of `nip`, or the free slot where it would go.
    size_t find(const QString& nip, size_t hash) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.card < 0 || (slot.hash == hash && m_cards[size_t(slot.card)].nip == nip))
                return i;
        }
    }

    const std::vector<SheetCard>& m_cards;
    std::vector<Slot> m_slots;
};

// A grid row as the latest refresh left it: the NIP it shows the card of, where that card
// stood among the query's rows, and the texts it shows.
struct ShownRow {
    QString nip;     // null: nothing shown yet
    int card = -1;   // index among the query's rows; -1: read on its own
    RowTexts texts;
};

} // namespace

struct DayGrid::State {
    std::vector<SheetCard> cards;   // the query's rows at the latest refresh
    std::vector<ShownRow> rows;     // by grid row; empty after the grid was filled again
    QDate day;                      // the sheet's day the rows were read on

    void forget()
    {
        cards.clear();
        rows.clear();
    }
};

DayGrid::DayGrid(QTableWidget* grid) : m_grid(grid), m_state(std::make_unique<State>()) {}

DayGrid::~DayGrid() = default;

void DayGrid::Forget()
{
    m_state->forget();
}

void DayGrid::Load(const QString& orderBy)
{
    Forget();   // the rows are written anew: the next refresh writes every row
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("select NIP, Nama, Dept, Divisi from employee ") + orderBy, Db(), ado::adOpenStatic,
            ado::adLockReadOnly);
    m_grid->setUpdatesEnabled(false);
    const auto repaint = qScopeGuard([this] { m_grid->setUpdatesEnabled(true); });
    m_grid->setRowCount(int(rs.RecordCount()));
    for (int r = 0; !rs.Eof(); ++r, rs.MoveNext()) {
        SetCell(m_grid, r, 0, QStringLiteral("A"));
        SetCell(m_grid, r, 1, FieldText(rs[QStringLiteral("Dept")].Value()) + QLatin1Char('/')
                                  + FieldText(rs[QStringLiteral("Divisi")].Value()));
        SetCell(m_grid, r, 2, FieldText(rs[QStringLiteral("NIP")].Value()));
        SetCell(m_grid, r, 3, FieldText(rs[QStringLiteral("Nama")].Value()));
    }
    rs.Close();
    // A row is current from the start, shown selected: Enter opens its card, Up and Down go
    // on from it.
    if (m_grid->rowCount() > 0 && m_grid->currentRow() < 0)
        m_grid->setCurrentCell(0, 0);
    // Department and NIP read whole: as wide as the widest text of the column asks. The
    // widest is found by the widths of its characters (each measured once), and only its
    // cell asks the grid what it takes; the room added covers what the font's pairs of
    // letters may add.
    const QFontMetrics font(m_grid->font());
    QHash<QChar, int> advances;
    const auto widthOf = [&](const QString& text) {
        int width = 0;
        for (const QChar c : text) {
            auto advance = advances.constFind(c);
            if (advance == advances.constEnd())
                advance = advances.insert(c, font.horizontalAdvance(c));
            width += *advance;
        }
        return width;
    };
    for (int c : {1, 2}) {
        int widest = -1, widestWidth = -1;
        for (int r = 0; r < m_grid->rowCount(); ++r) {
            const int width = m_grid->item(r, c) ? widthOf(m_grid->item(r, c)->text()) : 0;
            if (width > widestWidth) {
                widestWidth = width;
                widest = r;
            }
        }
        if (widest < 0)
            continue;
        const int asked = m_grid->sizeHintForIndex(m_grid->model()->index(widest, c)).width() + (m_grid->showGrid() ? 1 : 0);
        m_grid->setColumnWidth(c, std::max(m_grid->columnWidth(c), asked + 16));
    }
}

void DayGrid::Refresh(const QString& sheet, const QDate& day, Moment now)
{
    State& state = *m_state;
    if (day != state.day) {
        state.forget();
        state.day = day;
    }
    // A refresh cut short leaves rows unknown: the next one writes every row.
    bool finished = false;
    const auto incomplete = qScopeGuard([&] {
        if (!finished)
            state.forget();
    });
    // Query rows in the same order as last time keep each grid row's index among them.
    state.cards.reserve(size_t(m_grid->rowCount()));   // a row for each employee
    const bool sameOrder = ReadDayCards(sheet, state.cards);
    std::optional<NipIndex> byNip;   // made when first needed
    const auto cardOf = [&](const QString& nip) {
        if (!byNip)
            byNip.emplace(state.cards);
        return (*byNip)[nip];
    };
    // The grid hears of the rows written once, after every row is refreshed: the model's
    // signal for each cell costs more than the cell.
    int firstWritten = -1, lastWritten = -1;
    QAbstractItemModel* model = m_grid->model();
    const QSignalBlocker quiet(model);
    const auto tell = qScopeGuard([&] {
        model->blockSignals(false);
        if (firstWritten >= 0)
            Q_EMIT model->dataChanged(model->index(firstWritten, 0), model->index(lastWritten, model->columnCount() - 1));
    });
    const int rowCount = m_grid->rowCount();
    state.rows.resize(size_t(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        const QString nip = CellText(m_grid->item(r, 2));
        ShownRow& row = state.rows[size_t(r)];
        const bool fresh = row.nip.isNull();
        const bool sameRow = sameOrder && !fresh && row.nip == nip;
        const int k = sameRow ? row.card : cardOf(nip);
        if (sameRow && k >= 0 && !state.cards[size_t(k)].changed && row.texts.from <= now && now < row.texts.until)
            continue;
        GridCard own;
        if (k < 0)
            own = OneCard(cardrule::CardId(sheet, nip), nip);
        const GridCard& card = k >= 0 ? state.cards[size_t(k)].card : own;
        RowTexts texts = DayRowTexts(card, day, now);
        // Only the cells whose text changed are written.
        const std::pair<int, QString RowTexts::*> columns[] = {{0, &RowTexts::status}, {4, &RowTexts::in},
                                                               {5, &RowTexts::out},    {6, &RowTexts::hours},
                                                               {7, &RowTexts::otIn},   {8, &RowTexts::otOut},
                                                               {9, &RowTexts::otHours}};
        for (const auto& [column, text] : columns)
            if (fresh || texts.*text != row.texts.*text) {
                SetCell(m_grid, r, column, texts.*text);
                firstWritten = firstWritten < 0 ? r : firstWritten;
                lastWritten = r;
            }
        row.nip = nip.isNull() ? QStringLiteral("") : nip;
        row.card = k;
        row.texts = std::move(texts);
    }
    finished = true;
}

} // namespace pindalo
