#include "ListWindow.h"

#include "BusinessList.h"
#include "Globals.h"

#include "ado/connection.h"
#include "ado/recordset.h"

#include <algorithm>

namespace rekamor {

namespace {

constexpr int32_t PageRows = 64;
// About a screenful above and below the rows shown, and the pages a sort or a jump left.
constexpr size_t KeptPages = 16;
constexpr size_t KeptPlaces = 4096;

// The condition of a clause "WHERE <condition>"; the clause itself when it has no WHERE.
QString ConditionOf(const QString& clause)
{
    const QString text = clause.trimmed();
    if (text.left(5).compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0 && (text.size() == 5 || text[5].isSpace()))
        return text.mid(5).trimmed();
    return text;
}

// The terms of a declared list order (" ORDER BY a, b"), each ascending.
QStringList TermsOf(const QString& orderText)
{
    QString text = orderText.trimmed();
    if (text.left(8).compare(QLatin1String("ORDER BY"), Qt::CaseInsensitive) == 0)
        text = text.mid(8);
    QStringList terms;
    for (QString term : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        term = term.trimmed();
        if (term.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive))
            term.chop(4);
        if (!term.isEmpty())
            terms << term.trimmed();
    }
    return terms;
}

bool AnyNull(const std::vector<Variant>& values)
{
    return std::any_of(values.begin(), values.end(), [](const Variant& v) { return v.isNull() || v.isEmpty(); });
}

} // namespace

std::shared_ptr<ListWindow> ListWindow::Open(const BusinessBase& prototype, const QString& SQLWhereClause)
{
    std::shared_ptr<ListWindow> list(new ListWindow(prototype, ConditionOf(SQLWhereClause)));
    if (!list->count())
        return nullptr;
    return list;
}

ListWindow::ListWindow(const BusinessBase& prototype, QString condition)
    : m_prototype(prototype.NewObject()), m_def(&prototype.Def()), m_condition(std::move(condition)),
      m_order(TermsOf(prototype.Def().ListOrderText()))
{
}

QString ListWindow::ClassName() const
{
    return m_def->ListClassName();
}

const automation::Members& ListWindow::DispatchMembers() const
{
    using Args = std::vector<Variant>;
    static const auto members = automation::MemberTable<ListWindow>()
        .Method(QStringLiteral("Item"), [](ListWindow& l, Args& a) {
            ItemPtr item = l.Item(automation::Arg(a, 0).toLong());
            return item ? Variant(std::static_pointer_cast<automation::Dispatch>(item)) : Variant();
        })
        .Property(QStringLiteral("Count"), [](ListWindow& l) { return Variant(l.Count()); });
    return members;
}

