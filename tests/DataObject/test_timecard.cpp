// The employee-day cards, their clock times with the attendance summary, and the daily
// sheet with its cards.

#include "fixture.h"
#include "test_payroll_codes.h"

#include "Employee.h"
#include "Paycheck.h"
#include "TimeCardDetail.h"
#include "TimeCardHeader.h"
#include "TimeCardManager.h"
#include "TimeCardMaster.h"

using rekamor::Variant;

namespace {

class TimeCardTest : public RekamorTest {
protected:
    // The employees the cards are for: a card's NIP names an employee.
    void SetUp() override
    {
        RekamorTest::SetUp();
        for (const char* nip : {"A1", "A2", "A3", "B7", "B2", "B9", "C3", "D4", "E5", "X", "Z9", "BAD"})
            AddEmployee(QString::fromLatin1(nip));
    }
    // A card row of the test's own; returns its id.
    int32_t AddCard(const QString& tcid, const QString& nip, const QString& status = QString(), double normalAmount = 0,
                    int otHours = 0, double uangMakan = 0, double otAmount = 0)
    {
        Exec("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalAmount, OTHours, TotalUangMakan, OTAmount) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {Variant(tcid), Variant(nip), Variant(status), Variant(normalAmount), Variant(int32_t(otHours)),
              Variant(uangMakan), Variant(otAmount)});
        return Value("select max(id) from TimeCardHeader").toLong();
    }
    QString StoredTCID(int32_t id) { return Value(QStringLiteral("select TCID from TimeCardHeader where id = %1").arg(id)).toString(); }
    void AddEmployee(const QString& nip) { Exec("INSERT INTO Employee (NIP) VALUES (?)", {Variant(nip)}); }
    // Refuses to store a card of the employee BAD.
    void RefuseBadCards()
    {
        for (const char* when : {"INSERT", "UPDATE"})
            Exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON TimeCardHeader WHEN NEW.NIP = 'BAD' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(when));
    }
};

const QString kNoDate = QStringLiteral("1899-12-30 12:00:00");

} // namespace

// --- the cards ---

