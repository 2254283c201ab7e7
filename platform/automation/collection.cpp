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

// The characters of a key one by one, the lead first.
class KeyChars {
public:
    explicit KeyChars(const HeldKey& key)
        : m_lead(key.lead), m_text(reinterpret_cast<const char16_t*>(key.rest.constData())), m_size(key.rest.size())
    {
    }
    qsizetype size() const { return m_size + (m_lead ? 1 : 0); }
    char16_t operator[](qsizetype i) const
    {
        if (m_lead)
            return i == 0 ? m_lead : m_text[i - 1];
        return m_text[i];
    }

private:
    char16_t m_lead;
    const char16_t* m_text;
    qsizetype m_size;
};

bool SameKey(const HeldKey& a, const HeldKey& b) noexcept
{
    const KeyChars x(a), y(b);
    const qsizetype n = x.size();
    if (n != y.size())
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (x[i] != y[i] && folded(x[i]) != folded(y[i]))
            return false;
    }
    return true;
}

size_t HashKey(const HeldKey& key) noexcept
{
    // FNV-1a over the folded characters.
    size_t h = size_t(14695981039346656037ULL);
    const KeyChars chars(key);
    for (qsizetype i = 0, n = chars.size(); i < n; ++i) {
        h ^= folded(chars[i]);
        h *= size_t(1099511628211ULL);
    }
    return h ^ (h >> 29);
}

} // namespace automation
