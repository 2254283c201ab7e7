// Pay periods: the key the library numbers itself (also with two programs adding at
// once), the lookup by period code and the lenient data-source writes.

#include "fixture.h"
#include "test_payroll_codes.h"

#include "PeriodId.h"
#include "ado/recordset.h"

#include <atomic>
#include <latch>
#include <thread>

using rekamor::Variant;

namespace {

// Fixture helpers that work on the PeriodID table directly, so a test can set up and inspect rows
// without going through PeriodId and the checks its Save makes.
class PeriodTest : public RekamorTest {
protected:
    // ket is quoted here, but start and end go into the SQL as they stand. A caller therefore
    // passes either the bare word NULL or a literal with its own single quotes, such as
    // "'2024-02-01 00:00:00'".
    void AddRow(int id, const QString& ket, const QString& start = QStringLiteral("NULL"),
                const QString& end = QStringLiteral("NULL"))
    {
        // The last three values go in with one arg call, so a percent sign inside one of them is
        // not taken for a placeholder of the next.
        Exec(QStringLiteral("insert into PeriodID (PeriodID, Ket, DateStart, DateEnd) values (%1, '%2', %3, %4)")
                 .arg(id).arg(ket, start, end));
    }
    // The stored keys in ascending order, so a comparison with a list checks gaps and duplicates
    // as well as the number of rows. It reads the table, not the objects in memory, and thus shows
    // what a refused save left behind.
    QList<int> Keys()
    {
        QList<int> keys;
        ado::Recordset rs;
        rs.Open(QStringLiteral("select PeriodID from PeriodID order by PeriodID"), *rekamor::SharedConnection());
        for (; !rs.Eof(); rs.MoveNext())
            keys.append(rs.Fields().Item(0).Value().toLong());
        return keys;
    }
};

// The date a cleared period holds in DateStart, and the one Save reports as empty ("kosong").
variant::Date NoDate()
{
    return variant::Date{variant::NoDate};
}

// A period of a whole month: its code and its first and last day.
void SetMonth(PeriodId& p, int year, int month)
{
    // The month is padded to two digits: 2024 and 2 give 202402. Without the padding the code
    // would have five characters and fail IsPeriodCode.
    p.SetKet(QStringLiteral("%1%2").arg(year).arg(month, 2, 10, QLatin1Char('0')));
    p.SetDateStart(variant::DateSerial(year, month, 1));
    // Day 0 of the following month is the last day of this one: DateSerial(2024, 3, 0) is 29
    // February 2024. December passes month 13, which rolls over into the next year, so it needs no
    // special case.
    p.SetDateEnd(variant::DateSerial(year, month + 1, 0));
}

} // namespace

TEST_F(PeriodTest, NextIdIsTheGreatestKeyPlusOneAndReservesNothing)
{
    PeriodId p;
    // An empty table has no greatest key; numbering starts at 1.
    EXPECT_EQ(p.NextId(), 1);
    AddRow(3, "202401");
    AddRow(9, "202402");
    // Keys 3 and 9 give 10: the gaps below the greatest key are not filled. Asking again gives 10
    // again, because the number is taken when a row is stored, not when it is asked for.
    EXPECT_EQ(p.NextId(), 10);
    EXPECT_EQ(p.NextId(), 10);
    // Callers that reach the method by name through Call must get the same answer as a direct
    // call.
    EXPECT_EQ(p.Call("NextId").toLong(), 10);
}

TEST_F(PeriodTest, SaveNumbersANewPeriodWhateverKeyTheCallerWrote)
{
    PeriodId first;
    // The 7 must not survive the save: the table is empty, so the row gets 1.
    first.SetPeriodID(7);
    SetMonth(first, 2024, 1);
    ASSERT_TRUE(first.Save());
    EXPECT_EQ(first.PeriodID(), 1);

    // Moving the stored key to 12 separates the possible rules: the greatest key plus one is 13,
    // the row count plus one would be 2, and the caller's own number is 7.
    Exec("update PeriodID set PeriodID = 12");
    PeriodId p;
    p.SetPeriodID(7);
    SetMonth(p, 2024, 2);
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(p.PeriodID(), 13);
    // OldKey has to follow the number given during the save, since the same object is saved again
    // below and must then find row 13 instead of adding another.
    EXPECT_EQ(p.OldKey().toLong(), 13);
    EXPECT_EQ(Value("select Ket from PeriodID where PeriodID = 13").toString(), QStringLiteral("202402"));

    // The same object again: a number written over the stored one is refused in words, nothing
    // written; given its number back, the row it added is updated.
    p.SetPeriodID(99);
    p.SetStatus("1");
    EXPECT_FALSE(p.Save());
    // ASSERT, not EXPECT, because the next line reads the last box and needs one to exist.
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().prompt, "PeriodID periode 202402 adalah 13, nomor yang diberikan program; nomor 99 yang "
                                     "diketik tidak disimpan.\nKembalikan ke 13 atau batalkan dengan Cancel (Esc).");
    EXPECT_EQ(Keys(), (QList<int>{12, 13}));
    // The status set together with the wrong number is held back too; the refusal covers the whole
    // record, not just the key.
    EXPECT_EQ(Value("select count(*) from PeriodID where Status = '1'").toLong(), 0);
    p.SetPeriodID(13);
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(p.PeriodID(), 13);
    EXPECT_EQ(Keys(), (QList<int>{12, 13}));
    EXPECT_EQ(Value("select Status from PeriodID where PeriodID = 13").toString(), QStringLiteral("1"));
    // Still the one box from the refusal: the save with the number restored succeeds silently.
    EXPECT_EQ(m_boxes.Count(), 1);
}

