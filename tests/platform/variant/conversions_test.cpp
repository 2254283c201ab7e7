// The classic conversion functions: rounding, range, text forms and the errors they raise.
#include "variant/variant.h"
#include "errornumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace variant;

namespace {

// Goes through text, not a double, because an amount such as -922337203685477.5808 has more digits
// than a double can hold and has to start out exact.
Variant cur(const char* text) { return Variant(Variant(text).toCurrency()); }

} // namespace

// A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and "  -1,234.5 " gives -1234.
// Anything past the tie goes to the nearer number, so 2.5000001 is 3. The range is judged after
// rounding, which is why 32767.4 and -32768.5 still fit a 16-bit Integer: they become 32767 and
// -32768.
TEST(Conversions, IntegersRoundHalfToEven)
{
    const struct { Variant in; int cint; int clng; } cases[] = {
        {2.5, 2, 2}, {3.5, 4, 4}, {-2.5, -2, -2}, {0.5, 0, 0}, {1.5, 2, 2}, {-0.5, 0, 0},
        {2.5000001, 3, 3}, {-3.5, -4, -4}, {"2.5", 2, 2}, {"  -1,234.5 ", -1234, -1234},
        {cur("2.5"), 2, 2}, {cur("3.5"), 4, 4}, {cur("-2.5"), -2, -2}, {cur("1.5001"), 2, 2},
        {true, -1, -1}, {Variant(), 0, 0}, {"&H1F", 31, 31}, {"1e3", 1000, 1000},
        {32767.4, 32767, 32767}, {-32768.5, -32768, -32768},
    };
    for (const auto& c : cases) {
        // The type belongs in the trace because 2.5 stands in the table as a double, a text and a
        // currency, and the value alone would not tell which row failed.
        SCOPED_TRACE(c.in.typeName().toStdString() + " " + Format(c.in).toStdString());
        EXPECT_EQ(c.in.toInteger(), c.cint);
        EXPECT_EQ(c.in.toLong(), c.clng);
    }
}

TEST(Conversions, ErrorsRaisedByTheRuntime)
{
    const Variant null = Variant::null();
    // Each conversion is wrapped in a function so that it raises inside ErrorNumberOf and not
    // while the table is being built. A well-formed number that is too large is an overflow, while
    // text that is no number is a type mismatch. 32767.5 overflows although 32767.4 fits, because
    // the tie goes to the even 32768. The text "" is a mismatch here, although an Empty value
    // converts to 0.
    const struct { const char* what; std::function<void()> call; int error; } cases[] = {
        {"CInt(32768)", [] { Variant(int32_t(32768)).toInteger(); }, ErrOverflow},
        {"CInt(32767.5)", [] { Variant(32767.5).toInteger(); }, ErrOverflow},
        {"CInt(-32769)", [] { Variant(-32769.0).toInteger(); }, ErrOverflow},
        {"CLng(2147483648)", [] { Variant(2147483648.0).toLong(); }, ErrOverflow},
        {"CLng(\"2147483648\")", [] { Variant("2147483648").toLong(); }, ErrOverflow},
        {"CLng(-2147483648.6)", [] { Variant(-2147483648.6).toLong(); }, ErrOverflow},
        {"CCur(1e15)", [] { Variant(1e15).toCurrency(); }, ErrOverflow},
        {"CCur(\"922337203685477.5808\")", [] { Variant("922337203685477.5808").toCurrency(); }, ErrOverflow},
        {"CSng(1e39)", [] { Variant(1e39).toSingle(); }, ErrOverflow},
        {"CDbl(\"1e309\")", [] { Variant("1e309").toDouble(); }, ErrOverflow},
        {"CDbl(\"12abc\")", [] { Variant("12abc").toDouble(); }, ErrTypeMismatch},
        {"CInt(\"12abc\")", [] { Variant("12abc").toInteger(); }, ErrTypeMismatch},
        {"CDbl(\"True\")", [] { Variant("True").toDouble(); }, ErrTypeMismatch},
        {"CDbl(\"\")", [] { Variant("").toDouble(); }, ErrTypeMismatch},
        {"CDbl(\"1.2.3\")", [] { Variant("1.2.3").toDouble(); }, ErrTypeMismatch},
        {"CDbl(\",5\")", [] { Variant(",5").toDouble(); }, ErrTypeMismatch},
        {"CCur(\"abc\")", [] { Variant("abc").toCurrency(); }, ErrTypeMismatch},
        {"CBool(\"yes\")", [] { Variant("yes").toBool(); }, ErrTypeMismatch},
        {"CDate(\"12abc\")", [] { Variant("12abc").toDate(); }, ErrTypeMismatch},
        {"CDate(\"2/30/2024\")", [] { Variant("2/30/2024").toDate(); }, ErrTypeMismatch},
        {"CDate(\"25:00\")", [] { Variant("25:00").toDate(); }, ErrTypeMismatch},
        {"CDbl(Null)", [null] { null.toDouble(); }, ErrInvalidUseOfNull},
        {"CInt(Null)", [null] { null.toInteger(); }, ErrInvalidUseOfNull},
        {"CLng(Null)", [null] { null.toLong(); }, ErrInvalidUseOfNull},
        {"CCur(Null)", [null] { null.toCurrency(); }, ErrInvalidUseOfNull},
        {"CBool(Null)", [null] { null.toBool(); }, ErrInvalidUseOfNull},
        {"CDate(Null)", [null] { null.toDate(); }, ErrInvalidUseOfNull},
        {"CStr(Null)", [null] { null.toString(); }, ErrInvalidUseOfNull},
        {"object of a number", [] { Variant(5.0).toObject(); }, ErrObjectRequired},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorNumberOf(c.call), c.error) << c.what;
}

