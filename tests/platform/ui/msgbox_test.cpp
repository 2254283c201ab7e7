/*
 * Tests the message box twice over: answered by a scoped responder with no window shown, and as a
 * real QMessageBox driven by key events. For a real box the order of calls matters: a zero-delay
 * timer is queued first, then MsgBox is called and does not return until the box closes. The timer
 * fires inside that wait, and its callback finds the box as the active modal widget, notes what it
 * shows and sends the key that answers it. The notes go into locals captured by reference, which
 * the test compares once MsgBox has returned.
 */
#include "ui/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ui;

TEST(MsgBox, ResponderRecordsEveryBoxAndAnswersFromTheQueueThenTheDefault)
{
    // The queue holds a single answer, which the first call uses up. The second call gives vbNo as
    // well, but through vbDefaultButton2, and the third gives vbOK because its box has no other
    // button.
    ScopedMsgBoxResponder boxes{vbNo};
    EXPECT_EQ(MsgBox("Record has been changed. Do you want To save it?", vbYesNoCancel + vbQuestion), vbNo);
    EXPECT_EQ(MsgBox("second", vbYesNo + vbDefaultButton2, "Judul"), vbNo);   // the default button
    EXPECT_EQ(MsgBox("third"), vbOK);
    // An ASSERT, since the lines below index Calls() and would read past its end if a call had
    // gone unrecorded.
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Calls()[0].prompt, "Record has been changed. Do you want To save it?");
    EXPECT_EQ(boxes.Calls()[0].buttons, vbYesNoCancel + vbQuestion);
    // The responder records the title as the caller gave it, here none; the program's name appears
    // only on the real box.
    EXPECT_TRUE(boxes.Calls()[0].title.isEmpty());
    EXPECT_EQ(boxes.Calls()[1].title, "Judul");
    EXPECT_EQ(boxes.Last().prompt, "third");

    // The plain default of vbOKCancel would be vbOK, so getting vbCancel shows that the standing
    // answer goes before the default button.
    boxes.AnswerAlways(vbCancel);
    EXPECT_EQ(MsgBox("x", vbOKCancel), vbCancel);
    // An answer the box does not offer is a fault of the test, not a silent OK.
    EXPECT_THROW(MsgBox("y", vbOKOnly), std::logic_error);
}

TEST(MsgBox, ResponderScopesNest)
{
    ScopedMsgBoxResponder outer;
    {
        ScopedMsgBoxResponder inner{vbRetry};
        EXPECT_EQ(MsgBox("inner", vbRetryCancel), vbRetry);
        EXPECT_EQ(inner.Count(), 1);
    }
    // With the inner responder gone the outer one answers again. Its count of 1 also proves that
    // the inner box was not recorded in both.
    MsgBox("outer");
    ASSERT_EQ(outer.Count(), 1);
    EXPECT_EQ(outer.Last().prompt, "outer");
}

TEST(MsgBox, DefaultAndEscapeAnswersOfEachStyle)
{
    const struct {
        int buttons;
        std::vector<int> answers;
        // Found by position in answers: vbDefaultButton3 on Abort, Retry, Ignore picks the third,
        // vbIgnore. The icon flags added to some styles must not disturb this.
        int defaultAnswer;
        // 0 where Escape has no answer to give: several buttons and no Cancel among them. A lone
        // OK is its own escape answer.
        int escapeAnswer;
    } cases[] = {
        {vbOKOnly + vbCritical, {vbOK}, vbOK, vbOK},
        {vbOKCancel + vbDefaultButton2, {vbOK, vbCancel}, vbCancel, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton3, {vbAbort, vbRetry, vbIgnore}, vbIgnore, 0},
        {vbYesNoCancel + vbExclamation, {vbYes, vbNo, vbCancel}, vbYes, vbCancel},
        {vbYesNo + vbDefaultButton2, {vbYes, vbNo}, vbNo, 0},
        {vbRetryCancel + vbInformation, {vbRetry, vbCancel}, vbRetry, vbCancel},
        {vbYesNo + vbDefaultButton3, {vbYes, vbNo}, vbYes, 0},   // no third button: the first
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MsgBoxAnswers(c.buttons), c.answers) << c.buttons;
        EXPECT_EQ(DefaultAnswer(c.buttons), c.defaultAnswer) << c.buttons;
        EXPECT_EQ(EscapeAnswer(c.buttons), c.escapeAnswer) << c.buttons;
    }
}

// Without a responder the real box shows; a key press closes it.
TEST(MsgBox, RealBoxTakesEnterAsTheDefaultAndEscapeAsCancel)
{
    // The Escape rows use only styles that have an escape answer, so the key is able to end the
    // box.
    const struct {
        int buttons;
        Qt::Key key;
        int expected;
        QMessageBox::Icon icon;
    } cases[] = {
        {vbYesNoCancel + vbDefaultButton2, Qt::Key_Return, vbNo, QMessageBox::NoIcon},
        {vbYesNoCancel + vbQuestion, Qt::Key_Escape, vbCancel, QMessageBox::Question},
        {vbOKOnly + vbCritical, Qt::Key_Escape, vbOK, QMessageBox::Critical},
        {vbOKCancel + vbExclamation, Qt::Key_Return, vbOK, QMessageBox::Warning},
        {vbYesNo + vbInformation + vbDefaultButton2, Qt::Key_Return, vbNo, QMessageBox::Information},
    };
    for (const auto& c : cases) {
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Must stand before the MsgBox call: queued after it, the timer would start only when the
        // box had already been closed. Title and icon are copied out here because the box is out
        // of reach once the call returns.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            title = box->windowTitle();
            icon = box->icon();
            // sendEvent delivers the key straight to the box before it returns, so no keyboard or
            // window system takes part.
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        });
        EXPECT_EQ(MsgBox("Pertanyaan", c.buttons), c.expected) << c.buttons;
        EXPECT_EQ(title, "Salvora");   // no title of its own: the program's
        EXPECT_EQ(icon, c.icon) << c.buttons;
    }
}

