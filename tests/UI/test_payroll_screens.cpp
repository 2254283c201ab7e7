// The payroll code-table screens (deduction and allowance types, pay periods, per-period
// amounts, company profile, PPh 21 brackets, PTKP, minimum wages) from the menu to the
// database and back: what the eight pairs share as one table of cases, then what each
// has of its own.

#include "test_screens_support.h"

#include "kit/captionbar/captionbar.h"
#include "kit/menutree/menutree.h"
#include "kit/screens/fieldcontrols.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <vector>

using namespace screentest;
using variant::Variant;

namespace {

class PayrollScreens : public TableScreens {};

// --- what every pair shares ---------------------------------------------------------------

const std::vector<PairCase>& Pairs()
{
    static const std::vector<PairCase> cases{
        {"jenis_potongan", true, "INSERT INTO jenis_potongan (kode, keterangan) VALUES ('PJK', 'Pajak')",
         {"Keterangan", "Kode"}, {"kode", "keterangan"}, {"kode", "keterangan"},
         {{"kode", "KOP"}, {"keterangan", "Koperasi"}}, "kode = 'KOP' AND keterangan = 'Koperasi'",
         "kode", {{"keterangan", "Koperasi 'Maju'"}}, "kode = 'KOP' AND keterangan = 'Koperasi ''Maju'''"},
        {"jenis_tunjangan", true, "INSERT INTO jenis_tunjangan (kode, keterangan) VALUES ('TRP', 'Transport')",
         {"Keterangan", "Kode"}, {"kode", "keterangan"}, {"kode", "keterangan"},
         {{"kode", "MKN"}, {"keterangan", "Makan"}}, "kode = 'MKN' AND keterangan = 'Makan'",
         "kode", {{"keterangan", "Uang makan"}}, "kode = 'MKN' AND keterangan = 'Uang makan'"},
        {"PeriodID", true,
         "INSERT INTO PeriodID (PeriodID, Tanggal, DateStart, DateEnd, Status, Ket) VALUES "
         "(5, '2024-01-31 00:00:00', '2024-01-01 00:00:00', '2024-01-31 00:00:00', '1', '202401')",
         {"PeriodID", "Tanggal", "DateStart", "DateEnd", "Status", "Keterangan"},
         {"PeriodID (Auto)", "Keterangan", "Tanggal", "DateStart", "DateEnd", "Status"},
         {"Ket", "Tanggal", "DateStart", "DateEnd", "Status"},
         {{"Ket", "202402"}, {"DateStart", "2/1/2024"}, {"DateEnd", "2/29/2024"}, {"Status", "2"}},
         "PeriodID = 6 AND Ket = '202402' AND Status = '2' AND DateStart = '2024-02-01 00:00:00' AND "
         "DateEnd = '2024-02-29 00:00:00'",
         "PeriodID", {{"Status", "3"}}, "PeriodID = 6 AND Status = '3'", {}, false,
         "PeriodID periode 202402 adalah 6, nomor yang diberikan program; nomor 99 yang diketik tidak disimpan.\n"
         "Kembalikan ke 6 atau batalkan dengan Cancel (Esc)."},
        {"PeriodSC", true,
         "INSERT INTO PeriodSC (PeriodID, PeriodYear, PeriodMonth, PeriodStart, PeriodEnd, SCAmount) VALUES "
         "(1, '2024', '01', '1', '31', '100000')",
         {"PeriodEnd", "PeriodID", "PeriodMonth", "PeriodStart", "PeriodYear", "SCAmount"},
         {"PeriodEnd", "PeriodID", "PeriodMonth", "PeriodStart", "PeriodYear", "SCAmount"},
         {"PeriodEnd", "PeriodID", "PeriodMonth", "PeriodStart", "PeriodYear", "SCAmount"},
         {{"PeriodID", "7"}, {"PeriodYear", "2024"}, {"PeriodMonth", "02"}, {"SCAmount", "seratus"}},
         "PeriodID = 7 AND PeriodYear = '2024' AND PeriodMonth = '02' AND SCAmount = 'seratus'",
         "PeriodID", {{"PeriodEnd", "29"}}, "PeriodID = 7 AND PeriodEnd = '29'"},
        {"perusahaan", true, "INSERT INTO perusahaan (kode, nama, alamat) VALUES ('PT1', 'Maju', 'Jl. Satu')",
         {"Alamat", "Fax", "Kode", "Kontak", "Nama", "Npwp", "Telp"},
         {"kode", "kontak", "nama", "fax", "alamat", "npwp", "telp"},
         {"kode", "kontak", "nama", "fax", "alamat", "npwp", "telp"},
         {{"kode", "PT2"}, {"nama", "Sejahtera"}, {"alamat", "Jl. O'Brien 2"}, {"npwp", "01.234.567.8-901.000"}},
         "kode = 'PT2' AND nama = 'Sejahtera' AND alamat = 'Jl. O''Brien 2' AND npwp = '01.234.567.8-901.000'",
         "kode", {{"telp", "021-555"}, {"fax", "021-556"}}, "kode = 'PT2' AND telp = '021-555' AND fax = '021-556'"},
        {"PPH", true, "INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 50000000, 0.05)",
         {"HighValue", "Kode", "LowValue", "PercentValue"}, {"Kode", "LowValue", "HighValue", "PercentValue"},
         {"Kode", "LowValue", "HighValue", "PercentValue"},
         {{"Kode", "2"}, {"LowValue", "50000000"}, {"PercentValue", "0.15"}, {"HighValue", "250000000"}},
         "Kode = '2' AND LowValue = 50000000 AND HighValue = 250000000 AND abs(PercentValue - 0.15) < 1e-6",
         "Kode", {{"HighValue", "240000000"}}, "Kode = '2' AND HighValue = 240000000"},
        {"PTKP", true, "INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 15840000)",
         {"Marital", "Ptkp"}, {"Status Kawin", "Jumlah PTKP"}, {"marital", "ptkp"},
         {{"marital", "K1"}, {"ptkp", "18360000"}}, "marital = 'K1' AND ptkp = 18360000",
         "marital", {{"ptkp", "19620000"}}, "marital = 'K1' AND ptkp = 19620000"},
        {"UMR", true, "INSERT INTO UMR (Amount, Code, Description) VALUES (4901798, 'JKT', 'Jakarta')",
         {"Amount", "Code", "Description"}, {"Code", "Description", "Amount"}, {"Code", "Description", "Amount"},
         {{"Amount", "3000000"}, {"Code", "BDG"}, {"Description", "Bandung"}},
         "Amount = 3000000 AND Code = 'BDG' AND Description = 'Bandung'",
         "Amount", {{"Description", "Kota Bandung"}},
         "Amount = 99 AND Code = 'BDG' AND Description = 'Kota Bandung'", {}, true},
    };
    return cases;
}

TEST_F(PayrollScreens, EveryPairListsAddsEditsAndDeletes)
{
    for (const PairCase& c : Pairs()) {
        SCOPED_TRACE(c.table.toStdString());
        CheckPair(c);
    }
}

// --- what each pair has of its own -----------------------------------------------------

struct AmountCase {
    QString table;
    QString seed;
    const char* field;
    QString plain;       // the box with the focus: the record's value as typed
    QString shown;       // the box without the focus
    bool refusesLetters = true;   // the period number reads letters as 0 instead
};

TEST_F(PayrollScreens, AmountBoxesShowThousandsOnlyWithoutTheFocus)
{
    const AmountCase cases[] = {
        {"PTKP", "INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 15840000)", "ptkp", "15840000", "15,840,000"},
        {"PPH", "INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 1000, 50000000, 0.05)",
         "HighValue", "50000000", "50,000,000"},
        {"PPH", "", "LowValue", "1000", "1,000"},
        // The rate is a plain factor: its box shows the fraction either way.
        {"PPH", "", "PercentValue", "0.05", "0.05"},
        {"UMR", "INSERT INTO UMR (Amount, Code, Description) VALUES (4901798, 'JKT', 'Jakarta')", "Amount",
         "4901798", "4,901,798"},
        {"PeriodID", "INSERT INTO PeriodID (PeriodID, Ket) VALUES (1234, '202401')", "PeriodID", "1234", "1,234",
         false},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE((c.table + " " + c.field).toStdString());
        if (!c.seed.isEmpty())
            Execute(c.seed);
        DetailScreen* d = OpenStored(c.table);
        ASSERT_NE(d, nullptr);
        MaskEdBox* box = Masked(d, c.field);
        ASSERT_NE(box, nullptr);
        QWidget* other = d->FieldControl(d->Record()->GetFieldName(1) == c.field ? d->Record()->GetFieldName(2)
                                                                                 : d->Record()->GetFieldName(1));
        Focus(other);
        EXPECT_EQ(box->text().toStdString(), c.shown.toStdString());
        Focus(box);
        EXPECT_EQ(box->text().toStdString(), c.plain.toStdString());
        if (c.refusesLetters) {
            // A letter is kept as typed, never dropped, and the record keeps its value; an
            // emptied box stays empty.
            QTest::keyClicks(box, QStringLiteral("x"));
            QTest::keyClick(box, Qt::Key_End);
            QTest::keyClicks(box, QStringLiteral("x"));
            EXPECT_EQ(box->text().toStdString(), "xx");
            EXPECT_EQ(d->Record()->GetDataByName(QString::fromLatin1(c.field)).toString().toStdString(),
                      c.plain.toStdString());
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            EXPECT_EQ(box->text().toStdString(), "");
            EXPECT_EQ(d->Record()->GetDataByName(QString::fromLatin1(c.field)).toString().toStdString(),
                      c.plain.toStdString());
            QTest::keyClicks(box, c.plain);
        }
        Focus(other);
        EXPECT_EQ(box->text().toStdString(), c.shown.toStdString());
        EXPECT_EQ(boxes.Count(), 0);
        CloseAll();
    }
}

TEST_F(PayrollScreens, FormatChangesOnlyWhatAnAmountBoxShows)
{
    Execute(QStringLiteral("INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 15840000)"));
    Execute(QStringLiteral("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 50000000, 0.05)"));
    DetailScreen* d = OpenStored(QStringLiteral("PTKP"));
    MaskEdBox* ptkp = Masked(d, "ptkp");
    Focus(ptkp);
    QTest::keyClicks(ptkp, QStringLiteral("2500000.4"));
    Focus(d->FieldControl(QStringLiteral("marital")));
    EXPECT_EQ(ptkp->text(), "2,500,000.40");   // shown as held, its fraction with it
    Click(QStringLiteral("Save"));
    EXPECT_DOUBLE_EQ(Value(QStringLiteral("select ptkp from PTKP where marital = 'TK'")).toDouble(), 2500000.4);
    EXPECT_EQ(ptkp->Text(), "2500000.4");

    // The list shows a rate of 0.05 as its percent.
    ListScreen* list = OpenList(QStringLiteral("PPH"));
    EXPECT_EQ(list->grid()->TextMatrix(1, 4), "5.00%");
    EXPECT_EQ(boxes.Count(), 0);
}

// An amount as a clerk writes it: thousands grouped by dots or by commas, "Rp" before it, a
// fraction after the other mark, kept whatever box it is typed in. Whatever reads two ways or
// not at all is no amount. A rate takes a percent written with "%" as its factor.
TEST(AmountBox, ReadsAnAmountAsAClerkWritesIt)
{
    const struct {
        const char* text;
        std::optional<double> amount;
    } cases[] = {
        {"25.000", 25000}, {"1.500.000", 1500000}, {"1,500,000", 1500000}, {"Rp 100.000", 100000},
        {"Rp. 100.000", 100000}, {"rp100,000", 100000}, {" -25.000 ", -25000}, {"4901798", 4901798},
        {"0.05", 0.05}, {"0,05", 0.05}, {"2.5", 2.5}, {"0.125", 0.125}, {"1000.000", 1000},
        {"10,000.5", 10000.5}, {"10.000,5", 10000.5}, {"2.500,50", 2500.5}, {"2,500.50", 2500.5},
        {"1.50.000", std::nullopt}, {"25..000", std::nullopt}, {"1.500,000.00", std::nullopt},
        {"Rp", std::nullopt}, {"", std::nullopt}, {"12a", std::nullopt}, {"--5", std::nullopt},
        {"1e6", std::nullopt}, {"15O.000", std::nullopt}, {"tujuh", std::nullopt}, {"Rp 75.000x", std::nullopt},
        {"Rp 75.000", 75000}, {"75.000", 75000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> read = variant::ReadAmount(QString::fromUtf8(c.text));
        ASSERT_EQ(read.has_value(), c.amount.has_value());
        if (read) {
            EXPECT_DOUBLE_EQ(*read, *c.amount);
        }
    }
    // An amount written for a box reads back as itself: 123.456 is not 123,456, and a total
    // of a thousand trillion is digits, never E-notation.
    for (const double amount : {123.456, 0.05, 142857.5714, 1500000.0, -25000.0, 1000000000109749.0}) {
        SCOPED_TRACE(amount);
        const QString text = variant::AmountText(amount);
        EXPECT_FALSE(text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_EQ(variant::ReadAmount(text), std::optional<double>(amount)) << text.toStdString();
    }
    const struct {
        const char* text;
        std::optional<double> rate;
    } rates[] = {{"0.05", 0.05}, {"5%", 0.05}, {" 5 % ", 0.05}, {"2,5%", 0.025}, {"5", 5}, {"5%%", std::nullopt},
                 {"Rp 5%", std::nullopt}, {"%", std::nullopt}, {"lima%", std::nullopt}};
    for (const auto& c : rates) {
        SCOPED_TRACE(c.text);
        const std::optional<double> read = variant::ReadRate(QString::fromUtf8(c.text));
        ASSERT_EQ(read.has_value(), c.rate.has_value());
        if (read) {
            EXPECT_DOUBLE_EQ(*read, *c.rate);
        }
    }
}

// The PTKP box, by keys: "25.000", "1.500.000" and "Rp 54.000.000" typed are those amounts,
// shown grouped and stored; "1.50.000" is refused in words as the box is left and at Save,
// and nothing of it is stored.
TEST_F(PayrollScreens, AnAmountBoxTakesThousandsGroupedAsAClerkWritesThem)
{
    Execute(QStringLiteral("INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 15840000)"));
    DetailScreen* d = OpenStored(QStringLiteral("PTKP"));
    ASSERT_NE(d, nullptr);
    MaskEdBox* ptkp = Masked(d, "ptkp");
    QWidget* marital = d->FieldControl(QStringLiteral("marital"));
    const auto stored = [&] { return Value(QStringLiteral("select ptkp from PTKP where marital = 'TK'")).toDouble(); };
    const struct {
        const char* typed;
        double amount;
        const char* shown;
    } cases[] = {{"25.000", 25000, "25,000"}, {"1.500.000", 1500000, "1,500,000"}, {"Rp 54.000.000", 54000000, "54,000,000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Focus(ptkp);
        Type(ptkp, QString::fromUtf8(c.typed));
        Focus(marital);
        EXPECT_EQ(ptkp->text().toStdString(), c.shown);
        Click(QStringLiteral("Save"));
        EXPECT_EQ(stored(), c.amount);
    }
    EXPECT_EQ(boxes.Count(), 0);
    // A letter is kept as typed, never dropped ("1e6" is not 16, "15O.000" with a letter O
    // not 15,000), and the text refused as any other that is no amount.
    for (const char* typed : {"1.50.000", "1e6", "15O.000", "tujuh"}) {
        SCOPED_TRACE(typed);
        boxes.ClearCalls();
        const QString words = QStringLiteral("Jumlah PTKP: \"%1\" bukan jumlah rupiah.\r\nKetik angkanya saja; ribuan boleh "
                                             "dipisah titik atau koma (25.000 atau 1,500,000).")
                                  .arg(QString::fromUtf8(typed));
        Focus(ptkp);
        Type(ptkp, QString::fromUtf8(typed));
        Focus(marital);
        QApplication::processEvents();
        EXPECT_EQ(ptkp->text().toStdString(), typed);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().prompt, words);
        Click(QStringLiteral("Save"));
        ASSERT_EQ(boxes.Count(), 2);
        EXPECT_EQ(boxes.Last().prompt, words);
        EXPECT_EQ(stored(), 54000000);
    }
    boxes.ClearCalls();
    Focus(ptkp);
    Type(ptkp, QStringLiteral("54.000.000"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PayrollScreens, PayPeriodIsNumberedByTheLibraryOnItsFirstSave)
{
    Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket) VALUES (5, '202401')"));
    ListScreen* list = OpenList(QStringLiteral("PeriodID"));
    DetailScreen* d = OpenDetail(list, 0);
    ASSERT_NE(d, nullptr);
    auto* start = qobject_cast<QDateTimeEdit*>(d->FieldControl(QStringLiteral("DateStart")));
    auto* end = qobject_cast<QDateTimeEdit*>(d->FieldControl(QStringLiteral("DateEnd")));
    auto* tanggal = qobject_cast<QDateTimeEdit*>(d->FieldControl(QStringLiteral("Tanggal")));
    ASSERT_TRUE(start && end && tanggal);
    EXPECT_EQ(Text(d, "PeriodID"), "0");
    EXPECT_EQ(tanggal->date(), QDate(1899, 12, 30));
    EXPECT_EQ(tanggal->text(), "");   // no date yet

    Fill(d, {{"PeriodID", "77"}, {"Ket", "202402"}, {"Status", "12"}});
    start->setDate(QDate(2024, 2, 1));
    end->setDate(QDate(2024, 2, 29));
    Focus(d->FieldControl(QStringLiteral("Status")));
    Focus(d->FieldControl(QStringLiteral("Ket")));
    EXPECT_EQ(Text(d, "Status"), "12");
    Click(QStringLiteral("Save"));
    // The typed 77 is not the key: the next number after the greatest stored one is.
    EXPECT_EQ(Text(d, "PeriodID"), "6");
    EXPECT_EQ(Masked(d, "PeriodID")->text(), "6");
    EXPECT_EQ(Where("PeriodID", "PeriodID = 6 AND Ket = '202402' AND Status = '12' AND "
                                "DateStart LIKE '2024-02-01%' AND DateEnd LIKE '2024-02-29%' AND "
                                "Tanggal = '1899-12-30 12:00:00'"), 1);
    EXPECT_EQ(Count("PeriodID"), 2);

    // Refresh reloads it by that number; a second new period takes the next one.
    Click(QStringLiteral("Refresh"));
    EXPECT_EQ(Text(d, "PeriodID"), "6");
    EXPECT_EQ(Text(d, "Ket"), "202402");
    EXPECT_EQ(start->date(), QDate(2024, 2, 1));
    DetailScreen* next = OpenDetail(list, 0);
    Fill(next, {{"Ket", "202403"}, {"DateStart", "3/1/2024"}, {"DateEnd", "3/31/2024"}});
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Text(next, "PeriodID"), "7");
    EXPECT_EQ(boxes.Count(), 0);
    // One code, one period: a second period under a code in use is refused.
    Fill(next, {{"Ket", "202402"}});
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Kode periode 202402 sudah dipakai periode lain (PeriodID 6, 2/1/2024 s/d 2/29/2024): "
                                   "satu kode untuk satu periode, pakai kode lain. \nTidak bisa disimpan.");
    EXPECT_EQ(Where("PeriodID", "Ket = '202402'"), 1);
    EXPECT_EQ(Where("PeriodID", "PeriodID = 7 AND Ket = '202403'"), 1);
}

TEST_F(PayrollScreens, PayPeriodNeedsAYearAndMonthCodeAndDaysThatMeetNoOtherPeriod)
{
    Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
                           "(5, '2024-01-01 00:00:00', '2024-01-31 00:00:00', '202401')"));
    ListScreen* list = OpenList(QStringLiteral("PeriodID"));
    DetailScreen* d = OpenDetail(list, 0);
    ASSERT_NE(d, nullptr);
    // A date typed as the user types it: month/day/year over the whole box.
    const auto typeDate = [&](const char* field, const char* date) {
        QWidget* picker = d->FieldControl(QString::fromLatin1(field));
        Focus(picker);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(date));
    };
    const QString notACode = QStringLiteral("bukan kode periode: isi tahun dan bulan (yyyymm, bulan 01-12), misalnya 200605. "
                                            "\nTidak bisa disimpan.");
    struct Case {
        const char* ket;
        const char* start;
        const char* end;
        QString says;   // empty: stored
    };
    const Case cases[] = {
        {"Juli 2025", "7/1/2025", "7/31/2025", QStringLiteral("Keterangan \"Juli 2025\" ") + notACode},
        {"202513", "7/1/2025", "7/31/2025", QStringLiteral("Keterangan \"202513\" ") + notACode},
        {"202500", "7/1/2025", "7/31/2025", QStringLiteral("Keterangan \"202500\" ") + notACode},
        {"20257", "7/1/2025", "7/31/2025", QStringLiteral("Keterangan \"20257\" ") + notACode},
        {"202507", "7/31/2025", "7/1/2025",
         QStringLiteral("DateEnd periode 202507 (7/1/2025) sebelum DateStart (7/31/2025). \nTidak bisa disimpan.")},
        {"202402", "1/31/2024", "2/29/2024",
         QStringLiteral("Tanggal periode 202402 (1/31/2024 s/d 2/29/2024) bertumpuk dengan periode 202401. "
                        "\nTidak bisa disimpan.")},
        {"202402", "2/1/2024", "2/29/2024", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ket);
        boxes.ClearCalls();
        Fill(d, {{"Ket", QString::fromLatin1(c.ket)}});
        typeDate("DateStart", c.start);
        typeDate("DateEnd", c.end);
        Click(QStringLiteral("Save"));
        if (c.says.isEmpty()) {
            EXPECT_EQ(boxes.Count(), 0);
            EXPECT_EQ(Where("PeriodID", "Ket = '202402' AND DateStart LIKE '2024-02-01%' AND DateEnd LIKE '2024-02-29%'"), 1);
            EXPECT_EQ(d->EnableAttributes(), DetailClean);
        } else {
            // One box; nothing written; what was typed stays to be mended.
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().prompt, c.says);
            EXPECT_EQ(boxes.Last().buttons, int(ui::vbExclamation));
            EXPECT_EQ(Count("PeriodID"), 1);
            EXPECT_EQ(Text(d, "Ket"), QString::fromLatin1(c.ket));
            EXPECT_EQ(d->EnableAttributes(), DetailDirty);
        }
    }
    EXPECT_EQ(Count("PeriodID"), 2);

    // In the list's grid too: a code typed into a cell is refused at Save, and kept.
    Reload(list);
    const int row = RowWith(list, QStringLiteral("202402"));
    ASSERT_GT(row, 0);
    QTableView* view = list->grid()->FlexGrid();
    const QModelIndex ket = view->model()->index(row - 1, 5);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(ket).center());
    auto* editor = qobject_cast<QLineEdit*>(list->grid()->ActiveEditor());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("2024-2"));
    QTest::keyClick(editor, Qt::Key_Return);
    boxes.ClearCalls();
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Keterangan \"2024-2\" ") + notACode);
    EXPECT_EQ(Where("PeriodID", "Ket = '202402'"), 1);
    EXPECT_EQ(list->grid()->TextMatrix(row, 6), "2024-2");
    EXPECT_EQ(list->EnableAttributes(), ListDirty);
}