TEST_F(TimeCardTest, SaveCompletesASheetTCIDWithTheCardsNIP)
{
    struct Case {
        QString tcid, nip, stored;
    };
    const std::vector<Case> cases = {
        {"T20060503", "A1", "T20060503A1"},
        // A card's id is its sheet followed by its NIP.
        {"T20060503X", "A2", "T20060503A2"},
        {"T20060503A3", "A3", "T20060503A3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tcid.toStdString());
        TimeCardHeader card;
        card.SetTCID(c.tcid);
        card.SetNIP(c.nip);
        ASSERT_TRUE(card.Save());
        EXPECT_EQ(card.TCID(), c.stored);   // the record takes its stored row
        EXPECT_EQ(StoredTCID(card.id()), c.stored);
        TimeCardHeader loaded;
        ASSERT_TRUE(loaded.Load(Variant(card.id())));
        EXPECT_EQ(loaded.TCID(), c.stored);
    }

    // An id that names no day's sheet is no card's: refused with the card named, nothing written.
    const struct {
        const char *tcid, *nip, *refusal;
    } refused[] = {
        {"T2006050", "A1", "Kartu T2006050 bukan kartu NIP A1: id kartu adalah lembarnya diikuti NIP-nya."},
        {"", "A1", "Kartu NIP A1 tanpa id: id kartu adalah lembarnya diikuti NIP-nya."},
        {"x2006-5-3", "B7", "Kartu x2006-5-3B7 bukan kartu NIP B7: id kartu adalah lembarnya diikuti NIP-nya."},
        // A sheet holds no blank: the blank and the NIP after it are no further sheet's.
        {"T20060503-1 ", "A1", "Kartu T20060503-1 A1 bukan kartu NIP A1: id kartu adalah lembarnya diikuti NIP-nya."},
    };
    const long long stored = Count("TimeCardHeader");
    for (const auto& c : refused) {
        SCOPED_TRACE(c.tcid);
        TimeCardHeader card;
        card.SetTCID(c.tcid);
        card.SetNIP(c.nip);
        EXPECT_FALSE(card.Save());
        ExpectRefusal(QString::fromLatin1(c.refusal));
        EXPECT_EQ(Count("TimeCardHeader"), stored);
    }
    m_boxes.ClearCalls();

    // On an existing card as well; saved again it stays one row.
    TimeCardHeader card;
    card.SetTCID("T20060503Z9");
    card.SetNIP("Z9");
    ASSERT_TRUE(card.Save());
    const long long rows = Count("TimeCardHeader");
    card.SetTCID("T20060504");
    ASSERT_TRUE(card.Save());
    EXPECT_EQ(StoredTCID(card.id()), QStringLiteral("T20060504Z9"));
    EXPECT_EQ(Count("TimeCardHeader"), rows);
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(TimeCardTest, ANipTypedWithBlanksOrInAnotherCaseIsStoredAsTheEmployeeItNames)
{
    const struct {
        const char *tcid, *nip, *stored;
    } made[] = {{"T20060503", " b7", "T20060503B7"}, {"T20060503", "C3\t", "T20060503C3"}, {"T20060503d4", "d4 ", "T20060503D4"}};
    for (const auto& c : made) {
        SCOPED_TRACE(c.nip);
        TimeCardHeader card;
        card.SetTCID(QString::fromLatin1(c.tcid));
        card.SetNIP(QString::fromLatin1(c.nip));
        ASSERT_TRUE(card.Save());
        EXPECT_EQ(card.NIP(), QString::fromLatin1(c.stored).mid(9));
        EXPECT_EQ(Value(QStringLiteral("select TCID || '|' || NIP from TimeCardHeader where id = %1").arg(card.id())).toString(),
                  QString::fromLatin1(c.stored) + QLatin1Char('|') + QString::fromLatin1(c.stored).mid(9));
    }
    // Typed over a stored card: the card is the employee's, under his id.
    const int32_t id = AddCard("T20060503A1", "A1", "OUT");
    TimeCardHeader card;
    ASSERT_TRUE(card.Load(Variant(id)));
    card.SetNIP(QStringLiteral("a2 "));
    ASSERT_TRUE(card.Save());
    EXPECT_EQ(Value(QStringLiteral("select TCID || '|' || NIP from TimeCardHeader where id = %1").arg(id)).toString(),
              QStringLiteral("T20060503A2|A2"));
    // A text that names no employee is refused as before, whatever blanks it has.
    TimeCardHeader unknown;
    unknown.SetTCID(QStringLiteral("T20060504"));
    unknown.SetNIP(QStringLiteral(" Q1 "));
    EXPECT_FALSE(unknown.Save());
    ExpectRefusal(QStringLiteral("NIP Q1 tidak ada di Daftar Karyawan."));
    EXPECT_EQ(Count("TimeCardHeader"), 4);
}

TEST_F(TimeCardTest, FiguresTheCardRuleWorksOutAreRefusedWhenTypedAndNothingIsStored)
{
    AddCard("T20060503A1", "A1", "OUT", 150000);
    Exec("UPDATE TimeCardHeader SET NormalHours = 9");
    Exec("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, TimeInOT, TimeOutOT, ShiftCode) VALUES ('T20060503A1', "
         "'2006-05-03 00:00:00', '2006-05-03 08:00:00', '2006-05-03 17:00:00', '1900-01-01 00:00:00', "
         "'1900-01-01 00:00:00', '')");
    const auto rows = [this] {
        return Value("select h.NormalHours || ' ' || h.OTHours || ' ' || h.OTAmount || ' ' || d.TimeInOT || ' ' || "
                     "d.TimeOutOT || ' ' || d.ShiftCode from TimeCardHeader h join TimeCardDetail d on d.TCID = h.TCID")
            .toString();
    };
    const QString before = rows();
    const QString hours = QStringLiteral("%1 kartu T20060503A1 dihitung dari jam kartunya, tidak bisa diketik: koreksi jam "
                                         "masuk atau jam keluarnya.");
    const struct {
        const char* field;
        Variant typed;
        QString refusal;
    } cases[] = {
        {"NormalHours", Variant(4.0), hours.arg("NormalHours")},
        {"OTHours", Variant(2.0), hours.arg("OTHours")},
        {"TimeInOT", Variant("17:00"), hours.arg("TimeInOT")},
        {"TimeOutOT", Variant("19:00"), hours.arg("TimeOutOT")},
        {"ShiftCode", Variant("S9"), "ShiftCode kartu T20060503A1 diambil dari rencana shift karyawan, tidak bisa diketik: "
                                     "ubah rencananya di Daftar Shift Karyawan."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        m_boxes.ClearCalls();
        std::shared_ptr<rekamor::BusinessBase> record;
        if (QByteArray(c.field).endsWith("Hours")) {
            auto header = std::make_shared<TimeCardHeader>();
            ASSERT_TRUE(header->LoadTCID(QStringLiteral("T20060503A1")));
            record = header;
        } else {
            auto detail = std::make_shared<TimeCardDetail>();
            ASSERT_TRUE(detail->Load(Variant("T20060503A1")));
            record = detail;
        }
        record->SetDataByName(QString::fromLatin1(c.field), c.typed);
        EXPECT_FALSE(record->Save());
        ExpectRefusal(c.refusal);
        EXPECT_EQ(rows(), before);
    }
}

// An amount a supervisor types on a card is one a pay check can hold, as the terminal's card
// editor asks: none below 0, none beyond 9,999,999,999,999; the card stays as it was.
TEST_F(TimeCardTest, ATypedAmountBelowNothingOrBeyondAPayCheckIsRefusedInWordsAndTheCardKept)
{
    AddCard("T20060503A1", "A1", "OUT", 150000);
    const auto stored = [this] {
        return Value("select NormalAmount || ' ' || OTAmount || ' ' || TotalUangMakan from TimeCardHeader").toString();
    };
    const QString before = stored();
    const struct {
        const char* field;
        double typed;
        const char* named;   // in the refusal
    } cases[] = {
        {"NormalAmount", -75000, "Norm Amnt"},
        {"NormalAmount", 1e17, "Norm Amnt"},
        {"OTAmount", -1, "OT Amount"},
        {"TotalUangMakan", 99999999999999, "Uang Makan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.typed));
        m_boxes.ClearCalls();
        TimeCardHeader card;
        ASSERT_TRUE(card.LoadTCID(QStringLiteral("T20060503A1")));
        card.SetDataByName(QString::fromLatin1(c.field), Variant(c.typed));
        EXPECT_FALSE(card.Save());
        ASSERT_FALSE(m_boxes.Calls().empty());
        const QString told = m_boxes.Last().prompt;
        EXPECT_TRUE(told.startsWith(QStringLiteral("Kartu T20060503A1: "))) << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String(c.named))) << told.toStdString();
        EXPECT_EQ(stored(), before);
    }
    // 0 and the most a pay check holds are amounts.
    TimeCardHeader card;
    ASSERT_TRUE(card.LoadTCID(QStringLiteral("T20060503A1")));
    card.SetDataByName(QStringLiteral("NormalAmount"), Variant(9999999999999.0));
    card.SetDataByName(QStringLiteral("OTAmount"), Variant(0.0));
    EXPECT_TRUE(card.Save());
}

TEST_F(TimeCardTest, ANewCardSavedUnderAStoredCardIdIsRefusedAndTheStoredCardKept)
{
    // A card the terminal made; the library saves the same card as a new object it never
    // read, under its full id, under its sheet's id, and as a new clock-time row: each is
    // refused with the card named, the stored rows as they were.
    const int32_t id = AddCard("T20060503A1", "A1", "IN");
    Exec("UPDATE TimeCardHeader SET Keterangan = 'datang pagi' WHERE id = " + QString::number(id));
    Exec("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn) VALUES ('T20060503A1', #2006-05-03#, #2006-05-03 07:55:00#)");
    for (const char* tcid : {"t20060503a1", "T20060503"}) {
        SCOPED_TRACE(tcid);
        TimeCardHeader card;
        card.SetTCID(tcid);
        card.SetNIP("A1");
        card.SetStatus("OUT");
        EXPECT_FALSE(card.Save());
        ExpectRefusal("Kartu T20060503A1 untuk NIP A1 sudah ada di lembar ini.");
        EXPECT_EQ(Count("TimeCardHeader"), 1);
        EXPECT_EQ(Value("select Status from TimeCardHeader").toString(), QStringLiteral("IN"));
        EXPECT_EQ(Value("select Keterangan from TimeCardHeader").toString(), QStringLiteral("datang pagi"));
    }
    TimeCardDetail detail;
    detail.SetTCID("T20060503A1");
    detail.SetTanggal(variant::DateSerial(2006, 5, 3));
    detail.SetTimeIn(Variant("5/3/2006 7:55").toDate());
    detail.SetTimeOut(Variant("5/3/2006 17:05").toDate());
    EXPECT_FALSE(detail.Save());
    ExpectRefusal("Kartu T20060503A1 untuk NIP A1 sudah ada di lembar ini.");
    EXPECT_EQ(Count("TimeCardDetail"), 1);
    EXPECT_TRUE(Value("select TimeOut from TimeCardDetail").isNull());
}

TEST_F(TimeCardTest, TheHoursFieldsOfTheDataSourceTakeTheNumberTheTextBeginsWith)
{
    // Hours are decimal hours (the terminal stores 1 h 30 as 1.5): a typed value keeps its
    // fraction and is never cut to a whole number.
    struct Case {
        Variant value;
        double hours;
    };
    const std::vector<Case> cases = {{Variant("7.5"), 7.5}, {Variant("6.5"), 6.5}, {Variant("12 jam"), 12}, {Variant("3.7abc"), 3.7},
                                     {Variant(""), 0},      {Variant("abc"), 0},   {Variant(9.5), 9.5},    {Variant("40000"), 40000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        TimeCardHeader card;
        card.SetData(4, c.value);
        EXPECT_DOUBLE_EQ(card.NormalHours(), c.hours);
        card.SetData(5, c.value);
        EXPECT_DOUBLE_EQ(card.OTHours(), c.hours);
    }
    TimeCardHeader card;
    card.SetData(4, Variant("5"));
    ExpectVbError(variant::ErrInvalidUseOfNull, [&] { card.SetData(4, Variant::null()); });
    // By name the plain conversion holds.
    ExpectVbError(variant::ErrTypeMismatch, [&] { card.SetDataByName("NormalHours", Variant("12 jam")); });
    EXPECT_DOUBLE_EQ(card.NormalHours(), 5);
    card.SetDataByName("NormalHours", Variant("7.5"));
    EXPECT_DOUBLE_EQ(card.NormalHours(), 7.5);

    // The grid's cells reach the same conversion.
    TimeCardHeaderList list;
    list.SetData(4, 1, Variant("6.5 jam"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_DOUBLE_EQ(list.Item(Variant(int32_t(1)))->NormalHours(), 6.5);
}

TEST_F(TimeCardTest, StoredFractionsOfHoursAreReadAndSavedAsStored)
{
    // The terminal stores 7 h 30 as 7.5 and 1 h 20 as 1.3333; the library reads them as they
    // are, and saving the card again leaves them so.
    Exec("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, OTHours) VALUES ('T20060503A1', 'A1', 7.5, 1.3333)");
    const int32_t id = Value("select id from TimeCardHeader").toLong();
    TimeCardHeader card;
    ASSERT_TRUE(card.Load(Variant(id)));
    EXPECT_DOUBLE_EQ(card.NormalHours(), 7.5);
    EXPECT_FLOAT_EQ(float(card.OTHours()), 1.3333f);
    card.SetKeterangan(QStringLiteral("dikoreksi"));
    ASSERT_TRUE(card.Save());
    EXPECT_DOUBLE_EQ(Value("select NormalHours from TimeCardHeader").toDouble(), 7.5);
    EXPECT_FLOAT_EQ(float(Value("select OTHours from TimeCardHeader").toDouble()), 1.3333f);
    ASSERT_TRUE(card.LoadTCID("T20060503A1"));
    EXPECT_EQ(card.id(), id);

    EXPECT_FALSE(card.LoadTCID("T20060503B2"));
    EXPECT_TRUE(card.IsNew());
    EXPECT_EQ(card.TCID(), QString());
    // A quote is only part of the value looked for.
    EXPECT_FALSE(card.LoadTCID("T2006'0503"));
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(TimeCardTest, CardListsByClauseByPatternAndTheEmployeeLookup)
{
    Exec("DELETE FROM Employee");
    TimeCardHeader card;
    auto none = card.LoadList("where NIP = 'A1'");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Count(), 0);
    EXPECT_EQ(card.LoadListEmployee(), QString());

    const int32_t a = AddCard("T20060503A1", "A1");
    AddCard("T20060504A1", "A1");
    AddCard("T20060503B2", "B2");
    auto list = card.LoadList("where NIP = 'A1'");
    ASSERT_EQ(list->Count(), 2);
    ASSERT_TRUE(list->Item(Variant(QStringLiteral(":%1").arg(a))));
    EXPECT_FALSE(list->Item(Variant(QStringLiteral(":%1").arg(a)))->IsNew());

    EXPECT_EQ(card.LoadList_TCID("T20060503%", "ORDER BY a.NIP DESC")->Item(Variant(int32_t(1)))->NIP(), QStringLiteral("B2"));
    EXPECT_EQ(card.LoadList_TCID("T20060503%")->Count(), 2);
    EXPECT_EQ(card.LoadByNIP("a1")->Count(), 2);
    EXPECT_EQ(card.LoadByNIP("Z%")->Count(), 0);
    // A select that cannot run gives an empty list and no box.
    auto broken = card.LoadByNIP("A1", "ORDER BY NoSuchColumn(");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->Count(), 0);
    EXPECT_EQ(m_boxes.Count(), 0);

    AddEmployee("E01");
    EXPECT_EQ(card.GetDataByName("LoadListEmployee").toString(), QStringLiteral("E01|"));

    EXPECT_FALSE(card.LoadList("where NoSuchColumn = 1"));
    ExpectErrorBox("TimeCardHeader", "LoadList");
}

TEST_F(TimeCardTest, LoadRelatedTakesTheCardsWhoseTCIDBeginsWithTheText)
{
    AddCard("T20060503A12", "A12");
    AddCard("T20060503A123", "A123");
    AddCard("T20060504A12", "A12");
    Exec("INSERT INTO TimeCardHeader (NIP) VALUES ('A12')");
    struct Case {
        QString tcid, clause;
        int count;
    };
    const std::vector<Case> cases = {
        {"T20060503", "", 2},         {"T20060503A12", "", 2},    {"T200605", "", 3},
        {"", "", 3},                  {"", "NIP = 'A12'", 2},     {"T200605", "where nip = 'a12'", 2},
        {"T200605", "AND NIP = 'A123'", 1}, {"T2006'05", "", 0},  {"T20060505", "", 0},
    };
    TimeCardHeaderList list;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.tcid + " / " + c.clause).toStdString());
        ASSERT_TRUE(list.LoadRelated(c.tcid, c.clause));
        EXPECT_EQ(list.Count(), c.count);
    }
    ASSERT_TRUE(list.LoadRelated("T20060503"));
    auto first = list.Item(Variant(int32_t(1)));
    EXPECT_TRUE(first->IsNew());
    EXPECT_FALSE(first->IsDirty());
    EXPECT_TRUE(list.Item(Variant(QStringLiteral(":%1").arg(first->id()))));
    EXPECT_EQ(m_boxes.Count(), 0);

    // The data source drops a loaded card marked deleted without deleting its row, and a
    // new one appended through the grid with it.
    list.Delete(1);
    list.SetData(3, 3, Variant("N1"));
    list.Delete(3);
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(Count("TimeCardHeader"), 4);

    EXPECT_FALSE(list.LoadRelated("T", "ORDER BY a.id"));
    ExpectErrorBox("TimeCardHeaderList", "GetMultiRecords");
}

// The 2nd of March 2026 with its further sheets -1, -10 and -11 and numeric NIPs, whose
// cards' ids begin alike: T20260302-111 is 11's card of -1, not a card of -11, and
// T20260302-10042 is 0042's of -1, not 042's of -10. Each sheet holds its own cards, the
// day's sheet all of them; a row deleted on a sheet takes its own card and no other.
TEST_F(TimeCardTest, EachSheetHoldsItsOwnCardsAndADeleteTakesTheRowsOwn)
{
    for (const char* nip : {"1", "11", "0042", "042"})
        AddEmployee(QString::fromLatin1(nip));
    for (const char* sheet : {"T20260302", "T20260302-1", "T20260302-10", "T20260302-11"})
        Exec("INSERT INTO TimeCardMaster (TCID, Status) VALUES (?, '0')", {Variant(QString::fromLatin1(sheet))});
    const struct {
        const char *tcid, *nip;
    } day[] = {
        {"T202603021", "1"},           {"T20260302042", "042"},           // the day's sheet
        {"T20260302-111", "11"},       {"T20260302-11", "1"},             // -1
        {"T20260302-10042", "0042"},
        {"T20260302-100042", "0042"},  {"T20260302-101", "1"},            // -10
        {"T20260302-1111", "11"},      {"T20260302-11042", "042"},        // -11
    };
    for (const auto& card : day)
        AddCard(QString::fromLatin1(card.tcid), QString::fromLatin1(card.nip), "OUT");
    const auto held = [](const QString& sheet) {
        TimeCardManager loaded;
        EXPECT_TRUE(loaded.Load(Variant(sheet)));
        QStringList ids;
        const auto cards = loaded.TimeCardHeaderList();
        for (int32_t r = 1; r <= cards->Count(); ++r)
            ids << cards->Item(Variant(r))->TCID();
        return ids.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(held("T20260302-11"), "T20260302-1111 T20260302-11042");
    EXPECT_EQ(held("T20260302-10"), "T20260302-100042 T20260302-101");
    EXPECT_EQ(held("T20260302-1"), "T20260302-111 T20260302-11 T20260302-10042");
    EXPECT_EQ(held("T20260302"), "T202603021 T20260302042 T20260302-111 T20260302-11 T20260302-10042 T20260302-100042 "
                                 "T20260302-101 T20260302-1111 T20260302-11042");

    // Row 1 of -11 deleted: 11's card of -11 goes, his card of -1 stays.
    TimeCardManager sheet;
    ASSERT_TRUE(sheet.Load(Variant("T20260302-11")));
    sheet.TimeCardHeaderList()->Delete(1);
    ASSERT_TRUE(sheet.Save());
    EXPECT_EQ(Value("select count(*) from TimeCardHeader where TCID = 'T20260302-1111'").toLong(), 0);
    EXPECT_EQ(Value("select NIP from TimeCardHeader where TCID = 'T20260302-111'").toString(), "11");
    // On the day's sheet, the row of 1's card of -10 deleted takes that card alone.
    ASSERT_TRUE(sheet.Load(Variant("T20260302")));
    auto cards = sheet.TimeCardHeaderList();
    int32_t row = 0;
    for (int32_t r = 1; r <= cards->Count(); ++r)
        if (cards->Item(Variant(r))->TCID() == QLatin1String("T20260302-101"))
            row = r;
    ASSERT_GT(row, 0);
    cards->Delete(row);
    ASSERT_TRUE(sheet.Save());
    EXPECT_EQ(held("T20260302"), "T202603021 T20260302042 T20260302-111 T20260302-11 T20260302-10042 T20260302-100042 "
                                 "T20260302-11042");
    EXPECT_EQ(m_boxes.Count(), 0);
}

// --- the clock times ---

TEST_F(TimeCardTest, ClockTimesAreStoredUnderTheCardsTCIDWhichIsNeverRewritten)
{
    auto detail = std::dynamic_pointer_cast<TimeCardDetail>(automation::CreateObject("Rekamor.TimeCardDetail"));
    ASSERT_TRUE(detail);
    const QStringList fields = {"BeriUangMakan", "id", "ShiftCode", "Tanggal", "TCID", "TimeIn", "TimeInOT", "TimeOut", "TimeOutOT"};
    ASSERT_EQ(detail->GetFieldCount(), 9);
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(detail->GetFieldName(i + 1), fields[i]);
    EXPECT_EQ(detail->GetFieldName(10), QString());
    AddCard("T20060503A1", "A1");
    detail->SetTCID("T20060503A1");
    detail->Setid(77);
    detail->SetDataByName("BeriUangMakan", Variant(true));
    detail->SetDataByName("TimeIn", Variant("8:05"));
    detail->SetDataByName("tcid", Variant("ignored"));
    ASSERT_TRUE(detail->Save());
    EXPECT_EQ(detail->id(), 77);
    // A time typed into an empty time is stored on the card's day, as a punch's is.
    EXPECT_EQ(Value("select TimeIn from TimeCardDetail").toStorageDateText(), QStringLiteral("2006-05-03 08:05:00"));
    EXPECT_TRUE(Value("select TimeOutOT from TimeCardDetail").isNull());   // never given: no time
    EXPECT_EQ(Value("select BeriUangMakan from TimeCardDetail").toLong(), -1);

    TimeCardDetail loaded;
    ASSERT_TRUE(loaded.Load(Variant("T20060503A1")));
    EXPECT_NE(loaded.id(), 77);
    EXPECT_TRUE(loaded.BeriUangMakan());
    // Its TCID is its card's: typed over, the save is refused with a box.
    loaded.SetTCID("T20060504A1");
    loaded.SetBeriUangMakan(false);
    EXPECT_FALSE(loaded.Save());
    ExpectRefusal("TCID T20060503A1 tidak bisa diubah di sini: pindahkan kartunya di Time Card Header.");
    loaded.SetTCID("T20060503A1");
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(loaded.TCID(), QStringLiteral("T20060503A1"));
    EXPECT_EQ(Value("select BeriUangMakan from TimeCardDetail where TCID = 'T20060503A1'").toLong(), 0);
    EXPECT_EQ(Count("TimeCardDetail"), 1);

    auto list = loaded.LoadList();
    ASSERT_EQ(list->Count(), 1);
    EXPECT_TRUE(list->Item(Variant(":T20060503A1")));
    EXPECT_TRUE(loaded.DeleteList(QString()));
    EXPECT_EQ(Count("TimeCardDetail"), 0);
}

TEST_F(TimeCardTest, TheAttendanceSummaryCountsAndSumsAnEmployeesCardsOfTheRange)
{
    AddEmployee("E1");
    AddEmployee("E2");
    AddCard("T20240101E1", "E1", "A", 100, 1, 10, 5);        // first day
    AddCard("T20240115E1", "E1", "OUT", 200, 2, 20, 15);
    AddCard("T20240116E1", "E1", "N", 50);                   // the next day
    AddCard("T20240120E1", "E1", "out ", 7);                 // read as the card rule reads it: OUT
    AddCard("T20240121E1", "E1", "PC", 0, 3);
    AddCard("T20240125E1", "E1", "IJINP");
    AddCard("T20240126E1", "E1", "IJINSP");
    AddCard("T20240127E1", "E1", "SDSK");
    AddCard("T20240128E1", "E1", "STSK");
    AddCard("T20240131E1", "E1", "ALPHA", 1000);             // last day
    AddCard("T20240201E1", "E1", "A", 5000);                 // the day after
    AddCard("T20240110", "E1", "A", 5000);                   // no NIP in its id: E1's all the same
    AddCard("T20240111E9", "E1", "A", 5000);                 // its id names no employee: E1's
    AddCard("T20240112E2", "E2", "A", 5000);                 // another employee

    TimeCardDetail detail;
    const auto pay = detail.LoadNipTanggalRange("E1", variant::DateSerial(2024, 1, 1),
                                                variant::Date{variant::DateSerial(2024, 1, 31).value + 0.75});
    ASSERT_TRUE(pay);
    EXPECT_TRUE(pay->IsNew());
    EXPECT_TRUE(pay->IsDirty());
    // A, ALPHA and the two cards whose ids name no E1: 100 + 200 + 50 + 7 + 1,000 + 5,000 + 5,000.
    EXPECT_EQ(pay->DayAlpha(), 4);
    EXPECT_EQ(pay->DayIN(), 4);   // OUT, N, "out " and PC
    EXPECT_EQ(pay->DayIjinP(), 1);
    EXPECT_EQ(pay->DayIjinK(), 1);
    EXPECT_EQ(pay->DaySDSK(), 1);
    EXPECT_EQ(pay->DaySTSK(), 1);
    EXPECT_EQ(pay->Salary(), 11357.0);
    EXPECT_EQ(pay->OTHour(), 6);
    EXPECT_EQ(pay->TMakan(), 30.0);
    EXPECT_EQ(pay->WageOverTime(), 20.0);
    EXPECT_EQ(pay->EmployeeID(), QString());

    // Without cards every counter and sum is 0.
    const auto nothing = detail.LoadNipTanggalRange("E2", variant::DateSerial(2024, 1, 1), variant::DateSerial(2024, 1, 11));
    EXPECT_FALSE(nothing->IsDirty());
    EXPECT_EQ(nothing->DayAlpha(), 0);
    EXPECT_EQ(nothing->Salary(), 0.0);
    // An employee number with a quote is only a value; late bound as the payroll run calls it.
    std::vector<Variant> args{Variant("E1' or '1'='1"), Variant(variant::DateSerial(2024, 1, 1)),
                              Variant(variant::DateSerial(2024, 12, 31))};
    const auto quoted = std::dynamic_pointer_cast<Paycheck>(detail.Invoke("LoadNipTanggalRange", args).toObject());
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->Salary(), 0.0);
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(TimeCardTest, TheAttendanceSummaryCountsEveryCardOfTheEmployeeItsNipNamesAndTellsTheMovedOnes)
{
    AddEmployee("E1");
    AddEmployee("E2");
    AddEmployee("X1E1");
    AddCard("t20240105E1", "E1", "OUT", 100);       // the card id typed in lower case
    AddCard("T20240106-2E1", "E1", "A", 20);        // a card of the day's second sheet
    AddCard("t20240107-2e1", "e1", "OUT", 3);       // both, and the NIP in lower case
    AddCard("T20240201-2E1", "E1", "OUT", 5000);    // a second sheet after the period
    AddCard("T20240108X1E1", "E1", "OUT", 400);     // its id names employee X1E1
    AddCard("T20240109E2", "E1", "A", 5000);        // moved from E2 to E1
    AddCard("T20240110E1", "E2", "OUT", 60000);     // moved from E1 to E2
    struct Case {
        const char* nip;
        int in, alpha;
        double salary;
        QStringList moved;
    };
    const Case cases[] = {
        {"E1", 3, 2, 100 + 20 + 3 + 400 + 5000, {"T20240108X1E1", "T20240109E2"}},
        {"E2", 1, 0, 60000, {"T20240110E1"}},
        {"X1E1", 0, 0, 0, {}},
    };
    TimeCardDetail detail;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nip);
        QStringList moved;
        const auto pay = detail.LoadNipCardDays(QString::fromLatin1(c.nip), QStringLiteral("T20240101"),
                                                QStringLiteral("T20240131"), &moved);
        EXPECT_EQ(pay->DayIN(), c.in);
        EXPECT_EQ(pay->DayAlpha(), c.alpha);
        EXPECT_EQ(pay->Salary(), c.salary);
        EXPECT_EQ(moved, c.moved);
    }
}

