// DataEditGrid: in-cell editing, Escape, typing on the grid, the new-record row,
// refused values, the keys, and the header double-click sort.
#include "test_grid_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

using namespace gridtest;
using rekamor::Variant;
using variant::DateSerial;

namespace {

std::shared_ptr<FakeList> mixedList()
{
    // Kode (text), Jumlah (number), Tanggal (date), id (auto number)
    auto list = std::make_shared<FakeList>(
        QStringList{"Kode", "Jumlah", "Tanggal", "id"},
        std::vector<FakeList::Kind>{FakeList::Text, FakeList::Number, FakeList::DateKind, FakeList::Number});
    list->add({Variant("B"), Variant(10.0), Variant(DateSerial(2024, 3, 1)), Variant(int32_t(1))});
    list->add({Variant("a"), Variant(2.0), Variant(DateSerial(2023, 12, 25)), Variant(int32_t(2))});
    list->add({Variant("C"), Variant(30.0), Variant("bukan tanggal"), Variant(int32_t(3))});
    return list;
}

class GridEdit : public GridFixture {
protected:
    void bind(bool addNew = true)
    {
        answers["Tanggal"] = Editor(DataEditGrid::ctDate);
        answers["id"] = AutoNumber();
        grid->setAllowUpdate(true);
        grid->setAllowAddNew(addNew);
        list = mixedList();
        grid->DataSource(list);
    }
    QLineEdit* textEditor() const { return qobject_cast<QLineEdit*>(editor()); }
    std::shared_ptr<FakeList> list;
};

} // namespace

TEST_F(GridEdit, EveryKeystrokeGoesIntoTheListAndTheCell)
{
    bind();
    click(2, 1);
    ASSERT_NE(textEditor(), nullptr);
    EXPECT_TRUE(textEditor()->isVisible());
    EXPECT_EQ(textEditor()->text(), "a");
    EXPECT_EQ(textEditor()->selectedText(), "a");     // the whole text selected

    QTest::keyClicks(textEditor(), "xy");            // replaces the selection, then appends
    EXPECT_EQ(list->value(1, 2).toString(), "xy");
    EXPECT_EQ(text(2, 1), "xy");
    EXPECT_EQ(dirty, 2);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(GridEdit, EscapePutsBackTheCellAndTheList)
{
    bind();
    click(1, 2);
    QTest::keyClicks(textEditor(), "55");
    ASSERT_EQ(list->value(2, 1).toDouble(), 55.0);
    QTest::keyClick(textEditor(), Qt::Key_Escape);
    EXPECT_EQ(text(1, 2), "10");
    EXPECT_EQ(list->value(2, 1).toDouble(), 10.0);   // a cancelled edit is never saved
    EXPECT_FALSE(editor() && editor()->isVisible());
}

TEST_F(GridEdit, ARefusedValueLeavesTheListsValueInTheCell)
{
    bind();
    click(1, 2);
    dirty = 0;
    QTest::keyClicks(textEditor(), "1x");
    // "1" is taken; "1x" is no number: the list and the cell get back 10, the value from
    // before the edit, never the 1 typed on the way, while the editor keeps the typed text,
    // marked as refused.
    EXPECT_EQ(list->value(2, 1).toDouble(), 10.0);
    EXPECT_EQ(text(1, 2), "10");
    EXPECT_EQ(textEditor()->text(), "1x");
    EXPECT_TRUE(grid->EditorRefused());
    EXPECT_EQ(dirty, 1);
    // Enter says why in a box and leaves the clerk in the cell.
    QTest::keyClick(textEditor(), Qt::Key_Return);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(textEditor()->isVisible());
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(list->value(2, 1).toDouble(), 10.0);
    QTest::keyClick(textEditor(), Qt::Key_Backspace);  // "1" again: accepted
    EXPECT_FALSE(grid->EditorRefused());
    EXPECT_EQ(list->value(2, 1).toDouble(), 1.0);
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(GridEdit, TypingADotPassesZeroDot)
{
    bind();
    click(1, 2);
    QTest::keyClicks(textEditor(), ".");
    EXPECT_EQ(list->value(2, 1).toDouble(), 0.0);
    EXPECT_EQ(text(1, 2), ".");
}

TEST_F(GridEdit, TypingOnTheGridWritesTheTypedCharacterIntoTheList)
{
    auto l = std::make_shared<FakeList>(QStringList{"Kode", "Ket"},
                                        std::vector<FakeList::Kind>{FakeList::Text, FakeList::Text});
    l->add({Variant(""), Variant("isi")});
    grid->setAllowUpdate(true);
    grid->DataSource(l);
    view()->setFocus();
    view()->setCurrentIndex(cell(1, 1));
    dirty = 0;

    QTest::keyClick(view(), Qt::Key_A);              // the text of the key: "a", not "A"
    EXPECT_EQ(text(1, 1), "a");
    EXPECT_EQ(l->value(1, 1).toString(), "a");       // the first character reaches the list
    EXPECT_EQ(dirty, 1);
    ASSERT_NE(textEditor(), nullptr);
    EXPECT_TRUE(textEditor()->isVisible());
    EXPECT_EQ(textEditor()->cursorPosition(), 1);
    QTest::keyClicks(textEditor(), "b");
    EXPECT_EQ(l->value(1, 1).toString(), "ab");
    QTest::keyClick(textEditor(), Qt::Key_Escape);   // back to the empty text, in both places
    EXPECT_EQ(l->value(1, 1).toString(), "");
    EXPECT_EQ(text(1, 1), "");

    // Keys that type nothing write nothing; on a cell with text a key starts the editor with
    // that key, as on an empty one (no key is lost), and Escape brings the text back.
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_Delete);
    EXPECT_EQ(text(1, 1), "");
    view()->setFocus();
    view()->setCurrentIndex(cell(1, 2));
    QTest::keyClick(view(), Qt::Key_Z);
    EXPECT_EQ(text(1, 2), "z");
    EXPECT_EQ(textEditor()->cursorPosition(), 1);
    QTest::keyClicks(textEditor(), "y");
    EXPECT_EQ(l->value(2, 1).toString(), "zy");
    EXPECT_EQ(dirty, 4);   // "a", "ab", "z", "zy"
    QTest::keyClick(textEditor(), Qt::Key_Escape);
    EXPECT_EQ(text(1, 2), "isi");
    EXPECT_EQ(l->value(2, 1).toString(), "isi");
}

TEST_F(GridEdit, NothingIsEditedWithoutAllowUpdate)
{
    auto l = std::make_shared<FakeList>(QStringList{"Kode"}, std::vector<FakeList::Kind>{FakeList::Text});
    l->add({Variant("")});
    grid->DataSource(l);
    click(1, 1);
    EXPECT_EQ(editor(), nullptr);
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_A);
    EXPECT_EQ(text(1, 1), "");
    EXPECT_EQ(l->setCalls, 0);
    EXPECT_EQ(dirty, 0);
}

