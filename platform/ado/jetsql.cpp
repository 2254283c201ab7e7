/*
 * Turns a statement in Jet's SQL dialect into SQL that SQLite can run, and recognises text that
 * calls a saved query by name with literal arguments. Rewrite cuts the statement into tokens,
 * notes which ones are not blanks, and then writes every token back in its SQLite spelling in one
 * pass, looking at neighbouring tokens to decide what a word, string or parameter means.
 * SchemaInfo has to be filled through addColumn beforehand, because it tells which columns hold
 * dates and which have a collation; with no schema those adjustments do not happen. Rewrite
 * reports bad input by throwing SqlError, while ParseSavedQueryCall answers false.
 */
#include "jetsql.h"

#include "ado/errors.h"
#include "jetdate.h"
#include "jetfunctions.h"

namespace ado::jet {

// Keys are lower-cased here and again in each lookup, which is what makes table and column names
// match without case. Adding the same column twice replaces its type, but an empty collation
// leaves an earlier one in place.
void SchemaInfo::addColumn(const QString& table, const QString& column, const QString& declaredType, bool isView,
                           const QString& collation)
{
    m_tables[table.toLower()].insert(column.toLower(), declaredType);
    if (isView)
        m_views.insert(table.toLower());
    if (!collation.isEmpty())
        m_collations[table.toLower()].insert(column.toLower(), collation);
}

// An unknown table or column gives an empty string, the same answer as a column that has no
// collation.
QString SchemaInfo::collation(const QString& table, const QString& column) const
{
    return m_collations.value(table.toLower()).value(column.toLower());
}

bool SchemaInfo::isDateColumn(const QString& table, const QString& column) const
{
    const auto t = m_tables.constFind(table.toLower());
    if (t == m_tables.constEnd())
        return false;
    const auto c = t->constFind(column.toLower());
    return c != t->constEnd() && IsDateType(*c);
}

// Goes by the declared type's text: DATE and DATETIME match by prefix, while TIME must be the
// whole type, so TIMESTAMP does not count as a date.
bool IsDateType(const QString& declaredType)
{
    const QString t = declaredType.trimmed().toUpper();
    return t.startsWith(QLatin1String("DATE")) || t == QLatin1String("TIME");
}

namespace {

using Kind = TokenKind;

SqlError SyntaxError(const QString& what, const QString& sql)
{
    // Both values go in through one arg call on purpose. Chained calls would substitute again
    // inside the inserted statement if it held something like %2.
    return {ErrCommandSyntax, QStringLiteral("Syntax error in %1 in query expression '%2'.").arg(what, sql), QStringLiteral("3075")};
}

bool IsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

} // namespace

// Splits the whole statement without dropping anything: each token's text is the exact source
// slice, so joining the texts gives the statement back. The value holds the decoded form: the name
// without brackets, the string without quotes, or the date as storage text. Throws SqlError on an
// unclosed string or name and on a bad date literal.
std::vector<Token> Tokenize(const QString& sql)
{
    std::vector<Token> out;
    const int n = int(sql.size());
    int i = 0;
    // Reads from the opening quote at start and returns the index just past the closing one with
    // the decoded content, or -1 when the text ends first. A doubled quote stands for one, so
    // 'it''s' yields it's, but a bracketed name ends at its first ].
    auto closeQuoted = [&](QChar q, int start) -> std::pair<int, QString> {
        QString value;
        int j = start + 1;
        while (j < n) {
            if (sql[j] == q) {
                if (q != QLatin1Char(']') && j + 1 < n && sql[j + 1] == q) {
                    value += q;
                    j += 2;
                    continue;
                }
                return {j + 1, value};
            }
            value += sql[j++];
        }
        return {-1, value};
    };
    while (i < n) {
        const QChar c = sql[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            out.push_back({Kind::Space, sql.mid(start, i - start), {}});
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // A line comment becomes a Space token, so quotes or question marks inside it are
            // never taken for strings or parameters. The newline stays outside the token and so
            // still ends the comment in the output.
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            out.push_back({Kind::Space, sql.mid(start, i - start), {}});
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const auto [end, value] = closeQuoted(c, i);
            if (end < 0)
                throw SyntaxError(QStringLiteral("string"), sql);
            out.push_back({Kind::String, sql.mid(start, end - start), value});
            i = end;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const auto [end, value] = closeQuoted(c == QLatin1Char('[') ? QLatin1Char(']') : c, i);
            if (end < 0)
                throw SyntaxError(QStringLiteral("name"), sql);
            out.push_back({Kind::Name, sql.mid(start, end - start), value});
            i = end;
        } else if (c == QLatin1Char('#')) {
            // A date literal runs to the next # and must parse at once. Its value is already
            // storage text, so later steps need no column to know that it is a date.
            const int end = int(sql.indexOf(QLatin1Char('#'), i + 1));
            DateTimeParts parts;
            if (end < 0 || !ParseDateText(sql.mid(i + 1, end - i - 1), &parts))
                throw SqlError{ErrCommandSyntax,
                               QStringLiteral("Syntax error in date in query expression '%1'.").arg(sql.mid(i, end < 0 ? n - i : end - i + 1)),
                               QStringLiteral("3075")};
            out.push_back({Kind::DateLit, sql.mid(start, end + 1 - start), StorageText(parts)});
            i = end + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && sql[i].isDigit())
                ++i;
            if (i < n && sql[i] == QLatin1Char('.'))
                for (++i; i < n && sql[i].isDigit(); ++i) {}
            // An e belongs to the number only when a digit, or a sign and a digit, follows. 1.5e-3
            // is one token, while 2e becomes the number 2 and the word e.
            if (i + 1 < n && (sql[i] == QLatin1Char('e') || sql[i] == QLatin1Char('E'))
                && (sql[i + 1].isDigit() || ((sql[i + 1] == QLatin1Char('+') || sql[i + 1] == QLatin1Char('-')) && i + 2 < n && sql[i + 2].isDigit()))) {
                i += 2;
                while (i < n && sql[i].isDigit())
                    ++i;
            }
            out.push_back({Kind::Number, sql.mid(start, i - start), {}});
        } else if (IsWordStart(c)) {
            while (i < n && IsWordChar(sql[i]))
                ++i;
            out.push_back({Kind::Word, sql.mid(start, i - start), sql.mid(start, i - start)});
        } else {
            Kind k = Kind::Op;
            int len = 1;
            // Two-character operators are tried first. If <> came out as two tokens, the column in
            // d <> '...' would no longer stand right before the comparison, and isDateContext
            // would miss it.
            const QString two = sql.mid(i, 2);
            if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")
                || two == QLatin1String("!=") || two == QLatin1String("==") || two == QLatin1String("||"))
                len = 2;
            else if (c == QLatin1Char('?'))
                k = Kind::Param;
            else if (c == QLatin1Char('('))
                k = Kind::Open;
            else if (c == QLatin1Char(')'))
                k = Kind::Close;
            else if (c == QLatin1Char(','))
                k = Kind::Comma;
            else if (c == QLatin1Char('.'))
                k = Kind::Dot;
            else if (c == QLatin1Char(';'))
                k = Kind::Semicolon;
            else if (!QStringLiteral("=<>+-*/&%^|!~\\").contains(c))
                k = Kind::Other;
            i += len;
            out.push_back({k, sql.mid(start, len), {}});
        }
    }
    return out;
}