TEST_F(TimeCardTest, TheAttendanceSummaryCountsDaysByTheCardRulesStatuses)
{
    AddEmployee("E1");
    struct Card {
        const char* tcid;
        const char* status;
    };
    struct Case {
        const char* name;
        std::vector<Card> cards;
        int in, alpha;
    };
    const Case cases[] = {
        {"a day worked on two sheets counts once", {{"T20240105E1", "OUT"}, {"T20240105-1E1", "OUT"}}, 1, 0},
        {"a morning PC card and an afternoon card", {{"T20240105E1", "PC"}, {"T20240105-1E1", "out"}}, 1, 0},
        {"worked on a further sheet beside an absent card", {{"T20240105E1", "A"}, {"T20240105-1E1", "OUT"}}, 1, 0},
        {"letter case and blanks", {{"T20240105E1", " OUT"}, {"T20240106E1", "ou"}, {"T20240107E1", "a"}, {"T20240108E1", "Alpha "}}, 2, 2},
        {"a day with only an IN card counts in none", {{"T20240105E1", "IN"}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM TimeCardHeader");
        for (const Card& card : c.cards)
            AddCard(QString::fromLatin1(card.tcid), "E1", QString::fromLatin1(card.status));
        const auto pay = TimeCardDetail().LoadNipCardDays("E1", "T20240101", "T20240131");
        EXPECT_EQ(pay->DayIN(), c.in);
        EXPECT_EQ(pay->DayAlpha(), c.alpha);
    }
    // A monthly employee's 30-day period: 19 OUT, 1 PC and 10 A days.
    Exec("DELETE FROM TimeCardHeader");
    for (int d = 1; d <= 30; ++d)
        AddCard(QStringLiteral("T202404%1E1").arg(d, 2, 10, QLatin1Char('0')), "E1",
                QString::fromLatin1(d <= 19 ? "OUT" : d == 20 ? "PC" : "A"));
    const auto month = TimeCardDetail().LoadNipCardDays("E1", "T20240401", "T20240430");
    EXPECT_EQ(month->DayIN(), 20);
    EXPECT_EQ(month->DayAlpha(), 10);
}

TEST_F(TimeCardTest, TheAttendanceSummaryReadsEmptyColumnsAsNothingAndTextBeyondAsciiAsWritten)
{
    AddEmployee("E1");
    AddEmployee(QStringLiteral("\u00C91"));   // É1
    // A card holding only its id and NIP (a day with no status counts in no counter), and a
    // worked day with its figures.
    Exec("INSERT INTO TimeCardHeader (TCID, NIP) VALUES ('T20240105E1', 'E1')");
    AddCard("T20240106E1", "E1", "OUT", 100, 0, 15, 20);
    // An NIP and a status beyond ASCII: his own cards, a status the card rule does not know.
    AddCard(QStringLiteral("T20240107\u00C91"), QStringLiteral("\u00C91"), "OUT", 7);
    AddCard(QStringLiteral("T20240108\u00C91"), QStringLiteral("\u00C91"), QStringLiteral("\u00C4lpha"), 9);
    struct Case {
        QString nip;
        int in, alpha;
        double salary, meal, overtimePay;
    };
    const Case cases[] = {{"E1", 1, 0, 100, 15, 20}, {QStringLiteral("\u00C91"), 1, 0, 16, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.nip));
        QStringList moved;
        const auto pay = TimeCardDetail().LoadNipCardDays(c.nip, "T20240101", "T20240131", &moved);
        EXPECT_EQ(pay->DayIN(), c.in);
        EXPECT_EQ(pay->DayAlpha(), c.alpha);
        EXPECT_EQ(pay->Salary(), c.salary);
        EXPECT_EQ(pay->TMakan(), c.meal);
        EXPECT_EQ(pay->WageOverTime(), c.overtimePay);
        EXPECT_EQ(moved, QStringList());
    }
}

TEST_F(TimeCardTest, TheAttendanceSummaryAddsOvertimeHoursBeforeCountingThemWhole)
{
    // The terminal's decimal hours: 1 h 30 + 1 h 30 + 1 h 15 = 4.25 hours, counted as 4
    // (rounding card by card would give 2 + 2 + 1 = 5).
    AddEmployee("E1");
    for (const char* tcid : {"T20240101E1", "T20240102E1", "T20240103E1"})
        AddCard(tcid, "E1", "OUT");
    Exec("UPDATE TimeCardHeader SET OTHours = 1.5 WHERE TCID <> 'T20240103E1'");
    Exec("UPDATE TimeCardHeader SET OTHours = 1.25 WHERE TCID = 'T20240103E1'");
    const auto pay = TimeCardDetail().LoadNipTanggalRange("E1", variant::DateSerial(2024, 1, 1),
                                                          variant::DateSerial(2024, 1, 31));
    EXPECT_EQ(pay->OTHour(), 4);
    EXPECT_EQ(pay->DayIN(), 3);
}

TEST_F(TimeCardTest, TheAttendanceSummaryNeverOverflowsAndFailsTowardsItsCallerOnUnreadableCards)
{
    AddEmployee("E1");
    AddCard("T20240101E1", "E1", "", 0, 20000);
    AddCard("T20240102E1", "E1", "", 0, 20000);
    TimeCardDetail detail;
    // Beyond what a 16-bit counter holds: 20,000 + 20,000.
    EXPECT_EQ(detail.LoadNipTanggalRange("E1", variant::DateSerial(2024, 1, 1), variant::DateSerial(2024, 1, 31))->OTHour(),
              40000);
    EXPECT_EQ(m_boxes.Count(), 0);

    Exec("DROP TABLE TimeCardHeader");
    ExpectVbError(91, [&] {
        detail.LoadNipTanggalRange("E1", variant::DateSerial(2024, 1, 1), variant::DateSerial(2024, 1, 31));
    });
    ExpectErrorBox("TimeCardHeader", "LoadList");
}

// --- the daily sheet with its cards ---

TEST_F(TimeCardTest, ANewSheetIsSavedWithItsNewCardsUnderItsTCID)
{
    auto sheet = std::dynamic_pointer_cast<TimeCardManager>(automation::CreateObject("Rekamor.TimeCardManager"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetFieldCount(), 2);
    sheet->SetTCID("T20060503");
    sheet->SetStatus("0");
    auto cards = sheet->TimeCardHeaderList();
    cards->SetData(3, 1, Variant("A1"));
    cards->SetData(3, 2, Variant("A2"));
    ASSERT_TRUE(sheet->Save());
    EXPECT_FALSE(sheet->IsNew());
    EXPECT_EQ(Value("select Status from TimeCardMaster where TCID = 'T20060503'").toString(), QStringLiteral("0"));
    ASSERT_EQ(cards->Count(), 2);
    for (const auto& card : cards->NewEnum()) {
        EXPECT_FALSE(card->IsNew());
        EXPECT_FALSE(card->IsDirty());
        EXPECT_EQ(StoredTCID(card->id()), QStringLiteral("T20060503") + card->NIP());
    }

    // Loaded again, the sheet holds its day's cards under ":" + id.
    TimeCardManager loaded;
    ASSERT_TRUE(loaded.Load(Variant("T20060503")));
    ASSERT_EQ(loaded.TimeCardHeaderList()->Count(), 2);
    EXPECT_TRUE(loaded.TimeCardHeaderList()->Item(Variant(QStringLiteral(":%1").arg(cards->Item(Variant(int32_t(1)))->id()))));
    ASSERT_TRUE(loaded.Load(Variant("T20060503"), false));
    EXPECT_EQ(loaded.TimeCardHeaderList()->Count(), 0);
    EXPECT_FALSE(loaded.Load(Variant("T20060504")));
    EXPECT_TRUE(loaded.IsNew());
    EXPECT_EQ(loaded.TimeCardHeaderList()->Count(), 0);
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(TimeCardTest, ACleanSheetSavesOnlyItsCards)
{
    Exec("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20060503', '0')");
    const int32_t changed = AddCard("T20060503A1", "A1");
    const int32_t renamed = AddCard("T20060503B2", "B2");
    const int32_t unchanged = AddCard("T20060503C3-old", "C3");
    TimeCardManager sheet;
    ASSERT_TRUE(sheet.Load(Variant("T20060503")));
    Exec("UPDATE TimeCardMaster SET Status = '1'");
    auto cards = sheet.TimeCardHeaderList();
    cards->Item(Variant(QStringLiteral(":%1").arg(changed)))->SetKeterangan(QStringLiteral("dicek"));
    cards->Item(Variant(QStringLiteral(":%1").arg(renamed)))->SetNIP("B9");
    ASSERT_TRUE(sheet.Save());
    EXPECT_FALSE(sheet.IsNew());
    EXPECT_EQ(Value("select Status from TimeCardMaster").toString(), QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("select Keterangan from TimeCardHeader where id = %1").arg(changed)).toString(), "dicek");
    EXPECT_EQ(StoredTCID(changed), QStringLiteral("T20060503A1"));
    EXPECT_EQ(StoredTCID(renamed), QStringLiteral("T20060503B9"));
    EXPECT_EQ(StoredTCID(unchanged), QStringLiteral("T20060503C3-old"));
}

TEST_F(TimeCardTest, CardsMarkedDeletedLeaveTheSheetAndTheTable)
{
    Exec("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20060503', '0')");
    AddCard("T20060503A1", "A1");
    AddCard("T20060503B2", "B2");
    const int32_t kept = AddCard("T20060503C3", "C3");
    TimeCardManager sheet;
    ASSERT_TRUE(sheet.Load(Variant("T20060503")));
    auto cards = sheet.TimeCardHeaderList();
    cards->Delete(1);
    cards->Delete(2);
    cards->SetData(3, 4, Variant("D4"));   // appended through the grid and dropped before any save
    cards->Delete(4);
    cards->Item(Variant(int32_t(3)))->SetKeterangan("hadir");
    ASSERT_TRUE(sheet.Save());
    ASSERT_EQ(cards->Count(), 1);
    EXPECT_EQ(cards->Item(Variant(int32_t(1)))->id(), kept);
    EXPECT_EQ(Count("TimeCardHeader"), 1);
    EXPECT_EQ(Value("select Keterangan from TimeCardHeader").toString(), QStringLiteral("hadir"));

    // Deleting the sheet leaves its cards, and a changed card is still written.
    cards->Item(Variant(int32_t(1)))->SetKeterangan("izin");
    sheet.Delete();
    ASSERT_TRUE(sheet.Save());
    EXPECT_EQ(Count("TimeCardMaster"), 0);
    EXPECT_EQ(Value("select Keterangan from TimeCardHeader").toString(), QStringLiteral("izin"));
}

TEST_F(TimeCardTest, ASheetSavedWithItsCardsIsAllOrNothingAndTheNextSaveWritesAll)
{
    // A card of BAD is refused when it is written; a card of LATE only when the save
    // commits (a deferred reference to no row), after every row went in.
    RefuseBadCards();
    Exec("CREATE TABLE late_parent (id INTEGER PRIMARY KEY)");
    Exec("CREATE TABLE late_child (ref INTEGER REFERENCES late_parent (id) DEFERRABLE INITIALLY DEFERRED)");
    Exec("CREATE TRIGGER late_card AFTER INSERT ON TimeCardHeader WHEN NEW.NIP = 'LATE' "
         "BEGIN INSERT INTO late_child (ref) VALUES (1); END");
    struct Case {
        const char* refused;
        bool sheetChanged;
    };
    for (const Case& c : {Case{"BAD", false}, Case{"BAD", true}, Case{"LATE", false}, Case{"LATE", true}}) {
        SCOPED_TRACE(std::string(c.refused) + (c.sheetChanged ? " changed sheet" : " clean sheet"));
        Exec("DELETE FROM TimeCardHeader");
        Exec("DELETE FROM TimeCardMaster");
        Exec("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20060503', '0')");
        const int32_t edited = AddCard("T20060503A1", "A1", "OUT");
        const int32_t dropped = AddCard("T20060503B2", "B2", "OUT");
        TimeCardManager sheet;
        ASSERT_TRUE(sheet.Load(Variant("T20060503")));
        if (c.sheetChanged)
            sheet.SetStatus("1");
        auto cards = sheet.TimeCardHeaderList();
        cards->Item(Variant(int32_t(1)))->SetStatus("IJINP");
        cards->Delete(2);
        for (const char* nip : {"C3", c.refused, "D4"})
            cards->SetData(3, cards->Count() + 1, Variant(nip));
        m_boxes.ClearCalls();

        EXPECT_FALSE(sheet.Save());
        EXPECT_EQ(m_boxes.Count(), 1);
        // Nothing of the save is written.
        EXPECT_EQ(Value("select Status from TimeCardMaster").toString(), QStringLiteral("0"));
        EXPECT_EQ(Count("TimeCardHeader"), 2);
        EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where id = %1").arg(edited)).toString(),
                  QStringLiteral("OUT"));
        EXPECT_EQ(StoredTCID(dropped), QStringLiteral("T20060503B2"));
        // The sheet and every card are as before the save, the deleted card included.
        EXPECT_EQ(sheet.IsDirty(), c.sheetChanged);
        EXPECT_FALSE(sheet.IsNew());
        ASSERT_EQ(cards->Count(), 5);
        EXPECT_TRUE(cards->Item(Variant(int32_t(1)))->IsDirty());
        EXPECT_EQ(cards->Item(Variant(int32_t(2)))->id(), dropped);
        EXPECT_TRUE(cards->Item(Variant(int32_t(2)))->IsDeleted());
        EXPECT_TRUE(cards->Item(Variant(QStringLiteral(":%1").arg(edited))));
        for (int32_t i = 3; i <= 5; ++i) {
            EXPECT_TRUE(cards->Item(Variant(i))->IsDirty());
            EXPECT_TRUE(cards->Item(Variant(i))->IsNew());
            EXPECT_EQ(cards->Item(Variant(i))->id(), 0);
        }

        // Mended, the next save writes all of it.
        cards->Item(Variant(int32_t(4)))->SetNIP("E5");
        ASSERT_TRUE(sheet.Save());
        EXPECT_EQ(Value("select Status from TimeCardMaster").toString(), QString(c.sheetChanged ? "1" : "0"));
        EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where id = %1").arg(edited)).toString(),
                  QStringLiteral("IJINP"));
        EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader where id = %1").arg(dropped)).toLong(), 0);
        EXPECT_EQ(Value("select count(*) from TimeCardHeader where TCID in ('T20060503C3', 'T20060503E5', 'T20060503D4')").toLong(), 3);
        EXPECT_EQ(Count("TimeCardHeader"), 4);
        EXPECT_EQ(cards->Count(), 4);
        for (const auto& card : cards->NewEnum())
            EXPECT_FALSE(card->IsDirty());
    }
}

