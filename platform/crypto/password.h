#pragma once
// Stored passwords: salted hashes (libsodium's crypto_pwhash_str, Argon2id) of the
// password in upper case, so the system's case-blind comparison of passwords holds.
// The record library writes them and the attendance terminal checks them; both go
// through here.
//
// A new hash costs 19 MiB of memory and 2 passes over it in one lane: the least that
// keeps Argon2id strong, and no more, since the terminal checks a password at every
// punch and a shift change brings a hundred punches within minutes. A stored hash
// carries the parameters it was made with and is checked with them; one made with other
// parameters (the earlier 64 MiB ones) is made again at the user's next successful
// login (NeedsRehash).

#include <QString>

namespace crypto {

// The stored form of `password`. Raises variant::VbError 7 "Out of memory" when the
// hashing library cannot work.
QString HashPassword(const QString& password);

// True when `typed` is the password that `stored` keeps: letter case does not count, the
// comparison takes the same time whatever matches, and an empty text never matches.
bool PasswordMatches(const QString& stored, const QString& typed);

// True when `stored` is a password hash made with other parameters than a new one, so
// that it is to be made again (HashPassword) once the typed password has matched it.
// False for a hash of the current parameters and for a text that is no hash at all.
bool NeedsRehash(const QString& stored);

} // namespace crypto