// After a cell that cannot be edited, the next editable cell edits as ever.
TEST_F(GridEdit, AnAutoNumberCellBetweenEditsDropsNothing)
{
    bind();
    click(1, 1);
    QTest::keyClicks(textEditor(), "P");
    click(1, 4);                                      // auto number: no editor
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(grid->findChild<QLineEdit*>("Text1")->isVisible());
    click(2, 1);
    QTest::keyClicks(textEditor(), "Q");
    EXPECT_EQ(list->value(1, 1).toString(), "P");
    EXPECT_EQ(list->value(1, 2).toString(), "Q");
    EXPECT_EQ(list->value(4, 1).toLong(), 1);
}

TEST_F(GridEdit, TheNewRecordRowAppendsAndEscapeTakesTheAppendBack)
{
    bind();
    ASSERT_EQ(grid->Rows(), 5);                        // 3 records + new-record row
    click(4, 1);
    EXPECT_EQ(grid->CurrentRecord(), 0);
    QTest::keyClicks(textEditor(), "N");
    EXPECT_EQ(list->GetRecordCount(), 4);
    EXPECT_TRUE(list->item(4).isNew);
    EXPECT_EQ(grid->RowData(4), 4);
    ASSERT_EQ(grid->Rows(), 6);                        // a new empty last row
    EXPECT_EQ(grid->RowData(5), 0);
    QTest::keyClicks(textEditor(), "M");
    EXPECT_EQ(list->GetRecordCount(), 4);              // the same record
    EXPECT_EQ(list->value(1, 4).toString(), "NM");

    QTest::keyClick(textEditor(), Qt::Key_Escape);
    EXPECT_TRUE(list->IsDeleted(4));                   // dropped at the next save
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->RowData(4), 0);
    EXPECT_EQ(text(4, 1), "");
    EXPECT_TRUE(grid->Save());
    EXPECT_EQ(list->GetRecordCount(), 3);
}

