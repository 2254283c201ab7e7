#include "password.h"

#include "crypto/password.h"

#include <QRandomGenerator>

namespace pindalo {

namespace {

PasswordVerifier& verifier()
{
    static PasswordVerifier current;
    return current;
}

} // namespace

bool PasswordMatches(const QString& stored, const QString& typed)
{
    if (typed.isEmpty() || stored.isEmpty())
        return false;
    if (verifier())
        return verifier()(stored, typed);
    return crypto::PasswordMatches(stored, typed);
}

bool LoginPasswordMatches(const QString& stored, const QString& typed)
{
    if (!stored.isEmpty())
        return PasswordMatches(stored, typed);
    PasswordMatches(DummyPasswordHash(), typed);   // the same work as for a known user
    return false;
}

const QString& DummyPasswordHash()
{
    static const QString dummy = [] {
        QString secret;
        for (int i = 0; i < 4; ++i)
            secret += QString::number(QRandomGenerator::system()->generate64(), 36);
        return HashPassword(secret);
    }();
    return dummy;
}

QString HashPassword(const QString& password)
{
    return crypto::HashPassword(password);
}

PasswordVerifier SetPasswordVerifier(PasswordVerifier v)
{
    PasswordVerifier before = std::move(verifier());
    verifier() = std::move(v);
    return before;
}

} // namespace pindalo