TEST_F(PeriodTest, ARowStoredUnderKeyZeroIsNumberedAtItsNextSaveAndNeverTakenOverByANewPeriod)
{
    // Zero is also the PeriodID of a new, unsaved period, so a save that looked for its row by
    // that value would overwrite this one. The three months differ so that neither the code check
    // nor the overlap check gets in the way.
    AddRow(0, "202404", "'2024-04-01 00:00:00'", "'2024-04-30 00:00:00'");
    AddRow(5, "202405", "'2024-05-01 00:00:00'", "'2024-05-31 00:00:00'");

    PeriodId added;
    SetMonth(added, 2024, 6);
    ASSERT_TRUE(added.Save());
    // The greatest key is 5, so the new period takes 6 and row 0 keeps its code.
    EXPECT_EQ(added.PeriodID(), 6);
    EXPECT_EQ(Value("select Ket from PeriodID where PeriodID = 0").toString(), QStringLiteral("202404"));

    PeriodId zero;
    ASSERT_TRUE(zero.Load(0));
    zero.SetStatus("2");
    // Loaded from key 0, the period is an existing row, yet its save gives it a number: 6 is now
    // the greatest, so it moves to 7. The row is renumbered, not copied, which is why 0 is gone
    // from the keys.
    ASSERT_TRUE(zero.Save());
    EXPECT_EQ(zero.PeriodID(), 7);
    EXPECT_EQ(Keys(), (QList<int>{5, 6, 7}));
    EXPECT_EQ(Value("select Ket from PeriodID where PeriodID = 7").toString(), QStringLiteral("202404"));
}

TEST_F(PeriodTest, ANextKeyBeyondTheKeysRangeFailsTheSaveAndAddsNothing)
{
    // The greatest 32-bit signed value; one more does not fit the key.
    AddRow(2147483647, "202401");
    PeriodId p;
    // Called directly, NextId lets the overflow error out. Save meets the same condition below but
    // answers False and shows an error box, and the period stays new and dirty so that it can be
    // saved later.
    ExpectVbError(variant::ErrOverflow, [&] { p.NextId(); });
    SetMonth(p, 2024, 2);
    EXPECT_FALSE(p.Save());
    ExpectErrorBox("PeriodID", "Save");
    EXPECT_TRUE(p.IsDirty());
    EXPECT_TRUE(p.IsNew());
    EXPECT_EQ(Keys(), (QList<int>{2147483647}));
}

TEST_F(PeriodTest, TwoConnectionsAddingPeriodsAtOnceTakeDifferentKeys)
{
    // Each thread has the library's shared connection of its own: two programs on one file.
    constexpr int perConnection = 25;
    // Read before the threads start, so they share nothing of the fixture but this text.
    const QString connectionString = ConnectionString();
    // Holds both threads until each is connected, so that their saves really overlap instead of
    // running one after the other.
    std::latch start(2);
    std::atomic<int> saved{0};
    // The Connect object stays alive for the whole run of the thread, as the periods saved in the
    // loop use the connection it opened.
    const auto addPeriods = [&](int program) {
        rekamor::Connect connect;
        if (!connect.Connect(connectionString))
            return;
        start.arrive_and_wait();
        for (int i = 0; i < perConnection; ++i) {
            PeriodId p;
            // Program 1 uses January 2010 to January 2012 and program 2 January 2020 to January
            // 2022: i = 24 gives year 2 and month 1. With no shared code or day, a save can't be
            // refused for those reasons and the key is all they compete for.
            SetMonth(p, 2000 + 10 * program + i / 12, i % 12 + 1);   // months of its own
            if (p.Save())
                ++saved;
        }
    };
    std::thread a(addPeriods, 1), b(addPeriods, 2);
    a.join();
    b.join();

    // Both threads are joined by now, so the counter and the table are final.
    EXPECT_EQ(saved.load(), 2 * perConnection);
    EXPECT_EQ(m_boxes.Count(), 0);
    QList<int> expected;
    for (int k = 1; k <= 2 * perConnection; ++k)
        expected.append(k);
    // Exactly 1 to 50: no number given twice, and none lost where the two programs collided.
    EXPECT_EQ(Keys(), expected);
}

