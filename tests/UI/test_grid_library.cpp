// DataEditGrid over real lists of the record library on a fresh DATA.mdb: what the
// user does in the grid reaches the table through the list's Save, and only that.
#include "test_grid_support.h"

#include "Connect.h"
#include "Globals.h"
#include "Position.h"
#include "agama.h"
#include "ado/connection.h"
#include "automation/factory.h"
#include "testdb.h"

#include <QLineEdit>

using namespace gridtest;
using rekamor::Variant;

namespace {

// Adds a temporary database and a library connection to the fixture, so a test can compare what
// the grid shows, what the bound list holds and what the table stores.
class GridLibrary : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_TRUE(db.isValid());
        connect = automation::CreateObjectAs<rekamor::Connect>(QStringLiteral("Rekamor.Connect"));
        ASSERT_TRUE(connect && connect->Connect(db.connectionString(), 2));
    }
    void TearDown() override
    {
        // The grid goes first, then the connection; the database goes last, when the members are
        // destroyed.
        GridFixture::TearDown();
        connect.reset();
    }
    void Execute(const QString& sql, const ado::Parameters& params = {})
    {
        connect->ConnnectionObject()->Execute(sql, params);
    }
    Variant Value(const QString& sql) { return rekamor::GetSQLValue(sql); }
    QLineEdit* textEditor() const { return qobject_cast<QLineEdit*>(editor()); }

    TempDatabase db;
    std::shared_ptr<rekamor::Connect> connect;
};

} // namespace

TEST_F(GridLibrary, PositionsEditSortDeleteAndSave)
{
    // Insertion, date and text order all differ. By date it is STF (December 2023), SPV (January),
    // MGR (March); sorted as the texts shown, 1/15/2024 would put SPV before the 12/25/2023 of
    // STF. So the check after the header's double click tells a sort by date from one by text.
    const char* rows[][3] = {{"MGR", "Manager", "2024-03-01 00:00:00"},
                             {"STF", "Staff", "2023-12-25 00:00:00"},
                             {"SPV", "Supervisor", "2024-01-15 00:00:00"}};
    for (const auto& r : rows)
        Execute(QStringLiteral("INSERT INTO Position (PositionKode, PositionName, CreationDate) VALUES (?, ?, ?)"),
                {Variant(r[0]), Variant(r[1]), Variant(r[2])});
    // Has to be set before DataSource, since the column setup is asked for while binding.
    answers["CreationDate"] = Editor(DataEditGrid::ctDate);
    grid->setAllowUpdate(true);
    auto list = std::make_shared<Position>()->LoadList();
    ASSERT_TRUE(list);
    grid->DataSource(list);
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(text(0, 3), "CreationDate");

    // Earliest first by the date column; each row still names its record.
    doubleClickHeader(3);
    EXPECT_EQ(text(1, 1), "STF");
    EXPECT_EQ(text(2, 1), "SPV");
    EXPECT_EQ(text(3, 1), "MGR");
    click(3, 2);
    EXPECT_EQ(list->Item(Variant(grid->CurrentRecord()))->PositionKode(), "MGR");

    // An edit goes into the list; one cancelled with Escape does not.
    QTest::keyClicks(textEditor(), "Kepala");
    // Clicking another cell ends the edit in row 3. The typed text replaced Manager whole, so the
    // table is expected to hold just Kepala after the save.
    click(1, 2);
    QTest::keyClicks(textEditor(), "Batal");
    QTest::keyClick(textEditor(), Qt::Key_Escape);
    EXPECT_EQ(text(1, 2), "Staff");
    // Delete the row of SPV, then save through the grid.
    click(2, 1);
    grid->Delete();
    // At least one signal for the typed name and one for the delete; how many the keystrokes raise
    // is left open.
    EXPECT_GE(dirty, 2);
    EXPECT_TRUE(grid->Save());

    EXPECT_EQ(Value("select PositionName from Position where PositionKode = 'MGR'").toString(), "Kepala");
    EXPECT_EQ(Value("select PositionName from Position where PositionKode = 'STF'").toString(), "Staff");
    EXPECT_EQ(Value("select count(*) from Position where PositionKode = 'SPV'").toLong(), 0);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(GridLibrary, NewRecordRowAndARefusedNumber)
{
    Execute(QStringLiteral("INSERT INTO agama (AgamaDes) VALUES ('Islam')"));
    // Keeps AgamaID from getting an editor; the last test leaves this out and can type into that
    // column.
    answers["AgamaID"] = AutoNumber();
    grid->setAllowUpdate(true);
    grid->setAllowAddNew(true);
    auto list = std::make_shared<agama>()->LoadList();
    ASSERT_TRUE(list);
    grid->DataSource(list);
    ASSERT_EQ(grid->Rows(), 3);

    click(1, 1);
    EXPECT_EQ(editor(), nullptr);                      // the counter is not edited
    click(2, 2);
    QTest::keyClicks(textEditor(), "Hindu");
    // Typing in the new-record row adds the record to the list at once, before Save, and a fresh
    // empty row follows: caption, two records and the new row make 4.
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_TRUE(grid->Save());
    EXPECT_EQ(Value("select count(*) from agama where AgamaDes = 'Hindu'").toLong(), 1);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(GridLibrary, TextInANumberColumnIsRefusedAndTheCellShowsTheListsValue)
{
    Execute(QStringLiteral("INSERT INTO agama (AgamaDes) VALUES ('Islam')"));
    grid->setAllowUpdate(true);
    auto list = std::make_shared<agama>()->LoadList();
    ASSERT_TRUE(list);
    grid->DataSource(list);
    const QString before = text(1, 1);
    click(1, 1);
    // No number can be read from abc, so the list keeps its value and Dirty is not raised. No box
    // appears either: the test neither leaves the cell nor saves.
    QTest::keyClicks(textEditor(), "abc");
    EXPECT_TRUE(grid->EditorRefused());
    EXPECT_EQ(text(1, 1), before);
    EXPECT_EQ(list->Item(Variant(int32_t(1)))->AgamaID(), before.toInt());
    EXPECT_EQ(dirty, 0);
    EXPECT_EQ(boxes.Count(), 0);
}