// A paid period keeps its code: typed over with a month of its dates, it is refused naming
// the pay checks, and they keep their period; a period without pay checks takes a new code.
TEST_F(PayrollScreens, APaidPeriodsCodeTypedOverIsRefusedNamingItsPayChecks)
{
    Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
                           "(5, '2025-05-26 00:00:00', '2025-06-25 00:00:00', '202506')"));
    for (int i = 1; i <= 7; ++i)
        Execute(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod) VALUES (?, ?, '202506')"),
                {QStringLiteral("202506-%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("E%1").arg(i)});
    ListScreen* list = OpenList(QStringLiteral("PeriodID"));
    DetailScreen* d = OpenDetail(list, 1);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Text(d, "Ket"), "202506");
    Fill(d, {{"Ket", "202505"}});
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt,
              "Kode periode 202506 tidak bisa diubah menjadi 202505: sudah ada 7 slip gaji periode 202506 (202506-0001, "
              "202506-0002, 202506-0003, 202506-0004, 202506-0005 dan 2 lagi), yang tetap memakai kode 202506.\nSupaya "
              "periode ini berganti kode: hapus dulu slip gaji periode 202506 di Daftar Slip Gaji. \nTidak bisa disimpan.");
    EXPECT_EQ(Where("PeriodID", "PeriodID = 5 AND Ket = '202506'"), 1);
    EXPECT_EQ(Text(d, "Ket"), "202505");
    EXPECT_EQ(d->EnableAttributes(), DetailDirty);

    // Its pay checks gone, the period takes the code.
    Execute(QStringLiteral("DELETE FROM Paycheck"));
    boxes.ClearCalls();
    Click(QStringLiteral("Save"));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(Where("PeriodID", "PeriodID = 5 AND Ket = '202505'"), 1);
}

