#include "automation/collection.h"

namespace automation {

void RaiseCollectionError(int number)
{
    QString text;
    switch (number) {
    case ErrSubscriptOutOfRange: text = QStringLiteral("Subscript out of range"); break;
    case ErrDuplicateKey: text = QStringLiteral("This key is already associated with an element of this collection"); break;
    case variant::ErrTypeMismatch: text = QStringLiteral("Type mismatch"); break;
    default:
        number = variant::ErrInvalidProcedureCall;
        text = QStringLiteral("Invalid procedure call or argument");
        break;
    }
    throw variant::VbError(number, text);
}

QString FoldKey(const QString& key)
{
    QString folded = key;
    for (QChar& c : folded) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return folded;
}

namespace {

inline char16_t folded(char16_t c) noexcept
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

} // namespace

HeldKey::HeldKey(char16_t first, QString text) : rest(std::move(text)), lead(first)
{
    // FNV-1a over the folded characters.
    uint32_t h = 2166136261u;
    if (lead) {
        h ^= folded(lead);
        h *= 16777619u;
    }
    const char16_t* p = reinterpret_cast<const char16_t*>(rest.constData());
    for (qsizetype i = 0, n = rest.size(); i < n; ++i) {
        h ^= folded(p[i]);
        h *= 16777619u;
    }
    hash = h ^ (h >> 15);
}

bool SameKey(const HeldKey& a, const HeldKey& b) noexcept
{
    if (a.hash != b.hash)
        return false;
    const char16_t* x = reinterpret_cast<const char16_t*>(a.rest.constData());
    const char16_t* y = reinterpret_cast<const char16_t*>(b.rest.constData());
    qsizetype n = a.rest.size();
    // Line up the two when only one of them has its first character apart.
    if (a.lead && b.lead) {
        if (a.lead != b.lead && folded(a.lead) != folded(b.lead))
            return false;
        if (n != b.rest.size())
            return false;
    } else if (!a.lead && !b.lead) {
        if (n != b.rest.size())
            return false;
    } else {
        const HeldKey& split = a.lead ? a : b;
        const HeldKey& whole = a.lead ? b : a;
        if (whole.rest.size() != split.rest.size() + 1)
            return false;
        const char16_t first = whole.rest.front().unicode();
        if (first != split.lead && folded(first) != folded(split.lead))
            return false;
        x = reinterpret_cast<const char16_t*>(split.rest.constData());
        y = reinterpret_cast<const char16_t*>(whole.rest.constData()) + 1;
        n = split.rest.size();
    }
    for (qsizetype i = 0; i < n; ++i) {
        if (x[i] != y[i] && folded(x[i]) != folded(y[i]))
            return false;
    }
    return true;
}

} // namespace automation