TEST_F(TimeCardTest, ACardWhoseNipChangesOnTheSheetTakesItsClockTimesAlong)
{
    Exec("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20060503', '0')");
    const int32_t a1 = AddCard("T20060503A1", "A1", "OUT");
    AddCard("T20060503B2", "B2", "OUT");
    Exec("INSERT INTO TimeCardDetail (TCID, TimeIn, TimeOut, ShiftCode) VALUES "
         "('T20060503A1', '2006-05-03 08:00:00', '2006-05-03 17:00:00', 'P'), "
         "('T20060503B2', '2006-05-03 07:00:00', '2006-05-03 15:00:00', 'S')");
    const auto detailOf = [&](const QString& tcid) {
        const QString where = " from TimeCardDetail where TCID = '" + tcid + "'";
        return Value("select ShiftCode" + where).toString() + ' ' + Value("select TimeIn" + where).toStorageDateText();
    };

    // Renamed onto B2, who has a card and clock times of the day already: the card's own
    // row is refused (one card per employee and day) and the save undone whole, the card
    // still A1 in its row and changed in the sheet, both clock-time rows as they were.
    TimeCardManager sheet;
    ASSERT_TRUE(sheet.Load(Variant("T20060503")));
    auto card = sheet.TimeCardHeaderList()->Item(Variant(QStringLiteral(":%1").arg(a1)));
    card->SetNIP("B2");
    EXPECT_FALSE(sheet.Save());
    ExpectRefusal("Kartu T20060503B2 untuk NIP B2 sudah ada di lembar ini.");
    EXPECT_EQ(StoredTCID(a1), QStringLiteral("T20060503A1"));
    EXPECT_EQ(detailOf("T20060503A1"), QStringLiteral("P 2006-05-03 08:00:00"));
    EXPECT_EQ(detailOf("T20060503B2"), QStringLiteral("S 2006-05-03 07:00:00"));
    EXPECT_TRUE(card->IsDirty());

    // Renamed to C3: the card and its clock-time row move together.
    card->SetNIP("C3");
    ASSERT_TRUE(sheet.Save());
    EXPECT_EQ(StoredTCID(a1), QStringLiteral("T20060503C3"));
    // Priced for C3 on the way: the shift code is the one the rule gives (no plan: none).
    EXPECT_EQ(detailOf("T20060503C3"), QStringLiteral(" 2006-05-03 08:00:00"));
    EXPECT_EQ(Value("select count(*) from TimeCardDetail where TCID = 'T20060503A1'").toLong(), 0);
    EXPECT_EQ(Count("TimeCardDetail"), 2);

    // A card an older version left without clock times gets its clock-time row on the way.
    Exec("DELETE FROM TimeCardDetail WHERE TCID = 'T20060503C3'");
    card->SetNIP("D4");
    ASSERT_TRUE(sheet.Save());
    EXPECT_EQ(StoredTCID(a1), QStringLiteral("T20060503D4"));
    EXPECT_EQ(Value("select count(*) from TimeCardDetail where TCID = 'T20060503D4'").toLong(), 1);
    EXPECT_EQ(Count("TimeCardDetail"), 2);
    EXPECT_EQ(detailOf("T20060503B2"), QStringLiteral("S 2006-05-03 07:00:00"));
}

