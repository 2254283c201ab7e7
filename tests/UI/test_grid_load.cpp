// DataEditGrid: binding and loading a list, the progress and status, Save and delete,
// and the guards around a load that lets the event loop run.
#include "test_grid_support.h"

#include <QLineEdit>

using namespace gridtest;
using rekamor::Variant;
using variant::Date;
using variant::DateSerial;
using variant::TimeSerial;

namespace {

std::shared_ptr<FakeList> codeList(int records)
{
    auto list = std::make_shared<FakeList>(QStringList{"Kode", "keterangan"},
                                           std::vector<FakeList::Kind>{FakeList::Text, FakeList::Text});
    for (int i = 1; i <= records; ++i)
        list->add({Variant(QStringLiteral("K%1").arg(i)), Variant(QStringLiteral("Item %1").arg(i))});
    return list;
}

// A progress bar that records what the loader does with it.
struct ProgressLog : grid::LoadProgress {
    std::vector<int>* positions;
    bool* destroyed;
    ProgressLog(std::vector<int>* p, bool* x) : positions(p), destroyed(x) {}
    void SetProgBarPos(int16_t& ProgPos) override { positions->push_back(ProgPos); }
    void DestroyProgBar() override { *destroyed = true; }
};

} // namespace

TEST_F(GridFixture, LoadShowsCaptionsRecordsAndShading)
{
    auto list = codeList(3);
    answers["Kode"].caption = QStringLiteral("kode satu");
    answers["Kode"].alignment = 2;
    answers["Kode"].width = 0;
    grid->DataSource(list);

    EXPECT_EQ(asked, (QStringList{"Kode", "keterangan"}));
    EXPECT_EQ(text(0, 1), "Kode satu");        // the host's caption, first letter raised
    EXPECT_EQ(text(0, 2), "Keterangan");       // a field name, first letter raised
    ASSERT_EQ(grid->Rows(), 4);                 // caption row + 3 records, no new-record row
    EXPECT_EQ(text(3, 2), "Item 3");
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(grid->RowData(r), r);
    // Width 0 fits the caption plus 400 twips; 1500 twips is 100 pixels.
    const int captionWidth = view()->horizontalHeader()->fontMetrics().horizontalAdvance("Kode satu");
    EXPECT_NEAR(view()->columnWidth(0), captionWidth + 27, 1);
    EXPECT_EQ(view()->columnWidth(1), 100);
    answers["Kode"].width = 750;
    grid->DataSource(list);
    EXPECT_EQ(view()->columnWidth(0), 50);
    // Right alignment for the first column; rows 2, 4 ... shaded.
    EXPECT_EQ(cell(1, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(cell(1, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(cell(2, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(cell(3, 2).data(Qt::BackgroundRole).isValid());
    // Row 1 is current, no editor is shown, painting is on.
    EXPECT_EQ(grid->CurrentRecord(), 1);
    EXPECT_TRUE(view()->updatesEnabled());
    EXPECT_FALSE(grid->IsLoading());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(GridFixture, CellTextFollowsTheColumnKind)
{
    auto list = std::make_shared<FakeList>(
        QStringList{"A", "Tgl", "TglF", "Jam", "Flag", "Nilai", "Kosong", "Al"},
        std::vector<FakeList::Kind>(8, FakeList::Text));
    const Date when{DateSerial(2024, 1, 31).value + TimeSerial(8, 5, 0).value};
    list->add({Variant("x"), Variant(DateSerial(2024, 1, 31)), Variant(when), Variant(TimeSerial(8, 5, 0)),
               Variant(true), Variant(2.5), Variant::null(), Variant("y")});
    answers["Tgl"] = Editor(DataEditGrid::ctDate);
    answers["TglF"] = Editor(DataEditGrid::ctDate, QStringLiteral("yyyymmdd"));
    answers["Jam"] = Editor(DataEditGrid::ctTime);
    answers["Flag"] = Editor(DataEditGrid::ctCheck);
    answers["Nilai"] = Editor(DataEditGrid::ctMask, QStringLiteral("#,##0"));
    answers["Kosong"] = Editor(DataEditGrid::ctTime);
    answers["Al"].alignment = 3;
    answers["Al"].hidden = true;
    grid->DataSource(list);

    const struct {
        int col;
        const char* text;
    } cases[] = {
        {1, "x"}, {2, "1/31/2024"}, {3, "20240131"}, {4, "08:05"},
        {5, "True"}, {6, "2.50"}, {7, ""}, {8, "y"},   // an amount as its format shows it, its fraction too
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(1, c.col), QString::fromUtf8(c.text)) << "column " << c.col;
    // A yes/no shows a ticked box, not the word.
    EXPECT_EQ(cell(1, 5).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_FALSE(cell(1, 5).data(Qt::DisplayRole).isValid());
    EXPECT_TRUE(view()->isColumnHidden(7));                          // Hidden wins over the width
    EXPECT_FALSE(cell(1, 8).data(Qt::TextAlignmentRole).isValid());  // alignment 3: general
    // The text "A" of one character stays as it is.
    EXPECT_EQ(text(0, 1), "A");
}

TEST_F(GridFixture, NewRecordRowOnlyWithAllowAddNewAtBinding)
{
    auto list = codeList(0);
    grid->DataSource(list);
    EXPECT_EQ(grid->Rows(), 1);                 // caption row only
    EXPECT_EQ(grid->CurrentRecord(), 0);

    grid->setAllowAddNew(true);
    EXPECT_EQ(grid->Rows(), 1);                 // not before the next binding
    grid->DataSource(list);
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->RowData(1), 0);
    EXPECT_EQ(text(1, 1), "");
    EXPECT_TRUE(view()->model()->headerData(0, Qt::Vertical, Qt::DecorationRole).isValid());
}

TEST_F(GridFixture, ProgressMovesEvery320Cells)
{
    std::vector<int> positions;
    bool destroyed = false;
    QStringList status;
    grid::Shell().showStatusProgress = [&] { return std::make_unique<ProgressLog>(&positions, &destroyed); };
    grid::Shell().setStatus = [&](const QString& s) { status << s; };

    // 2 fields x 400 records: R = 401, T = 1203; cells k = 1..802 counted column by column.
    grid->DataSource(codeList(400));
    // k = 1, 321 (column 1) and 641 (column 2, r = 240); the last move puts the bar back to 0.
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_EQ(positions[0], 33);   // (1 x 401 + 1) / 1203
    EXPECT_EQ(positions[1], 60);   // (401 + 321) / 1203
    EXPECT_EQ(positions[2], 87);   // (2 x 401 + 240) / 1203
    EXPECT_EQ(positions[3], 0);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(status, (QStringList{"Loading Data...", ""}));
}

TEST_F(GridFixture, LoadErrorsAreReportedAndLeaveTheGridUsable)
{
    grid->DataSource(nullptr);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.contains("Sub/Function: DataSource"));
    EXPECT_TRUE(boxes.Last().prompt.contains("Module Name: DataEditGrid"));
    EXPECT_TRUE(view()->updatesEnabled());

    auto list = codeList(3);
    list->failGetAt = 5;   // second column, second record
    grid->DataSource(list);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Last().prompt.contains("Error Number: 5."));
    EXPECT_TRUE(view()->updatesEnabled());
    EXPECT_FALSE(grid->IsLoading());
    EXPECT_EQ(text(1, 2), "Item 1");            // what was read before the error stays
    EXPECT_EQ(grid->RowData(3), 3);

    // The next binding works as ever.
    grid->DataSource(codeList(2));
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(GridFixture, SaveReturnsTheListsResult)
{
    EXPECT_FALSE(grid->Save());                 // nothing bound
    auto list = codeList(2);
    grid->DataSource(list);
    EXPECT_TRUE(grid->Save());
    list->saveResult = false;
    EXPECT_FALSE(grid->Save());
    EXPECT_EQ(list->saveCalls, 2);
}

TEST_F(GridFixture, DeleteMarksTheSelectedRowsWhicheverWayTheyWereSelected)
{
    for (bool upwards : {false, true}) {
        auto list = codeList(4);
        grid->DataSource(list);
        dirty = 0;
        click(upwards ? 3 : 2, 1);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          view()->visualRect(cell(upwards ? 2 : 3, 2)).center());
        grid->Delete();
        EXPECT_FALSE(list->IsDeleted(1));
        EXPECT_TRUE(list->IsDeleted(2));
        EXPECT_TRUE(list->IsDeleted(3));
        EXPECT_FALSE(list->IsDeleted(4));
        EXPECT_EQ(list->GetRecordCount(), 4);   // marked, still there
        EXPECT_TRUE(cell(2, 1).data(Qt::FontRole).value<QFont>().strikeOut());
        EXPECT_FALSE(cell(4, 1).data(Qt::FontRole).isValid());
        EXPECT_EQ(dirty, 1);
        EXPECT_EQ(view()->currentIndex(), cell(upwards ? 2 : 3, 2));   // the position is kept
        EXPECT_TRUE(view()->updatesEnabled());
    }
}

TEST_F(GridFixture, DeleteOnTheNewRecordRowMarksTheRowOnly)
{
    grid->setAllowAddNew(true);
    auto list = codeList(1);
    grid->DataSource(list);
    click(2, 1);
    grid->Delete();
    EXPECT_FALSE(list->IsDeleted(1));
    EXPECT_EQ(dirty, 1);
    EXPECT_TRUE(cell(2, 1).data(Qt::FontRole).value<QFont>().strikeOut());
}

TEST_F(GridFixture, DeleteThenSaveThroughTheList)
{
    auto list = codeList(2);
    grid->DataSource(list);
    click(1, 1);
    grid->Delete();
    EXPECT_TRUE(grid->Save());
    EXPECT_TRUE(list->IsDeleted(1));
    EXPECT_EQ(list->saveCalls, 1);
}

// The load lets the event loop run: a bind, a save or a delete arriving then must not
// re-enter the half-done load. A bind waits and is loaded afterwards.
TEST_F(GridFixture, RequestsDuringALoadWaitOrAreIgnored)
{
    auto first = codeList(700);     // 1,402 cells: the loader stops at k = 1, 321, ...
    auto second = codeList(2);
    bool triggered = false;
    bool savedDuringLoad = true;
    struct Reentrant : grid::LoadProgress {
        std::function<void()> onPos;
        void SetProgBarPos(int16_t& p) override
        {
            if (p > 0)
                onPos();
        }
        void DestroyProgBar() override {}
    };
    grid::Shell().showStatusProgress = [&] {
        auto bar = std::make_unique<Reentrant>();
        bar->onPos = [&] {
            if (triggered)
                return;
            triggered = true;
            EXPECT_TRUE(grid->IsLoading());
            savedDuringLoad = grid->Save();
            grid->Delete();
            grid->DataSource(second);
            EXPECT_TRUE(grid->IsLoading());     // still the first load
        };
        return std::unique_ptr<grid::LoadProgress>(std::move(bar));
    };
    grid->DataSource(first);
    EXPECT_TRUE(triggered);
    EXPECT_FALSE(savedDuringLoad);
    EXPECT_EQ(first->saveCalls, 0);
    EXPECT_FALSE(first->IsDeleted(1));
    EXPECT_EQ(dirty, 0);
    // The bind made during the load came last, so the grid shows that list.
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(text(2, 1), "K2");
    EXPECT_FALSE(grid->IsLoading());
    EXPECT_TRUE(view()->updatesEnabled());
}
