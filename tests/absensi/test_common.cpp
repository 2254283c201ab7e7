// The terminal's shared routines: duration texts, first-row lookups, the error log, the
// connection's database choice and the error box.
#include "terminal_fixture.h"

#include "badfiles.h"
#include "skin.h"
#include "timetext.h"
#include "ui/msgbox.h"

#include <QFileInfo>
#include <QImage>

using namespace pindalo;
using namespace pindalo::test;

// Compares the terminal's helpers with results written out by hand: texts, regions, message boxes
// and the log file. The duration and picture tests need no set-up. The others run on the fixture's
// database folder and reach the connection, the program folder and the log through free functions,
// so what one step leaves there the next one meets. That is why a test closes the connection
// before it asks for another opening or start.
TEST(SecondsToTimeText, ThreeFormsByLength)
{
    // Below 60 seconds the text is "0:" and two digits, below 3600 "00:MM:SS"; from there the
    // hours stand unpadded and run past 24: 90000 = 25 * 3600 gives "25:00:00". A negative value
    // takes the first form, sign kept.
    const std::pair<long long, const char*> cases[] = {
        {0, "0:00"},         {5, "0:05"},         {59, "0:59"},       {-1, "0:-01"},     {-300, "0:-300"},
        {60, "00:01:00"},    {307, "00:05:07"},   {3599, "00:59:59"}, {3600, "1:00:00"}, {3659, "1:00:59"},
        {7199, "1:59:59"},   {29700, "8:15:00"},  {90000, "25:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(SecondsToTimeText(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(HoursText, WholeHoursAndMinutesNeverBelowZero)
{
    // Left-over seconds are cut, not rounded: 599 is 9 min 59 s and reads "0:09".
    const std::pair<long long, const char*> cases[] = {
        {-90, "0:00"},    {0, "0:00"},     {59, "0:00"},      {60, "0:01"},       {599, "0:09"},
        {3599, "0:59"},   {3600, "1:00"},  {27900, "7:45"},   {93900, "26:05"},   // 26 h 5 min
        {360000, "100:00"}, {36000000, "10000:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(HoursText(seconds).toStdString(), text) << seconds;
}

TEST_F(TerminalTest, GetRecordFieldsLeavesNothingOnNoRowOrFailure)
{
    // An empty query, one without rows and one that fails give the same empty result, so a caller
    // cannot tell them apart by it.
    EXPECT_TRUE(GetRecordFields(QString()).empty());
    EXPECT_TRUE(GetRecordFields(QStringLiteral("select NIP from Employee where NIP='none'")).empty());
    EXPECT_TRUE(GetRecordFields(QStringLiteral("select nothing from NoSuchTable")).empty());
    AddEmployee(QStringLiteral("E1"), QStringLiteral("Budi"));
    // A NULL still counts as a field: the row comes back with both fields, the first read as empty
    // text.
    Exec(QStringLiteral("UPDATE Employee SET Nama=NULL"));
    const auto row = GetRecordFields(QStringLiteral("select Nama, (select count(1) from Employee) from Employee"));
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(FieldText(row[0]), QString());
    EXPECT_EQ(FieldNumber(row[1]), 1.0);
    EXPECT_EQ(Value(QStringLiteral("select Nama from Employee")), QString());
    EXPECT_EQ(Value(QStringLiteral("select count(1) from Employee")), QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("select NIP from Employee where NIP='x'")), QString());
}

TEST_F(TerminalTest, ErrorLogStartsAfreshEachRunAndKeepsOneLinePerError)
{
    // Must be written and closed before the reset; the comparison of the whole log below then
    // shows that nothing of it is kept.
    QFile old(LogFilePath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("line of the run before\r\n");
    old.close();
    ResetLogForTests();
    // The line break inside the description becomes one "~", so the entry stays on one line. The
    // third argument lands after "Sub/Function", the fourth after "Module Name".
    LogError(3021, QStringLiteral("No current record.\r\nSecond line"), QStringLiteral("AskAdminPass"), QStringLiteral("VOSK"));
    LogError(5, QStringLiteral("Invalid"), QStringLiteral("Scroll"), QStringLiteral("VOSK"));
    EXPECT_EQ(LogText(),
              QStringLiteral("Error Number: 3021.~Error Description: No current record.~Second line~Module Name: VOSK~"
                             "Sub/Function: AskAdminPass~\r\n"
                             "Error Number: 5.~Error Description: Invalid~Module Name: VOSK~Sub/Function: Scroll~\r\n"));
}

TEST_F(TerminalTest, ConnectionPrefersTheDatabaseOfItsOwnFolder)
{
    EXPECT_TRUE(TerminalConnectionString().contains(QStringLiteral("Data Source=") + m_db.folder() + QStringLiteral("\\DATA.mdb;")));
    EXPECT_TRUE(TerminalConnectionString().endsWith(QStringLiteral("Jet OLEDB:SFP=False")));
    // A second call keeps the open connection.
    ado::Connection* before = TerminalConnection();
    EXPECT_TRUE(OpenConnection());
    EXPECT_EQ(TerminalConnection(), before);

    // A folder without a database falls back to ../UI/DATA.mdb; missing too: the error box.
    QTemporaryDir empty;
    SetProgramFolder(empty.path());
    // Without this OpenConnection would keep the connection checked above and return true, and the
    // missing file would not be noticed.
    CloseTerminalConnection();
    EXPECT_TRUE(TerminalConnectionString().contains(QStringLiteral("\\..\\UI\\DATA.mdb;")));
    ui::ScopedMsgBoxResponder boxes;
    EXPECT_FALSE(OpenConnection());
    ASSERT_EQ(boxes.Count(), 1);
    // Only the start is compared: the error's number and text follow the bracket.
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("\nDatabase Errors: \n----------------------------------------\n[")))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(boxes.Last().buttons, ui::vbExclamation);
}

TEST_F(TerminalTest, ErrorBoxWithoutProviderErrorsNamesTheProgramError)
{
    ui::ScopedMsgBoxResponder boxes;
    ShowErrors(variant::VbError(13, QStringLiteral("Type mismatch")));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt,
              QStringLiteral("This program has error: \n----------------------------------\n[13]\nType mismatch\n"));
    // With no connection the box holds the description alone, without heading or number.
    CloseTerminalConnection();
    ShowErrors(variant::VbError(53, QStringLiteral("File not found")));
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("File not found"));
    EXPECT_EQ(boxes.Last().buttons, ui::vbOKOnly);
}

// A window's shape is its picture's pixels of another colour than the top-left one,
// whatever the picture's format: here two runs of the first row and the whole last one.
TEST(Skin, TheShapeIsThePixelsOfAnotherColourThanTheTopLeftOne)
{
    QImage picture(6, 3, QImage::Format_RGB32);
    picture.fill(QColor(Qt::white));
    // The gap at x = 3 must split the row into two runs, and the second must be closed by the
    // picture's edge.
    for (const QPoint& p : {QPoint(1, 0), QPoint(2, 0), QPoint(4, 0), QPoint(5, 0)})
        picture.setPixelColor(p, Qt::red);
    // Red and blue alternate, yet the row is one run of 6: pixels are compared with the top-left
    // one, not with their neighbours.
    for (int x = 0; x < 6; ++x)
        picture.setPixelColor(x, 2, x % 2 ? Qt::blue : Qt::red);
    const QRegion expected = QRegion(1, 0, 2, 1) + QRegion(4, 0, 2, 1) + QRegion(0, 2, 6, 1);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                                        QImage::Format_Indexed8, QImage::Format_RGB16}) {
        SCOPED_TRACE(int(format));
        const QRegion shape = RegionFromPicture(picture.convertToFormat(format));
        EXPECT_TRUE(shape.xored(expected).isEmpty());
    }
    // A picture of one colour has no shape of its own: the window is left whole.
    QImage plain(4, 4, QImage::Format_Indexed8);
    plain.setColorTable({qRgb(0, 0, 0)});
    plain.fill(0);
    EXPECT_TRUE(RegionFromPicture(plain).isEmpty());
}