TEST_F(TimeCardTest, ASheetWithoutACardListFailsInItsOwnBox)
{
    Exec("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20060503', '0')");
    TimeCardManager sheet;
    ASSERT_TRUE(sheet.Load(Variant("T20060503")));
    sheet.SetTimeCardHeaderList(nullptr);
    EXPECT_FALSE(sheet.Save());
    ExpectErrorBox("TimeCardManager", "Save");
}

TEST_F(TimeCardTest, CopyMeCopiesEveryCardAndListsCarryTheirCardsOnRequest)
{
    Exec("INSERT INTO TimeCardMaster (TCID, Status) VALUES ('T20060503', '0'), ('T20060504', '1')");
    const int32_t first = AddCard("T20060503A1", "A1");
    AddCard("T20060503B2", "B2");
    AddCard("T20060503C3", "C3");
    AddCard("T20060504A1", "A1");
    TimeCardManager sheet;
    ASSERT_TRUE(sheet.Load(Variant("T20060503")));
    auto copy = std::static_pointer_cast<TimeCardManager>(sheet.CopyBase());
    auto copied = copy->TimeCardHeaderList();
    ASSERT_EQ(copied->Count(), 3);
    EXPECT_NE(copied, sheet.TimeCardHeaderList());
    EXPECT_FALSE(copied->Item(Variant(QStringLiteral(":%1").arg(first))));
    auto copiedFirst = copied->Item(Variant(int32_t(1)));
    EXPECT_EQ(copiedFirst->id(), first);
    copiedFirst->SetNIP("X");
    EXPECT_EQ(sheet.TimeCardHeaderList()->Item(Variant(int32_t(1)))->NIP(), QStringLiteral("A1"));

    auto withCards = sheet.LoadList("ORDER BY a.TCID", true);
    ASSERT_EQ(withCards->Count(), 2);
    EXPECT_EQ(withCards->Item(Variant(int32_t(1)))->TimeCardHeaderList()->Count(), 3);
    EXPECT_EQ(withCards->Item(Variant(int32_t(2)))->TimeCardHeaderList()->Count(), 1);
    auto without = sheet.LoadList();
    EXPECT_EQ(without->Item(Variant(":T20060503"))->TimeCardHeaderList()->Count(), 0);

    // The sheet list's own loader: one sheet, with its cards, left new.
    TimeCardManagerList related;
    ASSERT_TRUE(related.LoadRelated("T20060503"));
    ASSERT_EQ(related.Count(), 1);
    EXPECT_TRUE(related.Item(Variant(int32_t(1)))->IsNew());
    EXPECT_EQ(related.Item(Variant(int32_t(1)))->TimeCardHeaderList()->Count(), 3);
    EXPECT_TRUE(related.LoadRelated("T20060504", "where Status = '1'"));
    EXPECT_EQ(related.Count(), 1);
    EXPECT_TRUE(related.LoadRelated("T20060504", "Status = '0'"));
    EXPECT_EQ(related.Count(), 0);

    // Late bound: the card list property.
    std::vector<Variant> none;
    auto byName = std::dynamic_pointer_cast<TimeCardHeaderList>(sheet.Invoke("TimeCardHeaderList", none).toObject());
    EXPECT_EQ(byName, sheet.TimeCardHeaderList());
}

