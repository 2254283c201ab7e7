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

bool operator==(const FoldedKey& a, const FoldedKey& b) noexcept
{
    const qsizetype n = a.text.size();
    if (n != b.text.size())
        return false;
    const char16_t* x = reinterpret_cast<const char16_t*>(a.text.constData());
    const char16_t* y = reinterpret_cast<const char16_t*>(b.text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (x[i] != y[i] && folded(x[i]) != folded(y[i]))
            return false;
    }
    return true;
}

size_t qHash(const FoldedKey& key, size_t seed) noexcept
{
    // FNV-1a over the folded characters, mixed with the seed.
    size_t h = size_t(14695981039346656037ULL) ^ seed;
    const char16_t* p = reinterpret_cast<const char16_t*>(key.text.constData());
    for (qsizetype i = 0, n = key.text.size(); i < n; ++i) {
        h ^= folded(p[i]);
        h *= size_t(1099511628211ULL);
    }
    return h ^ (h >> 29);
}

} // namespace automation
