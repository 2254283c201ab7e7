#include "crypto/password.h"

#include <gtest/gtest.h>

TEST(Password, StoredFormIsASaltedHashThatMatchesWithoutCase)
{
    const QString first = crypto::HashPassword(QStringLiteral("Rahasia'1"));
    const QString second = crypto::HashPassword(QStringLiteral("Rahasia'1"));
    EXPECT_NE(first, second);                              // salted
    EXPECT_FALSE(first.contains(QStringLiteral("ahasia"), Qt::CaseInsensitive));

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
    EXPECT_FALSE(crypto::PasswordMatches(QString(), QStringLiteral("x")));
    EXPECT_FALSE(crypto::PasswordMatches(QStringLiteral("not a hash"), QStringLiteral("x")));
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
