/*
 * Parses formula text into a tree and either turns the tree into SQL with bound values or
 * evaluates it for one row. Parser reads one token ahead and descends from the loosest operator to
 * the tightest, building nodes that do not change afterwards. sqlOf and evalOf walk the same tree,
 * so a new kind of node needs a case in both. Text of blanks alone has no tree: it gives empty
 * SQL, no fields and an empty text as its value.
 */
#include "kit/report/rptformula.h"

#include <QRegularExpression>

using variant::Variant;
using variant::VbError;

namespace report {

// One operation or value; which members count depends on kind. args holds the operands in written
// order: text then count for Left, left then right for Compare, And, Or and Sum, and a single one
// for Not.
struct FormulaNode {
    enum class Kind { Text, Number, Field, Left, Compare, And, Or, Not, Sum };
    Kind kind;
    QString op;           // Compare: "=", "<>", "<", ">", "<=", ">="
    Variant value;        // Text, Number
    FieldRef field;       // Field
    std::vector<std::shared_ptr<const FormulaNode>> args;
};

namespace {

using Node = std::shared_ptr<const FormulaNode>;

// text is already stripped: no quotes around a Text, no braces around a Field. pos is the token's
// start counted from 0, kept for error messages, which count from 1.
struct Token {
    enum class Kind { End, Text, Number, Field, Word, Op };
    Kind kind = Kind::End;
    QString text;
    int pos = 0;
};

VbError formulaError(const QString& formula, int pos, const QString& what)
{
    return VbError(ErrBadFormula,
                   QStringLiteral("Error in formula %1 at position %2: %3").arg(formula).arg(pos + 1).arg(what),
                   QStringLiteral("Report"));
}

class Parser {
public:
    // Reads the first token at once, so each parse method finds m_tok filled and leaves it on the
    // first token it did not use. A bad first character therefore throws from the constructor.
    explicit Parser(const QString& text) : m_src(text) { next(); }

