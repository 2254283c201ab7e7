#include "password.h"

#include "crypto/password.h"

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