TEST_F(PeriodTest, LoadByKodeFindsThePeriodByItsCode)
{
    AddRow(4, "202402", "'2024-02-01 00:00:00'", "'2024-02-29 00:00:00'");
    AddRow(5, "202403");

    PeriodId p;
    // A lookup by code must leave the same state as a load by key: all fields filled, not new, not
    // dirty.
    ASSERT_TRUE(p.LoadByKode("202402"));
    EXPECT_EQ(p.PeriodID(), 4);
    EXPECT_EQ(p.DateStart(), variant::DateSerial(2024, 2, 1));
    EXPECT_EQ(p.DateEnd(), variant::DateSerial(2024, 2, 29));
    EXPECT_FALSE(p.IsNew());
    EXPECT_FALSE(p.IsDirty());

    // A later save finds the row by its key.
    p.SetStatus("1");
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Keys(), (QList<int>{4, 5}));
    EXPECT_EQ(Value("select Status from PeriodID where PeriodID = 4").toString(), QStringLiteral("1"));

    // Late bound, as the payroll run calls it; a Null first day reads as date 0.
    EXPECT_TRUE(p.Call("LoadByKode", {Variant("202403")}).toBool());
    EXPECT_EQ(p.DateStart(), variant::Date{0.0});
}

TEST_F(PeriodTest, LoadByKodeOfAnUnknownCodeAnswersFalseWithAClearedPeriod)
{
    AddRow(4, "202402", "'2024-02-01 00:00:00'");
    PeriodId p;
    ASSERT_TRUE(p.LoadByKode("202402"));
    // The period is still loaded from 202402 when the first code is tried, so that round proves
    // the old values are cleared. The code with a quote must be looked up as plain data; it may
    // neither break the SQL nor raise an error box. The last one is a null string.
    for (const QString& code : {QStringLiteral("209912"), QStringLiteral("2024'02"), QString()}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(p.LoadByKode(code));
        EXPECT_EQ(p.PeriodID(), 0);
        EXPECT_EQ(p.DateStart(), NoDate());
        EXPECT_EQ(p.Ket(), QString());
        EXPECT_TRUE(p.IsNew());
    }
    EXPECT_EQ(m_boxes.Count(), 0);
}

// A plain TEST without the database fixture: the writes change only the object in memory.
TEST(PeriodConversions, DataSourceWritesConvertLeniently)
{
    const Variant null = Variant::null();
    // A nonzero error, not the Empty value, is what sends a case down the failing branch below.
    struct Case {
        const char* field;
        Variant value;
        Variant expected;   // Empty: the write fails with `error`
        int error = 0;
    };
    // Text for a numeric field is read from its start, blanks skipped, up to the first character
    // that doesn't fit: " 1 2\t3\n" is 123 and "12abc" is 12. Prefixes set the base: &H1F is 16 +
    // 15 = 31, &O17 is 8 + 7 = 15. Status goes through the same reading but stays text, so "2.50x"
    // becomes "2.5".
    const std::vector<Case> cases = {
        {"PeriodID", Variant("12abc"), Variant(int32_t(12))},
        {"PeriodID", Variant(""), Variant(int32_t(0))},
        {"PeriodID", null, Variant(int32_t(0))},
        {"PeriodID", Variant("2.5"), Variant(), rekamor::ErrSaveRefused},   // a whole number, never rounded
        {"PeriodID", Variant("3.0"), Variant(int32_t(3))},
        {"PeriodID", Variant(" 1 2\t3\n"), Variant(int32_t(123))},
        {"PeriodID", Variant("-7 days"), Variant(int32_t(-7))},
        {"PeriodID", Variant("1e3"), Variant(int32_t(1000))},
        {"PeriodID", Variant("&H1F"), Variant(int32_t(31))},
        {"PeriodID", Variant("&O17"), Variant(int32_t(15))},
        {"PeriodID", Variant(40000.0), Variant(int32_t(40000))},
        {"PeriodID", Variant("3000000000"), Variant(), variant::ErrOverflow},
        {"Status", Variant("abc"), Variant("0")},
        {"Status", Variant(" 2 "), Variant("2")},
        {"Status", null, Variant("0")},
        {"Status", Variant("2.50x"), Variant("2.5")},
        {"Status", Variant(int16_t(-3)), Variant("-3")},
        {"Tanggal", null, Variant(variant::DateSerial(1900, 1, 1))},
        {"DateStart", Variant("1/31/2024"), Variant(variant::DateSerial(2024, 1, 31))},
        {"DateEnd", Variant(45000.0), Variant(variant::Date{45000.0})},
        {"DateEnd", Variant("abc"), Variant(), variant::ErrTypeMismatch},
        {"Ket", null, Variant("")},
        {"Ket", Variant(int32_t(202401)), Variant("202401")},
    };
    for (const Case& c : cases) {
        const QString field = QString::fromUtf8(c.field);
        // Null is spelled out so that its case can be told from the empty string in a failure
        // message.
        SCOPED_TRACE((field + QLatin1Char('=') + (c.value.isNull() ? QStringLiteral("Null") : c.value.toString())).toStdString());
        PeriodId p;
        // Kept to prove that a failed write leaves the field as it was, and the record not dirty.
        const Variant before = p.GetDataByName(field);
        if (c.error) {
            ExpectVbError(c.error, [&] { p.SetDataByName(field, c.value); });
            EXPECT_TRUE(p.GetDataByName(field).equals(before));
            EXPECT_FALSE(p.IsDirty());
            continue;
        }
        p.SetDataByName(field, c.value);
        const Variant got = p.GetDataByName(field);
        // The type is checked apart from the value: Status must come back as text and PeriodID as
        // a 32-bit integer, whatever type was written.
        EXPECT_EQ(got.type(), c.expected.type());
        EXPECT_TRUE(got.equals(c.expected)) << got.toString().toStdString();
        // An accepted write marks the record dirty even when the value doesn't change, as when
        // Null writes 0 to the PeriodID of a new period.
        EXPECT_TRUE(p.IsDirty());
    }
}