TEST_F(TerminalTest, StartUpRefusesAnotherCountryAndMissingPictures)
{
    // Closed first, so that the null connection below shows the country is checked before the
    // database is opened.
    CloseTerminalConnection();
    ui::ScopedMsgBoxResponder boxes;
    ui::SetRegionalCountryOverride(QStringLiteral("INDONESIA"));
    EXPECT_FALSE(StartUp());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Regional setting harus English (United Stated)\nTolong buka Control Panel window."));
    EXPECT_EQ(TerminalConnection(), nullptr);

    // The country now passes, which leaves the missing picture as the reason for the second box.
    ui::SetRegionalCountryOverride(QStringLiteral("UNITED STATES"));
    QFile::remove(m_db.folder() + QStringLiteral("/images/back.gif"));
    EXPECT_FALSE(StartUp());
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Last().prompt.contains(QStringLiteral("back.gif")));
}

TEST_F(TerminalTest, StartUpRefusesADataFileInABadStateWithItsOwnMessage)
{
    for (const BadFile& state : BadFiles()) {
        SCOPED_TRACE(state.name);
        CloseTerminalConnection();
        // A terminal folder of its own: its pictures and the file in that state.
        TempDatabase fresh;
        QDir().mkpath(fresh.folder() + QStringLiteral("/images"));
        // With its pictures in place, only the data file can make StartUp refuse.
        for (const QString& picture : QDir(m_db.folder() + QStringLiteral("/images")).entryList(QDir::Files))
            QFile::copy(m_db.folder() + QStringLiteral("/images/") + picture, fresh.folder() + QStringLiteral("/images/") + picture);
        SetProgramFolder(fresh.folder());
        ui::ScopedMsgBoxResponder boxes;
        FileAndLog before;
        {
            FailingFiles files;
            state.make(fresh.path(), files);
            // Taken after the file is put in its state and before StartUp, so that any write by
            // StartUp would show in the comparison below.
            before = BytesWithLog(fresh.path());
            EXPECT_FALSE(StartUp());
        }
        // The file stays as it was, with the data a -wal beside it holds.
        EXPECT_EQ(BytesWithLog(fresh.path()), before);
        ASSERT_EQ(boxes.Count(), 1);
        const QString prompt = boxes.Last().prompt;
        EXPECT_TRUE(prompt.startsWith(QStringLiteral("\nDatabase Errors: \n----------------------------------------\n[-2147467259]-"
                                                     "Microsoft JET Database Engine\n")))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(state.phrase)) << prompt.toStdString();
        // No connection at all and one that is not open both count as refused.
        EXPECT_EQ(TerminalConnection() && TerminalConnection()->State() == ado::adStateOpen, false);
        // The folder of this pass goes out of use with `fresh`, so the program folder is pointed
        // back at the fixture's.
        SetProgramFolder(m_db.folder());
    }
}
