// Twips, the regional country, GUIDs and starting other programs.
#include "ui/launch.h"
#include "ui/system.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <QFile>
#include <QFontDatabase>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ui;

TEST(Twips, FifteenTwipsToThePixel)
{
    const struct {
        double twips;
        int pixels;
    } cases[] = {{0, 0}, {15, 1}, {6500, 433}, {1000, 67}, {7, 0}, {8, 1}, {-15, -1}, {5865, 391}};
    for (const auto& c : cases) {
        EXPECT_EQ(TwipsToPixelsX(c.twips), c.pixels) << c.twips;
        EXPECT_EQ(TwipsToPixelsY(c.twips), c.pixels) << c.twips;
    }
    EXPECT_EQ(PixelsToTwipsX(433), 6495);
    EXPECT_EQ(PixelsToTwipsY(-2), -30);

    QWidget w;
    PlaceWidget(&w, 1000, 1000, 6500, 6500);
    EXPECT_EQ(w.geometry(), QRect(67, 67, 433, 433));
    PlaceWidget(nullptr, 0, 0, 1, 1);   // nothing to place, no crash
}

TEST(RegionalCountry, EnglishCountryNameInCapitals)
{
    const struct {
        QLocale locale;
        const char* country;
    } cases[] = {
        {QLocale::c(), "UNITED STATES"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "UNITED STATES"},
        {QLocale(QLocale::Spanish, QLocale::UnitedStates), "UNITED STATES"},   // only the country matters
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "UNITED KINGDOM"},
        {QLocale(QLocale::Indonesian, QLocale::Indonesia), "INDONESIA"},
        {QLocale(QLocale::English, QLocale::Australia), "AUSTRALIA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocaleCountry(c.locale), c.country) << c.locale.name().toStdString();

    SetRegionalCountryOverride("INDONESIA");
    EXPECT_EQ(RegionalCountry(), "INDONESIA");
    SetRegionalCountryOverride(QString());
    EXPECT_EQ(RegionalCountry(), LocaleCountry(QLocale::system()));
}

TEST(Guid, ThirtyTwoCapitalHexDigitsAndNeverTheSame)
{
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{32}$"));
    QSet<QString> seen;
    for (int i = 0; i < 100; ++i) {
        const QString id = CreateGUID();
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100);
}

TEST(Launch, CommandLinesAreSplitWithoutAShell)
{
    ScopedLaunchRecorder launched;
    EXPECT_TRUE(StartProcess("NOTEPAD /home/absen/PRINT.TXT"));
    EXPECT_TRUE(StartProcess("\"/opt/System Info/msinfo\" \"a b\" c;rm -rf x"));
    EXPECT_FALSE(StartProcess("   "));
    EXPECT_TRUE(OpenTextViewer("/home/absen/PRINT.TXT"));
    ASSERT_EQ(launched.Calls().size(), 3u);
    EXPECT_EQ(launched.Calls()[0].kind, LaunchCall::Process);
    EXPECT_EQ(launched.Calls()[0].program, "NOTEPAD");
    EXPECT_EQ(launched.Calls()[0].arguments, QStringList({"/home/absen/PRINT.TXT"}));
    EXPECT_EQ(launched.Calls()[1].program, "/opt/System Info/msinfo");
    EXPECT_EQ(launched.Calls()[1].arguments, QStringList({"a b", "c;rm", "-rf", "x"}));
    EXPECT_EQ(launched.Calls()[2].kind, LaunchCall::TextViewer);
    EXPECT_EQ(launched.Calls()[2].program, "/home/absen/PRINT.TXT");

    ScopedLaunchRecorder failing(false);
    EXPECT_FALSE(StartProcess("msinfo32"));
}

TEST(Launch, MissingProgramFailsToStart)
{
    EXPECT_FALSE(StartProcess("/nonexistent/program/msinfo32 x"));
}

TEST(Launch, TextViewerShowsTheFileReadOnlyInAFixedFont)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("PRINT.TXT");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("LAPORAN ABSENSI HARIAN\r\nNIP   Nama\r\n");
    }
    EXPECT_FALSE(OpenTextViewer(dir.filePath("absent.txt")));
    ASSERT_TRUE(OpenTextViewer(path));
    TextWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<TextWindow*>(w); t && t->isVisible())
            window = t;
    }
    ASSERT_TRUE(window);
    QPlainTextEdit* viewer = window->Text();
    EXPECT_EQ(viewer->toPlainText(), "LAPORAN ABSENSI HARIAN\nNIP   Nama\n");
    EXPECT_TRUE(viewer->isReadOnly());
    EXPECT_EQ(window->windowTitle(), "PRINT.TXT");
    EXPECT_EQ(viewer->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));
    window->close();   // the window goes with its closing
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TextWindow*>(w));
}

namespace {

// Runs `act` on the next modal dialog of type D once it is up, and again on each tick while
// it answers false (the dialog not yet ready for it); done once it answers true.
template <class D>
void WhenDialog(std::function<bool(D*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        if (act(dialog))
            timer->deleteLater();
        else
            timer->start();
    });
    timer->start();
}

} // namespace

TEST(Launch, TextWindowSavesElsewhereAndPrints)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("PRINT.TXT");
    const QByteArray report = "ABSENSI KARYAWAN\r\n|E01     |Budi    |\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(report);
    }
    TextWindow window(path);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();

    // Save As through its dialog: the file as read, line ends and all.
    const QString copy = dir.filePath("absen-mei.txt");
    // The name typed into the dialog's name box, as the clerk does: selectFile leaves a name
    // box that has the focus as it is, and a dialog that took the focus first would then keep
    // the window's own file (PRINT.TXT) and ask, behind the test, to write over it.
    WhenDialog<QFileDialog>([&](QFileDialog* d) {
        d->selectFile(copy);   // no file of the folder chosen any more
        if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(copy).fileName());
        if (d->selectedFiles().value(0) != copy)
            return false;
        static_cast<QDialog*>(d)->accept();
        return true;
    });
    window.findChild<QAction*>("actSaveAs")->trigger();
    QFile saved(copy);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), report);

    // A place that cannot be written says so.
    EXPECT_FALSE(window.SaveTo(dir.filePath("no/such/folder/x.txt")));

    // Print opens the print dialog; cancelling prints nothing.
    bool asked = false;
    WhenDialog<QPrintDialog>([&](QPrintDialog* d) {
        asked = true;
        d->reject();
        return true;
    });
    window.findChild<QAction*>("actPrint")->trigger();
    EXPECT_TRUE(asked);

    // The text on a printer: here a PDF file.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("print.pdf"));
    window.PrintTo(printer);
    QFile pdf(dir.filePath("print.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}
