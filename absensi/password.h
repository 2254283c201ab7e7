#pragma once
// How the terminal checks a typed password against the one stored in table User. Both
// the supervisor login and the clock-in dialog ask here, so the stored form (the
// library's salted hash) is known in one place only.

#include <QString>
#include <functional>

namespace pindalo {

using PasswordVerifier = std::function<bool(const QString& stored, const QString& typed)>;

// True when `typed` is the password that `stored` keeps. Letter case does not count,
// and an empty typed password never matches.
bool PasswordMatches(const QString& stored, const QString& typed);

// As PasswordMatches, for a login whose user may not exist (`stored` empty): the typed
// password is then checked against a dummy hash and refused, so that an unknown user id
// takes as long to refuse as a wrong password and the timing tells no user ids.
bool LoginPasswordMatches(const QString& stored, const QString& typed);

// The check of a user's login (the supervisor login, a punch), as LoginPasswordMatches,
// that also keeps the user's stored form up to date: when the password matches a stored
// form made with older hash settings, the user's row gets one made with the current
// settings. The login stands when that write fails (the next login tries again); the
// failure goes to the log.
bool UserPasswordMatches(const QString& userId, const QString& stored, const QString& typed);

// The dummy stored form (of a random password nobody knows), made once per run.
const QString& DummyPasswordHash();

// The stored form of a password, as the library writes it (salted hash of the password in
// upper case); raises the runtime error when the hashing library cannot work.
QString HashPassword(const QString& password);

// Installs the check of the stored form (an empty one returns to the built-in check);
// returns the one before.
PasswordVerifier SetPasswordVerifier(PasswordVerifier verifier);

} // namespace pindalo