TEST(Conversions, ErrorCarriesTheClassicText)
{
    try {
        Variant("12abc").toLong();
        // FAIL returns from the test, so when nothing is raised the checks after the catch do not
        // run either.
        FAIL() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.description(), "Type mismatch");
        // what() gives a C string, so the characters have to be compared and not the pointers.
        EXPECT_STREQ(e.what(), "Type mismatch");
    }
    // These texts are looked up by number alone, with nothing raised; make likewise hands back the
    // error object without throwing it.
    EXPECT_EQ(VbError::standardText(6), "Overflow");
    EXPECT_EQ(VbError::standardText(94), "Invalid use of Null");
    EXPECT_EQ(VbError::make(91).description(), "Object variable or With block variable not set");
    EXPECT_EQ(VbError::standardText(438), "Object doesn't support this property or method");
}

TEST(Conversions, TextToNumberUsForms)
{
    // Hex that fits four digits is read as a signed 16-bit number, so &hFFFF is -1, while &H10000
    // needs more bits and is 65536. A number too small for a double, 1e-400, quietly becomes 0,
    // unlike 1e309, which overflows.
    const struct { const char* text; double value; } cases[] = {
        {"  42  ", 42}, {"-3.25", -3.25}, {"+7", 7}, {"1,234.5", 1234.5}, {"1,234,567", 1234567},
        {".5", 0.5}, {"5.", 5}, {"1.5E3", 1500}, {"2e-2", 0.02}, {"&H1F", 31}, {"&hFFFF", -1},
        {"&H10000", 65536}, {"&O17", 15}, {"0", 0}, {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Variant(c.text).toDouble(), c.value) << c.text;
}

TEST(Conversions, BooleanFromTextAndNumbers)
{
    // A number is compared with zero without rounding first: 0.5 is True, though as an Integer it
    // would be 0. The smallest currency step, 0.0001, is True as well. The words are accepted in
    // any case and with spaces around them.
    const struct { Variant in; bool value; } cases[] = {
        {"True", true}, {"false", false}, {" TRUE ", true}, {"0", false}, {"-1", true}, {"0.5", true},
        {0.0, false}, {int16_t(2), true}, {Variant(), false}, {cur("0.0001"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.in.toBool(), c.value) << c.in.typeName().toStdString() << " " << Format(c.in).toStdString();
    EXPECT_EQ(Variant(true).toDouble(), -1.0);
}

TEST(Conversions, TextForms)
{
    // A double shows at most 15 significant digits, which turns 0.1 + 0.2 (0.30000000000000004)
    // into 0.3 and ends two thirds in a 7. A whole number of 15 digits is written out, while 1e15
    // has 16 and takes the exponent form. A single shows at most seven digits, so 12345678 becomes
    // 1.234568E+07. Currency drops its trailing zeros: 12.3000 gives 12.3.
    const struct { Variant in; const char* text; } cases[] = {
        {true, "True"}, {false, "False"}, {Variant(), ""}, {int16_t(-5), "-5"}, {int32_t(123456), "123456"},
        {0.1, "0.1"}, {1e20, "1E+20"}, {1.5e-7, "1.5E-07"}, {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"}, {123456789012345.0, "123456789012345"}, {1e15, "1E+15"},
        {-2.5, "-2.5"}, {100.0, "100"}, {0.1 + 0.2, "0.3"}, {1.23456789e-20, "1.23456789E-20"},
        {0.000001, "0.000001"}, {1e100, "1E+100"}, {0.0, "0"},
        {1.1f, "1.1"}, {12345678.0f, "1.234568E+07"}, {1234567.0f, "1234567"},
        {cur("1234.5678"), "1234.5678"}, {cur("-0.5"), "-0.5"}, {cur("12.3000"), "12.3"}, {cur("7"), "7"},
        {cur("-922337203685477.5808"), "-922337203685477.5808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.in.toString().toStdString(), c.text) << c.in.typeName().toStdString();

    // A text is the one given, whatever holds its characters: null stays null and empty
    // empty, a literal, a text cut at its front, one its giver changes afterwards, a copy,
    // and a value moved from (an empty text).
    EXPECT_TRUE(Variant(QString()).toString().isNull());
    const QString empty = Variant(QStringLiteral("")).toString();
    // isEmpty is true of a null text too, so isNull is what tells the two apart.
    EXPECT_TRUE(empty.isEmpty() && !empty.isNull());
    QString cut = QStringLiteral("xxKode 1");
    cut.remove(0, 2);
    QString given = QStringLiteral("Keterangan");
    // Gives the text a buffer of its own in place of the literal's static data, so that the write
    // below would show through in a Variant that merely pointed at the characters.
    given.detach();
    const Variant literal(QStringLiteral("Lembur")), fromCut(cut), fromGiven(given);
    given[0] = u'X';
    cut[0] = u'X';
    EXPECT_EQ(literal.toString(), "Lembur");
    EXPECT_EQ(fromCut.toString(), "Kode 1");
    EXPECT_EQ(fromGiven.toString(), "Keterangan");
    Variant copy = fromGiven;
    Variant moved = std::move(copy);
    EXPECT_EQ(moved.toString(), "Keterangan");
    EXPECT_TRUE(copy.toString().isEmpty());   // NOLINT: the moved-from value is read on purpose
    moved = literal;
    EXPECT_EQ(moved.toString(), "Lembur");
    // The overwritten Variant had its text from a copy of this one, so the assignment must not
    // reach back to the source.
    EXPECT_EQ(fromGiven.toString(), "Keterangan");
}

TEST(Conversions, CurrencyIsExact)
{
    // Added as currency, 0.1 + 0.2 is exactly 0.3.
    const Currency a = Variant(0.1).toCurrency(), b = Variant(0.2).toCurrency();
    // Currency counts ten-thousandths in a 64-bit integer, so this adds 1000 and 2000 and gets
    // 3000, with no binary fraction involved.
    EXPECT_EQ(Currency{a.scaled + b.scaled}, Variant("0.3").toCurrency());
    EXPECT_EQ(Variant(Currency{a.scaled + b.scaled}).toString(), "0.3");

    // Digits past the fourth decimal round half to even: 0.00005 is half a step and gives 0,
    // 0.00015 is one and a half and gives 2, -0.00025 gives -2. The two limits are the ends of
    // int64_t and must come out to the last digit, which a detour through a double would lose.
    const struct { const char* text; int64_t scaled; } cases[] = {
        {"1234.5678", 12345678}, {"922337203685477.5807", INT64_MAX}, {"-922337203685477.5808", INT64_MIN},
        {"0.00005", 0}, {"0.00015", 2}, {"0.000151", 2}, {"-0.00025", -2}, {"1,000.25", 10002500},
        {"1e2", 1000000}, {"12345678901.2345", 123456789012345},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Variant(c.text).toCurrency().scaled, c.scaled) << c.text;
    // 1234.5678 has no exact binary form, yet scaling it must land on the whole step 12345678.
    EXPECT_EQ(Currency::fromDouble(1234.5678).scaled, 12345678);
    EXPECT_EQ(Variant(Currency{12345678}).toDouble(), 1234.5678);
}

TEST(Conversions, ASingleReadsAsTheDecimalItWasTypedAs)
{
    // A rate typed as 15 % and kept in single precision is 0.15 again as a double, so
    // 200,000,000 at it is 30,000,000 (the single's own binary value, 0.15000000596...,
    // would give 30,000,001.19).
    const struct { float single; double decimal; double amount, product; } cases[] = {
        {0.05f, 0.05, 60e6, 3e6},              {0.15f, 0.15, 200e6, 30e6},
        {0.25f, 0.25, 250e6, 62.5e6},          {0.30f, 0.3, 4.5e9, 1.35e9},
        {0.35f, 0.35, 1e12, 350e9},            {0.075f, 0.075, 1e9, 75e6},
        {0.125f, 0.125, 8e6, 1e6},             {1.0f, 1.0, 7e6, 7e6},
        {0.0f, 0.0, 1e12, 0},                  {-0.05f, -0.05, 100e6, -5e6},
        {1.3333f, 1.3333, 30000, 39999},       {0.1f, 0.1, 1e12, 100e9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimal);
        // Compared exactly: merely widening 0.15f would give 0.15000000596 and fail.
        EXPECT_EQ(SingleToDouble(c.single), c.decimal);
        EXPECT_EQ(float(SingleToDouble(c.single)), c.single);   // still the same single
        EXPECT_EQ(Variant(c.single).toDouble(), c.decimal);
        EXPECT_EQ(Variant(c.single).toSingle(), c.single);
        // Rounding takes away just the last-bit error of the multiplication. An error of 1.19, as
        // the raw single 0.15 would cause at 200,000,000, would still show.
        EXPECT_EQ(std::nearbyint(c.amount * Variant(c.single).toDouble()), c.product);
    }
    // Its text stays the seven-digit form; a double put into a single keeps single precision.
    EXPECT_EQ(Variant(0.15f).toString(), "0.15");
    // Eight digits come back, one more than a single's text shows. Singles near this value lie
    // about 7.5e-9 apart, so the seven-digit 0.1234568 would already be a different single.
    EXPECT_EQ(Variant(Variant(0.123456789).toSingle()).toDouble(), 0.12345679);
}

TEST(Conversions, TypeNamesAndNumericTests)
{
    EXPECT_EQ(Variant().typeName(), "Empty");
    EXPECT_EQ(Variant::null().typeName(), "Null");
    EXPECT_EQ(Variant(int16_t(1)).typeName(), "Integer");
    EXPECT_EQ(Variant(1).typeName(), "Long");
    // A 64-bit integer becomes a Long when it fits 32 bits and a Double otherwise; 2 to the 40th
    // is still exact there, as a double holds whole numbers up to 2 to the 53rd.
    EXPECT_EQ(Variant::fromLongLong(1LL << 40).typeName(), "Double");
    EXPECT_EQ(Variant::fromLongLong(-5).typeName(), "Long");
    // An object variable without an object is a kind of its own, neither Empty nor Null.
    EXPECT_EQ(Variant(std::shared_ptr<automation::Dispatch>()).typeName(), "Nothing");
    EXPECT_TRUE(IsNumeric(Variant(" 1,234.5 ")));
    EXPECT_FALSE(IsNumeric(Variant("12abc")));
    // Asking about Null answers False, although converting Null raises an error.
    EXPECT_FALSE(IsNumeric(Variant::null()));
    EXPECT_TRUE(IsDate(Variant("1/31/2024")));
    EXPECT_FALSE(IsDate(Variant("31/31/2024")));
}

// Val reads the number at the start of a text; the SQL layer's Val gives the same answers
// (see the ado tests), so "&H10" is 16 and "1d2" 100 wherever a program asks.
TEST(Conversions, ValReadsTheLeadingNumber)
{
    const struct { const char* text; double value; } cases[] = {
        {"&H10", 16}, {"&h1F", 31}, {"&O17", 15}, {"&HFFFF", -1}, {"&H10000", 65536}, {"&HG", 0}, {"&X1", 0},
        {"1d2", 100}, {"1E2", 100}, {"2.5D-1", 0.25}, {"1e", 1}, {"1e+x", 1},
        {" 12 3abc", 123}, {"1\t2\n3", 123}, {"-1.5e1x", -15}, {"+.5", 0.5}, {"1,000", 1}, {"1.2.3", 1.2},
        {"", 0}, {"abc", 0}, {"-", 0}, {".", 0}, {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
    // Unreadable text is 0, but a readable number too large for a double still raises an overflow.
    EXPECT_EQ(ErrorNumberOf([] { Val(QStringLiteral("1e400")); }), ErrOverflow);
}
