// Format patterns, IfNull and Basic's "=".
#include "variant/variant.h"

#include <gtest/gtest.h>

using namespace variant;

namespace {
// This one stays a text and is not converted to a date, so its rows also check that Format reads a
// date out of text; kEvening holds a real Date.
const Variant kMorning = Variant("1/31/2024 8:05:09 AM");
const Variant kEvening = Variant(Date{DateSerial(2024, 2, 9).value + TimeSerial(21, 7, 3).value});
}

// The pattern decides how the value is read: a date pattern turns the number 45322 into 1/31/2024,
// and a number pattern turns the text "1234.5" into a number. Text that cannot be read that way
// comes back unchanged, and Null gives an empty text. In date patterns mm is the month, except
// after the hours, where it is the minutes: "hh:mm" gives 08:05 for a morning in January.
TEST(Format, Patterns)
{
    // Ties round away from zero, unlike the conversions to Integer: 2.5 gives 3 and -2.5 gives -3.
    // Rounding goes by the decimal digits, so 2.675 gives 2.68 although its binary value lies just
    // below. A result that rounds to zero loses its minus sign. A comma at the end divides by a
    // thousand: 1234567 becomes 1234.567 and then 1,235. Sections split by semicolons serve
    // positive, negative and zero values, and a negative section supplies its own sign, so -5
    // gives (5).
    const struct { Variant value; const char* pattern; const char* text; } cases[] = {
        // numbers
        {1234567.5, "#,##0", "1,234,568"},
        {2.5, "#,##0", "3"},
        {-2.5, "0", "-3"},
        {0.0, "#,##0", "0"},
        {999.5, "#,##0", "1,000"},
        {-1234.4, "#,##0", "-1,234"},
        {-0.4, "0", "0"},
        {5, "00", "05"},
        {123, "00", "123"},
        {42, "0000", "0042"},
        {0, "#", ""},
        {7, "#", "7"},
        {3, "0.", "3."},
        {1234.5, "#,##0.00", "1,234.50"},
        {1234.005, "#,##0.00", "1,234.01"},
        {2.675, "0.00", "2.68"},
        {0.5, "#.##", ".5"},
        {1.5, "0.0#", "1.5"},
        {1.256, "0.0#", "1.26"},
        {0.256, "0%", "26%"},
        {1234567, "#,##0,", "1,235"},
        {1234, "\"Rp \"#,##0", "Rp 1,234"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"nol\"", "nol"},
        {-3, "\"plus\";\"minus\"", "minus"},
        {12.5, ".00", "12.50"},
        {"1234.5", "#,##0", "1,235"},
        {" 1,000 ", "0.00", "1000.00"},
        {"abc", "#,##0", "abc"},
        {true, "0", "-1"},
        {Variant(Variant("1234.56785").toCurrency()), "#,##0.000", "1,234.568"},
        {Variant(), "0", "0"},
        // dates
        {kMorning, "YYMMDDHHNN", "2401310805"},
        {kMorning, "YYMM", "2401"},
        {kMorning, "MM/1/YYYY", "01/1/2024"},
        {kMorning, "dd/mm/yyyy", "31/01/2024"},
        {kMorning, "yyyymmdd", "20240131"},
        {kMorning, "YYYYMM", "202401"},
        {kMorning, "yyyy-mm-dd", "2024-01-31"},
        {kMorning, "hh:nn", "08:05"},
        {kMorning, "HH:nn", "08:05"},
        {kMorning, "hh:mm", "08:05"},
        {kMorning, "hh:nn:ss", "08:05:09"},
        {kMorning, "h:mm:ss AM/PM", "8:05:09 AM"},
        {kEvening, "h:mm am/pm", "9:07 pm"},
        {kEvening, "dd-mmm-yyyy", "09-Feb-2024"},
        {kEvening, "dd-mmm-yy", "09-Feb-24"},
        {kEvening, "mmmm yyyy", "February 2024"},
        {kEvening, "d/m/yy", "9/2/24"},
        {kEvening, "dddd", "Friday"},
        {kEvening, "\"Tgl \"d", "Tgl 9"},
        {"2024-01-31", "dd/mm/yyyy", "31/01/2024"},
        {45322, "yyyymmdd", "20240131"},
        {"no date", "yyyymmdd", "no date"},
        {Variant(Date{-1.25}), "yyyy-mm-dd hh:nn", "1899-12-29 06:00"},
        // named formats
        {kEvening, "Short Date", "2/9/2024"},
        {kEvening, "Long Date", "Friday, February 9, 2024"},
        {kEvening, "Medium Date", "09-Feb-24"},
        {kEvening, "Short Time", "21:07"},
        {kEvening, "Long Time", "9:07:03 PM"},
        {kEvening, "General Date", "2/9/2024 9:07:03 PM"},
        {Variant(Date{NoDate}), "General Date", "12:00:00 PM"},
        {1234.5, "General Number", "1234.5"},
        {1234.5, "Currency", "$1,234.50"},
        {-1234.5, "Currency", "($1,234.50)"},
        {1234.5, "Fixed", "1234.50"},
        {0.5, "Fixed", "0.50"},
        {1234.5, "Standard", "1,234.50"},
        {0.125, "Percent", "12.50%"},
        // no pattern: the text form
        {kMorning, "", "1/31/2024 8:05:09 AM"},
        {0.1, "", "0.1"},
        {true, "", "True"},
        // Null formats as nothing
        {Variant::null(), "#,##0", ""},
        {Variant::null(), "yyyymmdd", ""},
        {Variant::null(), "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)).toStdString(), c.text)
            << "pattern " << c.pattern << " type " << c.value.typeName().toStdString();
}

// Null alone is replaced. Empty, an empty text, 0 and False are values and stay, even though they
// may look like nothing.
TEST(Runtime, IfNull)
{
    const struct { Variant value; Variant fallback; Variant expected; } cases[] = {
        {Variant::null(), 0, 0},
        {Variant::null(), "x", "x"},
        {Variant(), "x", Variant()},
        {"", "x", ""},
        {0, 5, 0},
        {false, true, false},
    };
    for (const auto& c : cases) {
        const Variant r = IfNull(c.value, c.fallback);
        // The type is checked apart from the value because equals holds Empty equal to both 0 and
        // "", so a result of the wrong type could pass the next line.
        EXPECT_EQ(r.type(), c.expected.type());
        // Null equals nothing, itself included, so a row expecting Null could not pass here.
        EXPECT_TRUE(r.equals(c.expected)) << c.value.typeName().toStdString();
    }
}

TEST(Runtime, Equals)
{
    // Currency{50000} is 5 and Currency{1000} is 0.1, as currency counts ten-thousandths. True
    // equals -1 and the text "true" but not "5", so the text is not simply turned into a Boolean,
    // where any number but zero would be True. Text that is no number makes the answer False and
    // raises no type mismatch. Null gives False even against Null.
    const struct { Variant a; Variant b; bool textCompare; bool equal; } cases[] = {
        {int16_t(5), 5.0, false, true},
        {5, Variant(Currency{50000}), false, true},
        {0.1, Variant(Currency{1000}), false, true},
        {true, -1, false, true},
        {true, "true", false, true},
        {true, "5", false, false},
        {false, "0", false, true},
        {"abc", "ABC", false, false},
        {"abc", "ABC", true, true},
        {"5", 5, false, true},
        {"x", 5, false, false},
        {Variant(), 0, false, true},
        {Variant(), "", false, true},
        {Variant(), Variant(), false, true},
        {Variant::null(), Variant::null(), false, false},
        {Variant::null(), 0, false, false},
        {Variant("1/31/2024").toDate(), "2024-01-31", false, true},
        {Variant("1/31/2024").toDate(), 45322, false, true},
        {2.5, 2.50001, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.equals(c.b, c.textCompare), c.equal) << c.a.typeName().toStdString() << " = "
                                                           << c.b.typeName().toStdString();
        // Asked the other way round as well, since the two sides often differ in type and the
        // answer must not depend on which of them is converted.
        EXPECT_EQ(c.b.equals(c.a, c.textCompare), c.equal);
    }
}
