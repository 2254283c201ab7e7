#include "crypto/password.h"

#include "variant/variant.h"

#include <sodium.h>

namespace crypto {

namespace {

// Argon2id over 19 MiB with 2 passes; libsodium's Argon2id always uses one lane.
constexpr unsigned long long HashPasses = 2;
constexpr size_t HashMemory = size_t(19) << 20;

[[noreturn]] void outOfMemory()
{
    throw variant::VbError(7, QStringLiteral("Out of memory"));
}

void initSodium()
{
    if (sodium_init() < 0)
        outOfMemory();
}

// The password as the hash sees it; wiped by its owner after use.
QByteArray plainBytes(const QString& password)
{
    return password.toUpper().toUtf8();
}

void wipe(QByteArray& bytes)
{
    sodium_memzero(bytes.data(), size_t(bytes.size()));
}

} // namespace

QString HashPassword(const QString& password)
{
    initSodium();
    QByteArray plain = plainBytes(password);
    char stored[crypto_pwhash_STRBYTES];
    const int result = crypto_pwhash_str_alg(stored, plain.constData(), static_cast<unsigned long long>(plain.size()),
                                             HashPasses, HashMemory, crypto_pwhash_ALG_ARGON2ID13);
    wipe(plain);
    if (result != 0)
        outOfMemory();
    return QString::fromLatin1(stored);
}

bool PasswordMatches(const QString& stored, const QString& typed)
{
    if (typed.isEmpty() || stored.isEmpty())
        return false;
    initSodium();
    QByteArray plain = plainBytes(typed);
    const QByteArray hash = stored.toLatin1();
    const bool match = crypto_pwhash_str_verify(hash.constData(), plain.constData(),
                                                static_cast<unsigned long long>(plain.size())) == 0;
    wipe(plain);
    return match;
}

bool NeedsRehash(const QString& stored)
{
    if (stored.isEmpty())
        return false;
    initSodium();
    const QByteArray hash = stored.toLatin1();
    // 1: made with other parameters or another variant; -1: not a hash the library knows.
    return crypto_pwhash_str_needs_rehash(hash.constData(), HashPasses, HashMemory) == 1;
}

} // namespace crypto
