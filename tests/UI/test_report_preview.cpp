// The preview window and the list reports on a real temporary database: what the
// selection chooses is what the PDF holds, formula values reach their fields, and a
// report that cannot be shown gives the error box and no preview.

#include "kit/report/blaporan.h"
#include "kit/report/frmpreview.h"
#include "kit/report/rptengine.h"

#include "testdb.h"
#include "ui/msgbox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Two folders above this file; the shipped definitions are taken from its reports folder.
const QString SourceDir = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");

// A test-only report over a small table of our own.
const char* const BarangRpt = R"(
[Report]
Title       = Daftar Barang {@kriteria}
Subtitle    = Gudang {@gudang}
Tables      = Barang
Selection   = {Barang.Grup}<>'Z'
OrderBy     = {Barang.Kode}
[Formulas]
kriteria = 'semua'
gudang   = 'pusat'
[Group]
By     = {Barang.Grup}
Header = Grup {Barang.Grup}
[Columns]
{Barang.Kode}    | Kode    | 25 | left  |       | count
{Barang.Nama}    | Nama    | 60 | left  |       |
{Barang.Harga}   | Harga   | 30 | right | #,##0 | sum
)";

// Gives each test its own database and its own Barang.Rpt in the database's folder. The preview
// window and its connection string are static to frmPreview, so they outlive a test unless
// TearDown resets them.
class ReportPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.isValid());
        frmPreview::SetConnectionString(m_db.connectionString());
        // NOCASE on Grup lets a selection written with 'a' find the rows stored with 'A'.
        exec("CREATE TABLE Barang (Kode TEXT COLLATE NOCASE PRIMARY KEY, Nama TEXT COLLATE NOCASE, "
             "Grup TEXT COLLATE NOCASE, Harga REAL)");
        // Two rows in group A, one in B, and one in Z, which the report's own selection leaves
        // out. The prices in A add up to 3500.5.
        exec("INSERT INTO Barang VALUES ('A01','Beras','A',1000),('A02','Gula','A',2500.5),"
             "('B01','Kopi','B',700),('Z01','Rahasia','Z',9)");
        write(QStringLiteral("Barang.Rpt"), QString::fromUtf8(BarangRpt));
    }

    // Runs before the fixture's members are destroyed, so the window is gone while the database
    // and its folder still exist.
    void TearDown() override
    {
        // Deleted directly, since a deferred delete would wait for events that nothing here
        // processes.
        if (frmPreview* f = frmPreview::loaded())
            delete f;
        frmPreview::SetConnectionString(QString());
    }

    // Runs SQL over a short connection of its own. A failed ASSERT leaves only this helper, not
    // the test that called it, so the caller carries on with the failure recorded.
    void exec(const char* sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_db.path().toUtf8().constData(), &db), SQLITE_OK);
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        // The message is copied before sqlite3_free releases it; on success err stays null and the
        // text is empty. The connection is closed before the check, because a failing ASSERT
        // returns at once.
        const std::string text = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << text << " in " << sql;
    }

    // Writes a file into the database's folder, replacing one of the same name, and returns its
    // full path. The file is closed when f goes out of scope, so the caller can read it straight
    // away.
    QString write(const QString& name, const QString& text)
    {
        QFile f(path(name));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function must
        // return one.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return f.fileName();
    }
    QString path(const QString& name) const { return QDir(m_db.folder()).filePath(name); }

    // The text of the report now shown, through a PDF export.
    QString shownText()
    {
        frmPreview* form = frmPreview::loaded();
        // The marker texts stand in for a report that could not be read, so a failed search for
        // expected text prints the reason.
        if (!form)
            return QStringLiteral("<no preview>");
        const QString pdf = path(QStringLiteral("shown.pdf"));
        // Several calls in one test use the same file name; removing the old file keeps an earlier
        // report from being read as the current one.
        QFile::remove(pdf);
        if (!form->viewer()->exportTo(pdf))
            return QStringLiteral("<not exported>");
        return pdfText(pdf);
    }

    // Needs the pdftotext program on the search path. The option -layout keeps the cells of a row
    // side by side, and the last dash sends the text to standard output. If the program cannot
    // start, the result is empty.
    static QString pdfText(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // One database per test; its folder also holds the test definitions and the PDFs.
    TempDatabase m_db;
};