namespace {

// Matches bare words only, so a bracketed [select] or a string 'select' is never taken for the
// keyword.
bool Is(const Token& t, const char* word)
{
    return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Words followed by "(" that are not function calls.
bool IsKeyword(const QString& w)
{
    // Entries must be lower case, since the lookup lower-cases the word. The set also decides
    // through IsNameToken what may be a bare column, table or alias, so adding a word here changes
    // more than function calls.
    static const QSet<QString> words = {
        QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("and"),
        QStringLiteral("or"), QStringLiteral("not"), QStringLiteral("in"), QStringLiteral("values"),
        QStringLiteral("exists"), QStringLiteral("as"), QStringLiteral("on"), QStringLiteral("join"),
        QStringLiteral("using"), QStringLiteral("when"), QStringLiteral("then"), QStringLiteral("else"),
        QStringLiteral("case"), QStringLiteral("like"), QStringLiteral("between"), QStringLiteral("is"),
        QStringLiteral("all"), QStringLiteral("any"), QStringLiteral("some"), QStringLiteral("distinct"),
        QStringLiteral("by"), QStringLiteral("set"), QStringLiteral("into"), QStringLiteral("union"),
        QStringLiteral("having"), QStringLiteral("group"), QStringLiteral("order"), QStringLiteral("inner"),
        QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("outer"), QStringLiteral("cross"),
        QStringLiteral("full"), QStringLiteral("natural"), QStringLiteral("limit"), QStringLiteral("end"),
        QStringLiteral("escape"), QStringLiteral("delete"), QStringLiteral("update"), QStringLiteral("insert"),
        QStringLiteral("table"), QStringLiteral("asc"), QStringLiteral("desc"), QStringLiteral("with"),
        QStringLiteral("null"), QStringLiteral("mod"), QStringLiteral("distinctrow"),
    };
    return words.contains(w.toLower());
}

bool IsComparison(const Token& t)
{
    static const QSet<QString> ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral(">"),
                                      QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("!="), QStringLiteral("==")};
    return t.kind == Kind::Op && ops.contains(t.text);
}

// A bracketed name is a name even when it spells a keyword, so [order] passes and a bare order
// does not.
bool IsNameToken(const Token& t)
{
    return t.kind == Kind::Name || (t.kind == Kind::Word && !IsKeyword(t.text));
}

// Double quotes are SQLite's standard form for names. A quote inside the name is doubled, so a"b
// becomes "a""b".
QString Quoted(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A text literal for SQLite. SQLite reads a statement only up to a NUL, so a NUL inside
// the text is spelled char(0) between the quoted pieces.
QString TextLiteral(const QString& value)
{
    QStringList pieces = value.split(QChar(0));
    for (QString& q : pieces) {
        q.replace(QLatin1Char('\''), QLatin1String("''"));
        q = QLatin1Char('\'') + q + QLatin1Char('\'');
    }
    if (pieces.size() == 1)
        return pieces.front();
    // The parentheses keep the joined pieces one operand beside whatever operator stands next to
    // them. Text a, NUL, b gives ('a'||char(0)||'b').
    return QLatin1Char('(') + pieces.join(QLatin1String("||char(0)||")) + QLatin1Char(')');
}

// Holds one statement for one rewrite. The constructor gathers the tokens and what the statement
// says about tables and inserted columns, and run then produces the output. Positions named s are
// indexes into m_sig, which skips blanks; positions named i are indexes into m_tokens.
class Rewriter {
public:
    Rewriter(const QString& sql, const SchemaInfo* schema) : m_sql(sql), m_schema(schema), m_tokens(Tokenize(sql))
    {
        for (int i = 0; i < int(m_tokens.size()); ++i)
            if (m_tokens[size_t(i)].kind != Kind::Space)
                m_sig.push_back(i);
        // Any word or name that matches a known table counts as a table of the statement, wherever
        // it stands. mapInsertColumns must run afterwards, because it replaces this set for an
        // INSERT with a column list.
        if (m_schema)
            for (int ti : m_sig) {
                const Token& t = m_tokens[size_t(ti)];
                if ((t.kind == Kind::Word || t.kind == Kind::Name) && m_schema->hasTable(t.value))
                    m_tables.insert(t.value.toLower());
            }
        mapInsertColumns();
    }

    // Builds two versions side by side: the plain statement and, for a SELECT from a single table,
    // one that also returns the row id as its first column. That second version and singleTable
    // are filled only when singleTableQualifier accepts the statement.
    Rewritten run()
    {
        Rewritten r;
        const bool ddl = !m_sig.empty() && (Is(sig(0), "create") || Is(sig(0), "drop") || Is(sig(0), "alter"));
        r.isSelect = !m_sig.empty() && Is(sig(0), "select");
        const int selectInsertAfter = r.isSelect ? singleTableQualifier(&r.singleTable) : -1;
        QString out;
        QString withRowid;
        std::vector<bool> dropped(m_tokens.size(), false);
        for (int s = 0; s < int(m_sig.size()); ++s) {
            const Token& t = sig(s);
            if (Is(t, "delete") && s + 1 < int(m_sig.size()) && sig(s + 1).text == QLatin1String("*"))
                dropped[size_t(m_sig[size_t(s + 1)])] = true;
        }
        int s = -1;
        for (int i = 0; i < int(m_tokens.size()); ++i) {
            const Token& t = m_tokens[size_t(i)];
            QString piece;
            // s is advanced before dropped tokens are skipped, so it stays equal to the token's
            // index in m_sig, on which all the neighbour lookups depend.
            if (t.kind != Kind::Space)
                ++s;
            if (dropped[size_t(i)]) {
                // "DELETE * FROM": the star and the blank after it go.
                if (i + 1 < int(m_tokens.size()) && m_tokens[size_t(i + 1)].kind == Kind::Space)
                    dropped[size_t(i + 1)] = true;
                continue;
            }
            switch (t.kind) {
            case Kind::Name:
                piece = Quoted(t.value);
                break;
            case Kind::String:
                piece = stringPiece(s, t);
                break;
            case Kind::DateLit:
                piece = TextLiteral(t.value);
                break;
            case Kind::Param:
                // One flag is pushed for each ?, including false ones, so the list lines up with
                // the parameters in statement order.
                r.dateParams.push_back(isDateContext(s));
                piece = t.text;
                break;
            case Kind::Op:
                // In SQLite & is a bitwise operator on integers, so joining text has to be written
                // as ||.
                piece = t.text == QLatin1String("&") ? QStringLiteral("||") : t.text;
                break;
            case Kind::Word:
                // In CREATE, DROP and ALTER a word before a parenthesis is a table name or a type
                // such as VARCHAR(50), which wordPiece would reject as an undefined function.
                piece = ddl ? t.text : wordPiece(s, t);
                break;
            case Kind::Close:
                // The suffix is there only if keepCollation stored one when the matching call's
                // name was written, which happens earlier in this same loop.
                piece = t.text + m_closeSuffix.value(s);
                break;
            default:
                piece = t.text;
            }
            out += piece;
            withRowid += piece;
            // s keeps its value on the blanks after a token, so without the kind test the column
            // would be added again after the blank that follows SELECT. The test also covers
            // leading blanks, where s and selectInsertAfter can both be -1.
            if (s == selectInsertAfter && t.kind != Kind::Space)
                withRowid += QStringLiteral(" %1.rowid AS \"%2\",").arg(m_qualifier, QLatin1String(RowidColumn));
        }
        r.sql = out;
        if (!r.singleTable.isEmpty())
            r.sqlWithRowid = withRowid;
        return r;
    }

private:
    const Token& sig(int s) const { return m_tokens[size_t(m_sig[size_t(s)])]; }
    bool has(int s) const { return s >= 0 && s < int(m_sig.size()); }

    // Gives a bare word's SQLite spelling. Function calls are looked up and their argument count
    // checked here, so a wrong name or count fails with a Jet error number before SQLite sees the
    // statement.
    QString wordPiece(int s, const Token& t)
    {
        // A word after a dot is a column's name, so t.True has to stay a name and not become -1.
        const bool afterDot = has(s - 1) && sig(s - 1).kind == Kind::Dot;
        const bool call = has(s + 1) && sig(s + 1).kind == Kind::Open && !afterDot;
        const bool joinWord = Is(t, "left") || Is(t, "right");   // Left( and Right( are functions
        // The word after INTO is left out because the table in INSERT INTO t (a) is followed by a
        // parenthesis just like a function.
        if (call && (joinWord || !IsKeyword(t.text)) && !(has(s - 1) && Is(sig(s - 1), "into"))) {
            const JetFunction* f = FindJetFunction(t.text);
            if (!f)
                throw SqlError{ErrCommandSyntax, QStringLiteral("Undefined function '%1' in expression.").arg(t.text), QStringLiteral("3085")};
            const int args = argumentCount(s + 1);
            if (args < f->minArgs || args > f->maxArgs)
                throw SqlError{ErrCommandSyntax,
                               QStringLiteral("Wrong number of arguments used with function in query expression '%1'.").arg(t.text),
                               QStringLiteral("3075")};
            return QString::fromLatin1(f->sqlName).prepend(keepCollation(s, t));
        }
        if (afterDot || call)
            return t.text;
        if (Is(t, "true"))
            return QStringLiteral("-1");
        if (Is(t, "false"))
            return QStringLiteral("0");
        if (Is(t, "mod"))
            return QStringLiteral("%");
        if (Is(t, "distinctrow"))
            return QStringLiteral("DISTINCT");
        return t.text;
    }

    // A SQLite function's result compares as binary text, whatever its argument did. Left,
    // Right and Mid of a table column take the column's collation back: "(" goes before
    // the call and " COLLATE x)" after its ")" (the text returned is the prefix).
    QString keepCollation(int s, const Token& t)
    {
        if (!m_schema || !(Is(t, "left") || Is(t, "right") || Is(t, "mid")))
            return {};
        // s + 1 is the opening parenthesis. For Left(t.Name, 3) the first argument starts at t and
        // the step over the dot moves a to Name. A comma must follow directly, so an argument that
        // is an expression gets no collation.
        int a = s + 2;   // the first argument: a column, bare or qualified
        if (has(a + 2) && sig(a + 1).kind == Kind::Dot)
            a += 2;
        if (!has(a + 1) || !IsNameToken(sig(a)) || sig(a + 1).kind != Kind::Comma)
            return {};
        QString collation;
        for (const QString& table : m_tables)
            if (collation.isEmpty())
                collation = m_schema->collation(table, sig(a).value);
        // Binary comparison is what a function's result gets anyway, so nothing needs adding.
        if (collation.isEmpty() || collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0)
            return {};
        int depth = 0;
        // Finds the parenthesis that closes this call, passing over nested ones, and leaves the
        // suffix there for run to write. With a NOCASE column, Left(Name, 3) gets "(" before the
        // call and " COLLATE NOCASE)" after it.
        for (int c = s + 1; has(c); ++c) {
            if (sig(c).kind == Kind::Open)
                ++depth;
            else if (sig(c).kind == Kind::Close && --depth == 0) {
                m_closeSuffix.insert(c, QStringLiteral(" COLLATE ") + collation + QLatin1Char(')'));
                return QStringLiteral("(");
            }
        }
        return {};
    }

    // Arguments of the call whose "(" is at significant index `open`.
    int argumentCount(int open) const
    {
        int depth = 0;
        int args = 0;
        for (int s = open; has(s); ++s) {
            const Token& t = sig(s);
            if (t.kind == Kind::Open) {
                ++depth;
            } else if (t.kind == Kind::Close) {
                if (--depth == 0)
                    return args;
            } else {
                if (depth == 1 && args == 0)
                    args = 1;
                if (depth == 1 && t.kind == Kind::Comma)
                    ++args;
            }
        }
        throw SyntaxError(QStringLiteral("function call"), m_sql);
    }

    // Text compared with or inserted into a date column is turned into storage text, so that it
    // matches the stored form. Text that does not parse as a date there is a type mismatch error;
    // elsewhere it stays an ordinary string.
    QString stringPiece(int s, const Token& t) const
    {
        if (!isDateContext(s))
            return TextLiteral(t.value);
        DateTimeParts parts;
        if (!ParseDateText(t.value, &parts))
            throw SqlError{ErrTypeMismatchCriteria, QStringLiteral("Data type mismatch in criteria expression."), QStringLiteral("3464")};
        return TextLiteral(StorageText(parts));
    }

    // The column named by the significant token at s (the last part of "a.[col]").
    QString columnAt(int s) const
    {
        if (!has(s) || !IsNameToken(sig(s)))
            return {};
        return sig(s).value;
    }

    // One table of the statement declaring this column as a date is enough. The qualifier before
    // the column is not consulted.
    bool isDateColumn(const QString& column) const
    {
        if (column.isEmpty() || !m_schema)
            return false;
        for (const QString& table : m_tables)
            if (m_schema->isDateColumn(table, column))
                return true;
        return false;
    }

    // Whether the literal or parameter at significant index s stands for a date column's value.
    bool isDateContext(int s) const
    {
        if (!m_schema)
            return false;
        // Inserted values are checked first, since their column is known only by position and not
        // by a neighbouring token.
        const auto ins = m_insertColumns.constFind(s);
        if (ins != m_insertColumns.constEnd())
            return isDateColumn(*ins);
        // The = in UPDATE t SET d = ? also passes as a comparison, so assigned values are covered
        // by the same test.
        if (has(s - 1) && IsComparison(sig(s - 1)))
            return isDateColumn(columnAt(s - 2));
        if (has(s + 1) && IsComparison(sig(s + 1))) {
            // With the value on the left, as in ? = t.d, the column's name is the last part after
            // the dots, so c moves from t to d.
            int c = s + 2;
            while (has(c + 2) && sig(c + 1).kind == Kind::Dot)
                c += 2;
            return isDateColumn(columnAt(c));
        }
        if (has(s - 1) && Is(sig(s - 1), "between"))
            return isDateColumn(columnAt(s - 2));
        // For d BETWEEN x AND y with y at s, AND is at s - 1, x at s - 2, BETWEEN at s - 3 and d
        // at s - 4. This relies on x being a single token.
        if (has(s - 3) && Is(sig(s - 1), "and") && Is(sig(s - 3), "between"))
            return isDateColumn(columnAt(s - 4));
        return false;
    }

    // INSERT INTO t (c1, c2) VALUES (v1, v2): which column each single-token value goes to.
    void mapInsertColumns()
    {
        if (m_sig.size() < 4 || !Is(sig(0), "insert") || !Is(sig(1), "into"))
            return;
        // Index 2 is the table, so a column list has to open at index 3. Without one the values
        // cannot be matched to names and nothing is mapped.
        int s = 3;
        if (!has(s) || sig(s).kind != Kind::Open)
            return;
        QStringList columns;
        for (++s; has(s) && sig(s).kind != Kind::Close; ++s)
            if (IsNameToken(sig(s)))
                columns << sig(s).value;
        ++s;
        if (!has(s) || !Is(sig(s), "values") || !has(s + 1) || sig(s + 1).kind != Kind::Open)
            return;
        int arg = 0;
        int depth = 0;
        int argStart = s + 2;
        for (s = s + 1; has(s); ++s) {
            const Token& t = sig(s);
            if (t.kind == Kind::Open) {
                ++depth;
            } else if ((t.kind == Kind::Close && depth == 1) || (t.kind == Kind::Comma && depth == 1)) {
                // Only a value made of one token is mapped, as an expression has no single literal
                // to convert. In INSERT INTO t (a, b) VALUES (?, 'x') the ? is at 10 and the comma
                // at 11, so 10 maps to a; 'x' at 12 maps to b.
                if (s - argStart == 1 && arg < columns.size())
                    m_insertColumns.insert(argStart, columns[arg]);
                ++arg;
                argStart = s + 1;
                if (t.kind == Kind::Close)
                    break;
            } else if (t.kind == Kind::Close) {
                --depth;
            }
        }
        // Only the target table may decide column types here, so the wider set gathered by the
        // constructor is replaced.
        if (m_schema)
            m_tables = {sig(2).value.toLower()};
    }

    // For "SELECT ... FROM onetable [alias] [WHERE/ORDER BY ...]": the table's name in
    // `table`, and the significant index after which the row id column goes (the SELECT).
    int singleTableQualifier(QString* table)
    {
        int depth = 0;
        int from = -1;
        for (int s = 0; has(s); ++s) {
            const Token& t = sig(s);
            if (t.kind == Kind::Open)
                ++depth;
            else if (t.kind == Kind::Close)
                --depth;
            else if (depth == 0 && (Is(t, "group") || Is(t, "union") || Is(t, "distinct") || Is(t, "distinctrow") || Is(t, "having")))
                return -1;
            else if (depth == 0 && from < 0 && Is(t, "from"))
                from = s;
        }
        if (from < 0 || !has(from + 1) || !IsNameToken(sig(from + 1)))
            return -1;
        int s = from + 2;
        QString qualifier = Quoted(sig(from + 1).value);
        if (has(s) && Is(sig(s), "as"))
            ++s;
        if (has(s) && IsNameToken(sig(s))) {
            // Once a table has an alias, SQLite accepts only the alias as its qualifier. FROM t AS
            // x therefore gives "x".rowid, while the reported table is still t.
            qualifier = Quoted(sig(s).value);
            ++s;
        }
        // A comma, a join or anything else after the table rules the statement out, because more
        // than one table may then supply the rows.
        if (has(s) && !(Is(sig(s), "where") || Is(sig(s), "order") || sig(s).kind == Kind::Semicolon))
            return -1;
        *table = sig(from + 1).value;
        m_qualifier = qualifier;
        return 0;
    }

    QString m_sql;
    const SchemaInfo* m_schema;
    std::vector<Token> m_tokens;
    // Indexes into m_tokens of the tokens that are not blanks, in order. Looking at neighbours
    // through it makes spacing and comments irrelevant.
    std::vector<int> m_sig;
    QSet<QString> m_tables;
    // Significant index of a single-token inserted value -> the column it goes to.
    QHash<int, QString> m_insertColumns;
    QHash<int, QString> m_closeSuffix;   // significant index of a ")" -> text that follows it
    QString m_qualifier;
};

} // namespace

// The schema may be null. Names, functions and operators are still rewritten then, but strings and
// parameters are not treated as dates and no collation is restored.
Rewritten Rewrite(const QString& jetSql, const SchemaInfo* schema)
{
    return Rewriter(jetSql, schema).run();
}

// Accepts a name, optionally after EXEC or EXECUTE, followed by literal values separated by
// commas. out may be null, and it is written only when the result is true.
bool ParseSavedQueryCall(const QString& sql, SavedQueryCall* out)
{
    static const char* const statements[] = {
        "select", "insert", "update", "delete", "create", "drop", "alter", "with", "pragma", "begin", "commit",
        "rollback", "savepoint", "release", "replace", "vacuum", "analyze", "attach", "detach", "reindex", "explain",
        "transform", "parameters",
    };
    // Ordinary statements are told by their first word, before any tokenising.
    int start = 0;
    while (start < sql.size() && sql[start].isSpace())
        ++start;
    int end = start;
    while (end < sql.size() && sql[end].isLetter())
        ++end;
    const QStringView first = QStringView(sql).mid(start, end - start);
    for (const char* word : statements)
        if (first.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return false;
    std::vector<Token> tokens;
    try {
        // Text that cannot be split into tokens is simply not a saved query call, so the error
        // stays here and the caller gets false.
        tokens = Tokenize(sql);
    } catch (const SqlError&) {
        return false;
    }
    // These point into tokens, which must not change while sig is in use.
    std::vector<const Token*> sig;
    for (const Token& t : tokens)
        if (t.kind != Kind::Space && t.kind != Kind::Semicolon)
            sig.push_back(&t);
    size_t s = 0;
    if (!sig.empty() && (Is(*sig[0], "exec") || Is(*sig[0], "execute")))
        s = 1;
    if (s >= sig.size() || !(sig[s]->kind == Kind::Name || sig[s]->kind == Kind::Word) || (sig[s]->kind == Kind::Word && IsKeyword(sig[s]->text)))
        return false;
    SavedQueryCall call;
    call.name = sig[s]->value;
    // True while a value may come next. It makes values and commas alternate: Name 1, 'x' gives
    // two arguments, while Name 1 2 fails at the 2 and Name , 1 fails at the comma.
    bool wantValue = true;
    for (++s; s < sig.size(); ++s) {
        const Token& t = *sig[s];
        if (t.kind == Kind::Comma && !wantValue) {
            wantValue = true;
            continue;
        }
        if (!wantValue)
            return false;
        if (t.kind == Kind::String || t.kind == Kind::DateLit)
            call.args.emplace_back(t.value);
        else if (t.kind == Kind::Number)
            call.args.emplace_back(t.text.contains(QLatin1Char('.')) || t.text.contains(QLatin1Char('e'), Qt::CaseInsensitive)
                                       ? QVariant(t.text.toDouble())
                                       : QVariant(t.text.toLongLong()));
        else if (Is(t, "null"))
            call.args.emplace_back();
        else
            return false;
        wantValue = false;
    }
    if (out)
        *out = call;
    return true;
}

} // namespace ado::jet