    Node parseAll()
    {
        Node n = parseOr();
        // Leftover tokens mean the text was not one whole formula. In "1 2" the sum ends after 1,
        // and the 2 is refused here.
        if (m_tok.kind != Token::Kind::End)
            throw formulaError(m_src, m_tok.pos, QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
        return n;
    }

private:
    void next()
    {
        int& i = m_pos;
        while (i < m_src.size() && m_src[i].isSpace())
            ++i;
        // A fresh token has the kind End, so returning at the end of the text needs nothing more.
        m_tok = Token{};
        m_tok.pos = i;
        if (i >= m_src.size())
            return;
        const QChar c = m_src[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            ++i;
            for (;;) {
                if (i >= m_src.size())
                    throw formulaError(m_src, m_tok.pos, QStringLiteral("text without its closing quote"));
                if (m_src[i] == c) {
                    // A doubled quote stands for one quote inside the text: 'it''s' gives it's.
                    // The other kind of quote needs no doubling, as only the opening character c
                    // ends the text.
                    if (i + 1 < m_src.size() && m_src[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += m_src[i++];
            }
            m_tok.kind = Token::Kind::Text;
            m_tok.text = text;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < m_src.size() && m_src[i + 1].isDigit())) {
            const int start = i;
            while (i < m_src.size() && (m_src[i].isDigit() || m_src[i] == QLatin1Char('.')))
                ++i;
            m_tok.kind = Token::Kind::Number;
            m_tok.text = m_src.mid(start, i - start);
        } else if (c == QLatin1Char('{')) {
            const int close = m_src.indexOf(QLatin1Char('}'), i);
            if (close < 0)
                throw formulaError(m_src, i, QStringLiteral("field without its closing brace"));
            m_tok.kind = Token::Kind::Field;
            // What stands between the braces is checked in parsePrimary, not here.
            m_tok.text = m_src.mid(i + 1, close - i - 1).trimmed();
            i = close + 1;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = i;
            while (i < m_src.size() && (m_src[i].isLetterOrNumber() || m_src[i] == QLatin1Char('_')))
                ++i;
            m_tok.kind = Token::Kind::Word;
            m_tok.text = m_src.mid(start, i - start);
        } else {
            // The two-character operators must come first, since the first match is taken:
            // otherwise "<=" would be read as "<" followed by "=".
            static const QStringList ops = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                            QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
                                            QStringLiteral("("), QStringLiteral(")"), QStringLiteral(","),
                                            QStringLiteral("+")};
            for (const QString& op : ops) {
                if (QStringView(m_src).mid(i).startsWith(op)) {
                    m_tok.kind = Token::Kind::Op;
                    m_tok.text = op;
                    i += int(op.size());
                    return;
                }
            }
            throw formulaError(m_src, i, QStringLiteral("unexpected \"%1\"").arg(c));
        }
    }

    bool isWord(const char* w) const
    {
        return m_tok.kind == Token::Kind::Word && m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char* op) const { return m_tok.kind == Token::Kind::Op && m_tok.text == QLatin1String(op); }

    void expectOp(const char* op)
    {
        if (!isOp(op))
            throw formulaError(m_src, m_tok.pos, QStringLiteral("\"%1\" expected").arg(QLatin1String(op)));
        next();
    }

    static Node make(FormulaNode n) { return std::make_shared<const FormulaNode>(std::move(n)); }

    // Loosest level, so "a or b and c" groups as a or (b and c). The loop makes repeated operators
    // group from the left: ((a or b) or c).
    Node parseOr()
    {
        Node left = parseAnd();
        while (isWord("or")) {
            next();
            left = make({FormulaNode::Kind::Or, {}, {}, {}, {left, parseAnd()}});
        }
        return left;
    }

    Node parseAnd()
    {
        Node left = parseNot();
        while (isWord("and")) {
            next();
            left = make({FormulaNode::Kind::And, {}, {}, {}, {left, parseNot()}});
        }
        return left;
    }

    // Binds tighter than and but looser than a comparison: "not {T.F}=1 and {T.G}=2" negates only
    // the first comparison. Calling itself allows "not not".
    Node parseNot()
    {
        if (isWord("not")) {
            next();
            return make({FormulaNode::Kind::Not, {}, {}, {}, {parseNot()}});
        }
        return parseCompare();
    }

    Node parseCompare()
    {
        Node left = parseSum();
        // Takes an operator as a comparison unless it is one of these four, so a new operator in
        // next() counts as a comparison until it is excluded here. There is no loop: in "1=2=3"
        // the second "=" is left over and refused by the caller.
        if (m_tok.kind == Token::Kind::Op && m_tok.text != QLatin1String("(") && m_tok.text != QLatin1String(")")
            && m_tok.text != QLatin1String(",") && m_tok.text != QLatin1String("+")) {
            const QString op = m_tok.text;
            next();
            return make({FormulaNode::Kind::Compare, op, {}, {}, {left, parseSum()}});
        }
        return left;
    }

    // Amounts added: a + b + ...
    Node parseSum()
    {
        Node left = parsePrimary();
        while (isOp("+")) {
            next();
            left = make({FormulaNode::Kind::Sum, {}, {}, {}, {left, parsePrimary()}});
        }
        return left;
    }

    Node parsePrimary()
    {
        // A copy, because next() overwrites m_tok while the value and position are still needed.
        const Token t = m_tok;
        switch (t.kind) {
        case Token::Kind::Text:
            next();
            return make({FormulaNode::Kind::Text, {}, Variant(t.text), {}, {}});
        case Token::Kind::Number: {
            bool ok = false;
            const double d = t.text.toDouble(&ok);
            if (!ok)
                throw formulaError(m_src, t.pos, QStringLiteral("bad number \"%1\"").arg(t.text));
            next();
            return make({FormulaNode::Kind::Number, {}, Variant(d), {}, {}});
        }
        case Token::Kind::Field: {
            // Names start with a letter or underscore and go on with letters, digits, underscores
            // or spaces. This also refuses {@name}, so one formula cannot refer to another.
            static const QRegularExpression re(QStringLiteral("^([A-Za-z_][A-Za-z0-9_ ]*)\\.([A-Za-z_][A-Za-z0-9_ ]*)$"));
            const auto m = re.match(t.text);
            if (!m.hasMatch())
                throw formulaError(m_src, t.pos, QStringLiteral("\"{%1}\" is not a field of the form {Table.Field}").arg(t.text));
            next();
            return make({FormulaNode::Kind::Field, {}, {}, {m.captured(1).trimmed(), m.captured(2).trimmed()}, {}});
        }
        case Token::Kind::Word:
            if (isWord("left")) {
                next();
                expectOp("(");
                // Each argument is a whole expression and ends at the comma or bracket, which no
                // level above takes as its own operator.
                Node text = parseOr();
                expectOp(",");
                Node count = parseOr();
                expectOp(")");
                return make({FormulaNode::Kind::Left, {}, {}, {}, {text, count}});
            }
            throw formulaError(m_src, t.pos, QStringLiteral("unknown word \"%1\"").arg(t.text));
        case Token::Kind::Op:
            if (t.text == QLatin1String("(")) {
                next();
                // Starts again at the loosest level, so brackets can hold any formula. They leave
                // no node of their own; the shape of the tree keeps the grouping.
                Node inner = parseOr();
                expectOp(")");
                return inner;
            }
            throw formulaError(m_src, t.pos, QStringLiteral("unexpected \"%1\"").arg(t.text));
        case Token::Kind::End:
            break;
        }
        throw formulaError(m_src, t.pos, QStringLiteral("the formula ends too early"));
    }

    QString m_src;
    int m_pos = 0;
    Token m_tok;
};

// Walks the tree from left to right and lists each field once, at its first place. Returning early
// on a repeat skips nothing, as a Field node has no operands.
void collectFields(const FormulaNode& n, std::vector<FieldRef>& out)
{
    if (n.kind == FormulaNode::Kind::Field) {
        for (const FieldRef& f : out)
            if (f.key() == n.field.key())
                return;
        out.push_back(n.field);
    }
    for (const Node& a : n.args)
        collectFields(*a, out);
}

// Builds the text from the inside out, with brackets around each operation so that the database
// groups as the tree does. "left({T.F},2)='AB' and {T.G}>5" gives ((Left([T].[F], ?) = ?) AND
// ([T].[G] > ?)) with the values 2, AB and 5. Values are appended to params, never written into
// the SQL.
QString sqlOf(const FormulaNode& n, std::vector<Variant>& params,
              const std::function<bool(const QString&)>& knownTable, const QString& formula)
{
    // The operands in order, left first: the "?" and the bound values must line up.
    QStringList a;
    for (const Node& arg : n.args)
        a << sqlOf(*arg, params, knownTable, formula);
    switch (n.kind) {
    case FormulaNode::Kind::Text:
    case FormulaNode::Kind::Number:
        params.push_back(n.value);
        return QStringLiteral("?");
    case FormulaNode::Kind::Field:
        if (!knownTable(n.field.table))
            throw VbError(ErrBadFormula,
                          QStringLiteral("Error in formula %1: the report does not read table %2")
                              .arg(formula, n.field.table),
                          QStringLiteral("Report"));
        return sqlFieldName(n.field);
    case FormulaNode::Kind::Left:
        return QStringLiteral("Left(%1, %2)").arg(a[0], a[1]);
    case FormulaNode::Kind::Compare:
        return QStringLiteral("(%1 %2 %3)").arg(a[0], n.op, a[1]);
    case FormulaNode::Kind::And:
        return QStringLiteral("(%1 AND %2)").arg(a[0], a[1]);
    case FormulaNode::Kind::Or:
        return QStringLiteral("(%1 OR %2)").arg(a[0], a[1]);
    case FormulaNode::Kind::Not:
        return QStringLiteral("(NOT %1)").arg(a[0]);
    case FormulaNode::Kind::Sum:
        // Null counts as 0 here as in evalOf; plain SQL addition would make the whole sum Null.
        return QStringLiteral("(IfNull(%1, 0) + IfNull(%2, 0))").arg(a[0], a[1]);
    }
    return QString();
}

// Compares two non-Null values: numbers as numbers, anything else as text without case.
int compareValues(const Variant& a, const Variant& b)
{
    // Both sides must be numeric. As numbers 10 is greater than 9, while as text "10" sorts before
    // "9"; with one side not numeric, the text order decides.
    if (variant::IsNumeric(a) && variant::IsNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

// Works the tree out for one row, getting field values through the callback. Null stands for
// unknown, as in SQL: comparisons and Left pass it on, And and Or settle it where one side is
// enough, and Sum takes it as 0.
Variant evalOf(const FormulaNode& n, const std::function<Variant(const FieldRef&)>& fieldValue)
{
    auto arg = [&](int i) { return evalOf(*n.args[size_t(i)], fieldValue); };
    switch (n.kind) {
    case FormulaNode::Kind::Text:
    case FormulaNode::Kind::Number:
        return n.value;
    case FormulaNode::Kind::Field:
        return fieldValue(n.field);
    case FormulaNode::Kind::Left: {
        const Variant text = arg(0), count = arg(1);
        if (text.isNull() || count.isNull())
            return Variant::null();
        // QString::left returns the whole text for a negative count, so the count is raised to 0
        // to give an empty text instead.
        return Variant(text.toString().left(std::max(0, int(count.toLong()))));
    }
    case FormulaNode::Kind::Compare: {
        const Variant a = arg(0), b = arg(1);
        if (a.isNull() || b.isNull())
            return Variant::null();
        const int c = compareValues(a, b);
        const QString& op = n.op;
        if (op == QLatin1String("="))
            return Variant(c == 0);
        if (op == QLatin1String("<>"))
            return Variant(c != 0);
        if (op == QLatin1String("<"))
            return Variant(c < 0);
        if (op == QLatin1String(">"))
            return Variant(c > 0);
        if (op == QLatin1String("<="))
            return Variant(c <= 0);
        // Only ">=" remains, as the parser lets no other operator into a Compare node.
        return Variant(c >= 0);
    }
    case FormulaNode::Kind::And: {
        const Variant a = arg(0), b = arg(1);
        // A side known to be false decides alone: false and Null is false, while true and Null
        // stays Null.
        if ((!a.isNull() && !a.toBool()) || (!b.isNull() && !b.toBool()))
            return Variant(false);
        return (a.isNull() || b.isNull()) ? Variant::null() : Variant(true);
    }
    case FormulaNode::Kind::Or: {
        const Variant a = arg(0), b = arg(1);
        // The mirror case: true or Null is true, while false or Null stays Null.
        if ((!a.isNull() && a.toBool()) || (!b.isNull() && b.toBool()))
            return Variant(true);
        return (a.isNull() || b.isNull()) ? Variant::null() : Variant(false);
    }
    case FormulaNode::Kind::Not: {
        const Variant a = arg(0);
        return a.isNull() ? a : Variant(!a.toBool());
    }
    case FormulaNode::Kind::Sum: {
        // An amount a row does not carry (Null) adds nothing.
        const auto amount = [](const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); };
        return Variant(amount(arg(0)) + amount(arg(1)));
    }
    }
    return Variant();
}

} // namespace

Formula Formula::parse(const QString& text)
{
    Formula f;
    f.m_text = text;
    if (!text.trimmed().isEmpty())
        f.m_root = Parser(text).parseAll();
    return f;
}

std::vector<FieldRef> Formula::fields() const
{
    std::vector<FieldRef> out;
    if (m_root)
        collectFields(*m_root, out);
    return out;
}

QString Formula::toSql(std::vector<Variant>& params, const std::function<bool(const QString&)>& knownTable) const
{
    return m_root ? sqlOf(*m_root, params, knownTable, m_text) : QString();
}

Variant Formula::evaluate(const std::function<Variant(const FieldRef&)>& fieldValue) const
{
    // An empty formula gives an empty text, not Null, so a comparison with it would not become
    // unknown.
    return m_root ? evalOf(*m_root, fieldValue) : Variant(QString());
}

// The counterpart of the quote handling in the parser: it's becomes 'it''s', which reads back as
// it's. Use it when placing a value in formula text, or a quote in the value would end the text
// early.
QString quoteText(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Names cannot be bound as values, so they are checked against a fixed set of characters before
// entering the SQL. A "]" is refused and cannot close the bracket early, and the brackets let
// names with spaces work: [Order Details].[Unit Price].
QString sqlFieldName(const FieldRef& ref)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ ]*$"));
    if (!name.match(ref.table).hasMatch() || !name.match(ref.field).hasMatch())
        throw VbError(ErrBadDefinition, QStringLiteral("Invalid field name %1").arg(ref.text()), QStringLiteral("Report"));
    return QLatin1Char('[') + ref.table + QStringLiteral("].[") + ref.field + QLatin1Char(']');
}

} // namespace report
