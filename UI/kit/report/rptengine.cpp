/*
 * Builds one SQL query from a report definition and hands the rows to a ReportDocument. Opening
 * parses the record selection and the formula fields, so faulty text is refused before any query;
 * the setters may then replace these. run gathers the fields the layout needs, selects them in
 * that order, binds the selection's values and passes on copies of the definition and formulas.
 */
#include "kit/report/rptengine.h"
#include "kit/report/rptdata.h"

#include <QDir>

using variant::Variant;
using variant::VbError;

namespace report {

namespace {

// Keeps the order of first mention and drops repeats by key, so each field is one column of the
// query.
void addField(std::vector<FieldRef>& fields, const FieldRef& f)
{
    for (const FieldRef& have : fields)
        if (have.key() == f.key())
            return;
    fields.push_back(f);
}

// Parses a formula, naming the place it came from when it is faulty.
Formula parseFormula(const QString& text, const QString& where)
{
    try {
        return Formula::parse(text);
    } catch (const VbError& e) {
        // Number and source are passed on unchanged, so callers can still tell errors apart; only
        // the description gains the place.
        throw VbError(e.number(), where + QStringLiteral(": ") + e.description(), e.source());
    }
}

} // namespace

Report Report::open(const QString& path)
{
    // Callers name the file as the program folder followed by "\Name.Rpt".
    return fromDefinition(ReportDefinition::load(QDir::fromNativeSeparators(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')))));
}

Report Report::fromDefinition(ReportDefinition def)
{
    Report r;
    r.m_def = std::move(def);
    r.m_selection = parseFormula(r.m_def.selection, QStringLiteral("Record selection"));
    for (const FormulaDef& f : r.m_def.formulas)
        r.m_formulas.push_back(parseFormula(f.text, QStringLiteral("Formula field ") + f.name));
    return r;
}

void Report::setSelectionFormula(const QString& text)
{
    if (text.isEmpty())
        return;
    m_selection = parseFormula(text, QStringLiteral("Record selection"));
    // A field of a table the report does not read is refused now, not when it runs.
    std::vector<Variant> unused;
    // toSql asks readsTable about each field it meets, so it serves as the check; the SQL and the
    // bound values are dropped.
    m_selection.toSql(unused, [this](const QString& t) { return m_def.readsTable(t); });
}

QString Report::formulaFieldName(int index) const
{
    // Index 0 or one past the last makes at() throw std::out_of_range.
    return m_def.formulas.at(size_t(index - 1)).name;
}

QString Report::formulaText(int index) const
{
    return m_formulas.at(size_t(index - 1)).text();
}

void Report::setFormulaText(int index, const QString& text)
{
    // formulaFieldName checks the index before m_formulas is touched. The new formula is stored
    // last, so a refused text leaves the old one in force.
    Formula f = parseFormula(text, QStringLiteral("Formula field ") + formulaFieldName(index));
    for (const FieldRef& ref : f.fields())
        if (!m_def.readsTable(ref.table))
            throw VbError(ErrBadFormula,
                          QStringLiteral("Formula field %1: the report does not read table %2").arg(formulaFieldName(index), ref.table),
                          QStringLiteral("Report"));
    m_formulas[size_t(index - 1)] = std::move(f);
}

std::vector<FieldRef> Report::selectedFields() const
{
    std::vector<FieldRef> fields;
    if (m_def.grouped)
        addField(fields, m_def.groupBy);
    for (const ColumnDef& c : m_def.columns)
        if (c.formulaName.isEmpty())
            addField(fields, c.field);
    for (const OrderDef& o : m_def.orderBy)
        addField(fields, o.field);
    for (const QString& text : {m_def.title, m_def.subtitle, m_def.slipTitle, m_def.groupHeader})
        for (const FieldRef& f : templateFields(text))
            addField(fields, f);
    // Formulas are read as they now stand, so a field named only in a text given to setFormulaText
    // is fetched too. Fields used only in the record selection stay in the WHERE clause.
    for (const Formula& f : m_formulas)
        for (const FieldRef& ref : f.fields())
            addField(fields, ref);
    for (const FieldRef& f : fields)
        if (!m_def.readsTable(f.table))
            throw VbError(ErrBadDefinition,
                          QStringLiteral("Invalid report definition %1: it does not read table %2").arg(m_def.fileName, f.table),
                          QStringLiteral("Report"));
    return fields;
}

QString Report::selectSql(std::vector<Variant>& params) const
{
    const std::vector<FieldRef> fields = selectedFields();
    QStringList select;
    for (const FieldRef& f : fields)
        select << sqlFieldName(f);
    QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_def.from;
    const QString where = m_selection.toSql(params, [this](const QString& t) { return m_def.readsTable(t); });
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    QStringList order;
    // The group field must sort first, or one group's rows could be scattered and layOut would
    // start it several times.
    if (m_def.grouped)
        order << sqlFieldName(m_def.groupBy);
    for (const OrderDef& o : m_def.orderBy)
        order << sqlFieldName(o.field) + (o.descending ? QStringLiteral(" DESC") : QString());
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

std::shared_ptr<const ReportDocument> Report::run() const
{
    std::vector<Variant> params;
    const QString sql = selectSql(params);
    ReportData data;
    // Must match the order of the SELECT list. Both come from selectedFields, and nothing changes
    // between the two calls.
    data.fields = selectedFields();
    data.rows = fetchRows(m_connectionString, sql, params, int(data.fields.size()));
    return std::make_shared<const ReportDocument>(m_def, std::move(data), m_formulas);
}

} // namespace report
