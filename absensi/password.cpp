/*
 * Decides whether a typed password fits a stored one, and makes stored forms. A login goes from
 * UserPasswordMatches through LoginPasswordMatches to PasswordMatches, which asks the check
 * installed by SetPasswordVerifier or, when there is none, the one in the crypto namespace. After
 * a match an outdated stored form is replaced in table User. The installed check and the dummy
 * hash are state of the whole process.
 */
#include "password.h"

#include "ado/connection.h"
#include "common.h"
#include "crypto/password.h"
#include "errors.h"

#include <QRandomGenerator>

namespace pindalo {

namespace {

PasswordVerifier& verifier()
{
    static PasswordVerifier current;
    return current;
}

// Replaces the user's stored form `stored`, which `typed` has just matched, by one made
// with the current settings. Only that stored form is replaced: a password changed in the
// meantime stays.
void RenewStoredForm(const QString& userId, const QString& stored, const QString& typed)
{
    // Neither handler rethrows, so a failed write does not change the answer UserPasswordMatches
    // gives.
    try {
        Db().Execute(QStringLiteral("UPDATE [User] SET Password=? WHERE UserID=? AND Password=?"),
                     {variant::Variant(HashPassword(typed)), variant::Variant(userId), variant::Variant(stored)});
    } catch (const variant::VbError& e) {
        LogError(e.number(), e.description(), QStringLiteral("RenewStoredForm"), QStringLiteral("POS"));
    } catch (const std::exception& e) {
        LogError(-1, QString::fromLocal8Bit(e.what()), QStringLiteral("RenewStoredForm"), QStringLiteral("POS"));
    }
}

} // namespace

bool PasswordMatches(const QString& stored, const QString& typed)
{
    // Empty values are refused here, before an installed check is asked, so a replacement never
    // sees them.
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

bool UserPasswordMatches(const QString& userId, const QString& stored, const QString& typed)
{
    if (!LoginPasswordMatches(stored, typed))
        return false;
    if (crypto::NeedsRehash(stored))
        RenewStoredForm(userId, stored, typed);
    return true;
}

const QString& DummyPasswordHash()
{
    static const QString dummy = [] {
        QString secret;
        // Four 64-bit draws in base 36 give the secret 256 random bits.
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
    // The old check is moved out before the new one moves in, so a caller can pass the returned
    // value back to restore it.
    PasswordVerifier before = std::move(verifier());
    verifier() = std::move(v);
    return before;
}

} // namespace pindalo