TEST_F(PayrollScreens, PerPeriodKeyIsTypedAndADuplicateIsRefusedWithTheEditsKept)
{
    Execute(QStringLiteral("INSERT INTO PeriodSC (PeriodID, PeriodYear) VALUES (12, '2024')"));
    ListScreen* list = OpenList(QStringLiteral("PeriodSC"));
    DetailScreen* d = OpenDetail(list, 1);
    auto* key = qobject_cast<QLineEdit*>(d->FieldControl(QStringLiteral("PeriodID")));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->text(), "12");
    // Emptied, or a letter after it: the box keeps what was typed, the record 12.
    Retype(key, QString());
    EXPECT_EQ(key->text(), "");
    QTest::keyClick(key, Qt::Key_End);
    QTest::keyClicks(key, QStringLiteral("a"));
    EXPECT_EQ(key->text(), "a");
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("PeriodID")).toLong(), 12);
    // Beyond the key's range the box keeps the typed number, never a cut one.
    Type(key, QStringLiteral("3000000000"));
    EXPECT_EQ(key->text(), "3000000000");
    EXPECT_EQ(d->Record()->GetDataByName(QStringLiteral("PeriodID")).toLong(), 300000000);
    CancelChanges();

    // A new record under a stored key: the library says so, the screen keeps the edits.
    DetailScreen* n = OpenDetail(list, 0);
    Type(n->FieldControl(QStringLiteral("PeriodID")), QStringLiteral("012"));
    Fill(n, {{"SCAmount", "seratus ribu"}});
    Focus(n->FieldControl(QStringLiteral("PeriodID")));
    Focus(n->FieldControl(QStringLiteral("SCAmount")));
    EXPECT_EQ(Text(n, "PeriodID"), "12");
    Click(QStringLiteral("Save"));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Text(n, "SCAmount"), "seratus ribu");
    EXPECT_EQ(n->EnableAttributes(), DetailDirty);
    EXPECT_EQ(Count("PeriodSC"), 1);
    Type(n->FieldControl(QStringLiteral("PeriodID")), QStringLiteral("13"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Where("PeriodSC", "PeriodID = 13 AND SCAmount = 'seratus ribu'"), 1);
    EXPECT_EQ(n->EnableAttributes(), DetailClean);
    EXPECT_EQ(boxes.Count(), 1);
}

