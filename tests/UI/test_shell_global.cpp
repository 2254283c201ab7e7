// The small shared procedures of the desktop program and its two error reporters.

#include "test_shell_support.h"
#include "testdb.h"

#include "ado/connection.h"
#include "kit/base/connection.h"
#include "kit/base/dates.h"
#include "kit/base/drawing.h"
#include "kit/base/errors.h"
#include "kit/base/forms.h"
#include "kit/find/frmFind.h"

#include <QDate>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

// The result depends on year and month alone, so the rows vary the day, up to the last one (30
// April, 31 January). They also cover the century rule: 2000 divides by 400 and gives February 29
// days, 2100 divides by 100 but not by 400 and gives 28.
TEST(Global, DaysInMonth)
{
    struct Case { int y, m, d, days; };
    for (const Case& c : {Case{2024, 2, 10, 29}, Case{2023, 2, 1, 28}, Case{2000, 2, 28, 29}, Case{2100, 2, 3, 28},
                          Case{2023, 4, 30, 30}, Case{2023, 12, 1, 31}, Case{2023, 1, 31, 31}})
        EXPECT_EQ(DaysInMonth(QDate(c.y, c.m, c.d)), c.days) << c.y << "-" << c.m;
    // A date held in a Variant must give the same answer as a plain QDate.
    EXPECT_EQ(DaysInMonth(variant::Variant::fromDate(QDate(2024, 2, 1))), 29);
}

TEST(Global, CreateGUIDGivesThirtyTwoUpperCaseDigitsEveryTimeNew)
{
    const QString a = CreateGUID(), b = CreateGUID();
    // The key is bare hex: no braces, no hyphens, no lower case.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);

    // without a GUID from the system the keys stay unique and of the same form
    SetGuidSource([] { return QString(); });
    const QString c = CreateGUID(), d = CreateGUID();
    // The replaced source outlives this test, so it is taken out before other tests ask for keys.
    SetGuidSource(nullptr);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(c).hasMatch()) << c.toStdString();
    EXPECT_NE(c, d);
}

TEST(Global, TranslateColor)
{
    // A plain colour comes back unchanged. Red is in the low byte, then green, then blue: 218 +
    // 256 * 172 + 65536 * 78 is red 218, green 172, blue 78.
    EXPECT_EQ(TranslateColor(0x0080C0FF), 0x0080C0FF);
    EXPECT_EQ(TranslateColor(218 + 256 * 172 + 65536 * 78), 218 + 256 * 172 + 65536 * 78);
    const QColor text = QApplication::palette().color(QPalette::Text);
    // With the top bit set the low byte is a system colour index, here 8, the window text. The
    // expected value is packed from the live palette, so the test holds under any theme.
    EXPECT_EQ(TranslateColor(0x80000008), text.red() + 256 * text.green() + 65536 * text.blue());
    EXPECT_NE(TranslateColor(0x80000005), -1);
    // Refused are index 0x63, beyond the system colours, an index with a stray bit above its low
    // byte, and top bytes other than 00 and 80. The answer -1 can't be mistaken for a colour, as
    // plain ones end at 0x00FFFFFF.
    for (uint32_t rejected : {0x80000063u, 0x80010005u, 0x40000000u, 0xFF000000u})
        EXPECT_EQ(TranslateColor(rejected), -1) << std::hex << rejected;
    EXPECT_FALSE(OleColorToQColor(0x40000000).isValid());
}

QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the checks for untouched white need this fill.
    image.fill(Qt::white);
    return image;
}

TEST(Global, FillSolidRectFillsTowardsTheLeftOrTopForNegativeSizes)
{
    QImage image = Blank(10, 10);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&image);
        // Width -3 from x = 6 covers 6 - 3 = 3 up to 5; column 6 itself stays out. The positive
        // height runs downwards from row 2.
        FillSolidRect(&p, 6, 2, -3, 2, 0x000000FF);   // red, columns 3..5, rows 2..3
    }
    // Comparing two truth values checks both ways: each pixel inside is red and none outside is.
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            EXPECT_EQ(image.pixelColor(x, y) == QColor(Qt::red), x >= 3 && x <= 5 && y >= 2 && y <= 3) << x << "," << y;
}