TEST_F(ReportPreview, PreviewHoldsExactlyTheSelectedRows)
{
    ui::ScopedMsgBoxResponder boxes;
    // The formula name differs from the field kriteria in case and by a trailing blank and must
    // still match. The empty last row is the upper bound, which is not applied; without it the
    // Kriteria row would be the last and would be skipped.
    ASSERT_TRUE(frmPreview::Display(path(QStringLiteral("Barang.Rpt")), QStringLiteral("{Barang.Grup}='a'"),
                                    FormulaArray{{QStringLiteral("Kriteria "), QStringLiteral("'Grup A'")}, {}}));
    EXPECT_EQ(boxes.Count(), 0);
    frmPreview* form = frmPreview::loaded();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Print Preview"));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("cmdClose"))->text(), QStringLiteral("&C l o s e"));

    const QString text = shownText();
    EXPECT_TRUE(text.contains(QLatin1String("Daftar Barang Grup A"))) << text.toStdString();
    // No row was passed for gudang, so the definition's own value 'pusat' must still be in the
    // subtitle.
    EXPECT_TRUE(text.contains(QLatin1String("Gudang pusat")));
    // The total is 1000 + 2500.5 = 3500.5, shown under #,##0 as 3,501: halves round up here, where
    // rounding to even would give 3,500. The count under Kode is 2.
    for (const char* shown : {"A01", "Beras", "A02", "Gula", "3,501", "Jumlah data: 2", "Halaman 1 dari 1"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    for (const char* hidden : {"B01", "Kopi", "Z01"})
        EXPECT_FALSE(text.contains(QLatin1String(hidden))) << hidden;

    // Printing draws the same pages.
    QPrinter printer;
    // Output to a PDF file lets the print path run without a real printer and leaves text that can
    // be read back.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("printed.pdf")));
    // The report sets up the printer before printTo draws on it, as its pages are laid out for
    // that setup.
    form->viewer()->reportSource()->setUpPrinter(printer);
    ASSERT_TRUE(form->viewer()->printTo(printer));
    EXPECT_TRUE(pdfText(printer.outputFileName()).contains(QLatin1String("Gula")));

    // A file that cannot be written is told in a plain box.
    EXPECT_FALSE(form->viewer()->exportTo(path(QStringLiteral("no/such/folder/x.pdf"))));
    // The count was 0 after Display, so this one box comes from the failed export.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().buttons, int(ui::vbOKOnly));
    EXPECT_TRUE(boxes.Last().prompt.contains(QLatin1String("x.pdf")));
}

TEST_F(ReportPreview, EmptySelectionKeepsTheReportsOwnAndLaterCallsReuseTheWindow)
{
    ui::ScopedMsgBoxResponder boxes;
    // With no filter the definition's {Barang.Grup}<>'Z' stands, which leaves A01, A02 and B01: a
    // count of 3. With no formula rows the title keeps 'semua'.
    ASSERT_TRUE(frmPreview::Display(path(QStringLiteral("Barang.Rpt")), QString()));
    frmPreview* first = frmPreview::loaded();
    QString text = shownText();
    for (const char* shown : {"A01", "B01", "Grup B", "Daftar Barang semua", "Jumlah data: 3"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown;
    EXPECT_FALSE(text.contains(QLatin1String("Rahasia")));

    ASSERT_TRUE(frmPreview::Display(path(QStringLiteral("Barang.Rpt")), QStringLiteral("{Barang.Kode}='B01'")));
    // The same pointer shows that the second Display put its report into the existing window and
    // made no new one.
    EXPECT_EQ(frmPreview::loaded(), first);
    text = shownText();
    EXPECT_TRUE(text.contains(QLatin1String("Kopi")));
    EXPECT_FALSE(text.contains(QLatin1String("Beras")));

    // The Close button unloads the window; the next Display loads it again.
    first->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    // Closing only schedules the deletion. No event loop runs in the test, so the pending deletes
    // are delivered by hand before loaded() is expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmPreview::loaded(), nullptr);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ReportPreview, FormulaRowsReachTheFirstMatchingFieldBelowTheUpperBound)
{
    // Kriteria and kriteria are the same name when case is ignored, so this definition has two
    // fields that one formula row could match.
    const QString twice = write(QStringLiteral("Twice.Rpt"),
                                QStringLiteral("[Report]\nTables=Barang\n[Formulas]\nKriteria = 'a'\nkriteria = 'b'\n"
                                               "other = 'c'\n[Columns]\n{Barang.Kode}|Kode\n"));
    struct Case {
        FormulaArray rows;
        QStringList texts;   // the three fields after applying
    };
    // Row 1 with " KRITERIA " is trimmed, matched without regard to case and changes field 1 only;
    // field 2 keeps 'b'. In the third case the single row is itself the upper bound, so nothing
    // changes. In the last, a name that matches no field is passed over without an error.
    const Case cases[] = {
        {{{QStringLiteral(" KRITERIA "), QStringLiteral("'x'")}, {}}, {"'x'", "'b'", "'c'"}},
        {{{QStringLiteral("other"), QStringLiteral("'y'")}, {QStringLiteral("kriteria"), QStringLiteral("'z'")}},
         {"'a'", "'b'", "'y'"}},   // the row at the upper bound is not applied
        {{{QStringLiteral("kriteria"), QStringLiteral("'only'")}}, {"'a'", "'b'", "'c'"}},
        {{{QStringLiteral("nothing"), QStringLiteral("'n'")}, {}}, {"'a'", "'b'", "'c'"}},
    };
    for (const Case& c : cases) {
        // Opened anew for each case, since ApplyFormulas changes the report and the texts would
        // carry over.
        report::Report rpt = report::Report::open(twice);
        frmPreview::ApplyFormulas(rpt, c.rows);
        EXPECT_EQ((QStringList{rpt.formulaText(1), rpt.formulaText(2), rpt.formulaText(3)}), c.texts);
    }
}

TEST_F(ReportPreview, AReportThatCannotBeShownGivesTheErrorBoxAndNoPreview)
{
    // This definition reads well, but the database has no table Gudang, so it fails only when the
    // data is read.
    write(QStringLiteral("NoTable.Rpt"), QStringLiteral("[Report]\nTables=Gudang\n[Columns]\n{Gudang.Kode}|Kode\n"));
    write(QStringLiteral("Broken.Rpt"), QStringLiteral("[Report]\nTables=Barang\n[Columns]\n{Barang.Kode}|Kode|wide\n"));
    struct Case {
        QString file;
        QString filter;
        FormulaArray formulas;
        QString says;
    };
    // The cases fail at different stages: finding the file, reading the definition, parsing the
    // filter, checking its table, reading a column the database lacks, parsing a replaced formula
    // field, and reading a table the database lacks. Each must name its own cause.
    const Case cases[] = {
        {path(QStringLiteral("Missing.Rpt")), QString(), {}, QStringLiteral("Report file not found")},
        {path(QStringLiteral("Broken.Rpt")), QString(), {}, QStringLiteral("Broken.Rpt, line 4")},
        {path(QStringLiteral("Barang.Rpt")), QStringLiteral("{Barang.Grup}='A"), {}, QStringLiteral("Record selection")},
        {path(QStringLiteral("Barang.Rpt")), QStringLiteral("{Pegawai.Gaji}>0"), {}, QStringLiteral("table Pegawai")},
        {path(QStringLiteral("Barang.Rpt")), QStringLiteral("{Barang.Warna}='x'"), {}, QStringLiteral("cannot read its data")},
        {path(QStringLiteral("Barang.Rpt")), QString(), {{QStringLiteral("kriteria"), QStringLiteral("'open")}, {}},
         QStringLiteral("Formula field kriteria")},
        {path(QStringLiteral("NoTable.Rpt")), QString(), {}, QStringLiteral("Gudang")},
    };
    for (const Case& c : cases) {
        // A new responder for each case, so that exactly one box can be expected every time.
        ui::ScopedMsgBoxResponder boxes;
        EXPECT_FALSE(frmPreview::Display(c.file, c.filter, c.formulas));
        // Wherever the failure happens, no empty window may stay behind.
        EXPECT_EQ(frmPreview::loaded(), nullptr) << c.says.toStdString();
        ASSERT_EQ(boxes.Count(), 1) << c.says.toStdString();
        const ui::MsgBoxCall& box = boxes.Last();
        // The mask 0x70 keeps the icon part of the buttons value, so the test does not depend on
        // which buttons the box has.
        EXPECT_EQ(box.buttons & 0x70, int(ui::vbCritical));
        EXPECT_TRUE(box.prompt.startsWith(QLatin1String("Error Number: ")));
        for (const char* line : {"\nError Description: ", "\nModule Name: frmPreview", "\nSub/Function: Display"})
            EXPECT_TRUE(box.prompt.contains(QLatin1String(line))) << line;
        EXPECT_TRUE(box.prompt.contains(c.says)) << box.prompt.toStdString();
    }

    // With a report on show, a failing one leaves it there.
    ui::ScopedMsgBoxResponder boxes;
    ASSERT_TRUE(frmPreview::Display(path(QStringLiteral("Barang.Rpt")), QString()));
    // Kept to show that the failing call below leaves this very report in the window, not merely a
    // window.
    const auto shown = frmPreview::loaded()->viewer()->reportSource();
    EXPECT_FALSE(frmPreview::Display(path(QStringLiteral("Missing.Rpt")), QString()));
    ASSERT_NE(frmPreview::loaded(), nullptr);
    EXPECT_EQ(frmPreview::loaded()->viewer()->reportSource(), shown);
}

TEST_F(ReportPreview, LongReportsRunOverPages)
{
    // The number is padded to three digits, so 7 gives C007 and 149 gives C149. Codes are ordered
    // as text, and the padding keeps that the same as the order of the numbers, which puts C149
    // last.
    for (int i = 0; i < 150; ++i)
        exec(QStringLiteral("INSERT INTO Barang VALUES ('C%1','Barang %1','C',1)").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData());
    ui::ScopedMsgBoxResponder boxes;
    ASSERT_TRUE(frmPreview::Display(path(QStringLiteral("Barang.Rpt")), QStringLiteral("{Barang.Grup}='C'")));
    // The exact number of pages depends on the layout, so it is taken from the report; the test
    // asks only for at least three and then looks for that number in the footer.
    const int pages = frmPreview::loaded()->viewer()->reportSource()->pageCount();
    EXPECT_GE(pages, 3);
    const QString text = shownText();
    // One argument fills both places, giving the footer of the last page, such as "Halaman 3 dari
    // 3" when there are three.
    EXPECT_TRUE(text.contains(QStringLiteral("Halaman %1 dari %1").arg(pages)));
    EXPECT_TRUE(text.contains(QLatin1String("C149")));
    EXPECT_TRUE(text.contains(QLatin1String("Jumlah data: 150")));
}

// The list reports, with their shipped definitions beside the program.
class ListReports : public ReportPreview {
protected:
    void SetUp() override
    {
        // The base goes first: it checks the database, sets the connection string and creates what
        // the statements below add to.
        ReportPreview::SetUp();
        const QString programDir = QCoreApplication::applicationDirPath();
        for (const char* file : {"DaftarAbsen.Rpt", "SlipGajiAll.Rpt", "EmployeeList.Rpt"})
            ASSERT_TRUE(InstallFile(SourceDir + QStringLiteral("/reports/") + QLatin1String(file),
                                    programDir + QLatin1Char('/') + QLatin1String(file)));
        // The tables the reports read, with the columns they show (where the schema has
        // them already, these are no-ops).
        exec("CREATE TABLE IF NOT EXISTS Employee (NIP TEXT COLLATE NOCASE PRIMARY KEY, Nama TEXT, Kelamin TEXT, "
             "Dept TEXT, Position TEXT, EmpLevel TEXT, EmpType TEXT, HiredDate DATETIME, Telpon TEXT)");
        exec("CREATE TABLE IF NOT EXISTS TimeCardHeader (id INTEGER PRIMARY KEY AUTOINCREMENT, TCID TEXT COLLATE NOCASE, "
             "NIP TEXT COLLATE NOCASE, NormalHours INTEGER, OTHours INTEGER, NormalAmount REAL, OTAmount REAL, "
             "Status TEXT, TotalUangMakan REAL, Keterangan TEXT)");
        exec("INSERT INTO Employee (NIP, Nama, Dept, HiredDate) VALUES ('E01','Ani','PRD','2005-01-03 00:00:00'),"
             "('E02','Budi','ADM','2004-07-01 00:00:00')");
        // The first nine characters of TCID are the sheet, the rest the employee: two cards belong
        // to T20060503 and one to T20060504.
        exec("INSERT INTO TimeCardHeader (TCID, NIP, NormalHours, Status) VALUES ('T20060503E01','E01',8,'OUT'),"
             "('T20060503E02','E02',7,'OUT'),('T20060504E01','E01',8,'A')");
        exec("CREATE TABLE IF NOT EXISTS PayCheck (SalaryNo INTEGER PRIMARY KEY AUTOINCREMENT, EmployeeID TEXT COLLATE NOCASE, "
             "Dept TEXT, Position TEXT, PayPeriod TEXT COLLATE NOCASE, AccountNo TEXT, DayIN INTEGER, OTHour INTEGER, "
             "Salary REAL, TJabatan REAL, TKesehatan REAL, TTransport REAL, TLain REAL, TMakan REAL, WageOverTime REAL, "
             "Incentive REAL, GrossIncome REAL, Jamsostek REAL, PotonganLain REAL, LoanInstallment REAL, PPH21Dibayar REAL, "
             "TotalPotongan REAL, NetIncome REAL)");
        // Two pay checks in 200605, whose net incomes add up to 2,700,000, and one in 200606 with
        // a salary of 1,100,000 that a report on 200605 must not show.
        exec("INSERT INTO PayCheck (EmployeeID, Dept, PayPeriod, Salary, NetIncome) VALUES ('E01','PRD','200605',1000000,900000),"
             "('E02','ADM','200605',2000000,1800000),('E01','PRD','200606',1100000,990000)");
        // Replaces the pick dialog: the query is noted and m_pick is returned as the choice. The
        // lambda holds this fixture's pointer, so TearDown must take it out again before the
        // fixture is destroyed.
        m_previous = blaporan::SetPicker([this](const QString& sql) {
            m_pickSql = sql;
            return m_pick;
        });
    }
    void TearDown() override
    {
        // The earlier picker goes back first, so nothing can call the lambda of a fixture that is
        // ending.
        blaporan::SetPicker(m_previous);
        ReportPreview::TearDown();
    }

    // What the replaced picker returns; left empty it means that nothing was picked.
    QString m_pick;
    // The last query the picker was asked with; it stays empty when a report asks for no pick.
    QString m_pickSql;
    blaporan::Picker m_previous;
};

TEST_F(ListReports, NoPickOpensNothingAndAFailedPickIsTold)
{
    ui::ScopedMsgBoxResponder boxes;
    // m_pick is still empty, so both reports stop after the query: no preview and no message.
    ReportDaftarAbsensi();
    EXPECT_EQ(m_pickSql, QStringLiteral("select tcid from TimeCardMaster order by tcid"));
    ReportLaporanSlipGaji();
    EXPECT_EQ(m_pickSql, QStringLiteral("select ket from periodid order by ket"));
    EXPECT_EQ(frmPreview::loaded(), nullptr);
    EXPECT_EQ(boxes.Count(), 0);

    // The value returned by SetPicker is dropped on purpose of the test's own cleanup: m_previous
    // still holds the picker from before SetUp, and TearDown restores that one.
    blaporan::SetPicker([](const QString&) -> QString { throw variant::VbError(3078, QStringLiteral("no table")); });
    ReportLaporanSlipGaji();
    EXPECT_EQ(frmPreview::loaded(), nullptr);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.contains(QLatin1String("no table")));
    // The box names the report routine and not frmPreview's Display, because the error arises
    // while picking, before a preview is asked for.
    EXPECT_TRUE(boxes.Last().prompt.contains(QLatin1String("Sub/Function: ReportLaporanSlipGaji")));
}

TEST_F(ListReports, AttendanceListShowsThePickedSheet)
{
    ui::ScopedMsgBoxResponder boxes;
    m_pick = QStringLiteral("T20060503");
    ReportDaftarAbsensi();
    ASSERT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    QString text = shownText();
    // Ani and Budi are stored in Employee, not in TimeCardHeader, so finding them shows that the
    // report joins the names to the cards.
    for (const char* shown : {"Periode: T20060503", "T20060503E01", "T20060503E02", "Ani", "Budi", "Jumlah data: 2"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("T20060504")));

    // A picked text with quotes in it stays one value: it matches nothing, and breaks nothing.
    m_pick = QStringLiteral("x' or 'a'='a");
    ReportDaftarAbsensi();
    EXPECT_EQ(boxes.Count(), 0);
    text = shownText();
    // A selection that matches no row is still a report: it opens without an error box and counts
    // 0.
    EXPECT_TRUE(text.contains(QLatin1String("Jumlah data: 0")));
    // The picked text also goes into the heading through a formula, and its quotes must come out
    // there as they were picked.
    EXPECT_TRUE(text.contains(QLatin1String("Periode: x' or 'a'='a")));
}

TEST_F(ListReports, EmployeeListRunsWithoutAPick)
{
    ui::ScopedMsgBoxResponder boxes;
    // An employee without a hire date: the value for no date shows nothing.
    exec("INSERT INTO Employee (NIP, Nama, Dept, HiredDate) VALUES ('E03','Citra','ADM','1899-12-30 12:00:00')");
    ReportDaftarKaryawan();
    ASSERT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    // The replaced picker notes every query, so an empty text shows that it was not called.
    EXPECT_TRUE(m_pickSql.isEmpty());
    const QString text = shownText();
    // Ani's hire date is stored as 2005-01-03 and shown with the day first. Citra must be listed
    // and counted although she has no date.
    for (const char* shown : {"Daftar Karyawan", "Departemen: ADM", "Departemen: PRD", "Budi", "03/01/2005", "Citra",
                              "Jumlah data: 3"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    // 1899-12-30 is day zero of the Automation date count, so the year would show up if the value
    // were printed as an ordinary date, even with its time of 12:00.
    EXPECT_FALSE(text.contains(QLatin1String("1899"))) << text.toStdString();
}

TEST_F(ListReports, PayReportsShowThePickedPeriodOrDepartment)
{
    ui::ScopedMsgBoxResponder boxes;
    m_pick = QStringLiteral("200605");
    ReportLaporanSlipGaji();
    ASSERT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    QString text = shownText();
    // 1,000,000 and 2,000,000 are the two salaries of 200605; 2,700,000 is the sum of the net
    // incomes 900,000 and 1,800,000 across both departments.
    for (const char* shown : {"Periode: 200605", "Departemen: ADM", "Departemen: PRD", "1,000,000", "2,000,000", "2,700,000"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    // The salary of E01 in 200606, which lies outside the picked period.
    EXPECT_FALSE(text.contains(QLatin1String("1,100,000")));

    // The pay slips of one department, as the pay-slip print command asks for them.
    ASSERT_TRUE(frmPreview::Display(SourceDir + QStringLiteral("/reports/SlipGaji.Rpt"),
                                    QStringLiteral("{PayCheck.Dept}=") + report::quoteText(QStringLiteral("PRD"))));
    text = shownText();
    // The filter names a department and no period, so both slips of Ani appear; 990,000 is her net
    // income in 200606.
    for (const char* shown : {"Periode 200605", "Periode 200606", "Ani", "990,000"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    // Budi belongs to ADM. His name was in the report shown before, so its absence also shows that
    // the new report took that one's place.
    EXPECT_FALSE(text.contains(QLatin1String("Budi")));
}

} // namespace