// "2.500,50" reads 2500.5 in every amount box: the minimum wage, a whole-number column,
// refuses it in words naming the box rather than rounding it away.
TEST_F(PayrollScreens, MinimumWageRefusesAFractionAndAnAmountOutOfRange)
{
    DetailScreen* d = OpenDetail(OpenList(QStringLiteral("UMR")), 0);
    MaskEdBox* amount = Masked(d, "Amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->Text(), "0");
    Focus(amount);
    Type(amount, QStringLiteral("2.500,50"));
    Focus(d->FieldControl(QStringLiteral("Code")));
    QApplication::processEvents();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Amount: 2500.5 bukan bilangan bulat; kolom ini hanya menyimpan bilangan bulat.\r\n"
                                   "Ketik 2,500 atau 2,501. Tidak bisa disimpan.");
    EXPECT_EQ(amount->text(), "2.500,50");   // kept as typed, never rounded
    Focus(amount);
    Type(amount, QStringLiteral("3000000000"));
    EXPECT_EQ(amount->Text(), "3000000000");   // never cut to 300000000
    // Said in words naming the box as it is left, and again at Save.
    const QString words = QStringLiteral("Amount: jumlah 3,000,000,000 terlalu besar.\r\nTidak bisa disimpan.");
    Focus(d->FieldControl(QStringLiteral("Code")));
    QApplication::processEvents();
    Fill(d, {{"Code", "X"}});
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().prompt, words);
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Last().prompt, words);
    EXPECT_EQ(Count("UMR"), 0);
    EXPECT_EQ(amount->Text(), "3000000000");
    Focus(amount);
    Type(amount, QStringLiteral("300000000"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Where("UMR", "Amount = 300000000 AND Code = 'X'"), 1);
    EXPECT_EQ(boxes.Count(), 3);
}

