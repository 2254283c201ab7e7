/*
 * Checks hashing, matching and the rehash decision for stored passwords. HashPassword yields a
 * self-describing text holding algorithm, settings, salt and hash, so PasswordMatches can verify
 * forms made under other settings. NeedsRehash compares those settings with the current ones and
 * says whether a stored form is due for replacement. Fixed older forms stand beside fresh ones to
 * show that both still match.
 */
#include "crypto/password.h"

#include <gtest/gtest.h>

TEST(Password, StoredFormIsASaltedHashThatMatchesWithoutCase)
{
    const QString first = crypto::HashPassword(QStringLiteral("Rahasia'1"));
    const QString second = crypto::HashPassword(QStringLiteral("Rahasia'1"));
    EXPECT_NE(first, second);                              // salted
    // No readable piece of the password may survive in the stored form, in any letter case.
    EXPECT_FALSE(first.contains(QStringLiteral("ahasia"), Qt::CaseInsensitive));

    // Only letter case is forgiven: leaving out the apostrophe is already a different password,
    // and an empty entry does not match.
    struct Case {
        const char* typed;
        bool matches;
    } cases[] = {
        {"Rahasia'1", true},
        {"RAHASIA'1", true},
        {"rahasia'1", true},
        {"rahasia1", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(crypto::PasswordMatches(first, QString::fromUtf8(c.typed)), c.matches);
    }
    // A stored form that is empty or not a hash gives a plain false, whatever was typed.
    EXPECT_FALSE(crypto::PasswordMatches(QString(), QStringLiteral("x")));
    EXPECT_FALSE(crypto::PasswordMatches(QStringLiteral("not a hash"), QStringLiteral("x")));
}

// Stored forms made before the hash settings came down to 19 MiB and 2 passes: the
// earlier Argon2id settings (64 MiB) and an Argon2i one, both of the password "lama1".
const char* const kOldArgon2id =
    "$argon2id$v=19$m=65536,t=2,p=1$uuNmlvbrqOOmIHwng0fr1Q$5KVSs1p/OqYcotzThIEk0gCGv1csv3K7fBbJSZfwUWs";
const char* const kOldArgon2i =
    "$argon2i$v=19$m=8192,t=3,p=1$1MgbL/bMXj7PKdvPHPcXLA$g2aYwOARdPSHfAKtGWtXVOlDZEtxCJFAVNcD5qKNrWU";

TEST(Password, NewFormsUseTheLeastArgon2idSettingsAndOlderFormsStillMatch)
{
    // Argon2id, 19 MiB (19456 KiB), 2 passes, 1 lane.
    const QString made = crypto::HashPassword(QStringLiteral("baru"));
    // Only the settings part is compared, since the salt and hash after it differ on every call.
    EXPECT_TRUE(made.startsWith(QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$"))) << made.toStdString();
    EXPECT_FALSE(crypto::NeedsRehash(made));

    for (const char* old : {kOldArgon2id, kOldArgon2i}) {
        SCOPED_TRACE(old);
        const QString stored = QString::fromLatin1(old);
        // Typed with a capital against a hash of the lower-case text, so ignoring case holds for
        // older forms as well.
        EXPECT_TRUE(crypto::PasswordMatches(stored, QStringLiteral("Lama1")));
        EXPECT_FALSE(crypto::PasswordMatches(stored, QStringLiteral("lama2")));
        // Due for different reasons: the first has the current algorithm but m=65536 instead of
        // 19456, the second uses another Argon2 variant.
        EXPECT_TRUE(crypto::NeedsRehash(stored));
    }
    // False also covers text that is no hash at all, so it does not by itself mean that the stored
    // form is usable.
    EXPECT_FALSE(crypto::NeedsRehash(QString()));
    EXPECT_FALSE(crypto::NeedsRehash(QStringLiteral("not a hash")));
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The result is the exit code, nonzero when a test failed, which is how a test runner learns
    // of it.
    return RUN_ALL_TESTS();
}
