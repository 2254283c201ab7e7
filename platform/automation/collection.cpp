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
    // Keys are codes; one of two thousand million characters is refused as any bad key is.
    if (text.size() > qsizetype(INT32_MAX))
        RaiseCollectionError(variant::ErrInvalidProcedureCall);
    QString::DataPointer* block = &text.data_ptr();
    if (!text.isEmpty() && (!block->d_ptr() || block->freeSpaceAtBegin() != 0)) {
        text = QString(text.constData(), text.size());   // a block of its own, the text at its start
        block = &text.data_ptr();
    }
    m_colon = first != 0;
    m_size = uint32_t(text.size());
    m_hash = hashOf(m_colon, text);
    if (m_size > 0) {
        m_d = std::exchange(block->d, nullptr);   // taken over from the text, which lets it go
        block->ptr = nullptr;
        block->size = 0;
    }
}

void HeldKey::release() noexcept
{
    if (!m_d)
        return;
    // The text's own release: the block goes with its last holder.
    const QString::DataPointer last(m_d, const_cast<char16_t*>(characters()), 0);
    m_d = nullptr;
}

QString HeldKey::text() const
{
    QString rest;
    if (m_d) {
        m_d->ref();
        rest = QString(QString::DataPointer(m_d, const_cast<char16_t*>(characters()), qsizetype(m_size)));
    }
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