// A layer's rate is a plain factor: "5" typed for 5 % is refused in words at the save and
// nothing stored; "5%" is read as its factor, 0.05.
TEST_F(PayrollScreens, ATaxRateTypedAsAPercentIsRefusedOrReadAsItsFactor)
{
    Execute(QStringLiteral("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 50000000, 0.1)"));
    DetailScreen* d = OpenStored(QStringLiteral("PPH"));
    ASSERT_NE(d, nullptr);
    MaskEdBox* rate = Masked(d, "PercentValue");
    Focus(rate);
    Type(rate, QStringLiteral("5"));
    Focus(d->FieldControl(QStringLiteral("Kode")));
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "PPH 1: PercentValue 5 lebih dari 1; tarif diisi pecahan, bukan persen "
                                   "(5 % diisi 0.05, atau diketik 5%).\r\nTidak bisa disimpan.");
    EXPECT_EQ(Where("PPH", "Kode = '1' AND abs(PercentValue - 0.1) < 1e-6"), 1);
    Focus(rate);
    Type(rate, QStringLiteral("5%"));
    Focus(d->FieldControl(QStringLiteral("Kode")));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(boxes.Count(), 1) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Where("PPH", "Kode = '1' AND abs(PercentValue - 0.05) < 1e-6"), 1);
    EXPECT_EQ(rate->text(), "0.05");
}