TEST(Global, Draw3DRectDrawsAOnePixelFrameInsideTheRectangle)
{
    QImage image = Blank(8, 6);
    {
        QPainter p(&image);
        // The rectangle covers columns 1 to 6 and rows 1 to 4. The corners at top right and bottom
        // left both go to the second colour.
        Draw3DRect(&p, QRect(1, 1, 6, 4), 0x000000FF, 0x00FF0000);   // red top-left, blue bottom-right
    }
    const QColor red(Qt::red), blue(Qt::blue), white(Qt::white);
    EXPECT_EQ(image.pixelColor(1, 1), red);
    EXPECT_EQ(image.pixelColor(5, 1), red);     // top row stops one short of the right column
    EXPECT_EQ(image.pixelColor(1, 3), red);
    EXPECT_EQ(image.pixelColor(6, 1), blue);    // right column at x + w - 1
    EXPECT_EQ(image.pixelColor(6, 4), blue);
    EXPECT_EQ(image.pixelColor(1, 4), blue);    // bottom row at y + h - 1
    EXPECT_EQ(image.pixelColor(3, 2), white);
    EXPECT_EQ(image.pixelColor(7, 5), white);
    EXPECT_EQ(image.pixelColor(0, 0), white);
}

TEST(Global, SetBorderStyle)
{
    // One frame goes through all the steps, so each expectation builds on the bits the earlier
    // calls left; reordering them changes the results.
    QFrame frame;
    SetBorderStyle(&frame, 1);
    EXPECT_EQ(BorderStyleBits(&frame), WS_EX_CLIENTEDGE);
    SetBorderStyle(&frame, 0);   // a client edge already there stays
    EXPECT_EQ(BorderStyleBits(&frame), WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    SetBorderStyle(&frame, 7);   // any other style: nothing
    EXPECT_EQ(BorderStyleBits(&frame), WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    // -1 clears both edge bits, so the 0 that follows starts from a bare frame.
    SetBorderStyle(&frame, -1);
    EXPECT_EQ(BorderStyleBits(&frame), 0);
    EXPECT_EQ(frame.frameShape(), QFrame::NoFrame);
    SetBorderStyle(&frame, 0);
    EXPECT_EQ(frame.frameShape(), QFrame::Panel);
    EXPECT_EQ(frame.lineWidth(), 1);
}

TEST(Global, IsFormLoadedWhileTheWindowIsOpen)
{
    EXPECT_FALSE(IsFormLoaded("frmNeverOpened"));
    auto* form = new QWidget;
    form->setObjectName("frmSomething");
    form->show();
    EXPECT_TRUE(IsFormLoaded("frmSomething"));
    EXPECT_FALSE(IsFormLoaded("frmsomething"));   // names compare with case
    // Without WA_DeleteOnClose, close only hides the widget, so the pointer stays valid for the
    // next check and the delete.
    form->close();
    EXPECT_FALSE(IsFormLoaded(form));
    delete form;
}

TEST(Global, ReportErrorShowsTheFourLinesInACriticalBox)
{
    ui::ScopedMsgBoxResponder boxes;
    // The procedure comes before the module in the arguments but after it in the text.
    ReportError(5, "Invalid procedure call or argument", "Main", "Global");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Error Number: 5.\r\nError Description: Invalid procedure call or argument\r\n"
                                   "Module Name: Global\r\nSub/Function: Main\r\n");
    EXPECT_EQ(boxes.Last().buttons, ui::vbCritical);
    EXPECT_TRUE(boxes.Last().title.isEmpty());
}

class DatabaseError : public ::testing::Test {
protected:
    void SetUp() override
    {
        gConnect = std::make_shared<rekamor::Connect>();
        ASSERT_TRUE(gConnect->Connect(db.connectionString(), 2));
    }
    // This runs before the members are destroyed, so the fixture lets go of its connection while
    // the temporary database still exists.
    void TearDown() override { gConnect.reset(); }
    // Runs a statement that the engine refuses, inside `handler`'s try.
    void failingStatement() { gConnect->ConnnectionObject()->Execute("SELECT * FROM NoSuchTable"); }

    TempDatabase db;
    ui::ScopedMsgBoxResponder boxes;
};

TEST_F(DatabaseError, NothingIsShownWithoutAPendingError)
{
    ReportDatabaseError("Lumora");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(DatabaseError, ListsTheProviderErrorsOfTheFailedStatement)
{
    try {
        failingStatement();
        FAIL() << "the statement should fail";
    } catch (...) {
        // The reporter is given only the module name, so it has to be called inside the handler,
        // while the exception is still current.
        ReportDatabaseError("AutoGenerated");
    }
    ASSERT_EQ(boxes.Count(), 1);
    // The expected text is built from the recorded entry, so it doesn't depend on the engine's own
    // number or wording.
    const ado::ErrorEntry& e = gConnect->ConnnectionObject()->Errors().Item(0);
    EXPECT_EQ(boxes.Last().prompt, "\nDatabase Errors: \n" + QString(40, '-') + "\n[" + QString::number(e.number) +
                                       "]-" + e.source + "\n" + e.description + "\n\nModule: AutoGenerated\n");
    EXPECT_EQ(boxes.Last().buttons, ui::vbExclamation);
    EXPECT_TRUE(boxes.Last().title.isEmpty());
}

TEST_F(DatabaseError, AProgramErrorIsNotHiddenBehindOlderProviderErrors)
{
    try {
        failingStatement();
    } catch (...) {
    }
    // The swallowed failure must leave its entries behind, otherwise the next step would prove
    // nothing.
    ASSERT_GT(gConnect->ConnnectionObject()->Errors().Count(), 0);
    try {
        throw variant::VbError(13, "Type mismatch");
    } catch (...) {
        ReportDatabaseError("Lumora");
    }
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt,
              "This program has error: \n" + QString(34, '-') + "\n[13]\nType mismatch\nModule: Lumora\n");
}

// A run (the payroll, the attendance generation) whose write waits in vain for another
// program's lock: one box in the program's words, no provider list.
TEST_F(DatabaseError, AWriteThatWaitsInVainForAnotherProgramsLockIsToldInTheProgramsWords)
{
    // The short wait is set before the new connection opens and put back right after, so later
    // connections don't get it.
    ado::SetBusyTimeout(200);
    gConnect = std::make_shared<rekamor::Connect>();
    ASSERT_TRUE(gConnect->Connect(db.connectionString(), 2));
    ado::SetBusyTimeout(10000);
    HeldWriteLock other(db.path());
    // Without the lock the INSERT would simply succeed.
    ASSERT_TRUE(other.held());
    try {
        gConnect->ConnnectionObject()->Execute("INSERT INTO Division (DivKode, DivName) VALUES ('D1', 'Satu')");
        FAIL() << "the write should wait in vain";
    } catch (...) {
        ReportDatabaseError("AutoGenerated");
    }
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Data sedang dipakai program lain. Coba lagi sebentar lagi.");
    EXPECT_EQ(boxes.Last().buttons, ui::vbExclamation);
}

// OK clicked or Enter in the box answers the text; Cancel, Escape, or Enter on Cancel none.
TEST(Global, GetFindTextAnswersTheTextAfterOKOnly)
{
    enum How { ClickOK, ClickCancel, EnterInBox, EscapeInBox, EnterOnCancel };
    struct Case { const char* typed; How how; const char* answer; };
    for (const Case& c : {Case{"Budi", ClickOK, "Budi"}, Case{"Budi", ClickCancel, ""}, Case{"", ClickOK, ""},
                          Case{"1021", EnterInBox, "1021"}, Case{"1021", EscapeInBox, ""},
                          Case{"1021", EnterOnCancel, ""}}) {
        // GetFindText blocks until its dialog closes, so the input is queued first and runs from
        // the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* find = qobject_cast<frmFind*>(w); find && find->isVisible()) {
                    QTest::keyClicks(find->Text1, QString::fromLatin1(c.typed));
                    switch (c.how) {
                    case ClickOK: find->cmdOK->click(); break;
                    case ClickCancel: find->cmdCancel->click(); break;
                    case EnterInBox: QTest::keyClick(find->Text1, Qt::Key_Return); break;
                    case EscapeInBox: QTest::keyClick(find->Text1, Qt::Key_Escape); break;
                    case EnterOnCancel:
                        // Return must reach the Cancel button, not the text box, so the typed 1021
                        // is dropped.
                        find->cmdCancel->setFocus();
                        QTest::keyClick(find->cmdCancel, Qt::Key_Return);
                        break;
                    }
                }
        });
        // An empty text confirmed with OK and a cancelled dialog give the same empty answer.
        EXPECT_EQ(GetFindText(), c.answer) << c.typed << " " << c.how;
    }
}

} // namespace