TEST_F(GridEdit, ARefusedFirstValueInTheNewRecordRowAppendsNothing)
{
    bind();
    click(4, 2);
    QTest::keyClicks(textEditor(), "x");
    EXPECT_EQ(list->GetRecordCount(), 3);
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->RowData(4), 0);
    EXPECT_EQ(text(4, 2), "");
    QTest::keyClick(textEditor(), Qt::Key_Backspace);
    QTest::keyClicks(textEditor(), "7");
    EXPECT_EQ(list->GetRecordCount(), 4);
    EXPECT_EQ(list->value(2, 4).toDouble(), 7.0);
}

TEST_F(GridEdit, KeysMoveBetweenCells)
{
    bind(false);
    click(1, 1);
    QTest::keyClick(textEditor(), Qt::Key_Return);
    EXPECT_EQ(view()->currentIndex(), cell(1, 2));
    EXPECT_TRUE(editor()->isVisible());
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(view()->currentIndex(), cell(2, 2));
    QTest::keyClick(editor(), Qt::Key_Up);
    EXPECT_EQ(view()->currentIndex(), cell(1, 2));
    click(3, 1);
    QTest::keyClick(editor(), Qt::Key_Down);           // the last row: stays, editor again
    EXPECT_EQ(view()->currentIndex(), cell(3, 1));
    EXPECT_TRUE(editor()->isVisible());
}

TEST_F(GridEdit, PageKeysMove99Rows)
{
    auto l = std::make_shared<FakeList>(QStringList{"Kode"}, std::vector<FakeList::Kind>{FakeList::Text});
    for (int i = 0; i < 149; ++i)
        l->add({Variant(QString::number(i))});
    grid->setAllowUpdate(true);
    grid->DataSource(l);                                // 150 grid rows with the caption row
    const struct {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {{40, Qt::Key_PageDown, 139}, {60, Qt::Key_PageDown, 60}, {149, Qt::Key_PageUp, 50},
                 {100, Qt::Key_PageUp, 100}};
    for (const auto& c : cases) {
        grid->GotoRow(c.from);
        click(c.from, 1);
        QTest::keyClick(editor(), c.key);
        EXPECT_EQ(view()->currentIndex().row() + 1, c.to) << "from " << c.from;
    }
}

TEST_F(GridEdit, ComboPassesTheCodeAndShowsTheItem)
{
    answers["Kode"] = Editor(DataEditGrid::ctCombo, QStringLiteral("L-->Laki-laki|P-->Perempuan|X"));
    bind(false);
    click(1, 1);
    auto* box = qobject_cast<QComboBox*>(editor());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 3);
    box->setCurrentIndex(1);
    emit box->activated(1);
    EXPECT_EQ(list->value(1, 1).toString(), "P");
    EXPECT_EQ(text(1, 1), "P-->Perempuan");
    box->setCurrentIndex(2);
    emit box->activated(2);
    EXPECT_EQ(list->value(1, 1).toString(), "X");
    // Free text that is no item reaches nothing, and the cell keeps the list's value.
    QTest::keyClicks(box->lineEdit(), "Q");
    EXPECT_EQ(list->value(1, 1).toString(), "X");
    EXPECT_EQ(text(1, 1), "X");
    EXPECT_TRUE(grid->EditorRefused());
}

TEST_F(GridEdit, CheckBoxAndPickersCommitTheirValues)
{
    auto l = std::make_shared<FakeList>(
        QStringList{"Aktif", "Tgl", "Jam"},
        std::vector<FakeList::Kind>{FakeList::Bool, FakeList::DateKind, FakeList::DateKind});
    l->add({Variant(false), Variant::null(), Variant(variant::TimeSerial(8, 5, 0))});
    answers["Aktif"] = Editor(DataEditGrid::ctCheck);
    answers["Tgl"] = Editor(DataEditGrid::ctDate);
    answers["Jam"] = Editor(DataEditGrid::ctTime);
    grid->setAllowUpdate(true);
    grid->DataSource(l);

    click(1, 1);
    auto* check = qobject_cast<QCheckBox*>(editor());
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isChecked());
    check->click();
    EXPECT_TRUE(l->value(1, 1).toBool());
    EXPECT_EQ(text(1, 1), "True");

    click(1, 2);                                        // an empty date opens on 1/1/1900
    auto* picker = qobject_cast<QDateTimeEdit*>(editor());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->date(), QDate(1900, 1, 1));
    EXPECT_EQ(l->setCalls, 1);                          // opening wrote nothing
    picker->setDate(QDate(2024, 2, 29));
    EXPECT_EQ(l->value(2, 1).toDate().value, DateSerial(2024, 2, 29).value);
    EXPECT_EQ(text(1, 2), "2/29/2024");

    click(1, 3);
    EXPECT_EQ(picker->displayFormat(), "HH:mm");
    picker->setTime(QTime(9, 30));
    EXPECT_EQ(text(1, 3), "09:30");                     // as the column shows a stored time
    // Escape, pressed where the keys go, puts back the time in the cell and the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(text(1, 3), "08:05");
    EXPECT_EQ(l->value(3, 1).toDate().value, variant::TimeSerial(8, 5, 0).value);
    EXPECT_FALSE(picker->isVisible());
    click(1, 2);
    EXPECT_EQ(picker->displayFormat(), "M/d/yyyy");
}