TEST(PeriodConversions, WritesByNameCompareTheNameExactlyAndReadsIgnoreCase)
{
    PeriodId p;
    p.SetData(1, Variant("5"));
    // Resets the flag set by the write of 5, so that the check below speaks for the two ignored
    // writes alone.
    p.SetIsDirty(false);
    // The name differs from PeriodID in the case of its last letter, so the write is dropped
    // without an error. The write to number 7, which matches no field, is dropped the same way.
    p.SetDataByName("PeriodId", Variant("9"));
    p.SetData(7, Variant("9"));
    EXPECT_EQ(p.PeriodID(), 5);
    EXPECT_FALSE(p.IsDirty());
    EXPECT_EQ(p.GetDataByName("PeriodId").toLong(), 5);
}

TEST_F(PeriodTest, APeriodCodeIsSixDigitsOfAYearAndAMonth)
{
    struct Case {
        const char* code;
        bool valid;
    };
    // The check looks at form alone: six ASCII digits with the last two from 01 to 12. 000001
    // passes here although Save refuses it for dates in 2028, and full-width digits fail although
    // Unicode counts them as digits.
    const Case cases[] = {
        {"200605", true}, {"202401", true}, {"202412", true}, {"000001", true},
        {"202400", false}, {"202413", false}, {"202499", false}, {"20245", false}, {"2024011", false},
        {"2024-1", false}, {"Juli 2025", false}, {"", false}, {" 202401", false}, {"２０２４０１", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeriodId::IsPeriodCode(QString::fromUtf8(c.code)), c.valid) << c.code;
}

TEST_F(PeriodTest, OverlappingPeriodsAreTheOthersThatShareADay)
{
    AddRow(1, "202401", "'2024-01-01 00:00:00'", "'2024-01-31 00:00:00'");
    AddRow(2, "202402", "'2024-02-01 00:00:00'", "'2024-02-29 00:00:00'");
    AddRow(3, "202403");   // no dates: meets nothing
    struct Case {
        variant::Date start, end;
        QStringList overlapping;
        bool backwards = false;
    };
    // The year is fixed at 2024, a leap year, which is why February ends on the 29th in these
    // cases.
    const auto day = [](int m, int d) { return variant::DateSerial(2024, m, d); };
    // Both ends belong to a period, so 31 January to 1 February meets both stored months. With
    // times, 29 February 18:00 still counts as the 29th and meets 202402.
    const Case cases[] = {
        {day(1, 1), day(1, 31), {"202401"}},
        {day(1, 31), day(2, 1), {"202401", "202402"}},
        {day(1, 15), day(1, 16), {"202401"}},
        {day(3, 1), day(3, 31), {}},
        {variant::Date{day(2, 29).value + 0.75}, variant::Date{day(3, 2).value + 0.5}, {"202402"}},   // times count as their day
        {day(2, 29), day(1, 1), {}, true},   // backwards: meets nothing, told apart by EndsBeforeItStarts
        {variant::Date{day(3, 1).value + 0.5}, day(3, 1), {}},   // one day, ending at its midnight
    };
    for (const Case& c : cases) {
        // A new period has no row of its own, so all stored rows are compared with it.
        PeriodId p;
        p.SetDateStart(c.start);
        p.SetDateEnd(c.end);
        EXPECT_EQ(p.OverlappingPeriods(), c.overlapping) << c.start.value;
        EXPECT_EQ(p.EndsBeforeItStarts(), c.backwards) << c.start.value;
    }
    // A stored period does not meet itself.
    PeriodId january;
    ASSERT_TRUE(january.Load(1));
    EXPECT_EQ(january.OverlappingPeriods(), QStringList());
    // The new end is only in memory. The comparison takes the object's current dates against the
    // stored rows and leaves out its own row by key, so one shared day, 1 February, is enough to
    // meet 202402.
    january.SetDateEnd(day(2, 1));
    EXPECT_EQ(january.OverlappingPeriods(), QStringList{"202402"});
    EXPECT_EQ(m_boxes.Count(), 0);
}

// --- what a period must be to be stored, and to be paid -------------------------------------

namespace {

// The ending of the refusals Save shows. The texts are compared exactly, so the blank before the
// line break counts.
const QString NotStored = QStringLiteral(" \nTidak bisa disimpan.");

variant::Date Day(int y, int m, int d)
{
    return variant::DateSerial(y, m, d);
}

} // namespace

TEST_F(PeriodTest, SaveRefusesAPeriodThatCannotBePaidAndWritesNothing)
{
    AddRow(1, "202601", "'2026-01-01 00:00:00'", "'2026-01-31 00:00:00'");
    struct Case {
        const char* ket;
        variant::Date start, end;
        QString says;   // empty: stored
    };
    // The two cases that are stored stand last. The refused ones before them expect a single row
    // in the table, so a stored case placed earlier would break their count and could add
    // overlaps.
    const Case cases[] = {
        {"2026-2", Day(2026, 2, 1), Day(2026, 2, 28),
         "Keterangan \"2026-2\" bukan kode periode: isi tahun dan bulan (yyyymm, bulan 01-12), misalnya 200605." + NotStored},
        {"202613", Day(2026, 2, 1), Day(2026, 2, 28),
         "Keterangan \"202613\" bukan kode periode: isi tahun dan bulan (yyyymm, bulan 01-12), misalnya 200605." + NotStored},
        // Another year's days under a code a stored period carries.
        {"202601", Day(2027, 1, 1), Day(2027, 1, 31),
         "Kode periode 202601 sudah dipakai periode lain (PeriodID 1, 1/1/2026 s/d 1/31/2026): satu kode untuk satu "
         "periode, pakai kode lain." + NotStored},
        {"202602", NoDate(), NoDate(),
         "DateStart dan DateEnd periode 202602 kosong: isi tanggal awal (DateStart) dan akhir (DateEnd) periode."
             + NotStored},
        {"202602", Day(2026, 2, 1), NoDate(),
         "DateEnd periode 202602 kosong: isi tanggal awal (DateStart) dan akhir (DateEnd) periode." + NotStored},
        {"202602", Day(1900, 1, 1), Day(2026, 2, 28),   // what the lenient write makes of Null
         "DateStart periode 202602 kosong: isi tanggal awal (DateStart) dan akhir (DateEnd) periode." + NotStored},
        {"202602", Day(2026, 2, 28), Day(2026, 2, 1),
         "DateEnd periode 202602 (2/1/2026) sebelum DateStart (2/28/2026)." + NotStored},
        {"202602", Day(2026, 1, 31), Day(2026, 2, 28),
         "Tanggal periode 202602 (1/31/2026 s/d 2/28/2026) bertumpuk dengan periode 202601." + NotStored},
        // The code names the month of the first or the last day.
        {"000001", Day(2028, 6, 1), Day(2028, 6, 30),
         "Kode periode 000001 bukan tahun dan bulan tanggal awal (6/1/2028) atau akhir (6/30/2028) periode: isi 202806."
             + NotStored},
        {"202605", Day(2026, 3, 16), Day(2026, 4, 15),
         "Kode periode 202605 bukan tahun dan bulan tanggal awal (3/16/2026) atau akhir (4/15/2026) periode: isi 202603 "
         "atau 202604." + NotStored},
        {"202604", Day(2026, 3, 16), Day(2026, 4, 15), QString()},
        // One day, its end stored at noon as files made before held it.
        {"202602", Day(2026, 2, 1), variant::Date{Day(2026, 2, 1).value + 0.5}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ket);
        // Boxes add up over the test; clearing them makes the count below belong to this case.
        m_boxes.ClearCalls();
        PeriodId p;
        p.SetKet(QString::fromLatin1(c.ket));
        p.SetDateStart(c.start);
        p.SetDateEnd(c.end);
        const bool saved = p.Save();
        if (c.says.isEmpty()) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(m_boxes.Count(), 0);
            continue;
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(m_boxes.Count(), 1);
        EXPECT_EQ(m_boxes.Last().prompt, c.says);
        EXPECT_EQ(m_boxes.Last().buttons, ui::vbExclamation | ui::vbOKOnly);
        // Besides the box, the refusal leaves its number behind, so a caller can tell it from a
        // database error.
        EXPECT_EQ(rekamor::LastErrNumber(), rekamor::ErrSaveRefused);
        EXPECT_EQ(Count("PeriodID"), 1);
        // A refused period remains as the caller filled it, still without a number, ready to be
        // corrected and saved again.
        EXPECT_TRUE(p.IsDirty());
        EXPECT_TRUE(p.IsNew());
        EXPECT_EQ(p.PeriodID(), 0);
    }
    // The row from the start plus the two accepted cases, 202604 and 202602.
    EXPECT_EQ(Count("PeriodID"), 3);

    // A stored period keeps its own code and days; deleting one is never refused.
    m_boxes.ClearCalls();
    PeriodId january;
    ASSERT_TRUE(january.Load(1));
    january.SetStatus("2");
    EXPECT_TRUE(january.Save());
    // 1 February is the one day of the 202602 row that the last case stored, so January now runs
    // into it.
    january.SetDateEnd(Day(2026, 2, 1));
    EXPECT_FALSE(january.Save());
    EXPECT_EQ(m_boxes.Last().prompt,
              "Tanggal periode 202601 (1/1/2026 s/d 2/1/2026) bertumpuk dengan periode 202602." + NotStored);
    // The object still holds the overlapping end date, yet the save goes through: the date checks
    // don't apply to a deletion, which is carried out by Save.
    january.Delete();
    EXPECT_TRUE(january.Save());
    EXPECT_EQ(Count("PeriodID"), 2);
    EXPECT_EQ(m_boxes.Count(), 1);
}

TEST_F(PeriodTest, ADateChangeAfterThePeriodsPayChecksIsSavedAndToldInOneBox)
{
    AddRow(1, "202601", "'2026-01-01 00:00:00'", "'2026-01-31 00:00:00'");
    // PayPeriod holds the period's code, which is what ties the pay check to the row above.
    Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod) VALUES ('202601-0001', 'A001', '202601')");
    PeriodId january;
    ASSERT_TRUE(january.Load(1));
    // Its status alone: nothing to tell.
    january.SetStatus("2");
    EXPECT_TRUE(january.Save());
    EXPECT_EQ(m_boxes.Count(), 0);
    // Six days are cut off, but there are no time cards on them, so the change is allowed. The box
    // only warns that the pay checks were made with the old dates.
    january.SetDateEnd(Day(2026, 1, 25));
    EXPECT_TRUE(january.Save());
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().prompt,
              "Tanggal periode 202601 disimpan, tetapi slip gaji periode 202601 sudah dibuat dengan tanggal yang lama dan "
              "tidak memuat perubahan ini.\nSupaya sesuai: Generate Data Absen periode 202601 lagi, lalu Generate Slip "
              "Gaji periode 202601 lagi. Hanya slip gaji yang tidak sama dengan kartunya yang dibuat ulang (hanya angka "
              "dari kartu absen dan totalnya yang berubah; nilai lain yang ada di slip gaji tetap), dan karyawan yang "
              "belum punya slip gaji dibuatkan.");
    EXPECT_EQ(Value("select left(DateEnd,10) from PeriodID").toString(), "2026-01-25");
}