// A PTKP, a minimum wage or a tax rate typed below zero is refused at the save in words
// naming the box by its label (the PTKP's "Jumlah PTKP", not its column), the stored row
// kept: "-5%" is read as its factor and refused as "-0.05" is.
TEST_F(PayrollScreens, ATaxTableAmountOrRateTypedBelowZeroIsRefusedInWordsNothingStored)
{
    Execute(QStringLiteral("INSERT INTO PTKP (marital, ptkp) VALUES ('TK/0', 54000000)"));
    Execute(QStringLiteral("INSERT INTO UMR (Amount, Code) VALUES (3500000, 'BDG')"));
    Execute(QStringLiteral("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 60000000, 0.05)"));
    const QString stored = QStringLiteral(
        "select (select ptkp from PTKP) || ' ' || (select Amount || Code from UMR) || ' ' || "
        "(select LowValue || ' ' || HighValue || ' ' || PercentValue from PPH)");
    const QString before = Value(stored).toString();
    const struct {
        const char* table;
        const char* field;
        const char* other;   // a box to leave to
        QString typed;
        QString words;
    } cases[] = {
        {"PTKP", "ptkp", "marital", QStringLiteral("-5.000"), QStringLiteral("PTKP TK/0: Jumlah PTKP: jumlah -5,000")},
        {"UMR", "Amount", "Code", QStringLiteral("-5.000"), QStringLiteral("Amount: jumlah -5,000")},
        {"PPH", "PercentValue", "Kode", QStringLiteral("-0.05"), QStringLiteral("PPH 1: PercentValue: jumlah -0.05")},
        {"PPH", "PercentValue", "Kode", QStringLiteral("-5%"), QStringLiteral("PPH 1: PercentValue: jumlah -0.05")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        DetailScreen* d = OpenStored(QString::fromLatin1(c.table));
        ASSERT_NE(d, nullptr);
        MaskEdBox* box = Masked(d, c.field);
        ASSERT_NE(box, nullptr);
        Focus(box);
        Type(box, c.typed);
        Focus(d->FieldControl(QString::fromLatin1(c.other)));
        boxes.ClearCalls();
        Click(QStringLiteral("Save"));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().prompt,
                  c.words + QStringLiteral(" kurang dari 0; jumlah ini tidak boleh negatif.\r\nTidak bisa disimpan."));
        EXPECT_EQ(Value(stored).toString(), before);
        CloseAll();
    }
}