TEST_F(GridEdit, HeaderDoubleClickCyclesTheSortAndKeepsRecordNumbers)
{
    bind();
    doubleClickHeader(1);
    EXPECT_EQ(grid->SortType(), 1);
    // Generic ascending, without case: a, B, C; the new-record row stays last.
    EXPECT_EQ(text(1, 1), "a");
    EXPECT_EQ(text(2, 1), "B");
    EXPECT_EQ(grid->RowData(1), 2);
    EXPECT_EQ(grid->RowData(4), 0);
    doubleClickHeader(1);
    EXPECT_EQ(grid->SortType(), 2);
    EXPECT_EQ(text(1, 1), "C");
    EXPECT_EQ(grid->RowData(4), 0);
    doubleClickHeader(1);
    EXPECT_EQ(grid->SortType(), 3);
    doubleClickHeader(1);
    EXPECT_EQ(grid->SortType(), 1);

    // The number column sorts by value, and the shading is again on rows 2, 4 ...
    doubleClickHeader(2);
    EXPECT_EQ(text(1, 2), "2");
    EXPECT_EQ(text(2, 2), "10");
    EXPECT_EQ(text(3, 2), "30");
    EXPECT_FALSE(cell(1, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(cell(2, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(cell(3, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(cell(4, 1).data(Qt::BackgroundRole).isValid());

    // A double click on a data row does nothing.
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(cell(1, 1)).center());
    EXPECT_EQ(text(1, 2), "2");
}

TEST_F(GridEdit, DateColumnsSortByDateEarliestThenLatest)
{
    bind();
    doubleClickHeader(3);
    EXPECT_EQ(grid->SortType(), 9);
    // Text that is no date counts as the zero date and comes first.
    EXPECT_EQ(text(1, 3), "bukan tanggal");
    EXPECT_EQ(text(2, 3), "12/25/2023");
    EXPECT_EQ(text(3, 3), "3/1/2024");
    EXPECT_EQ(grid->RowData(4), 0);
    click(2, 1);
    EXPECT_EQ(grid->CurrentRecord(), 2);
    doubleClickHeader(3);
    EXPECT_EQ(text(1, 3), "3/1/2024");
    EXPECT_EQ(text(3, 3), "bukan tanggal");
    EXPECT_EQ(grid->RowData(4), 0);
    // Editing after a sort writes the record the row shows.
    click(1, 1);
    QTest::keyClicks(textEditor(), "Z");
    EXPECT_EQ(list->value(1, 1).toString(), "Z");
}

// Cells with no editor: hidden and auto-number columns, and a kind the grid does not
// know; none opens an editor or a box, by click or by key.
TEST_F(GridEdit, CellsWithoutAnEditorOpenNothing)
{
    answers["Jumlah"] = Editor(7);
    answers["Kode"].hidden = true;
    bind(false);
    for (int col : {1, 2, 4}) {
        click(1, 3);   // an editable cell first: the date column
        ASSERT_NE(editor(), nullptr);
        view()->setCurrentIndex(cell(1, col));
        EXPECT_EQ(editor(), nullptr) << "column " << col;
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_5);
        EXPECT_EQ(editor(), nullptr) << "column " << col;
    }
    EXPECT_EQ(dirty, 0);
    EXPECT_EQ(boxes.Count(), 0);
    // Enter moves on into a column without an editor, which then shows none.
    click(2, 3);
    QTest::keyClick(editor(), Qt::Key_Return);         // on to the auto-number column
    EXPECT_EQ(view()->currentIndex(), cell(2, 4));
    EXPECT_EQ(editor(), nullptr);
}