TEST_F(PeriodTest, PeriodsSavedTogetherAreCheckedAgainstEachOtherAndStoredAllOrNone)
{
    AddRow(1, "202612", "'2026-12-01 00:00:00'", "'2026-12-31 00:00:00'");
    // The values follow the field order, starting with key 0 and ending with the code. The start
    // date is given twice, for two date fields.
    const auto add = [](PeriodIDList& list, const char* ket, variant::Date start, variant::Date end) {
        return list.Add({Variant(int16_t(0)), Variant(start), Variant(start), Variant(end), Variant("1"),
                         Variant(QString::fromLatin1(ket))});
    };
    struct Case {
        const char* second;
        variant::Date start, end;
        QString says;
    };
    // The second period clashes with the first one of the same list, not with a stored row. In the
    // second case the message already names the first as PeriodID 2, the number it received
    // earlier in the same save, before everything was taken back.
    const Case cases[] = {
        {"202702", Day(2027, 1, 25), Day(2027, 2, 28),
         "Tanggal periode 202702 (1/25/2027 s/d 2/28/2027) bertumpuk dengan periode 202701." + NotStored},
        {"202701", Day(2027, 2, 1), Day(2027, 2, 28),
         "Kode periode 202701 sudah dipakai periode lain (PeriodID 2, 1/1/2027 s/d 1/31/2027): satu kode untuk satu "
         "periode, pakai kode lain." + NotStored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        m_boxes.ClearCalls();
        // The list brings in the stored row 202612, so with the two additions it counts three.
        const auto list = PeriodId().LoadList();
        ASSERT_TRUE(list);
        const auto first = add(*list, "202701", Day(2027, 1, 1), Day(2027, 1, 31));
        const auto second = add(*list, c.second, c.start, c.end);
        EXPECT_FALSE(list->Save());
        ASSERT_EQ(m_boxes.Count(), 1);
        EXPECT_EQ(m_boxes.Last().prompt, c.says);
        EXPECT_EQ(m_boxes.Last().buttons, ui::vbExclamation | ui::vbOKOnly);
        // Nothing written, the first period too is new and unsaved again.
        EXPECT_EQ(Count("PeriodID"), 1);
        // Numbering and flags are undone in the objects too. Otherwise the first period would look
        // stored and the next save would miss it.
        EXPECT_TRUE(first->IsNew() && first->IsDirty());
        EXPECT_EQ(first->PeriodID(), 0);
        EXPECT_EQ(list->Count(), 3);

        // Mended, one Save stores both.
        second->SetKet("202702");
        second->SetDateStart(Day(2027, 2, 1));
        EXPECT_TRUE(list->Save());
        EXPECT_EQ(Count("PeriodID"), 3);
        // The number given in the failed save is free again, so the first period gets 2 once more.
        EXPECT_EQ(first->PeriodID(), 2);
        EXPECT_EQ(second->PeriodID(), 3);
        // Leaves just the row with key 1, so the next case numbers from 2 again, as its message
        // expects.
        Exec("delete from PeriodID where PeriodID > 1");
    }
    EXPECT_EQ(m_boxes.Count(), 1);
}

// Every day with cards stays in a period. 202603 is 1-31 March, 202604 1-30 April; H01 has
// cards on 5 and 28 March, H02 on 28 March. New dates that give up days with cards no other
// period holds are refused, naming the days and the cards, nothing written; days without
// cards may go; a cut that the next period takes up in the same list save goes.
TEST_F(PeriodTest, NewDatesThatLeaveDaysWithCardsInNoPeriodAreRefused)
{
    AddRow(3, "202603", "'2026-03-01 00:00:00'", "'2026-03-31 00:00:00'");
    AddRow(4, "202604", "'2026-04-01 00:00:00'", "'2026-04-30 00:00:00'");
    // The day of a card is carried by its TCID: T20260328H02 is 28 March 2026 for H02. No other
    // column given here holds a date.
    Exec("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20260305H01', 'H01', 'OUT'), "
         "('T20260328H01', 'H01', 'OUT'), ('T20260328H02', 'H02', 'OUT')");
    const QString mend = QStringLiteral(" tidak masuk periode mana pun, sehingga tidak dibayar Generate Slip Gaji mana "
                                        "pun.\nUbah tanggal periode ini bersama periode sebelahnya di Proses Transaksi > "
                                        "Daftar Periode (misalnya DateStart periode berikutnya menjadi hari pertama itu), "
                                        "lalu simpan keduanya sekaligus.")
        + NotStored;
    struct Case {
        variant::Date start, end;
        QString says;   // empty: saved
    };
    // The message names whole stretches of lost days, not just the days with cards: ending on the
    // 25th loses 26 to 31 March. One card is named per stretch and the rest are counted, so the
    // two cards of 28 March read as one name "dan 1 kartu lagi". The last case gives up 31 March,
    // which has no card, and is the one that changes the row.
    const Case cases[] = {
        {Day(2026, 3, 1), Day(2026, 3, 25),
         "Periode 202603: kartu absen tanggal 3/26/2026 - 3/31/2026 (NIP H01 3/28/2026 dan 1 kartu lagi)" + mend},
        {Day(2026, 3, 6), Day(2026, 3, 31), "Periode 202603: kartu absen tanggal 3/1/2026 - 3/5/2026 (NIP H01 3/5/2026)" + mend},
        {Day(2026, 3, 10), Day(2026, 3, 20),
         "Periode 202603: kartu absen tanggal 3/1/2026 - 3/9/2026, 3/21/2026 - 3/31/2026 (NIP H01 3/5/2026, NIP H01 "
         "3/28/2026 dan 1 kartu lagi)" + mend},
        {Day(2026, 3, 1), Day(2026, 3, 30), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says.left(60).toStdString());
        m_boxes.ClearCalls();
        // Loaded afresh in each case, so that dates refused earlier do not carry over.
        PeriodId march;
        ASSERT_TRUE(march.Load(3));
        march.SetDateStart(c.start);
        march.SetDateEnd(c.end);
        EXPECT_EQ(march.Save(), c.says.isEmpty());
        if (c.says.isEmpty()) {
            EXPECT_EQ(m_boxes.Count(), 0);
            continue;
        }
        ASSERT_EQ(m_boxes.Count(), 1);
        EXPECT_EQ(m_boxes.Last().prompt, c.says);
        EXPECT_EQ(Value("select DateStart || ' ' || DateEnd from PeriodID where PeriodID = 3").toString(),
                  "2026-03-01 00:00:00 2026-03-31 00:00:00");
    }

    // The cut to 25 March with April from the 26th, saved together.
    m_boxes.ClearCalls();
    // March is stored as 1 to 30 by now. Cutting it to the 25th alone would strand the cards of
    // the 28th; the save must judge both periods by their new dates, whichever of them is written
    // first.
    const auto periods = PeriodId().LoadList();
    ASSERT_TRUE(periods);
    for (const auto& period : periods->NewEnum())
        if (period->Ket() == QLatin1String("202603"))
            period->SetDateEnd(Day(2026, 3, 25));
        else if (period->Ket() == QLatin1String("202604"))
            period->SetDateStart(Day(2026, 3, 26));
    EXPECT_TRUE(periods->Save());
    EXPECT_EQ(m_boxes.Count(), 0);
    for (const auto& [id, days] : {std::pair{3, "2026-03-01 2026-03-25"}, std::pair{4, "2026-03-26 2026-04-30"}})
        EXPECT_EQ(Value(QStringLiteral("select left(DateStart, 10) & ' ' & left(DateEnd, 10) from PeriodID where "
                                       "PeriodID = %1").arg(id))
                      .toString(),
                  days);
}

TEST_F(PeriodTest, ARunRefusesAPeriodTheTableHoldsUnsoundlyNamingTheRows)
{
    // Rows that Save would refuse, put in by SQL. The end of row 10, noon on 30 December 1899, has
    // the date value 0.5: it falls on day zero and is reported as empty despite its time.
    AddRow(5, "202511", "'2025-11-30 00:00:00'", "'2025-11-01 00:00:00'");
    AddRow(6, "202512");
    AddRow(7, "202602", "'2026-02-01 00:00:00'", "'2026-02-28 00:00:00'");
    AddRow(8, "202602", "'2027-02-01 00:00:00'", "'2027-02-28 00:00:00'");
    AddRow(9, "202601", "'2026-01-01 00:00:00'", "'2026-01-31 12:00:00'");
    AddRow(10, "202604", "'2026-04-01 00:00:00'", "'1899-12-30 12:00:00'");
    // RunRefusal's texts end with where to mend the table, unlike those of Save, since a run has
    // no record being edited.
    const QString mend = QStringLiteral("\nPerbaiki di Proses Transaksi > Daftar Periode, lalu jalankan lagi.");
    struct Case {
        const char* code;
        QString says;
    };
    const Case cases[] = {
        {"202511", "DateEnd periode 202511 (11/1/2025) sebelum DateStart (11/30/2025)." + mend},
        {"202512", "DateStart dan DateEnd periode 202512 (PeriodID 6) kosong." + mend},
        {"202604", "DateEnd periode 202604 (PeriodID 10) kosong." + mend},
        {"202602", "Kode periode 202602 dipakai 2 periode (PeriodID 7, 2/1/2026 s/d 2/28/2026; PeriodID 8, 2/1/2027 s/d "
                   "2/28/2027). Tidak jelas periode mana yang dimaksud." + mend},
        {"202601", QString()},   // a file made before: the end at noon is its day
        {"202603", QString()},   // no row: the run's own message
    };
    // RunRefusal is static and works from the code alone. An empty answer means it has no
    // objection, which includes a code without a row.
    for (const Case& c : cases)
        EXPECT_EQ(PeriodId::RunRefusal(QString::fromLatin1(c.code)), c.says) << c.code;
    // The text is only returned; showing it is left to the caller.
    EXPECT_EQ(m_boxes.Count(), 0);
}
