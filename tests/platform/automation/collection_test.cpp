#include "automation/collection.h"
#include "errornumber.h"

#include <gtest/gtest.h>
#include <memory>

using automation::Collection;
using variant::Variant;

namespace {

// "a" under ":A01", "b" without a key, "c" under ":a02".
Collection<QString> sample()
{
    Collection<QString> c;
    c.Add(QStringLiteral("a"), QStringLiteral(":A01"));
    c.Add(QStringLiteral("b"));
    c.Add(QStringLiteral("c"), QStringLiteral(":a02"));
    return c;
}

QStringList items(const Collection<QString>& c)
{
    QStringList out;
    for (const QString& s : c)
        out << s;
    return out;
}

} // namespace

TEST(Collection, PositionsFromOneKeysInAnyCase)
{
    const auto c = sample();
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Item(1), "a");
    EXPECT_EQ(c.Item(3), "c");
    EXPECT_EQ(c.Item(":a01"), "a");
    EXPECT_EQ(c.Item(":A02"), "c");
    EXPECT_EQ(c.KeyAt(1), ":A01");
    EXPECT_TRUE(c.KeyAt(2).isEmpty());
    EXPECT_TRUE(c.HasKey(":A02"));
    EXPECT_FALSE(c.HasKey(""));
    EXPECT_EQ(items(c), QStringList({"a", "b", "c"}));
}

// Letter case counts as the database's text comparison counts it: A-Z only.
TEST(Collection, KeysFoldOnlyTheLettersAToZ)
{
    Collection<QString> c;
    c.Add(QStringLiteral("upper"), QStringLiteral("É1"));
    c.Add(QStringLiteral("lower"), QStringLiteral("é1"));
    c.Add(QStringLiteral("sharp"), QStringLiteral("STRASSE"));
    c.Add(QStringLiteral("eszett"), QStringLiteral("straße"));
    EXPECT_EQ(c.Item(QStringLiteral("É1")), "upper");
    EXPECT_EQ(c.Item(QStringLiteral("é1")), "lower");
    EXPECT_EQ(c.Item(QStringLiteral("strasse")), "sharp");
    EXPECT_EQ(c.Item(QStringLiteral("STRAßE")), "eszett");
    EXPECT_EQ(ErrorNumberOf([&] { c.Add(QStringLiteral("again"), QStringLiteral("Strasse")); }), automation::ErrDuplicateKey);
    EXPECT_EQ(c.Count(), 4);
}

TEST(Collection, VariantIndexIsAPositionWhenNumericAKeyWhenText)
{
    auto c = sample();
    c.Add(QStringLiteral("d"), QStringLiteral("2"));
    EXPECT_EQ(c.Item(Variant(int32_t(2))), "b");
    EXPECT_EQ(c.Item(Variant(2.5)), "b");          // rounds half to even
    EXPECT_EQ(c.Item(Variant(2.6)), "c");
    EXPECT_EQ(c.Item(Variant(int16_t(1))), "a");
    EXPECT_EQ(c.Item(Variant("2")), "d");          // text is a key, never a position
    EXPECT_EQ(c.Item(Variant(":A01")), "a");
}

TEST(Collection, ErrorsAreThoseOfTheClassicCollection)
{
    auto c = sample();
    const struct {
        const char* what;
        std::function<void()> call;
        int number;
    } cases[] = {
        {"position 0", [&] { c.Item(0); }, 9},
        {"position Count+1", [&] { c.Item(4); }, 9},
        {"negative position", [&] { c.Item(-1); }, 9},
        {"huge double", [&] { c.Item(Variant(1e12)); }, 9},
        {"missing key", [&] { c.Item(":X"); }, 5},
        {"empty key", [&] { c.Item(QString()); }, 5},
        {"Empty index", [&] { c.Item(Variant()); }, 13},
        {"Null index", [&] { c.Item(Variant::null()); }, 13},
        {"remove missing key", [&] { c.Remove(":X"); }, 5},
        {"remove position 0", [&] { c.Remove(0); }, 9},
        {"remove Count+1", [&] { c.Remove(Variant(int32_t(4))); }, 9},
        {"duplicate key", [&] { c.Add(QStringLiteral("z"), QStringLiteral(":a01")); }, 457},
    };
    for (const auto& k : cases)
        EXPECT_EQ(ErrorNumberOf(k.call), k.number) << k.what;
    EXPECT_EQ(items(c), QStringList({"a", "b", "c"}));   // nothing added or removed
    try {
        c.Add(QStringLiteral("z"), QStringLiteral(":A01"));
    } catch (const variant::VbError& e) {
        EXPECT_EQ(e.description(), "This key is already associated with an element of this collection");
    }
}

TEST(Collection, RemoveRenumbersAndFreesTheKey)
{
    auto c = sample();
    c.Remove(":A01");
    EXPECT_EQ(items(c), QStringList({"b", "c"}));
    EXPECT_EQ(c.Item(1), "b");
    EXPECT_FALSE(c.HasKey(":a01"));
    c.Add(QStringLiteral("a2"), QStringLiteral(":a01"));   // the key is free again
    EXPECT_EQ(c.Item(":A01"), "a2");

    c.Remove(2);   // "c" at position 2 goes, and its key with it
    EXPECT_EQ(items(c), QStringList({"b", "a2"}));
    EXPECT_FALSE(c.HasKey(":a02"));
    EXPECT_EQ(c.Item(":a01"), "a2");
    c.Remove(Variant(":A01"));
    EXPECT_EQ(items(c), QStringList({"b"}));
}