TEST_F(TimeCardTest, TheSheetTableAlone)
{
    TimeCardMaster sheet;
    EXPECT_EQ(sheet.GetFieldName(1), QStringLiteral("TCID"));
    EXPECT_EQ(sheet.GetFieldName(2), QStringLiteral("Status"));
    sheet.SetTCID("T20060503");
    ASSERT_TRUE(sheet.Save());
    EXPECT_EQ(Value("select Status from TimeCardMaster").toString(), QString());

    TimeCardMaster twin;
    twin.SetTCID("T20060503");
    twin.SetStatus("1");
    EXPECT_FALSE(twin.Save());
    ExpectRefusal("TCID T20060503 sudah ada.");
    EXPECT_TRUE(twin.IsDirty());
}

// How a card came to be is the card store's record: an Origin put on the record is never
// stored, whatever else its save writes. A supervisor's A over A1's worked day stays his
// correction, A2's clock-in stays punched, and a new card of the desktop program is a
// supervisor's.
TEST_F(TimeCardTest, ASaveNeverStoresAnOriginPutOnTheCard)
{
    Exec("INSERT INTO TimeCardHeader (TCID, NIP, Status, Origin) VALUES ('T20300117A1', 'A1', 'A', 'Corrected'), "
         "('T20300117A2', 'A2', 'IN', 'Punched')");
    Exec("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut) VALUES "
         "('T20300117A1', '2030-01-17 00:00:00', '2030-01-17 08:00:00', '2030-01-17 17:00:00'), "
         "('T20300117A2', '2030-01-17 00:00:00', '2030-01-17 08:00:00', NULL)");
    const struct {
        const char *tcid, *typed, *kept;
    } cases[] = {{"T20300117A1", "Generated", "Corrected"}, {"T20300117A2", "Typed", "Punched"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tcid);
        TimeCardHeader card;
        ASSERT_TRUE(card.LoadTCID(QString::fromLatin1(c.tcid)));
        card.SetOrigin(QString::fromLatin1(c.typed));
        card.SetKeterangan(QStringLiteral("dicek"));
        ASSERT_TRUE(card.Save());
        EXPECT_EQ(card.Origin(), c.kept);
        EXPECT_EQ(Value(QStringLiteral("select Origin || ' ' || Keterangan from TimeCardHeader where TCID = '%1'")
                            .arg(QLatin1String(c.tcid))).toString(),
                  QStringLiteral("%1 dicek").arg(QLatin1String(c.kept)));
    }
    TimeCardHeader made;
    made.SetTCID(QStringLiteral("T20300117"));
    made.SetNIP(QStringLiteral("A3"));
    made.SetStatus(QStringLiteral("A"));
    made.SetOrigin(QStringLiteral("Generated"));
    ASSERT_TRUE(made.Save());
    EXPECT_EQ(Value("select Origin from TimeCardHeader where TCID = 'T20300117A3'").toString(), "Corrected");
}