// After the box the focus is back in the field the clerk was typing in, in its window.
TEST(MsgBox, TheFocusReturnsToTheFieldItHadBeforeTheBox)
{
    QWidget window;
    // The field that must not get the focus: a box that handed it to the window's first field
    // would be caught by the last check.
    auto* first = new QLineEdit(&window);
    auto* field = new QLineEdit(&window);
    field->move(0, 40);
    window.show();
    window.activateWindow();
    // Activation arrives through the event loop, not within activateWindow(), so events are pumped
    // for at most 100 rounds of up to 10 ms each.
    for (int i = 0; i < 100 && QApplication::activeWindow() != &window; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    // Only after the window is active: a widget in an inactive window does not report hasFocus().
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(box);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    });
    EXPECT_EQ(MsgBox("Kode tidak terdaftar", vbOKOnly + vbExclamation), vbOK);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_FALSE(first->hasFocus());
}

// A box whose text is taller than the screen (a removal's words for a site's 300 cards) shows
// what fits, its last line (the question) among it, and the whole text in its details: the
// box stays on the screen, its buttons in view.
TEST(MsgBox, ABoxLongerThanTheScreenKeepsItsButtonsInView)
{
    QStringList lines;
    // The number is padded to three digits, so 1 gives T202603001L01. The L after the marker also
    // ends it; a digit there would be read as part of the marker's number.
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("Kartu T202603%1L01 dihapus.").arg(i, 3, 10, QLatin1Char('0'));
    lines << QStringLiteral("Hapus juga?");
    const QString prompt = lines.join(QLatin1Char('\n'));
    int height = 0, screenHeight = 0;
    QString shown, details;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        // The frame counts too, and the screen's height is taken without the areas the desktop
        // reserves, so the comparison below covers the whole window.
        height = box->frameGeometry().height();
        screenHeight = box->screen()->availableGeometry().height();
        shown = box->text();
        details = box->detailedText();
        for (const QPushButton* b : box->findChildren<QPushButton*>())
            buttons << b->text();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    });
    EXPECT_EQ(MsgBox(prompt, vbYesNo + vbDefaultButton2), vbNo);
    EXPECT_LE(height, screenHeight);
    EXPECT_TRUE(shown.startsWith(QLatin1String("Kartu T202603001L01 dihapus.\n"))) << shown.toStdString();
    // The cut text keeps the first lines, then a line telling how many more there are, then the
    // question.
    EXPECT_TRUE(shown.endsWith(QLatin1String("baris lagi (lihat Rincian)\nHapus juga?"))) << shown.toStdString();
    EXPECT_EQ(details, prompt);
    // findChildren promises no order as seen on the screen, so the labels are sorted. The
    // ampersand sorts before letters, which puts the details button last.
    buttons.sort();
    EXPECT_EQ(buttons.join(QLatin1String(" | ")), QStringLiteral("&Tidak | &Ya | Lihat Rincian..."));
}

// A question's words say what Ya, Tidak and Batal do: its buttons carry those words, and the
// letter a clerk reads on a button answers it by itself (T: Tidak), as Escape gives Batal. An
// OK box says OK.
TEST(MsgBox, AQuestionsButtonsCarryTheWordsItsTextNames)
{
    // The letter keys are sent without Alt, so they test the answer by the bare letter and not the
    // usual button shortcut.
    const struct {
        int style;
        Qt::Key key;
        const char* buttons;
        int answer;
    } cases[] = {
        {vbYesNoCancel + vbQuestion, Qt::Key_T, "&Ya | &Tidak | &Batal", vbNo},
        {vbYesNoCancel + vbQuestion, Qt::Key_Y, "&Ya | &Tidak | &Batal", vbYes},
        {vbYesNoCancel + vbQuestion, Qt::Key_Escape, "&Ya | &Tidak | &Batal", vbCancel},
        {vbYesNo + vbDefaultButton2, Qt::Key_Return, "&Ya | &Tidak", vbNo},
        {vbOKCancel, Qt::Key_B, "OK | &Batal", vbCancel},
        {vbOKOnly, Qt::Key_Return, "OK", vbOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        QStringList buttons;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            for (const QAbstractButton* b : box->buttons())
                buttons << b->text();
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        });
        EXPECT_EQ(MsgBox(QStringLiteral("Ya: kartunya ikut dihapus. Tidak: kartunya tetap. Batal: karyawan tidak dihapus."),
                         c.style),
                  c.answer);
        // The order of box->buttons() is not what is tested, so labels are put in a fixed one. A
        // label missing from the list gets -1 and sorts to the front, where the comparison fails
        // and shows it.
        std::sort(buttons.begin(), buttons.end(), [](const QString& a, const QString& b) {
            const QStringList order = {"OK", "&Ya", "&Tidak", "&Batal"};
            return order.indexOf(a) < order.indexOf(b);
        });
        EXPECT_EQ(buttons.join(QLatin1String(" | ")), QString::fromLatin1(c.buttons));
    }
}
