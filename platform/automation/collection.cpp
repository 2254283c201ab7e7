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

uint32_t hashOf(bool colon, QStringView rest) noexcept
{
    // FNV-1a over the folded characters.
    uint32_t h = 2166136261u;
    if (colon) {
        h ^= u':';
        h *= 16777619u;
    }
    const char16_t* p = rest.utf16();
    for (qsizetype i = 0, n = rest.size(); i < n; ++i) {
        h ^= folded(p[i]);
        h *= 16777619u;
    }
    return h ^ (h >> 15);
}

} // namespace

KeyView LookupKey(QStringView text) noexcept
{
    return KeyView{false, text, hashOf(false, text)};
}

HeldKey::HeldKey(char16_t first, QString text)
{
    if (first && first != u':') {
        text.prepend(QChar(first));
        first = 0;
    }
    // Keys are codes; one of a thousand million characters is refused as any bad key is.
    if (text.size() >= qsizetype(1) << 30)
        RaiseCollectionError(variant::ErrInvalidProcedureCall);
    m_colon = first != 0;
    m_hash = hashOf(m_colon, text);
    const variant::TextParts parts = variant::TakeText(text);
    m_at = parts.at;
    m_size = uint32_t(parts.size);
    m_static = parts.isStatic;
}

void HeldKey::swap(HeldKey& other) noexcept
{
    std::swap(m_at, other.m_at);
    const uint32_t size = m_size, colon = m_colon, isStatic = m_static;
    m_size = other.m_size;
    m_colon = other.m_colon;
    m_static = other.m_static;
    other.m_size = size;
    other.m_colon = colon;
    other.m_static = isStatic;
    std::swap(m_hash, other.m_hash);
}

QString HeldKey::text() const
{
    const QString rest = variant::TextOf(m_at, qsizetype(m_size), m_static);
    return m_colon ? QLatin1Char(':') + rest : rest;
}

bool SameKey(const KeyView& a, const KeyView& b) noexcept
{
    if (a.hash != b.hash)
        return false;
    const char16_t* x = a.rest.utf16();
    const char16_t* y = b.rest.utf16();
    qsizetype n = a.rest.size();
    // Line up the two when only one of them has its ":" apart.
    if (a.colon == b.colon) {
        if (n != b.rest.size())
            return false;
    } else {
        const KeyView& split = a.colon ? a : b;
        const KeyView& whole = a.colon ? b : a;
        if (whole.rest.size() != split.rest.size() + 1 || whole.rest.front() != u':')
            return false;
        x = split.rest.utf16();
        y = whole.rest.utf16() + 1;
        n = split.rest.size();
    }
    for (qsizetype i = 0; i < n; ++i) {
        if (x[i] != y[i] && folded(x[i]) != folded(y[i]))
            return false;
    }
    return true;
}

} // namespace automation