// March paid: L01 (daily, 110,000 a day) worked 2 and 3 March, and his March pay check
// paid both days, 220,000; he has been deleted as a leaver since. Every door of his cards
// (the card, its clock-time row, a move to another employee, a delete) refuses in words,
// and the cards stay as they were paid.
TEST_F(TimeCardTest, ALeaversPaidCardsStayAsTheyWerePaidAtEveryDoor)
{
    for (const char* tcid : {"T20260302L01", "T20260303L01"}) {
        const QString day = QStringLiteral("%1-%2-%3").arg(QLatin1String(tcid).mid(1, 4), QLatin1String(tcid).mid(5, 2),
                                                           QLatin1String(tcid).mid(7, 2));
        Exec("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, NormalAmount, Origin) "
             "VALUES (?, 'L01', 'OUT', 9, 110000, 'Punched')",
             {Variant(tcid)});
        Exec("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIn, TimeOut, BeriUangMakan) VALUES (?, ?, ?, ?, 0)",
             {Variant(tcid), Variant(day + QStringLiteral(" 00:00:00")), Variant(day + QStringLiteral(" 08:00:00")),
              Variant(day + QStringLiteral(" 17:00:00"))});
    }
    Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID, Nama, PayPeriod, PayType, PeriodStart, PeriodEnd, Salary, DayIN, "
         "GrossIncome, NetIncome) VALUES ('202603-0001', 'L01', 'Lukas', '202603', 'HRN', '2026-03-01 00:00:00', "
         "'2026-03-31 00:00:00', 220000, 2, 220000, 220000)");
    // His two cards as paid: status, price, clock-out, no meal.
    const auto asPaid = [this] {
        return Value("select count(*) from TimeCardHeader h inner join TimeCardDetail d on d.TCID = h.TCID where "
                     "h.NIP = 'L01' and h.Status = 'OUT' and h.NormalAmount = 110000 and h.Keterangan is null and "
                     "d.BeriUangMakan = 0 and d.TimeOut in ('2026-03-02 17:00:00', '2026-03-03 17:00:00')")
            .toLong();
    };
    ASSERT_EQ(asPaid(), 2);
    const int32_t id = Value("select id from TimeCardHeader where TCID = 'T20260302L01'").toLong();
    const auto header = [id](const std::function<void(TimeCardHeader&)>& change) {
        TimeCardHeader card;
        if (!card.Load(Variant(id)))
            return true;
        change(card);
        return card.Save();
    };
    const auto detail = [](const std::function<void(TimeCardDetail&)>& change) {
        TimeCardDetail row;
        if (!row.Load(Variant(QStringLiteral("T20260302L01"))))
            return true;
        change(row);
        return row.Save();
    };
    const struct {
        const char* door;
        std::function<bool()> save;
    } doors[] = {
        {"status ALPHA", [&] { return header([](TimeCardHeader& c) { c.SetStatus(QStringLiteral("ALPHA")); }); }},
        {"a remark", [&] { return header([](TimeCardHeader& c) { c.SetKeterangan(QStringLiteral("keluar")); }); }},
        {"given to A1", [&] { return header([](TimeCardHeader& c) { c.SetNIP(QStringLiteral("A1")); }); }},
        {"put on 4 March", [&] { return header([](TimeCardHeader& c) { c.SetTCID(QStringLiteral("T20260304L01")); }); }},
        {"deleted", [&] { return header([](TimeCardHeader& c) { c.Delete(); }); }},
        {"clock-out 15:00",
         [&] {
             return detail([](TimeCardDetail& d) {
                 d.SetDataByName(QStringLiteral("TimeOut"), Variant::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(15, 0))));
             });
         }},
        {"meal flag", [&] { return detail([](TimeCardDetail& d) { d.SetDataByName(QStringLiteral("BeriUangMakan"), Variant(true)); }); }},
        {"clock-time row deleted", [&] { return detail([](TimeCardDetail& d) { d.Delete(); }); }},
    };
    for (const auto& d : doors) {
        SCOPED_TRACE(d.door);
        m_boxes.ClearCalls();
        EXPECT_FALSE(d.save());
        ExpectRefusal(QStringLiteral("Kartu T20260302L01 milik NIP L01, yang sudah tidak ada di Daftar Karyawan: kartu "
                                     "karyawan yang sudah dihapus tetap seperti saat dibayar, tidak bisa diubah, dipindah "
                                     "atau dihapus."));
        EXPECT_EQ(asPaid(), 2);
        EXPECT_EQ(Count("TimeCardHeader"), 2);
    }
}