QString ListWindow::whereText(const QString& more) const
{
    QStringList conditions;
    if (!m_condition.isEmpty())
        conditions << QLatin1Char('(') + m_condition + QLatin1Char(')');
    if (!more.isEmpty())
        conditions << more;
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

QString ListWindow::orderText(bool reversed) const
{
    const QString direction = m_descending != reversed ? QStringLiteral(" DESC") : QString();
    QStringList terms;
    for (const QString& term : m_order)
        terms << term + direction;
    terms << QStringLiteral("a.rowid") + direction;
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

QString ListWindow::placeText() const
{
    return (QStringList(m_order) << QStringLiteral("a.rowid")).join(QStringLiteral(", "));
}

bool ListWindow::count()
{
    try {
        m_stored = countWhere(QString(), {});
        return true;
    } catch (const variant::VbError& e) {
        ReportError(e.number(), e.description(), m_def->ClassName(), QStringLiteral("LoadList"));
        return false;
    }
}

// The rows of the list that also meet `more`, read once front to back: the engine counts
// them by the smallest index that serves.
int32_t ListWindow::countWhere(const QString& more, const std::vector<Variant>& params) const
{
    ado::Recordset rs;
    rs.OpenForward(QStringLiteral("Select Count(*) From ") + m_def->ListSourceText() + QStringLiteral(" a") + whereText(more),
                   *SharedConnection(), params);
    const Variant n = rs.Eof() ? Variant() : rs.Fields().Item(0).Value();
    rs.Close();
    return n.isNull() || n.isEmpty() ? 0 : n.toLong();
}

void ListWindow::forgetPages()
{
    m_pages.clear();
    m_places.clear();
    m_ids.clear();
    m_ids.shrink_to_fit();
    m_idsRead = false;
}

// Kept only when read whole: a read that failed is tried again at the next page.
void ListWindow::readSortedIds()
{
    std::vector<int64_t> ids;
    ids.reserve(size_t(m_stored));
    ado::Recordset rs;
    rs.OpenForward(QStringLiteral("Select a.rowid From ") + m_def->ListSourceText() + QStringLiteral(" a") + whereText(QString())
                       + orderText(false),
                   *SharedConnection(), {});
    while (!rs.Eof()) {
        ids.push_back(int64_t(rs.Fields().Item(0).Value().toDouble()));
        rs.MoveNext();
    }
    rs.Close();
    m_ids = std::move(ids);
    m_idsRead = true;
}

void ListWindow::readSortedPage(int32_t first, int32_t rows, std::vector<Row>& page)
{
    if (!m_idsRead)
        readSortedIds();
    const int32_t held = std::min<int32_t>(first + rows, int32_t(m_ids.size()));
    if (held <= first)
        return;
    QStringList marks;
    std::vector<Variant> params;
    for (int32_t at = first; at < held; ++at) {
        marks << QStringLiteral("?");
        params.push_back(Variant::fromLongLong(m_ids[size_t(at)]));
    }
    std::map<int64_t, std::vector<Variant>> byId;
    ado::Recordset rs;
    rs.OpenForward(QStringLiteral("Select a.rowid, a.* From ") + m_def->ListSourceText() + QStringLiteral(" a WHERE a.rowid IN (")
                       + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                   *SharedConnection(), params);
    while (!rs.Eof()) {
        byId[int64_t(rs.Fields().Item(0).Value().toDouble())] = BusinessBase::ListedRowValues(rs, *m_def);
        rs.MoveNext();
    }
    rs.Close();
    // A row another program deleted since the sort reads as empty.
    for (int32_t at = first; at < held; ++at) {
        Row row;
        if (auto found = byId.find(m_ids[size_t(at)]); found != byId.end()) {
            row.values = std::move(found->second);
            ++m_rowsRead;
        } else {
            row.values = std::vector<Variant>(m_def->EmptyRow().begin(), m_def->EmptyRow().end());
        }
        page.push_back(std::move(row));
    }
}

int32_t ListWindow::RowsHeld() const
{
    size_t rows = 0;
    for (const auto& [number, page] : m_pages)
        rows += page.rows.size();
    return int32_t(rows + m_made.size() + m_appended.size());
}

const ListWindow::Row* ListWindow::rowAt(int32_t position)
{
    if (position < 1 || position > m_stored)
        return nullptr;
    const int32_t at = position - 1;
    auto page = m_pages.find(at / PageRows);
    if (page == m_pages.end()) {
        readPage(at / PageRows);
        page = m_pages.find(at / PageRows);
        if (page == m_pages.end())
            return nullptr;
    }
    page->second.used = ++m_uses;
    const size_t r = size_t(at % PageRows);
    return r < page->second.rows.size() ? &page->second.rows[r] : nullptr;
}

// A page's rows are found by their places first (the order's values and the row id; an
// index serves them where the order is indexed), from the nearest known place before or
// after the page, or from the nearer end; then each row is read by its row id.
void ListWindow::readPage(int32_t number)
{
    const int32_t first = number * PageRows;
    const int32_t rows = std::min(PageRows, m_stored - first);
    if (rows <= 0)
        return;
    const int32_t last = first + rows - 1;
    if (m_sorted) {
        Page page;
        try {
            readSortedPage(first, rows, page.rows);
        } catch (const variant::VbError& e) {
            ReportError(e.number(), e.description(), m_def->ClassName(), QStringLiteral("LoadList"));
            page.rows.clear();
        }
        keepPage(number, std::move(page), rows);
        return;
    }

    // The nearest places strictly outside the page: a page read again (dropped, then shown
    // again) still has places held for its own ends, and the rows after such a place would
    // start one row late.
    auto before = m_places.lower_bound(first);
    const bool fromBefore = before != m_places.begin();
    if (fromBefore)
        --before;
    const int32_t skipForward = fromBefore ? first - before->first - 1 : first;
    const auto after = m_places.upper_bound(last);
    const bool fromAfter = after != m_places.end();
    const int32_t skipBackward = fromAfter ? after->first - last - 1 : m_stored - 1 - last;
    const bool backward = skipBackward < skipForward;

    QString from;
    std::vector<Variant> params;
    const std::vector<Variant>* place = backward ? (fromAfter ? &after->second : nullptr)
                                                 : (fromBefore ? &before->second : nullptr);
    if (place) {
        // Ascending, the rows after a place are the greater ones.
        const bool greater = backward == m_descending;
        from = QLatin1Char('(') + placeText() + (greater ? QStringLiteral(") > (") : QStringLiteral(") < ("));
        QStringList marks;
        for (const Variant& v : *place) {
            marks << QStringLiteral("?");
            params.push_back(v);
        }
        from += marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    params.push_back(Variant(rows));
    params.push_back(Variant(backward ? skipBackward : skipForward));

    Page page;
    const int32_t skip = backward ? skipBackward : skipForward;
    // Near a known place (or an end) the rows come whole with their places; far from one,
    // only the places are read past the rows skipped, and then each row by its row id.
    const bool whole = skip <= PageRows;
    try {
        ado::Recordset rs;
        rs.OpenForward(QStringLiteral("Select ") + placeText() + (whole ? QStringLiteral(", a.*") : QString())
                           + QStringLiteral(" From ") + m_def->ListSourceText() + QStringLiteral(" a") + whereText(from)
                           + orderText(backward) + QStringLiteral(" LIMIT ? OFFSET ?"),
                       *SharedConnection(), params);
        const int n = int(m_order.size()) + 1;
        while (!rs.Eof()) {
            Row row;
            for (int i = 0; i < n; ++i)
                row.place.push_back(rs.Fields().Item(i).Value());
            if (whole) {
                row.values = BusinessBase::ListedRowValues(rs, *m_def);
                ++m_rowsRead;
            }
            page.rows.push_back(std::move(row));
            rs.MoveNext();
        }
        rs.Close();
        if (backward)
            std::reverse(page.rows.begin(), page.rows.end());
        const QString statement = QStringLiteral("Select * From ") + m_def->ListSourceText() + QStringLiteral(" a WHERE a.rowid=?");
        for (Row& row : page.rows) {
            if (whole)
                continue;
            ado::Recordset one;
            one.OpenForward(statement, *SharedConnection(), {row.place.back()});
            if (!one.Eof())
                row.values = BusinessBase::ListedRowValues(one, *m_def);
            else
                row.values = std::vector<Variant>(m_def->EmptyRow().begin(), m_def->EmptyRow().end());
            one.Close();
            ++m_rowsRead;
        }
    } catch (const variant::VbError& e) {
        ReportError(e.number(), e.description(), m_def->ClassName(), QStringLiteral("LoadList"));
        page.rows.clear();
    }
    page.rows.resize(size_t(rows), Row{std::vector<Variant>(m_def->EmptyRow().begin(), m_def->EmptyRow().end()), {}});

    // The places of the page's ends, for the pages next to it.
    for (const int32_t at : {first, last}) {
        const Row& row = page.rows[size_t(at - first)];
        if (!row.place.empty() && !AnyNull(row.place))
            m_places[at] = row.place;
    }
    if (m_places.size() > KeptPlaces)
        m_places.clear();
    keepPage(number, std::move(page), rows);
}

// Keeps a page read (its rows filled up to `rows` with empty ones), dropping the page used
// longest ago beyond the pages kept.
void ListWindow::keepPage(int32_t number, Page page, int32_t rows)
{
    page.rows.resize(size_t(rows), Row{std::vector<Variant>(m_def->EmptyRow().begin(), m_def->EmptyRow().end()), {}});
    page.used = ++m_uses;
    m_pages[number] = std::move(page);
    while (m_pages.size() > KeptPages) {
        auto oldest = std::min_element(m_pages.begin(), m_pages.end(),
                                       [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        m_pages.erase(oldest);
    }
}

ListWindow::ItemPtr ListWindow::Item(int32_t position)
{
    if (position < 1 || position > Count())
        return nullptr;
    if (position > m_stored)
        return m_appended[size_t(position - m_stored - 1)];
    if (const auto made = m_made.find(position); made != m_made.end())
        return made->second;
    const Row* row = rowAt(position);
    if (!row)
        return nullptr;
    std::vector<Variant> values = row->values;
    ItemPtr item = m_prototype->MakeListed(values);
    m_made[position] = item;
    return item;
}

int32_t ListWindow::PositionOf(const QStringList& fields, const std::vector<Variant>& values)
{
    QStringList conditions;
    for (const QString& name : fields) {
        const int i = m_def->IndexOf(name);
        if (i < 0)
            return 0;
        conditions << QStringLiteral("a.[") + m_def->FieldAt(i).column + QStringLiteral("]=?");
    }
    try {
        ado::Recordset rs;
        rs.OpenForward(QStringLiteral("Select ") + placeText() + QStringLiteral(" From ") + m_def->ListSourceText()
                           + QStringLiteral(" a") + whereText(conditions.join(QStringLiteral(" AND "))) + orderText(false)
                           + QStringLiteral(" LIMIT 1"),
                       *SharedConnection(), values);
        if (rs.Eof())
            return 0;
        std::vector<Variant> place;
        for (int i = 0; i <= int(m_order.size()); ++i)
            place.push_back(rs.Fields().Item(i).Value());
        rs.Close();
        if (AnyNull(place))
            return 0;
        QStringList marks;
        for (size_t i = 0; i < place.size(); ++i)
            marks << QStringLiteral("?");
        const QString before = QLatin1Char('(') + placeText() + (m_descending ? QStringLiteral(") > (") : QStringLiteral(") < ("))
                               + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        const int32_t position = countWhere(before, place) + 1;
        return position <= m_stored ? position : 0;
    } catch (const variant::VbError&) {
        return 0;
    }
}

void ListWindow::SetData(int32_t Field, int32_t Record, const Variant& newData)
{
    if (ItemPtr added = SetListData(Item(Record), Count(), Field, Record, newData, [this] { return m_prototype->NewObject(); }))
        m_appended.push_back(added);
}

QString ListWindow::GetFieldName(int32_t Field)
{
    if (Field < 1 || Field > m_def->FieldCount())
        return QString();
    return m_def->FieldNames().at(Field - 1);
}

Variant ListWindow::GetData(int32_t Field, int32_t Record)
{
    if (Field < 1 || Field > m_def->FieldCount())
        return Variant::null();
    if (Record > m_stored || m_made.count(Record)) {
        const ItemPtr item = Item(Record);
        return item ? item->GetData(Field) : Variant::null();
    }
    // A row no record was made of reads as read, by its field's place.
    const Row* row = rowAt(Record);
    return row && size_t(Field) <= row->values.size() ? row->values[size_t(Field - 1)] : Variant::null();
}

void ListWindow::Delete(int32_t Record)
{
    if (ItemPtr item = Item(Record))
        item->Call(QStringLiteral("Delete"));
}

bool ListWindow::IsDeleted(int32_t Record)
{
    if (Record > m_stored && Record <= Count())
        return m_appended[size_t(Record - m_stored - 1)]->IsDeleted();
    const auto made = m_made.find(Record);
    return made != m_made.end() && made->second->IsDeleted();
}

bool ListWindow::HasChanges()
{
    for (const auto& [position, item] : m_made)
        if (item->IsDirty() || item->IsDeleted())
            return true;
    return std::any_of(m_appended.begin(), m_appended.end(), [](const ItemPtr& item) { return !item->IsDeleted(); });
}

// As the class's own list saves (a list of LoadList holding the records changed, marked
// deleted or added, in the list's order), so that a list that saves all or none does so
// here too; after a save that failed every record stays as the list's save left it.
bool ListWindow::Save()
{
    const std::shared_ptr<ListBase> changed = m_prototype->NewList();
    int32_t gone = 0, come = 0;
    for (const auto& [position, item] : m_made) {
        if (!item->IsDirty() && !item->IsDeleted())
            continue;
        gone += item->IsDeleted() && !item->IsNew();
        changed->AddSilently(item);
    }
    for (const ItemPtr& item : m_appended) {
        come += !item->IsDeleted();
        changed->AddSilently(item);
    }
    if (changed->Count() > 0 && !changed->Save())
        return false;
    readStoredAgain(m_stored - gone + come);
    return true;
}

// The table as stored, as many rows as the list knows it holds now (it counted them and
// saved its own changes), read again as shown.
void ListWindow::readStoredAgain(int32_t stored)
{
    m_stored = std::max(stored, 0);
    m_made.clear();
    m_appended.clear();
    forgetPages();
}

bool ListWindow::SortBy(int32_t Field, Order order)
{
    if (Field < 1 || Field > m_def->FieldCount() || HasChanges())
        return false;
    const QString column = QStringLiteral("a.[") + m_def->FieldAt(Field - 1).column + QLatin1Char(']');
    m_order = QStringList{order == Order::NumericAscending ? QStringLiteral("(") + column + QStringLiteral(" + 0)") : column};
    m_descending = order == Order::Descending;
    m_sorted = true;
    readStoredAgain(m_stored);
    return true;
}

} // namespace rekamor