// A layer of 5 % is open when another program sets its rate to 10 %; the clerk types the
// 5% he sees and saves: the save is refused in words with his 5% on screen, never told as
// saved while the file keeps 10 %. Opened again he sees 10 %, and his 5% saves.
TEST_F(PayrollScreens, ARateRetypedAsReadOverAnotherProgramsChangeIsRefusedNeverSavedInSilence)
{
    Execute(QStringLiteral("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 50000000, 0.05), "
                           "('2', 50000000, 250000000, 0.15)"));
    DetailScreen* d = OpenStored(QStringLiteral("PPH"));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Text(d, "Kode"), "1");
    MaskEdBox* rate = Masked(d, "PercentValue");
    ASSERT_EQ(rate->text(), "0.05");
    ado::Connection other;
    other.Open(db.connectionString());
    other.Execute(QStringLiteral("UPDATE PPH SET PercentValue = 0.1 WHERE Kode = '1'"));
    const auto typeFivePercentAndSave = [&] {
        Focus(rate);
        Type(rate, QStringLiteral("5%"));
        Focus(d->FieldControl(QStringLiteral("Kode")));
        Click(QStringLiteral("Save"));
    };
    const auto storedRate = [&](const char* kode, double percent) {
        return Where("PPH", QStringLiteral("Kode = '%1' AND abs(PercentValue - %2) < 1e-6").arg(kode).arg(percent));
    };

    // Refused, and refused again while it stands so; nothing written, his 5% on screen.
    for (int tries = 1; tries <= 2; ++tries) {
        typeFivePercentAndSave();
        ASSERT_EQ(boxes.Count(), tries);
        EXPECT_EQ(boxes.Last().prompt, "Data PPH 1 sudah diubah program lain; buka lagi.");
        EXPECT_EQ(storedRate("1", 0.1), 1);
        EXPECT_EQ(rate->text(), "0.05");
        EXPECT_EQ(d->EnableAttributes(), DetailDirty);
    }

    CancelChanges();
    Click(QStringLiteral("Refresh"));
    EXPECT_EQ(rate->text(), "0.1");
    typeFivePercentAndSave();
    EXPECT_EQ(boxes.Count(), 2) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(storedRate("1", 0.05), 1);
    EXPECT_EQ(storedRate("2", 0.15), 1);
    EXPECT_EQ(rate->text(), "0.05");
    EXPECT_EQ(d->EnableAttributes(), DetailClean);
}

