// The pick dialog (PickFromList with frmPilihan) and the list filler (FillList) on a real
// database.

#include "test_screens_support.h"

#include "kit/pick/frmPilihan.h"
#include "kit/pick/picklist.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

using namespace screentest;

namespace {

// Runs PickFromList and FillList against a temporary database whose AbsenTipe table holds three
// rows, one with a Null Keterangan. SetUp connects the shared gConnect before inserting the rows
// through it, and TearDown releases it. Tests of the dialog go through Pick, which hands the open
// dialog to a callback and leaves the lines it displayed in `shown` for later checks.
class PickList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isValid());
        gConnect = automation::CreateObjectAs<rekamor::Connect>(QStringLiteral("Rekamor.Connect"));
        ASSERT_TRUE(gConnect->Connect(db.connectionString(), 2));
        Execute("INSERT INTO AbsenTipe (Kode, Keterangan) VALUES ('A', 'Alpa')");
        Execute("INSERT INTO AbsenTipe (Kode, Keterangan) VALUES ('I', NULL)");
        Execute("INSERT INTO AbsenTipe (Kode, Keterangan) VALUES ('S', 'Sakit')");
    }
    void TearDown() override { gConnect.reset(); }
    void Execute(const char* sql) { gConnect->ConnnectionObject()->Execute(QString::fromUtf8(sql)); }

    // Picks from the dialog once it shows: `act` gets it and presses what it likes; the
    // lines the dialog showed are kept.
    QString Pick(const QString& sql, std::function<void(frmPilihan*)> act)
    {
        shown.clear();
        // Must be armed before PickFromList, which hands back its result only after the dialog has
        // been answered. QPointer becomes null if the timer is deleted earlier, so the delete
        // below is valid either way.
        QPointer<QTimer> watch = WhenDialogShows([this, act](QWidget* w) {
            auto* dialog = qobject_cast<frmPilihan*>(w);
            ASSERT_NE(dialog, nullptr);
            // Copied before `act` runs, because `act` normally closes the dialog.
            for (int i = 0; i < dialog->List1->count(); ++i)
                shown << dialog->List1->item(i)->text();
            act(dialog);
        });
        const QString picked = PickFromList(sql);
        delete watch.data();
        return picked;
    }

    // Fixture members are destroyed after TearDown, so the connection is released before the
    // database object goes.
    TempDatabase db;
    ui::ScopedMsgBoxResponder boxes;
    QStringList shown;
};

// Presses the first button without selecting a row; the "A" expected from it shows that the first
// line starts out selected.
const auto Pilih = [](frmPilihan* d) { d->cmdButtons[0]->click(); };

TEST_F(PickList, ChoosesALineOrNothing)
{
    const QString sql = QStringLiteral("select Kode from AbsenTipe order by Kode");
    EXPECT_EQ(Pick(sql, Pilih), "A");
    EXPECT_EQ(shown, QStringList({"A", "I", "S"}));
    EXPECT_EQ(Pick(sql, [](frmPilihan* d) { QTest::keyClick(d->List1, Qt::Key_Return); }), "A");
    EXPECT_EQ(Pick(sql, [](frmPilihan* d) {
                  d->List1->setCurrentRow(2);
                  d->cmdButtons[0]->click();
              }),
              "S");
    // A selected row does not count when the second button ends the dialog: row 1 is "I", yet the
    // result is empty.
    EXPECT_EQ(Pick(sql, [](frmPilihan* d) {
                  d->List1->setCurrentRow(1);
                  d->cmdButtons[1]->click();
              }),
              "");
    EXPECT_EQ(Pick(sql, [](frmPilihan* d) { d->close(); }), "");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PickList, LinesOfSeveralColumnsEndInSlashes)
{
    // With two columns, each value is followed by a slash and a Null adds no text, so row 1
    // becomes "I" + "/" + "" + "/" = "I//".
    EXPECT_EQ(Pick(QStringLiteral("select Kode, Keterangan from AbsenTipe order by Kode"), [](frmPilihan* d) {
                  d->List1->setCurrentRow(1);
                  d->cmdButtons[0]->click();
              }),
              "I//");
    EXPECT_EQ(shown, QStringList({"A/Alpa/", "I//", "S/Sakit/"}));
    // A Null in a one-column query is an empty line; choosing it chooses nothing.
    EXPECT_EQ(Pick(QStringLiteral("select Keterangan from AbsenTipe where Kode = 'I'"), Pilih), "");
    EXPECT_EQ(shown, QStringList({""}));
}

TEST_F(PickList, EmptyResultShowsNoDialogAndEveryPickStartsEmpty)
{
    bool dialogShown = false;
    const QString none = Pick(QStringLiteral("select Kode from AbsenTipe where Kode = 'none'"),
                              [&](frmPilihan* d) {
                                  // Closing the dialog lets an unexpected one fail the check below
                                  // instead of holding up the test.
                                  dialogShown = true;
                                  d->close();
                              });
    EXPECT_EQ(none, "");
    EXPECT_FALSE(dialogShown);
    // A query that fails goes to the caller; the next pick shows only its own lines.
    EXPECT_THROW(PickFromList(QStringLiteral("select Kode from NoSuchTable")), std::exception);
    EXPECT_EQ(Pick(QStringLiteral("select Kode from AbsenTipe where Kode = 'S'"), Pilih), "S");
    EXPECT_EQ(shown, QStringList({"S"}));
    QApplication::processEvents();   // the dialog of the last timer, if any, is gone
}

TEST_F(PickList, FillListAppendsFirstColumnAndReportsErrors)
{
    QComboBox combo;
    // Existing entries tell appending from replacing: 3 old + 3 new = 6, with the query's rows
    // starting at index 3 and the Null one at index 4.
    combo.addItems({"x", "y", "z"});
    FillList(&combo, QStringLiteral("select Keterangan, Kode from AbsenTipe order by Kode"));
    ASSERT_EQ(combo.count(), 6);
    EXPECT_EQ(combo.itemText(0), "x");
    EXPECT_EQ(combo.itemText(3), "Alpa");
    EXPECT_EQ(combo.itemText(4), "");
    QListWidget list;
    FillList(&list, QStringLiteral("select Kode from AbsenTipe where Kode = 'none'"));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(boxes.Count(), 0);

    // Unlike PickFromList, FillList does not pass this error to the caller; it reports it in one
    // message box and adds no lines.
    FillList(&list, QStringLiteral("select Kode from NoSuchTable"));
    ASSERT_EQ(boxes.Count(), 1);
    // Masking allows other button flags to be set alongside the icon.
    EXPECT_EQ(boxes.Last().buttons & ui::vbExclamation, ui::vbExclamation);
    EXPECT_TRUE(boxes.Last().prompt.contains("Module: Lumora"));
    EXPECT_EQ(list.count(), 0);
}

} // namespace
