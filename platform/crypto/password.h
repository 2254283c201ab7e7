#pragma once
// Stored passwords: salted hashes (libsodium's crypto_pwhash_str, Argon2id) of the
// password in upper case, so the system's case-blind comparison of passwords holds.
// The record library writes them and the attendance terminal checks them; both go
// through here.

#include <QString>

namespace crypto {

// The stored form of `password`. Raises variant::VbError 7 "Out of memory" when the
// hashing library cannot work.
QString HashPassword(const QString& password);

// True when `typed` is the password that `stored` keeps: letter case does not count, the
// comparison takes the same time whatever matches, and an empty text never matches.
bool PasswordMatches(const QString& stored, const QString& typed);

} // namespace crypto