// The minimum wage of Bandung, 3,000,000, retyped 3.500.000: Save stores the row at its new
// amount, its code and description with it, and shows it; retyped to the amount Jakarta's
// row holds, it is refused in words, and both rows stay as they were.
TEST_F(PayrollScreens, AMinimumWageRetypedIsTheRowsNewAmountUnlessAnotherRowHoldsIt)
{
    Execute(QStringLiteral("INSERT INTO UMR (Amount, Code, Description) VALUES (3000000, 'BDG', 'Bandung'), "
                           "(4901798, 'JKT', 'Jakarta')"));
    DetailScreen* d = OpenStored(QStringLiteral("UMR"));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Text(d, "Code"), "BDG");
    MaskEdBox* amount = Masked(d, "Amount");
    Focus(amount);
    Type(amount, QStringLiteral("3.500.000"));
    Focus(d->FieldControl(QStringLiteral("Code")));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_EQ(Where("UMR", "Amount = 3500000 AND Code = 'BDG' AND Description = 'Bandung'"), 1);
    EXPECT_EQ(Count("UMR"), 2);
    EXPECT_EQ(amount->text(), "3,500,000");
    EXPECT_EQ(d->EnableAttributes(), DetailClean);

    Focus(amount);
    Type(amount, QStringLiteral("4.901.798"));
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "UMR 4,901,798 sudah ada; UMR 3,500,000 tidak bisa diganti menjadi 4,901,798.\r\n"
                                   "Tidak bisa disimpan.");
    EXPECT_EQ(Where("UMR", "Amount = 3500000 AND Code = 'BDG'"), 1);
    EXPECT_EQ(Where("UMR", "Amount = 4901798 AND Code = 'JKT'"), 1);
    EXPECT_EQ(Count("UMR"), 2);
}

// A tax bracket's upper bound of a thousand trillion is beyond what the column holds: refused
// in words naming the box, never a raw error; the bracket stays as stored.
TEST_F(PayrollScreens, AnAmountBeyondItsColumnIsRefusedInWordsNamingTheBox)
{
    Execute(QStringLiteral("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 50000000, 0.05)"));
    DetailScreen* d = OpenStored(QStringLiteral("PPH"));
    ASSERT_NE(d, nullptr);
    MaskEdBox* high = Masked(d, "HighValue");
    Focus(high);
    Type(high, QStringLiteral("1.000.000.000.000.000"));
    Focus(d->FieldControl(QStringLiteral("Kode")));
    QApplication::processEvents();
    const QString words = QStringLiteral("HighValue: jumlah 1,000,000,000,000,000 terlalu besar.\r\nTidak bisa disimpan.");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, words);
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().prompt, words);
    EXPECT_EQ(Where("PPH", "Kode = '1' AND HighValue = 50000000"), 1);
}

TEST_F(PayrollScreens, CompanyProfileBindsItsLowerCaseFieldsAndNeverTheId)
{
    Execute(QStringLiteral("INSERT INTO perusahaan (id, kode, nama) VALUES (41, 'PT1', 'Maju')"));
    DetailScreen* d = OpenStored(QStringLiteral("perusahaan"));
    ASSERT_NE(d, nullptr);
    const QStringList fields{"alamat", "fax", "id", "kode", "kontak", "nama", "npwp", "telp"};
    for (int i = 1; i <= d->Record()->GetFieldCount(); ++i) {
        const QString name = d->Record()->GetFieldName(i);
        EXPECT_EQ(name, fields[i - 1]);
        ASSERT_NE(d->findChild<QWidget*>(name), nullptr) << name.toStdString();   // exact case
    }
    QWidget* id = d->FieldControl(QStringLiteral("id"));
    EXPECT_FALSE(id->isVisibleTo(d));
    EXPECT_EQ(Text(d, "id"), "41");
    EXPECT_EQ(d->Label(8)->text(), "id (Auto)");
    EXPECT_FALSE(d->Label(8)->isVisibleTo(d));

    Fill(d, {{"alamat", "Jl. Sudirman 1"}, {"fax", "f"}, {"kontak", "k"}, {"nama", "Maju Jaya"},
             {"npwp", "n"}, {"telp", "t"}, {"kode", "PT9"}});
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Where("perusahaan", "id = 41 AND kode = 'PT1' AND alamat = 'Jl. Sudirman 1' AND fax = 'f' AND "
                                  "kontak = 'k' AND nama = 'Maju Jaya' AND npwp = 'n' AND telp = 't'"), 1);
    EXPECT_EQ(Text(d, "kode"), "PT1");
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
