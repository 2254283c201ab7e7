/*
 * Turns the text of a report definition into a ReportDefinition in two passes. The first splits
 * the text into numbered lines and puts the program's own lines in place of each "<name>"; the
 * second reads them one by one under the section heading last seen. Whatever depends on the whole
 * text, such as a column naming a formula, is checked only after the last line. Any fault raises
 * an error and no partly filled definition is returned. Lines must be registered with ProvideLines
 * before a definition naming them is parsed.
 */
#include "kit/report/rptdefinition.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>
#include <utility>

using variant::VbError;

namespace report {

namespace {

// Returns the error and leaves the throw to the caller. The message shows the file's name without
// its folder.
VbError definitionError(const QString& file, int line, const QString& what)
{
    return VbError(ErrBadDefinition,
                   QStringLiteral("Invalid report definition %1, line %2: %3").arg(QFileInfo(file).fileName()).arg(line).arg(what),
                   QStringLiteral("Report"));
}

// One {Table.Field}, as the formula parser reads it.
FieldRef parseFieldRef(const QString& text, const QString& file, int line)
{
    // The formula parser accepts whole expressions, so the result must hold a single field and the
    // text must also begin and end with a brace: "{Employee.NIP}+1" has one field but is refused.
    // A parser error falls through to the same message, which names the definition's line.
    try {
        const std::vector<FieldRef> f = Formula::parse(text).fields();
        if (f.size() == 1 && text.trimmed().startsWith(QLatin1Char('{')) && text.trimmed().endsWith(QLatin1Char('}')))
            return f.front();
    } catch (const VbError&) {
    }
    throw definitionError(file, line, QStringLiteral("\"%1\" is not a field of the form {Table.Field}").arg(text));
}

// Created at first use, so lines can be registered even while other static objects are being set
// up. The names are case-sensitive, unlike section names and keys.
std::map<QString, std::function<QStringList()>>& providers()
{
    static std::map<QString, std::function<QStringList()>> given;
    return given;
}

} // namespace

// A second call under the same name replaces the first. The function itself is kept and runs again
// at each parse that meets the name.
void ProvideLines(const QString& name, std::function<QStringList()> lines)
{
    providers()[name] = std::move(lines);
}

bool ReportDefinition::readsTable(const QString& table) const
{
    for (const QString& t : tables)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A name starts with a letter or underscore, so "{@kriteria}" never matches. "Departemen:
// {Employee.Dept}" gives the one pair Employee, Dept; a field shown twice is listed twice.
std::vector<FieldRef> templateFields(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\{\\s*([A-Za-z_][A-Za-z0-9_ ]*)\\.([A-Za-z_][A-Za-z0-9_ ]*)\\}"));
    std::vector<FieldRef> out;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(1).trimmed(), m.captured(2).trimmed()});
    }
    return out;
}

ReportDefinition ReportDefinition::load(const QString& path)
{
    QFile file(path);
    // A folder, or a file that exists but cannot be opened, gives the same error as a missing
    // file.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw VbError(ErrReportFileNotFound, QStringLiteral("Report file not found: %1").arg(path), QStringLiteral("Report"));
    return parse(QString::fromUtf8(file.readAll()), path);
}