TEST(Collection, ClearAndEnumerationKeepTheItemsAlive)
{
    Collection<std::shared_ptr<int>> c;
    auto first = std::make_shared<int>(1);
    c.Add(first, QStringLiteral("one"));
    c.Add(std::make_shared<int>(2));
    const auto walk = c.NewEnum();
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_FALSE(c.HasKey("one"));
    ASSERT_EQ(walk.size(), 2u);
    EXPECT_EQ(*walk[1], 2);
    EXPECT_EQ(*first, 1);
    EXPECT_EQ(first.use_count(), 2);   // here and in the walk, no longer in the collection
    c.Add(first, QStringLiteral("ONE"));
    EXPECT_EQ(c.Item("one"), first);
}

// Many keys added and taken out again from anywhere: every remaining key still finds its
// item at its new position, and a key held as a mark plus text is one with the same text
// given whole.
TEST(Collection, KeysStayFoundThroughGrowthAndRemovals)
{
    Collection<int> c;
    for (int i = 0; i < 1000; ++i)
        c.Add(i, QLatin1Char(':'), QStringLiteral("K%1").arg(i));
    EXPECT_EQ(c.KeyAt(8), ":K7");
    EXPECT_EQ(c.Item(":k999"), 999);
    EXPECT_EQ(ErrorNumberOf([&] { c.Add(5000, QStringLiteral(":k10")); }), automation::ErrDuplicateKey);
    EXPECT_EQ(ErrorNumberOf([&] { c.Add(5000, QLatin1Char(':'), QStringLiteral("k10")); }), automation::ErrDuplicateKey);
    c.Add(-1);   // an item without a key in the middle
    for (int i = 0; i < 1000; i += 3)
        c.Remove(QStringLiteral(":K%1").arg(i));
    c.Remove(1);   // K1, by position
    EXPECT_EQ(c.Count(), 1000 - 334 - 1 + 1);
    for (int i = 0; i < 1000; ++i) {
        const QString key = QStringLiteral(":k%1").arg(i);
        if (i % 3 == 0 || i == 1) {
            EXPECT_FALSE(c.HasKey(key)) << i;
        } else {
            ASSERT_TRUE(c.HasKey(key)) << i;
            EXPECT_EQ(c.Item(key), i);
        }
    }
    EXPECT_EQ(c.Item(c.Count()), -1);
    for (int p = 1; p < c.Count(); ++p)
        EXPECT_EQ(c.Item(c.KeyAt(p)), c.Item(p));
    c.Add(3, QStringLiteral(":K3"));   // a freed key, given whole
    EXPECT_EQ(c.Item(":k3"), 3);
    EXPECT_EQ(c.KeyAt(c.Count()), ":K3");

    // Keys given by texts that are a literal's, a part of a longer text, or changed by the
    // caller once given: each stays the key it was when given.
    static const char16_t raw[] = u"K6";
    c.Add(6, QLatin1Char(':'), QString::fromRawData(reinterpret_cast<const QChar*>(raw), 2));
    QString tail = QStringLiteral("xxK9");
    tail.remove(0, 2);
    c.Add(9, QLatin1Char(':'), tail);
    QString given = QStringLiteral("K12");
    given.detach();
    c.Add(12, QLatin1Char(':'), given);
    given[0] = u'X';
    c.Add(-2, QLatin1Char('#'), QStringLiteral("K15"));   // another mark than ":"
    c.Add(-3, QLatin1Char(':'), QString());
    EXPECT_EQ(c.Item(":k6"), 6);
    EXPECT_EQ(c.Item(":K9"), 9);
    EXPECT_EQ(c.Item(":k12"), 12);
    EXPECT_FALSE(c.HasKey(":X12"));
    EXPECT_EQ(c.Item("#k15"), -2);
    EXPECT_EQ(c.Item(":"), -3);
    EXPECT_EQ(c.KeyAt(c.Count() - 2), ":K12");
    EXPECT_EQ(c.KeyAt(c.Count() - 1), "#K15");
}

// A loader's run of adds, settled at its end: an item whose key an earlier item holds
// (one added before the run, or earlier in it, in any case) goes, the rest keep their
// order and are found under their keys, and only the kept ones are announced.
TEST(Collection, ASettledRunKeepsTheFirstItemOfEachKey)
{
    Collection<int> c;
    c.Add(0, QLatin1Char(':'), QStringLiteral("K0"));
    for (int i = 1; i <= 600; ++i)   // past the first chunks of the items
        c.AddUnsettled(int(i), QLatin1Char(':'), QStringLiteral("K%1").arg(i % 300));
    c.AddUnsettled(700, QLatin1Char(':'), QStringLiteral("k5"));
    c.AddUnsettled(701, QLatin1Char(':'), QStringLiteral("NEW"));
    std::vector<int> announced;
    c.Settle([&](int item) { announced.push_back(item); });

    // K1..K299 from the run's first half, K0 from before it, then NEW.
    ASSERT_EQ(c.Count(), 301);
    EXPECT_EQ(announced.size(), 300u);
    EXPECT_EQ(announced.front(), 1);
    EXPECT_EQ(announced.back(), 701);
    for (int p = 1; p <= 300; ++p)
        EXPECT_EQ(c.Item(p), p - 1) << p;
    EXPECT_EQ(c.Item(301), 701);
    EXPECT_EQ(c.Item(":k5"), 5);
    EXPECT_EQ(c.Item(":new"), 701);
    for (int p = 1; p <= c.Count(); ++p)
        EXPECT_EQ(c.Item(c.KeyAt(p)), c.Item(p));
    EXPECT_EQ(ErrorNumberOf([&] { c.Add(9, QStringLiteral(":K299")); }), automation::ErrDuplicateKey);
    c.Remove(QStringLiteral(":K1"));
    EXPECT_EQ(c.Item(":K2"), 2);
    EXPECT_EQ(c.Item(1), 0);
    EXPECT_EQ(c.Item(2), 2);
}