ReportDefinition ReportDefinition::parse(const QString& text, const QString& fileName)
{
    ReportDefinition def;
    def.fileName = fileName;
    QString section;
    int lineNo = 0;
    bool sawReport = false;
    // The file's lines, each "<name>" replaced by the program's lines of that name.
    std::vector<std::pair<int, QString>> lines;
    for (QString raw : text.split(QLatin1Char('\n'))) {
        ++lineNo;
        const QString line = raw.remove(QLatin1Char('\r')).trimmed();
        if (!(line.startsWith(QLatin1Char('<')) && line.endsWith(QLatin1Char('>')))) {
            lines.emplace_back(lineNo, line);
            continue;
        }
        const QString name = line.mid(1, line.size() - 2).trimmed();
        const auto given = providers().find(name);
        if (given == providers().end())
            throw definitionError(fileName, lineNo, QStringLiteral("no lines named <%1>").arg(name));
        // Provided lines carry the number of the "<name>" line, so a fault in one points to a
        // place in the file. They are not expanded again: a "<name>" among them is read as an
        // ordinary line.
        for (const QString& provided : given->second())
            lines.emplace_back(lineNo, provided.trimmed());
    }
    for (const auto& [number, line] : lines) {
        // Keeps lineNo on the line being read; after the loop it holds the last line's number,
        // which the closing checks report.
        lineNo = number;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                throw definitionError(fileName, lineNo, QStringLiteral("section name without its closing bracket"));
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            if (section == QLatin1String("report"))
                sawReport = true;
            else if (section == QLatin1String("group"))
                def.grouped = true;
            else if (section != QLatin1String("formulas") && section != QLatin1String("columns"))
                throw definitionError(fileName, lineNo, QStringLiteral("unknown section [%1]").arg(section));
            continue;
        }
        // Columns come before the search for "=", since a column line needs none.
        if (section == QLatin1String("columns")) {
            const QStringList cells = line.split(QLatin1Char('|'));
            if (cells.size() < 2 || cells.size() > 7)
                throw definitionError(fileName, lineNo,
                                      QStringLiteral("a column is: source | caption | width | align | format | total | shown"));
            // Cells left off at the end read as empty and keep the defaults: "{Employee.NIP} |
            // NIP" gives a left-aligned column of width 25 without a total.
            auto cell = [&](int i) { return i < cells.size() ? cells[i].trimmed() : QString(); };
            ColumnDef col;
            const QString source = cell(0);
            // For "{@net}", six characters long, mid(2, 3) leaves "net". Whether such a formula
            // exists is checked at the end.
            if (source.startsWith(QStringLiteral("{@")) && source.endsWith(QLatin1Char('}')))
                col.formulaName = source.mid(2, source.size() - 3).trimmed();
            else
                col.field = parseFieldRef(source, fileName, lineNo);
            col.caption = cell(1);
            if (!cell(2).isEmpty()) {
                bool ok = false;
                col.widthMm = cell(2).toDouble(&ok);
                if (!ok || col.widthMm <= 0)
                    throw definitionError(fileName, lineNo, QStringLiteral("bad width \"%1\"").arg(cell(2)));
            }
            const QString align = cell(3).toLower();
            if (align == QLatin1String("right"))
                col.align = Qt::AlignRight;
            else if (align == QLatin1String("center"))
                col.align = Qt::AlignHCenter;
            else if (!align.isEmpty() && align != QLatin1String("left"))
                throw definitionError(fileName, lineNo, QStringLiteral("bad alignment \"%1\"").arg(cell(3)));
            col.format = cell(4);
            const QString total = cell(5).toLower();
            if (total == QLatin1String("sum"))
                col.total = ColumnDef::Total::Sum;
            else if (total == QLatin1String("count"))
                col.total = ColumnDef::Total::Count;
            else if (!total.isEmpty())
                throw definitionError(fileName, lineNo, QStringLiteral("bad total \"%1\"").arg(cell(5)));
            const QString shown = cell(6).toLower();
            col.onlyNonZero = shown == QLatin1String("nonzero");
            if (!col.onlyNonZero && !shown.isEmpty())
                throw definitionError(fileName, lineNo, QStringLiteral("bad shown \"%1\"").arg(cell(6)));
            def.columns.push_back(col);
            continue;
        }
        // Only the first "=" separates, so the value may hold more: "Selection =
        // {Employee.Dept}='A'" keeps "{Employee.Dept}='A'" whole. A line with no name before the
        // "=", or standing before any section, is refused.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || section.isEmpty())
            throw definitionError(fileName, lineNo, QStringLiteral("\"name = value\" expected"));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        const QString k = key.toLower();
        // Formula names are free, so this section takes any key. What is neither [Formulas] nor
        // [Group] from here on belongs to [Report], the only section left.
        if (section == QLatin1String("formulas")) {
            def.formulas.push_back({key, value});
        } else if (section == QLatin1String("group")) {
            if (k == QLatin1String("by"))
                def.groupBy = parseFieldRef(value, fileName, lineNo);
            else if (k == QLatin1String("header"))
                def.groupHeader = value;
            else
                throw definitionError(fileName, lineNo, QStringLiteral("unknown key \"%1\"").arg(key));
        } else if (k == QLatin1String("title")) {
            def.title = value;
        } else if (k == QLatin1String("subtitle")) {
            def.subtitle = value;
        } else if (k == QLatin1String("orientation")) {
            // Portrait is the default and sets nothing; it is compared only so that a misspelled
            // value is refused. Layout works the same way with Table.
            if (value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
                def.landscape = true;
            else if (value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) != 0)
                throw definitionError(fileName, lineNo, QStringLiteral("orientation is Portrait or Landscape"));
        } else if (k == QLatin1String("layout")) {
            if (value.compare(QLatin1String("slip"), Qt::CaseInsensitive) == 0)
                def.slipLayout = true;
            else if (value.compare(QLatin1String("table"), Qt::CaseInsensitive) != 0)
                throw definitionError(fileName, lineNo, QStringLiteral("layout is Table or Slip"));
        } else if (k == QLatin1String("tables")) {
            // A further Tables line adds to the list, while a repeated Title or From replaces the
            // earlier value.
            for (const QString& t : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                def.tables << t.trimmed();
        } else if (k == QLatin1String("from")) {
            def.from = value;
        } else if (k == QLatin1String("selection")) {
            def.selection = value;
        } else if (k == QLatin1String("orderby")) {
            for (QString part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                part = part.trimmed();
                OrderDef o;
                if (part.endsWith(QLatin1String(" desc"), Qt::CaseInsensitive)) {
                    o.descending = true;
                    // Drops the five characters of " desc", so "{Employee.Nama} desc" leaves
                    // "{Employee.Nama}". Any other word after the field, "asc" included, fails in
                    // parseFieldRef.
                    part.chop(5);
                }
                o.field = parseFieldRef(part, fileName, lineNo);
                def.orderBy.push_back(o);
            }
        } else if (k == QLatin1String("sliptitle")) {
            def.slipTitle = value;
        } else if (k == QLatin1String("slipcolumns")) {
            bool ok = false;
            def.slipColumns = value.toInt(&ok);
            if (!ok || def.slipColumns < 1 || def.slipColumns > 4)
                throw definitionError(fileName, lineNo, QStringLiteral("SlipColumns is 1 to 4"));
        } else {
            throw definitionError(fileName, lineNo, QStringLiteral("unknown key \"%1\"").arg(key));
        }
    }
    if (!sawReport || def.tables.isEmpty())
        throw definitionError(fileName, lineNo, QStringLiteral("the [Report] section with its Tables is missing"));
    if (def.columns.empty())
        throw definitionError(fileName, lineNo, QStringLiteral("the report has no [Columns]"));
    // The heading alone sets grouped, so a [Group] whose By never came is caught here by its empty
    // table name.
    if (def.grouped && def.groupBy.table.isEmpty())
        throw definitionError(fileName, lineNo, QStringLiteral("[Group] without By"));
    // Done after all lines are read, so [Columns] may stand before [Formulas]. Only column sources
    // are checked here, not the {@formula} names inside text templates.
    for (const ColumnDef& c : def.columns) {
        if (c.formulaName.isEmpty())
            continue;
        bool known = false;
        for (const FormulaDef& f : def.formulas)
            known = known || f.name.compare(c.formulaName, Qt::CaseInsensitive) == 0;
        if (!known)
            throw definitionError(fileName, lineNo, QStringLiteral("unknown formula field {@%1}").arg(c.formulaName));
    }
    // Relies on the check above that Tables is not empty. The brackets let a table name contain
    // spaces; a From written in the definition is used as it stands.
    if (def.from.isEmpty())
        def.from = QLatin1Char('[') + def.tables.front() + QLatin1Char(']');
    return def;
}

} // namespace report
