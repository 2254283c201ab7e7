// The employee screens end to end from the menu tree on a real database: the employee
// list and record screens, the position-history pair, and the employee-master list (edited
// in place) with the master screen, its lookup combo boxes and its three child grids.

#include "test_screens_support.h"

#include "Paycheck.h"
#include "cardrule.h"
#include "cardstore.h"
#include "paycheckmatch.h"
#include "employee/frmEmployee.h"
#include "employee/frmEmployeeMaster.h"
#include "employee/frmRiwayatJabatan.h"
#include "kit/captionbar/captionbar.h"
#include "kit/screens/fieldcontrols.h"
#include "ui/twips.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <functional>

using namespace screentest;
using variant::Variant;

namespace {

class EmployeeScreens : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        Execute(QStringLiteral(
            "INSERT INTO Employee (NIP, Nama, Kelamin, Alamat, TglLahir, Agama, HiredDate, Dept, GP, RateOT, TMakan) "
            "VALUES ('E001', 'Budi', 'L', 'Jl. Merdeka 1', '1990-05-17 00:00:00', 'Islam', '2020-01-02 00:00:00', "
            "'FIN', 1500000, 10, 25000.5)"));
        Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Dept, GP, RateOT) VALUES ('E002', 'Sari', 'HRD', 0, 0)"));
        Execute(QStringLiteral("INSERT INTO agama (AgamaDes) VALUES ('Islam'), ('Kristen')"));
        Execute(QStringLiteral("INSERT INTO JenisKelamin (Kode) VALUES ('L'), ('P')"));
        Execute(QStringLiteral("INSERT INTO Departments (DeptCode, DeptName) VALUES ('FIN', 'Keuangan'), "
                               "('HRD', 'Personalia'), ('A|B', 'Dua bagian')"));
        Execute(QStringLiteral("INSERT INTO Division (DivKode) VALUES ('D1')"));
        Execute(QStringLiteral("INSERT INTO Position (PositionKode) VALUES ('P1'), ('P2')"));
        Execute(QStringLiteral(
            "INSERT INTO RiwayatJabatan (EmployeeID, NoJabatan, Tanggal, Divisi, Jabatan, Salary, WageDay, LastUpdate) "
            "VALUES ('E001', 'J1', '2021-03-01 00:00:00', 'D1', 'Staf', 2000000, 8, '2021-03-02 00:00:00'), "
            "('E002', 'J2', '2022-07-01 00:00:00', 'D1', 'Kasir', 1800000, 8, '2022-07-01 00:00:00'), "
            "('E001', 'J3', '2023-01-01 00:00:00', 'D1', 'Kepala', 3000000, 8, '2023-01-01 00:00:00')"));
        Execute(QStringLiteral("INSERT INTO Paycheck (EmployeeID, PayPeriod, NetIncome) "
                               "VALUES ('E001', '202401', 1400000), ('E001', '202402', 1450000), ('E002', '202401', 900000)"));
        Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20240102E001', 'E001', 'OUT'), "
                               "('T20240102E002', 'E002', 'A')"));
    }

    template <class List>
    List* OpenList(const char* key)
    {
        ClickMenu(QString::fromLatin1(key));
        return Active<List>();
    }
    // A new employee's record screen, opened with New on the employee list.
    frmEmployee* NewEmployee()
    {
        OpenList<frmEmployeeList>("Employee");
        Click(QStringLiteral("New"));
        return Active<frmEmployee>();
    }
    template <class Detail>
    Detail* OpenRow(ListScreen* list, int row)
    {
        list->grid()->GotoRow(row);
        Click(QStringLiteral("Form"));
        return Active<Detail>();
    }
    template <class T = QLineEdit>
    static T* Control(DetailScreen* d, const char* name)
    {
        return qobject_cast<T*>(d->FieldControl(QString::fromLatin1(name)));
    }
    static Variant Field(DetailScreen* d, const char* name)
    {
        return d->Record()->GetDataByName(QString::fromLatin1(name));
    }
    Variant Stored(const char* table, const char* column, const char* where)
    {
        return Value(QStringLiteral("select %1 from %2 where %3")
                         .arg(QString::fromLatin1(column), QString::fromLatin1(table), QString::fromLatin1(where)));
    }
    static QStringList Captions(DataEditGrid* grid)
    {
        QStringList captions;
        for (int c = 1; c <= grid->FlexGrid()->model()->columnCount(); ++c)
            captions << grid->TextMatrix(0, c);
        return captions;
    }
    static int Column(DataEditGrid* grid, const QString& caption) { return int(Captions(grid).indexOf(caption)) + 1; }
    // Types into a cell of the grid through its in-cell editor.
    static void TypeInCell(DataEditGrid* grid, int row, int col, const QString& text)
    {
        QTableView* view = grid->FlexGrid();
        const QModelIndex cell = view->model()->index(row - 1, col - 1);
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        auto* editor = qobject_cast<QLineEdit*>(grid->ActiveEditor());
        ASSERT_NE(editor, nullptr) << grid->TextMatrix(0, col).toStdString();
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }
    // Replaces what an amount box holds, as typing into it does: the focus selects its whole
    // text, and every keystroke goes to the record.
    static void Enter(MaskEdBox* box, const QString& text)
    {
        QApplication::setActiveWindow(gMainForm);
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }
    // Pay period `code` from `first` to `last`, and the presence run's card of employee `nip` on
    // each of its days, 08:00-17:00 OUT, as Generate Data Absen makes it.
    void PresenceRun(const char* nip, const char* code, const QDate& first, const QDate& last)
    {
        Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, Ket, DateStart, DateEnd) VALUES (1, ?, ?, ?)"),
                {Variant(code), Variant(first.toString("yyyy-MM-dd 00:00:00")), Variant(last.toString("yyyy-MM-dd 00:00:00"))});
        cardstore::Inputs inputs(*gConnect->ConnnectionObject());
        for (QDate day = first; day <= last; day = day.addDays(1))
            ASSERT_TRUE(cardstore::MakeCard(inputs, cardstore::NewCard{nip, day, 8 * 3600, 17 * 3600, "", "OUT"}));
    }
    static void Focus(QWidget* control)
    {
        QApplication::setActiveWindow(gMainForm);
        control->setFocus(Qt::TabFocusReason);
    }
    // Leaves a control: the focus goes to another field of the screen.
    static void Leave(DetailScreen* d, QWidget* control, const char* next)
    {
        QApplication::setActiveWindow(gMainForm);
        control->setFocus();
        d->FieldControl(QString::fromLatin1(next))->setFocus();
    }
};

// --- the employee list and record screens ---

// Employee Master, four employees with numeric NIPs and nothing of theirs stored: the first
// three selected by Shift+Down twice, Del, Yes in the box shown for real (the focus leaves the
// grid and comes back), Ctrl+S: the three named are deleted, 7 stays.
TEST_F(EmployeeScreens, DelOnThreeSelectedRowsDeletesTheThreeItsQuestionNamed)
{
    Execute(QStringLiteral("DELETE FROM Employee"));
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama) VALUES ('5', 'Lima'), ('55', 'Lima Lima'), "
                           "('005', 'Nol Nol Lima'), ('7', 'Tujuh')"));
    auto* list = OpenList<frmEmployeeMasterList>("EmployeeMaster");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->grid()->TextMatrix(1, 1) + ' ' + list->grid()->TextMatrix(2, 1) + ' ' + list->grid()->TextMatrix(3, 1),
              "5 55 005");
    const QStringList said = DeleteFirstThreeRowsByKeys(list);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.front().startsWith("Hapus 3 baris yang dipilih: 5, 55, 005?")) << said.front().toStdString();
    EXPECT_EQ(Value("select count(*) from Employee").toLong(), 1) << said.join('|').toStdString();
    EXPECT_EQ(Value("select count(*) from Employee where NIP = '7'").toLong(), 1);
}

TEST_F(EmployeeScreens, EmployeeListShowsEveryFieldReadOnlyAndOpensTheRecord)
{
    auto* list = OpenList<frmEmployeeList>("Employee");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), "frmEmployeeList");
    EXPECT_EQ(gToolbar->ActiveKey(), "frmEmployeeList");
    EXPECT_EQ(list->captionBar()->Caption(), "Record list of Employee");
    DataEditGrid* grid = list->grid();
    ASSERT_EQ(grid->Rows(), 3);   // no new-record row
    const QStringList captions = Captions(grid);
    ASSERT_EQ(captions.size(), 34);
    EXPECT_EQ(captions.mid(0, 5), (QStringList{"NIP", "Nama", "Kelamin", "Alamat", "KodePos"}));
    EXPECT_EQ(captions.last(), "SC");
    EXPECT_EQ(grid->TextMatrix(1, Column(grid, "GP")), "1,500,000");   // as its "#,##0" shows it
    EXPECT_EQ(grid->TextMatrix(1, Column(grid, "TMakan")), "25,000.50");   // its fraction too
    EXPECT_EQ(grid->Columns()[size_t(Column(grid, "TglLahir") - 1)].ControlType, DataEditGrid::ctDate);
    EXPECT_EQ(grid->Columns()[size_t(Column(grid, "Dept") - 1)].ControlType, DataEditGrid::ctCombo);
    EXPECT_EQ(grid->FlexGrid()->columnWidth(0), ui::TwipsToPixelsX(1500));
    EXPECT_EQ(list->EnableAttributes(), ListClean);
    grid->GotoRow(1);
    EXPECT_EQ(grid->ActiveEditor(), nullptr);

    ClickMenu(QStringLiteral("Employee"));
    EXPECT_EQ(OpenWindows(), 1);

    auto* d = OpenRow<frmEmployee>(list, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->captionBar()->Caption(), "Employee");
    EXPECT_EQ(d->EnableAttributes(), DetailClean);
    EXPECT_EQ(Control(d, "NIP")->text(), "E001");
    EXPECT_EQ(Control<QComboBox>(d, "Kelamin")->currentText(), "L");
    EXPECT_EQ(Control<QComboBox>(d, "Kelamin")->count(), 0);   // typed, never listed
    EXPECT_EQ(Control<QComboBox>(d, "Agama")->currentText(), "Islam");
    EXPECT_EQ(Control<QPlainTextEdit>(d, "Alamat")->toPlainText(), "Jl. Merdeka 1");
    EXPECT_EQ(Control<QDateTimeEdit>(d, "TglLahir")->date(), QDate(1990, 5, 17));
    EXPECT_EQ(Control<MaskEdBox>(d, "GP")->Text(), "1500000");
    EXPECT_EQ(Control<MaskEdBox>(d, "GP")->FormattedText(), "1,500,000");
    EXPECT_EQ(d->Label(23)->text(), "GP");

    // A second Form on the same row opens a second, independent screen.
    gMainForm->BringToFront(list);
    auto* d2 = OpenRow<frmEmployee>(list, 1);
    EXPECT_NE(d2, d);
    EXPECT_NE(d2->ToolbarKey(), d->ToolbarKey());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(EmployeeScreens, NewEmployeeIsTypedSavedAndReloadedByItsNIP)
{
    auto* list = OpenList<frmEmployeeList>("Employee");
    Click(QStringLiteral("New"));
    auto* d = Active<frmEmployee>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Control(d, "NIP")->text().isEmpty());
    EXPECT_TRUE(Control<QComboBox>(d, "Dept")->currentText().isEmpty());
    EXPECT_EQ(Control<MaskEdBox>(d, "GP")->Text(), "0");
    EXPECT_EQ(Control<MaskEdBox>(d, "RateOT")->Text(), "0");
    EXPECT_EQ(Control<QDateTimeEdit>(d, "HiredDate")->dateTime(), QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
    EXPECT_EQ(d->EnableAttributes(), DetailClean);

    Type(Control(d, "NIP"), QStringLiteral("E010"));
    EXPECT_EQ(d->EnableAttributes(), DetailDirty);
    Type(Control(d, "Nama"), QStringLiteral("Wati"));
    Type(Control<QComboBox>(d, "Dept")->lineEdit(), QStringLiteral("NONE"));   // no department: stored as typed
    Type(Control<MaskEdBox>(d, "GP"), QStringLiteral("2750000"));
    Control<QDateTimeEdit>(d, "HiredDate")->setDate(QDate(2024, 6, 3));
    Click(QStringLiteral("Save"));

    EXPECT_EQ(Stored("Employee", "Nama", "NIP = 'E010'").toString(), "Wati");
    EXPECT_EQ(Stored("Employee", "Dept", "NIP = 'E010'").toString(), "NONE");
    EXPECT_EQ(Stored("Employee", "GP", "NIP = 'E010'").toDouble(), 2750000.0);
    EXPECT_EQ(variant::DateTimeFromDate(Stored("Employee", "HiredDate", "NIP = 'E010'").toDate()).date(),
              QDate(2024, 6, 3));
    EXPECT_EQ(d->EnableAttributes(), DetailClean);
    EXPECT_EQ(Control(d, "NIP")->text(), "E010");
    // The list shows the new employee at once.
    EXPECT_EQ(list->grid()->Rows(), 4);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(EmployeeScreens, AmountsAndRatesAreStoredAsTypedOrRefused)
{
    auto* d = OpenRow<frmEmployee>(OpenList<frmEmployeeList>("Employee"), 1);
    ASSERT_NE(d, nullptr);
    auto* gp = Control<MaskEdBox>(d, "GP");
    auto* rate = Control<MaskEdBox>(d, "RateOT");
    const struct {
        MaskEdBox* box;
        const char* field;
        QString typed;
        double held;      // the record's value afterwards
    } cases[] = {
        {gp, "GP", QStringLiteral("1234567.25"), 1234567.25},
        {rate, "RateOT", QStringLiteral("40000"), 40000},
        {rate, "RateOT", QStringLiteral("12.5"), 12.5},
        {rate, "RateOT", QStringLiteral("1.5"), 1.5},
    };
    for (const auto& c : cases) {
        Enter(c.box, c.typed);
        Leave(d, c.box, "Nama");
        EXPECT_EQ(Field(d, c.field).toDouble(), c.held) << c.field << " " << c.typed.toStdString();
        EXPECT_EQ(c.box->Text(), c.typed) << c.field << " " << c.typed.toStdString();
    }
    EXPECT_EQ(gp->FormattedText(), "1,234,567.25");   // shown as it is held, never rounded
    EXPECT_EQ(rate->text(), "1.5");   // a rate is shown as it is, never rounded
    EXPECT_EQ(boxes.Count(), 0);

    // A letter is kept as typed, never dropped: what is no number stays in its box as typed,
    // and Save refuses it with a message.
    for (const QString& typed : {QStringLiteral("abc"), QStringLiteral("1.2.3"), QString()}) {
        Enter(gp, typed);
        Leave(d, gp, "Nama");
        EXPECT_EQ(gp->Text(), typed);
        boxes.ClearCalls();
        Click(QStringLiteral("Save"));
        ASSERT_EQ(boxes.Count(), 1) << typed.toStdString();
        EXPECT_EQ(boxes.Last().prompt, variant::AmountRefusal(QStringLiteral("GP"), typed));
        EXPECT_EQ(Stored("Employee", "GP", "NIP = 'E001'").toDouble(), 1500000.0);
        EXPECT_EQ(d->EnableAttributes(), DetailDirty);
        EXPECT_EQ(Control(d, "NIP")->text(), "E001");
    }
    // A wage no pay check can hold is refused in words at the save, nothing stored.
    const QString beyond = QStringLiteral("Karyawan NIP E001: GP: jumlah 999,999,999,999,999 terlalu besar; paling banyak "
                                          "9,999,999,999,999.\r\nTidak bisa disimpan.");
    Enter(gp, QStringLiteral("999,999,999,999,999"));
    boxes.ClearCalls();
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, beyond);
    EXPECT_EQ(Stored("Employee", "GP", "NIP = 'E001'").toDouble(), 1500000.0);
    Enter(gp, QStringLiteral("1234567.25"));
    boxes.ClearCalls();
    Click(QStringLiteral("Save"));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(Stored("Employee", "GP", "NIP = 'E001'").toDouble(), 1234567.25);
    EXPECT_EQ(Stored("Employee", "RateOT", "NIP = 'E001'").toDouble(), 1.5);

    // The employee master shows the same rate, and saves it unchanged.
    CloseAll();
    auto* m = OpenRow<frmEmployeeMaster>(OpenList<frmEmployeeMasterList>("EmployeeMaster"), 1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Control<MaskEdBox>(m, "RateOT")->text(), "1.5");
    // The employee master's door obeys the same bound.
    Enter(Control<MaskEdBox>(m, "GP"), QStringLiteral("999.999.999.999.999"));
    boxes.ClearCalls();
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, beyond);
    EXPECT_EQ(Stored("Employee", "GP", "NIP = 'E001'").toDouble(), 1234567.25);
    Enter(Control<MaskEdBox>(m, "GP"), QStringLiteral("1234567.25"));
    Enter(Control<MaskEdBox>(m, "RateOT"), QStringLiteral("45000"));
    boxes.ClearCalls();
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Stored("Employee", "RateOT", "NIP = 'E001'").toDouble(), 45000.0);
    // An overtime rate of 45000 lists like any other.
    CloseAll();
    EXPECT_EQ(OpenList<frmEmployeeList>("Employee")->grid()->Rows(), 3);
    EXPECT_EQ(boxes.Count(), 0);
}

// A wage, a meal allowance or an overtime rate typed below zero in Employee Master's form is
// refused at the save in the words the card editor uses, the stored amounts kept and what was
// typed left in its box; mended, it saves.
TEST_F(EmployeeScreens, AWageAllowanceOrRateTypedBelowZeroIsRefusedInWordsNothingStored)
{
    auto* m = OpenRow<frmEmployeeMaster>(OpenList<frmEmployeeMasterList>("EmployeeMaster"), 1);
    ASSERT_NE(m, nullptr);
    const QString stored = QStringLiteral("select GP || ' ' || TMakan || ' ' || RateOT from Employee where NIP = 'E001'");
    const QString before = Value(stored).toString();
    const struct {
        const char* field;
        QString typed;
        QString words;
    } cases[] = {
        {"GP", QStringLiteral("-150.000"), QStringLiteral("GP: jumlah -150,000")},
        {"TMakan", QStringLiteral("-25.000"), QStringLiteral("TMakan: jumlah -25,000")},
        {"RateOT", QStringLiteral("-30.000"), QStringLiteral("RateOT: jumlah -30,000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto* box = Control<MaskEdBox>(m, c.field);
        ASSERT_NE(box, nullptr);
        const QString held = box->Text();
        Enter(box, c.typed);
        boxes.ClearCalls();
        Click(QStringLiteral("Save"));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Karyawan NIP E001: ") + c.words
                                           + QStringLiteral(" kurang dari 0; jumlah ini tidak boleh negatif.\r\n"
                                                            "Tidak bisa disimpan."));
        EXPECT_EQ(Value(stored).toString(), before);
        EXPECT_EQ(box->Text(), c.typed);
        EXPECT_EQ(m->EnableAttributes(), DetailDirty);
        Enter(box, held);
    }
    Enter(Control<MaskEdBox>(m, "TMakan"), QStringLiteral("0"));
    boxes.ClearCalls();
    Click(QStringLiteral("Save"));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(Stored("Employee", "TMakan", "NIP = 'E001'").toDouble(), 0.0);
    EXPECT_EQ(Stored("Employee", "GP", "NIP = 'E001'").toDouble(), 1500000.0);
}

TEST_F(EmployeeScreens, DailyWageTypedOnThePositionHistoryIsStoredInFull)
{
    auto* d = OpenRow<frmRiwayatJabatan>(OpenList<frmRiwayatJabatanList>("RiwayatJabatan"), 1);
    ASSERT_NE(d, nullptr);
    Enter(Control<MaskEdBox>(d, "WageDay"), QStringLiteral("150000"));
    Enter(Control<MaskEdBox>(d, "WageHour"), QStringLiteral("21428.57"));   // 150000 / 7 hours
    Leave(d, Control<MaskEdBox>(d, "WageHour"), "Jenis");
    EXPECT_EQ(Control<MaskEdBox>(d, "WageDay")->text(), "150,000");
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Stored("RiwayatJabatan", "WageDay", "NoJabatan = 'J1'").toDouble(), 150000.0);
    EXPECT_EQ(Stored("RiwayatJabatan", "WageHour", "NoJabatan = 'J1'").toDouble(), 21428.57);
    EXPECT_EQ(Control<MaskEdBox>(d, "WageDay")->Text(), "150000");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(EmployeeScreens, EditedKeyRevertsAndCancelGoesBackToTheSnapshot)
{
    auto* d = OpenRow<frmEmployee>(OpenList<frmEmployeeList>("Employee"), 1);
    // An employee's NIP is his key: a save that changes it is refused with a box, nothing
    // written; typed back, the save goes.
    Retype(Control(d, "NIP"), QStringLiteral("E999"));
    Retype(Control(d, "Nama"), QStringLiteral("Budi Santoso"));
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "NIP E001 tidak bisa diubah. Buat karyawan baru dengan NIP E999.");
    EXPECT_EQ(Stored("Employee", "count(*)", "NIP = 'E999'").toLong(), 0);
    boxes.ClearCalls();
    Retype(Control(d, "NIP"), QStringLiteral("E001"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Control(d, "NIP")->text(), "E001");
    EXPECT_EQ(Control(d, "Nama")->text(), "Budi Santoso");
    EXPECT_EQ(Stored("Employee", "Nama", "NIP = 'E001'").toString(), "Budi Santoso");
    EXPECT_EQ(Count(QStringLiteral("Employee")), 2);

    // Another program changes the row; Refresh shows it, and Cancel goes back to what
    // Refresh showed: a save afterwards keeps the other program's change.
    Execute(QStringLiteral("UPDATE Employee SET Telpon = '021-555' WHERE NIP = 'E001'"));
    Click(QStringLiteral("Refresh"));
    EXPECT_EQ(Control(d, "Telpon")->text(), "021-555");
    Retype(Control(d, "Nama"), QStringLiteral("X"));
    CancelChanges();
    EXPECT_EQ(Control(d, "Nama")->text(), "Budi Santoso");
    EXPECT_EQ(Control(d, "Telpon")->text(), "021-555");
    EXPECT_EQ(d->EnableAttributes(), DetailClean);
    Retype(Control(d, "HP"), QStringLiteral("0812"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Stored("Employee", "Telpon || '/' || HP", "NIP = 'E001'").toString(), "021-555/0812");

    // A save over a change another program made since is refused; the edit stays on screen.
    Execute(QStringLiteral("UPDATE Employee SET Nama = 'Budi (HRD)' WHERE NIP = 'E001'"));
    Retype(Control(d, "Nama"), QStringLiteral("Budi S"));
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.endsWith(QStringLiteral(" E001 sudah diubah program lain; buka lagi."))) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Stored("Employee", "Nama", "NIP = 'E001'").toString(), "Budi (HRD)");
    EXPECT_EQ(Control(d, "Nama")->text(), "Budi S");
    EXPECT_EQ(d->EnableAttributes(), DetailDirty);
    CancelChanges();
    Click(QStringLiteral("Refresh"));
    EXPECT_EQ(Control(d, "Nama")->text(), "Budi (HRD)");
    boxes.ClearCalls();

    // A row deleted meanwhile reloads as the cleared record, without a message.
    Execute(QStringLiteral("DELETE FROM Employee WHERE NIP = 'E001'"));
    Click(QStringLiteral("Refresh"));
    EXPECT_TRUE(Control(d, "Nama")->text().isEmpty());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(EmployeeScreens, EmployeeListDeletesOnSaveOnlyAndAsksOnClose)
{
    // E003 has no pay check and no card, so he can go.
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama) VALUES ('E003', 'Tono')"));
    auto* list = OpenList<frmEmployeeList>("Employee");
    SelectRows(list->grid(), 3, 3);
    Click(QStringLiteral("Delete"));
    EXPECT_EQ(list->EnableAttributes(), ListDirty);
    CancelChanges();
    EXPECT_EQ(list->grid()->Rows(), 4);
    EXPECT_EQ(Count(QStringLiteral("Employee")), 3);

    SelectRows(list->grid(), 3, 3);
    Click(QStringLiteral("Delete"));
    boxes.Queue(ui::vbCancel);
    Click(QStringLiteral("Close"));
    EXPECT_EQ(boxes.Last().prompt, "Data ini sudah diubah. Simpan perubahannya?\r\nYes menyimpan dan menutup; No menutup tanpa menyimpan; Cancel kembali ke layar.");
    EXPECT_EQ(list->EnableAttributes(), ListDirty);
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Count(QStringLiteral("Employee")), 2);
    EXPECT_EQ(list->grid()->Rows(), 3);
    EXPECT_EQ(list->EnableAttributes(), ListClean);

    // Form on an empty table opens nothing and says nothing.
    Execute(QStringLiteral("DELETE FROM Employee"));
    Click(QStringLiteral("Refresh"));
    Click(QStringLiteral("Form"));
    EXPECT_EQ(OpenWindows(), 1);
    EXPECT_EQ(boxes.Count(), 1);
}

// A leaver goes from the lists once his last pay check is made: Sari (E002) was paid for
// January 2024 and has a card of 1 February besides.
TEST_F(EmployeeScreens, ALeaverGoesOnceEveryDayOfHisIsPaidHisPayChecksAndCardsStay)
{
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama) VALUES ('E003', 'Tono')"));
    Execute(QStringLiteral("INSERT INTO RiwayatJabatan (EmployeeID, NoJabatan, Jabatan) VALUES ('E003', 'J4', 'Magang')"));
    Execute(QStringLiteral("INSERT INTO ShiftEmployee (NIP, Tgl, ShiftCode) VALUES ('E002', '2024-01-02 00:00:00', 'P')"));
    // January's pay checks pay January's days, her absent 2 January counted in them.
    Execute(QStringLiteral("UPDATE Paycheck SET PeriodStart='2024-01-01 00:00:00', PeriodEnd='2024-01-31 00:00:00' "
                           "WHERE PayPeriod='202401'"));
    Execute(QStringLiteral("UPDATE Paycheck SET DayAlpha=1 WHERE EmployeeID='E002'"));
    Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20240201E002', 'E002', 'OUT')"));

    // Her February card is not paid: the delete asks, naming it, No the default; nothing is
    // marked, and nothing goes.
    auto* list = OpenList<frmEmployeeList>("Employee");
    SelectRows(list->grid(), 2, 2);
    Click(QStringLiteral("Delete"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(
        "Karyawan E002: masih ada 1 kartu absen (T20240201E002) pada hari yang belum dibayar.\n\nYa: karyawan E002 "
        "dihapus bersama kartu absen, rencana shift dan perintah lembur di hari yang belum dibayar"))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(boxes.Last().buttons, int(ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2));
    EXPECT_EQ(Stored("Employee", "count(*)", "NIP = 'E002'").toLong(), 1);
    EXPECT_EQ(Stored("RiwayatJabatan", "count(*)", "EmployeeID = 'E002'").toLong(), 1);
    EXPECT_EQ(Stored("ShiftEmployee", "count(*)", "NIP = 'E002'").toLong(), 1);
    EXPECT_EQ(list->grid()->Rows(), 4);
    EXPECT_EQ(list->EnableAttributes(), ListClean);

    // The card was a mistake and goes: every day of hers is paid, and she goes with her
    // history and plan; January's pay check and card stay.
    Execute(QStringLiteral("DELETE FROM TimeCardHeader WHERE TCID='T20240201E002'"));
    boxes.ClearCalls();
    SelectRows(list->grid(), 2, 2);
    Click(QStringLiteral("Delete"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Stored("Employee", "count(*)", "NIP = 'E002'").toLong(), 0);
    EXPECT_EQ(Stored("RiwayatJabatan", "count(*)", "EmployeeID = 'E002'").toLong(), 0);
    EXPECT_EQ(Stored("ShiftEmployee", "count(*)", "NIP = 'E002'").toLong(), 0);
    EXPECT_EQ(Stored("Paycheck", "count(*)", "EmployeeID = 'E002'").toLong(), 1);
    EXPECT_EQ(Stored("TimeCardHeader", "count(*)", "NIP = 'E002'").toLong(), 1);

    // E003 has nothing to be paid for: from the master list he goes with his history.
    auto* master = OpenList<frmEmployeeMasterList>("EmployeeMaster");
    SelectRows(master->grid(), 2, 2);
    ASSERT_EQ(master->grid()->TextMatrix(2, 1), "E003");
    Click(QStringLiteral("Delete"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().prompt.toStdString();
    EXPECT_EQ(Stored("Employee", "count(*)", "NIP = 'E003'").toLong(), 0);
    EXPECT_EQ(Stored("RiwayatJabatan", "count(*)", "EmployeeID = 'E003'").toLong(), 0);
    EXPECT_EQ(Stored("ShiftEmployee", "count(*)", "NIP = 'E003'").toLong(), 0);
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 3);
    EXPECT_EQ(Count(QStringLiteral("RiwayatJabatan")), 2);
}

// March 2026's run owed B01 (monthly, 4,500,000); his March pay check was deleted to make
// the month again. Delete in Employee Master's list asks, naming March, No the default: he
// stays for the next run to pay him. E001, who holds March's pay check, is
// owed nothing more by it.
TEST_F(EmployeeScreens, AnEmployeeAMonthOwesWithoutHisPayCheckStaysInTheMasterList)
{
    Execute(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES "
                           "(27, '2026-03-01 00:00:00', '2026-03-31 00:00:00', '202603')"));
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, Dept, GP, EmpType, HiredDate) VALUES "
                           "('B01', 'Bayu', 'FIN', 4500000, 'BLN', '2019-07-01 00:00:00')"));
    Execute(QStringLiteral("INSERT INTO PayPeriodOwed (PayPeriod, NIP) VALUES ('202603', 'B01'), ('202603', 'E001')"));
    Execute(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, NetIncome) "
                           "VALUES ('202603-0001', 'E001', '202603', '2026-03-01 00:00:00', '2026-03-31 00:00:00', 1500000)"));
    auto* master = OpenList<frmEmployeeMasterList>("EmployeeMaster");
    SelectRows(master->grid(), 3, 3);
    ASSERT_EQ(master->grid()->TextMatrix(3, 1), "B01");
    Click(QStringLiteral("Delete"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(
        "Karyawan B01: generate slip gaji periode 202603 membayarnya, dan ia belum punya slip gaji periode itu; setelah "
        "ia dihapus tidak ada generate yang membayarnya."))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(master->EnableAttributes(), ListClean);
    EXPECT_EQ(Stored("Employee", "count(*)", "NIP = 'B01'").toLong(), 1);
    EXPECT_EQ(cardstore::EmployeeDeleteRefusal(*gConnect->ConnnectionObject(), QStringLiteral("E001")).contains("202603"),
              false);
}

TEST_F(EmployeeScreens, EmployeeNumbersAreStoredWithoutBlanks)
{
    // Typed with blanks into the record screen: stored and shown without them.
    auto* d = NewEmployee();
    ASSERT_NE(d, nullptr);
    Type(Control(d, "NIP"), QStringLiteral("  E010 "));
    Type(Control(d, "Nama"), QStringLiteral("Wati"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Stored("Employee", "count(*)", "NIP = 'E010'").toLong(), 1);
    EXPECT_EQ(Control(d, "NIP")->text(), "E010");

    // " E001" is E001, who is there already: refused, the typed values kept.
    Click(QStringLiteral("Close"));
    d = NewEmployee();
    ASSERT_NE(d, nullptr);
    Type(Control(d, "NIP"), QStringLiteral(" E001"));
    Type(Control(d, "Nama"), QStringLiteral("Budi kembar"));
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Count(QStringLiteral("Employee")), 3);
    EXPECT_EQ(Stored("Employee", "Nama", "NIP = 'E001'").toString(), "Budi");
    EXPECT_EQ(Control(d, "Nama")->text(), "Budi kembar");
    EXPECT_EQ(d->EnableAttributes(), DetailDirty);

    // Typed into the master list's blank row.
    boxes.ClearCalls();
    auto* master = OpenList<frmEmployeeMasterList>("EmployeeMaster");
    DataEditGrid* grid = master->grid();
    TypeInCell(grid, grid->Rows() - 1, 1, QStringLiteral("E020  "));
    TypeInCell(grid, grid->Rows() - 2, Column(grid, "Nama"), QStringLiteral("Rudi"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Stored("Employee", "Nama", "NIP = 'E020'").toString(), "Rudi");
    EXPECT_EQ(boxes.Count(), 0);
}

// --- the position-history screens ---

TEST_F(EmployeeScreens, PositionHistoryListAndRecordScreen)
{
    auto* list = OpenList<frmRiwayatJabatanList>("RiwayatJabatan");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->captionBar()->Caption(), "Record list of RiwayatJabatan");
    DataEditGrid* grid = list->grid();
    EXPECT_EQ(grid->Rows(), 4);
    const QStringList captions = Captions(grid);
    ASSERT_EQ(captions.size(), 24);
    EXPECT_EQ(captions.mid(0, 4), (QStringList{"EmployeeID", "NoJabatan", "Tanggal", "Divisi"}));
    // The dates are text columns, the amounts centred masked columns.
    EXPECT_EQ(grid->Columns()[2].ControlType, DataEditGrid::ctText);
    EXPECT_EQ(grid->Columns()[3].ControlType, DataEditGrid::ctCombo);
    EXPECT_EQ(grid->Columns()[size_t(Column(grid, "Salary") - 1)].ControlType, DataEditGrid::ctMask);
    grid->GotoRow(1);
    EXPECT_EQ(grid->ActiveEditor(), nullptr);

    auto* d = OpenRow<frmRiwayatJabatan>(list, 2);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->captionBar()->Caption(), "RiwayatJabatan");
    EXPECT_EQ(Control(d, "NoJabatan")->text(), "J2");
    EXPECT_EQ(Control<QDateTimeEdit>(d, "Tanggal")->date(), QDate(2022, 7, 1));
    EXPECT_EQ(d->Label(1)->text(), "BJabatanG");   // labels in alphabetical order

    auto* salary = Control<MaskEdBox>(d, "Salary");
    auto* wage = Control<MaskEdBox>(d, "WageDay");
    // A typed "x" stays in the box as typed, never dropped: the record keeps the salary.
    Enter(salary, QStringLiteral("1800000x"));
    EXPECT_EQ(salary->Text(), "1800000x");
    EXPECT_EQ(Field(d, "Salary").toDouble(), 1800000.0);
    Enter(salary, QStringLiteral("1800000"));
    Enter(wage, QStringLiteral("40000"));
    EXPECT_EQ(Field(d, "WageDay").toLong(), 40000);
    EXPECT_EQ(wage->Text(), "40000");
    Type(Control<QComboBox>(d, "Divisi")->lineEdit(), QStringLiteral("NOT-A-DIV"));
    Retype(Control(d, "NoJabatan"), QStringLiteral("J9"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Control(d, "NoJabatan")->text(), "J2");
    EXPECT_EQ(Stored("RiwayatJabatan", "Divisi", "NoJabatan = 'J2'").toString(), "NOT-A-DIV");
    EXPECT_EQ(Stored("RiwayatJabatan", "WageDay", "NoJabatan = 'J2'").toLong(), 40000);

    gMainForm->BringToFront(list);
    Click(QStringLiteral("New"));
    auto* n = Active<frmRiwayatJabatan>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(Control<MaskEdBox>(n, "TPhone")->Text(), "0");
    EXPECT_EQ(Control<QDateTimeEdit>(n, "LastUpdate")->date(), QDate(1899, 12, 30));
    Type(Control(n, "NoJabatan"), QStringLiteral("J4"));
    Type(Control(n, "EmployeeID"), QStringLiteral("E002"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Control(n, "EmployeeID")->text(), "E002");
    EXPECT_EQ(n->EnableAttributes(), DetailClean);

    gMainForm->BringToFront(list);
    SelectRows(grid, 1, 1);
    Click(QStringLiteral("Delete"));
    EXPECT_FALSE(Enabled("Form"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Count(QStringLiteral("RiwayatJabatan")), 3);
    EXPECT_EQ(Stored("RiwayatJabatan", "count(*)", "NoJabatan = 'J1'").toLong(), 0);
    EXPECT_EQ(boxes.Count(), 0);
}

// --- the employee-master list and screen ---

TEST_F(EmployeeScreens, MasterListEditsInPlaceAndTakesNewEmployeesInItsBlankRow)
{
    auto* list = OpenList<frmEmployeeMasterList>("EmployeeMaster");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->captionBar()->Caption(), "Record list of EmployeeMaster");
    DataEditGrid* grid = list->grid();
    ASSERT_EQ(grid->Rows(), 4);   // two employees and the new-record row
    const QStringList captions = Captions(grid);
    EXPECT_EQ(captions.mid(0, 6), (QStringList{"NIP", "Nama", "TglLahir", "Agama", "Kelamin", "Status"}));
    EXPECT_EQ(grid->FlexGrid()->columnWidth(0), ui::TwipsToPixelsX(1000));
    EXPECT_EQ(grid->FlexGrid()->columnWidth(1), ui::TwipsToPixelsX(2000));
    EXPECT_EQ(grid->Columns()[size_t(Column(grid, "EmpType") - 1)].ControlType, DataEditGrid::ctText);

    // A changed cell of a stored row, and a new employee in the blank row.
    TypeInCell(grid, 2, Column(grid, "Nama"), QStringLiteral("Sari Dewi"));
    EXPECT_EQ(list->EnableAttributes(), ListDirty);
    EXPECT_FALSE(Enabled("Form"));
    TypeInCell(grid, 3, Column(grid, "NIP"), QStringLiteral("E020"));
    EXPECT_EQ(grid->Rows(), 5);
    TypeInCell(grid, 3, Column(grid, "Nama"), QStringLiteral("Rudi"));
    TypeInCell(grid, 3, Column(grid, "GP"), QStringLiteral("1000000"));
    // A second new row, deleted before the save, is never written.
    TypeInCell(grid, 4, Column(grid, "NIP"), QStringLiteral("E021"));
    SelectRows(grid, 4, 4);
    Click(QStringLiteral("Delete"));
    Click(QStringLiteral("Save"));

    EXPECT_EQ(Stored("Employee", "Nama", "NIP = 'E002'").toString(), "Sari Dewi");
    EXPECT_EQ(Stored("Employee", "GP", "NIP = 'E020'").toDouble(), 1000000.0);
    EXPECT_EQ(Stored("Employee", "count(*)", "NIP = 'E021'").toLong(), 0);
    EXPECT_EQ(list->EnableAttributes(), ListClean);
    EXPECT_EQ(grid->Rows(), 5);

    EXPECT_EQ(boxes.Count(), 0);

    // Form on the blank row does nothing.
    grid->GotoRow(grid->Rows() - 1);
    Click(QStringLiteral("Form"));
    EXPECT_EQ(OpenWindows(), 1);
    EXPECT_EQ(boxes.Count(), 0);
}

// Employee Master, H05 (GP 2,500,000, card and pay check of his): his NIP typed over as H95
// with a new GP on the list's grid is refused in words as System > Employee refuses it;
// nothing is stored, his card and pay check stay his, and what the clerk typed stays on
// screen. His record's NIP box takes no key.
TEST_F(EmployeeScreens, ANipTypedOverOnEmployeeMasterIsRefusedInWordsAndNothingChanges)
{
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP) VALUES ('H05', 'Hendra', 'HRN', 2500000)"));
    Execute(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status) VALUES ('T20240102H05', 'H05', 'OUT')"));
    Execute(QStringLiteral("INSERT INTO Paycheck (EmployeeID, PayPeriod, NetIncome) VALUES ('H05', '202401', 2500000)"));
    const auto unchanged = [this] {
        EXPECT_EQ(Stored("Employee", "count(*)", "NIP = 'H95'").toLong(), 0);
        EXPECT_EQ(Stored("Employee", "Nama || ' ' || GP", "NIP = 'H05'").toString(), "Hendra 2500000.0");
        EXPECT_EQ(Stored("TimeCardHeader", "count(*)", "NIP = 'H05'").toLong(), 1);
        EXPECT_EQ(Stored("Paycheck", "count(*)", "EmployeeID = 'H05'").toLong(), 1);
    };
    const QString refusal = QStringLiteral("NIP H05 tidak bisa diubah. Buat karyawan baru dengan NIP H95.");

    const auto rowOfH05 = [](DataEditGrid* grid) {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 1) == QLatin1String("H05"))
                return r;
        return 0;
    };
    auto* list = OpenList<frmEmployeeMasterList>("EmployeeMaster");
    ASSERT_NE(list, nullptr);
    DataEditGrid* grid = list->grid();
    const int row = rowOfH05(grid);
    ASSERT_GT(row, 0);
    TypeInCell(grid, row, 1, QStringLiteral("H95"));
    TypeInCell(grid, row, Column(grid, "GP"), QStringLiteral("2600000"));
    Click(QStringLiteral("Save"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, refusal);
    unchanged();
    EXPECT_EQ(grid->TextMatrix(row, 1), "H95");
    EXPECT_EQ(list->EnableAttributes(), ListDirty);
    CloseAll();
    boxes.ClearCalls();

    list = OpenList<frmEmployeeMasterList>("EmployeeMaster");
    ASSERT_NE(list, nullptr);
    // On his record the NIP box takes no key: a stored employee's NIP is shown, never typed.
    auto* m = OpenRow<frmEmployeeMaster>(list, rowOfH05(list->grid()));
    ASSERT_NE(m, nullptr);
    Retype(Control(m, "NIP"), QStringLiteral("H95"));
    EXPECT_EQ(Control(m, "NIP")->text(), "H05");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(EmployeeScreens, MasterScreenShowsTheEmployeesChildListsAndLookups)
{
    auto* list = OpenList<frmEmployeeMasterList>("EmployeeMaster");
    auto* d = OpenRow<frmEmployeeMaster>(list, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->captionBar()->Caption(), "EmployeeMaster");
    EXPECT_EQ(d->EnableAttributes(), DetailClean);
    QTabWidget* tabs = d->TabStrip();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->objectName(), "tabListview");
    ASSERT_EQ(tabs->count(), 6);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Potongan");
    EXPECT_EQ(tabs->tabText(5), "Riwayat Jabatan");
    EXPECT_EQ(Control(d, "NIP")->text(), "E001");
    EXPECT_EQ(Control<MaskEdBox>(d, "BJabatanG")->parentWidget()->objectName(), "pagePotongan");
    EXPECT_EQ(Control<MaskEdBox>(d, "TMakan")->Text(), "25000.5");

    // The three grids: the employee's own pay checks, cards and history, nobody else's.
    const struct {
        int index;
        int columns;
        int rows;
        const char* firstCaption;
    } grids[] = {{0, Paycheck::Definition().FieldCount(), 2, "PaycheckNo"},   // every column of the pay check
                 {1, 11, 1, "Id"},
                 {2, 24, 2, "EmployeeID"}};   // the cards with their Origin
    for (const auto& g : grids) {
        DataEditGrid* grid = d->ChildGrid(g.index);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(Captions(grid).size(), g.columns) << g.index;
        EXPECT_EQ(grid->Rows(), g.rows + 2) << g.index;   // captions, rows, new-record row
        EXPECT_EQ(grid->TextMatrix(0, 1), g.firstCaption) << g.index;
    }
    EXPECT_EQ(d->ChildGrid(1)->TextMatrix(1, 2), "T20240102E001");
    EXPECT_EQ(QStringList({d->ChildGrid(2)->TextMatrix(1, 2), d->ChildGrid(2)->TextMatrix(2, 2)}),
              (QStringList{"J1", "J3"}));
    d->ChildGrid(0)->GotoRow(1);
    EXPECT_EQ(d->ChildGrid(0)->ActiveEditor(), nullptr);

    // The lookup lists, as the tables give them; a code with "|" is two items.
    const struct {
        const char* field;
        QStringList items;
    } lookups[] = {
        {"Agama", {"Islam", "Kristen"}},
        {"Kelamin", {"L", "P"}},
        {"Dept", {"FIN", "HRD", "A", "B"}},
        {"Divisi", {"D1"}},
        {"Position", {"P1", "P2"}},
    };
    for (const auto& l : lookups) {
        auto* box = Control<QComboBox>(d, l.field);
        ASSERT_NE(box, nullptr) << l.field;
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        EXPECT_EQ(items, l.items) << l.field;
    }
    EXPECT_EQ(Control<QComboBox>(d, "Dept")->currentText(), "FIN");

    // Dept takes a code of its list, typed in any letter case or chosen; any other text is
    // refused by name when the box is left, stays as typed, and the record keeps its own.
    auto* dept = Control<QComboBox>(d, "Dept");
    Type(dept->lineEdit(), QStringLiteral("XYZ"));
    Leave(d, dept, "Nama");
    QApplication::processEvents();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Dept: kode \"XYZ\" tidak terdaftar.")));
    EXPECT_EQ(dept->currentText(), "XYZ");
    EXPECT_EQ(Field(d, "Dept").toString(), "FIN");
    Type(dept->lineEdit(), QStringLiteral("hrd"));
    EXPECT_EQ(Field(d, "Dept").toString(), "HRD");
    EXPECT_EQ(d->EnableAttributes(), DetailDirty);
    dept->setCurrentIndex(0);
    emit dept->activated(0);
    EXPECT_EQ(Field(d, "Dept").toString(), "FIN");
    boxes.ClearCalls();
    // Agama likewise: a religion that is no row of its table is refused.
    auto* agama = Control<QComboBox>(d, "Agama");
    agama->lineEdit()->selectAll();
    QTest::keyClicks(agama->lineEdit(), QStringLiteral("Hindu"));
    EXPECT_EQ(Field(d, "Agama").toString(), "Islam");
    agama->lineEdit()->selectAll();
    QTest::keyClicks(agama->lineEdit(), QStringLiteral("kristen"));
    EXPECT_EQ(Field(d, "Agama").toString(), "Kristen");
    // RateOT is a Double here and keeps its fraction.
    Enter(Control<MaskEdBox>(d, "RateOT"), QStringLiteral("12.5"));
    EXPECT_EQ(Field(d, "RateOT").toDouble(), 12.5);

    // Cancel: the snapshot's fields, the grids still filled from the database.
    CancelChanges();
    EXPECT_EQ(dept->currentText(), "FIN");
    EXPECT_EQ(agama->currentText(), "Islam");
    EXPECT_EQ(d->ChildGrid(0)->Rows(), 4);
    Click(QStringLiteral("Refresh"));
    EXPECT_EQ(d->ChildGrid(0)->Rows(), 4);

    // Save writes the employee and reloads the grids from the database.
    agama->lineEdit()->selectAll();
    QTest::keyClicks(agama->lineEdit(), QStringLiteral("kristen"));
    Execute(QStringLiteral("INSERT INTO RiwayatJabatan (EmployeeID, NoJabatan) VALUES ('E001', 'J5')"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Stored("Employee", "Agama", "NIP = 'E001'").toString(), "Kristen");
    EXPECT_EQ(agama->currentText(), "Kristen");
    EXPECT_EQ(d->ChildGrid(2)->Rows(), 5);
    EXPECT_EQ(d->EnableAttributes(), DetailClean);
    EXPECT_EQ(boxes.Count(), 0);
}

// The child grids are for looking only: a key typed on one, even on its new-record row,
// writes nothing into the child list and leaves the screen as it was.
TEST_F(EmployeeScreens, KeyTypedIntoAChildGridChangesNothing)
{
    auto* d = OpenRow<frmEmployeeMaster>(OpenList<frmEmployeeMasterList>("EmployeeMaster"), 2);
    ASSERT_NE(d, nullptr);
    d->TabStrip()->setCurrentIndex(3);
    DataEditGrid* pay = d->ChildGrid(0);
    ASSERT_EQ(pay->Rows(), 3);   // one pay check of E002
    QTableView* view = pay->FlexGrid();
    QApplication::setActiveWindow(gMainForm);
    view->setFocus();
    for (int row : {0, 1}) {   // a stored pay check, the new-record row
        view->setCurrentIndex(view->model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_Q);
        EXPECT_EQ(pay->ActiveEditor(), nullptr);
    }
    EXPECT_TRUE(pay->TextMatrix(2, 1).isEmpty());
    EXPECT_EQ(pay->Rows(), 3);
    EXPECT_EQ(d->EnableAttributes(), DetailClean);
    EXPECT_EQ(Count(QStringLiteral("Paycheck")), 3);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(EmployeeScreens, NewMasterEmployeeWithEmptyGridsIsSaved)
{
    Execute(QStringLiteral("DELETE FROM Departments"));
    OpenList<frmEmployeeMasterList>("EmployeeMaster");
    Click(QStringLiteral("New"));
    auto* d = Active<frmEmployeeMaster>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Control<QComboBox>(d, "Dept")->count(), 0);   // an empty table lists nothing
    EXPECT_EQ(Control<QComboBox>(d, "Position")->count(), 2);
    EXPECT_TRUE(Control<QComboBox>(d, "Position")->currentText().isEmpty());
    EXPECT_EQ(Control<MaskEdBox>(d, "GP")->Text(), "0");
    EXPECT_EQ(Control<QDateTimeEdit>(d, "TglLahir")->date(), QDate(1899, 12, 30));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d->ChildGrid(i)->Rows(), 2) << i;
        EXPECT_EQ(d->ChildGrid(i)->TextMatrix(0, 1).isEmpty(), false) << i;
    }
    EXPECT_EQ(d->EnableAttributes(), DetailClean);
    Type(Control(d, "NIP"), QStringLiteral("E030"));
    Type(Control(d, "Nama"), QStringLiteral("Tono"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Stored("Employee", "Nama", "NIP = 'E030'").toString(), "Tono");
    EXPECT_EQ(Control(d, "NIP")->text(), "E030");
    EXPECT_EQ(d->ChildGrid(2)->Rows(), 2);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(EmployeeScreens, MasterFilledByKeysStoresNIPAndGPAsTyped)
{
    OpenList<frmEmployeeMasterList>("EmployeeMaster");
    QApplication::setActiveWindow(gMainForm);
    Press(Qt::Key_N, Qt::ControlModifier);
    auto* d = Active<frmEmployeeMaster>();
    ASSERT_NE(d, nullptr);
    QTabWidget* pages = d->TabStrip();
    const auto page = [pages] { return pages->tabText(pages->currentIndex()); };
    EXPECT_EQ(page(), "Potongan");
    ASSERT_EQ(FocusedField(d), "NIP");
    Keys(QStringLiteral("E009"));
    Press(Qt::Key_Tab);
    Keys(QStringLiteral("Wati"));
    for (int i = 0; i < 20 && FocusedField(d) != "EmpType"; ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(FocusedField(d), "EmpType");
    Keys(QStringLiteral("BLN"));
    // Tab goes on into the first page a clerk fills, Ctrl+PgDn to the next page's first field.
    Press(Qt::Key_Tab);
    EXPECT_EQ(page(), "Umum");
    EXPECT_EQ(FocusedField(d), "TglLahir");
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(page(), "Pendapatan");
    ASSERT_EQ(FocusedField(d), "GP");
    Keys(QStringLiteral("3500000"));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : "");
    EXPECT_EQ(Stored("Employee", "GP", "NIP = 'E009'").toDouble(), 3500000.0);
    EXPECT_EQ(Stored("Employee", "Nama", "NIP = 'E009'").toString(), "Wati");
    EXPECT_EQ(Stored("Employee", "EmpType", "NIP = 'E009'").toString(), "BLN");
    EXPECT_EQ(Count(QStringLiteral("Employee")), 3);

    // Ctrl+PgUp turns back; Tab from a page's last field shows the next page and goes to its
    // first field; from the last page's last field it comes round to Nama, never to the
    // stored key, which cannot be typed over.
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(page(), "Umum");
    EXPECT_EQ(FocusedField(d), "TglLahir");
    QStringList walk;
    for (int i = 0; i < 80 && !walk.contains(FocusedField(d)); ++i) {
        walk << FocusedField(d);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(!pages->isAncestorOf(focus) || pages->currentWidget()->isAncestorOf(focus)) << walk.back().toStdString();
        Press(Qt::Key_Tab);
    }
    EXPECT_FALSE(walk.contains("NIP")) << walk.join('|').toStdString();
    EXPECT_EQ(walk.indexOf("GP"), walk.indexOf("AccountInfo") + 1) << walk.join('|').toStdString();
    EXPECT_EQ(walk.indexOf("BJabatanG"), walk.indexOf("TLain") + 1) << walk.join('|').toStdString();
    EXPECT_EQ(walk.indexOf("Nama"), walk.indexOf("BLain") + 1) << walk.join('|').toStdString();
    EXPECT_EQ(walk.size(), 33) << walk.join('|').toStdString();
    QTest::mouseClick(Control(d, "NIP"), Qt::LeftButton);
    Keys(QStringLiteral("X"));
    Press(Qt::Key_Delete);
    EXPECT_EQ(Control(d, "NIP")->text(), "E009");
    EXPECT_EQ(d->EnableAttributes(), DetailClean);
}

// A picture of the master screen with rows, taken when EMPLOYEE_MASTER_SCREENSHOT names
// the file to write.
TEST_F(EmployeeScreens, APayTypeTypedWithBlanksIsStoredAsTheCodeItNamesAndOneOfNoCodeIsRefused)
{
    OpenList<frmEmployeeMasterList>("EmployeeMaster");
    QApplication::setActiveWindow(gMainForm);
    Press(Qt::Key_N, Qt::ControlModifier);
    auto* d = Active<frmEmployeeMaster>();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(FocusedField(d), "NIP");
    Keys(QStringLiteral("E010"));
    Press(Qt::Key_Tab);
    Keys(QStringLiteral("Wati"));
    const auto toPayType = [&] {
        for (int i = 0; i < 20 && FocusedField(d) != "EmpType"; ++i)
            Press(Qt::Key_Tab);
        ASSERT_EQ(FocusedField(d), "EmpType");
    };
    toPayType();
    Keys(QStringLiteral(" mgn "));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().prompt.toStdString() : "");
    EXPECT_EQ(Stored("Employee", "EmpType", "NIP = 'E010'").toString(), "MGN");

    // "Harian" names no pay type: refused in words, the stored code kept.
    toPayType();
    Press(Qt::Key_A, Qt::ControlModifier);
    Keys(QStringLiteral("Harian"));
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Tipe karyawan (EmpType) 'Harian' tidak ada di Daftar Employee Type. Pilih kodenya dari "
                                   "daftar (HRN harian, MGN mingguan, BLN bulanan).");
    EXPECT_EQ(Stored("Employee", "EmpType", "NIP = 'E010'").toString(), "MGN");
}

TEST_F(EmployeeScreens, AHireDateTypedAfterThePresenceRunTakesAwayItsCardsBeforeIt)
{
    // H10 (HRN, 150,000 a day, 15,000 meal) had no hire date when the presence run made his
    // 31 cards of March 2026, 08:00-17:00 each: 4,650,000 + 465,000 meal.
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan) VALUES "
                           "('H10', 'Hendra', 'HRN', 150000, 20000, 15000)"));
    PresenceRun("H10", "202603", QDate(2026, 3, 1), QDate(2026, 3, 31));
    const auto march = [] {
        const cardstore::CardSums sums =
            cardstore::EmployeeCardSums(*gConnect->ConnnectionObject(), "H10", "T20260301", "T20260331");
        return QStringLiteral("%1 + meal %2").arg(sums.salary, 0, 'f', 0).arg(sums.meal, 0, 'f', 0);
    };
    ASSERT_EQ(march(), "4650000 + meal 465000");

    // His hire date typed, 15 March, and saved with the clerk's Yes: 15-31 March is 17 days,
    // 17 x 150,000 = 2,550,000 and 255,000 meal; the cards of 1-14 March are gone.
    auto* d = OpenRow<frmEmployee>(OpenList<frmEmployeeList>("Employee"), 3);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Field(d, "NIP").toString(), "H10");
    auto* picker = Control<QDateTimeEdit>(d, "HiredDate");
    Focus(picker);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3/15/2026"));
    // The question names the 14 days before it, No the default; the clerk answers Yes: the
    // days were never his.
    boxes.Queue(ui::vbYes);
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Calls()[0].prompt,
              "NIP H10: 14 kartu sebelum tanggal masuk 15/03/2026 belum dibayar slip gaji: 01/03/2026 - 14/03/2026.\n\n"
              "Ya: hari-hari itu bukan hari kerjanya; kartu buatan Generate Data Absen di hari-hari itu dihapus, dan "
              "Generate Slip Gaji tidak membayarnya.\nTidak: kartunya tetap (masa kerja sebelumnya dengan NIP yang sama), "
              "dan Generate Slip Gaji membayarnya seperti tertulis di kartu.\nCancel: tanggal masuk tidak disimpan.");
    EXPECT_EQ(boxes.Calls()[0].buttons, int(ui::vbYesNoCancel + ui::vbQuestion + ui::vbDefaultButton2));
    EXPECT_EQ(boxes.Last().prompt, "Tanggal masuk NIP H10 15/03/2026 disimpan: 14 kartu buatan Generate Data Absen sebelum "
                                   "tanggal itu dihapus (01/03/2026 - 14/03/2026); Generate Slip Gaji tidak membayar "
                                   "hari-hari itu.");
    EXPECT_EQ(Stored("Employee", "HiredDate", "NIP = 'H10'").toStorageDateText(), "2026-03-15 00:00:00");
    EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader where NIP = 'H10'")).toLong(), 17);
    EXPECT_EQ(march(), "2550000 + meal 255000");
}

// H10 (HRN, 150,000 a day) has March's presence cards but 12 March's (deleted: absent that
// day), 30 cards. His hire date typed, 15 March: the question names the 13 cards before it
// (1-11 and 13-14 March). While the box shows, a card of his appears on 12 March: he punches in
// at the terminal, or Generate Data Absen run at another desk makes the day's card. Yes: the 13
// named cards go; the one that came after the question stays and is named after the save:
// 17 cards of 15-31 March + 1 = 18.
class EmployeeScreensEitherCard : public EmployeeScreens, public ::testing::WithParamInterface<bool> {};

TEST_P(EmployeeScreensEitherCard, AHireDatesYesTakesOnlyTheCardsItsQuestionNamed)
{
    struct Case {
        const char* name;
        std::function<void()> appears;
    };
    const Case cases[] = {
        {"punched at the terminal",
         [] {
             cardstore::Inputs inputs(*gConnect->ConnnectionObject());
             const cardstore::PunchVerdict v = cardstore::ClockIn(
                 inputs, {QStringLiteral("H10"), QStringLiteral("T20260312"),
                          cardrule::MomentOf(QDateTime(QDate(2026, 3, 12), QTime(7, 58)))});
             ASSERT_TRUE(v.written) << v.message.toStdString();
         }},
        {"made by Generate Data Absen",
         [] {
             cardstore::Inputs inputs(*gConnect->ConnnectionObject());
             ASSERT_TRUE(cardstore::MakeCard(inputs, cardstore::NewCard{"H10", QDate(2026, 3, 12), 8 * 3600, 17 * 3600,
                                                                        "", "OUT"}));
         }},
    };
    const Case& c = cases[GetParam() ? 0 : 1];
    {
        SCOPED_TRACE(c.name);
        Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan) VALUES "
                               "('H10', 'Hendra', 'HRN', 150000, 20000, 15000)"));
        PresenceRun("H10", "202603", QDate(2026, 3, 1), QDate(2026, 3, 31));
        {
            cardstore::Inputs inputs(*gConnect->ConnnectionObject());
            cardstore::DeleteCard(inputs, QStringLiteral("T20260312H10"));
        }
        ASSERT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader where NIP = 'H10'")).toLong(), 30);

        auto* d = OpenRow<frmEmployee>(OpenList<frmEmployeeList>("Employee"), 3);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(Field(d, "NIP").toString(), "H10");
        auto* picker = Control<QDateTimeEdit>(d, "HiredDate");
        Focus(picker);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3/15/2026"));
        std::vector<ui::MsgBoxCall> calls;
        const ui::MsgBoxResponder before = ui::SetMsgBoxResponder([&](const ui::MsgBoxCall& call) {
            calls.push_back(call);
            if (call.prompt.startsWith(QLatin1String("NIP H10: "))) {
                c.appears();
                return int(ui::vbYes);
            }
            return ui::DefaultAnswer(call.buttons);
        });
        Press(Qt::Key_S, Qt::ControlModifier);
        ui::SetMsgBoxResponder(before);

        QStringList prompts;
        for (const auto& call : calls)
            prompts << call.prompt;
        ASSERT_GE(calls.size(), 2u) << prompts.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(calls[0].prompt.startsWith(QLatin1String("NIP H10: 13 kartu sebelum tanggal masuk 15/03/2026")))
            << calls[0].prompt.toStdString();
        EXPECT_EQ(Stored("Employee", "HiredDate", "NIP = 'H10'").toStorageDateText(), "2026-03-15 00:00:00");
        EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader where NIP = 'H10'")).toLong(), 18);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from TimeCardHeader where TCID = 'T20260312H10'")).toLong(), 1);
        EXPECT_TRUE(prompts.join(QLatin1Char('\n')).contains(
            QStringLiteral("Tanggal masuk NIP H10 15/03/2026 disimpan: 13 kartu buatan Generate Data Absen sebelum tanggal "
                           "itu dihapus")))
            << prompts.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(prompts.join(QLatin1Char('\n')).contains(
            QStringLiteral("Tanggal masuk NIP H10 15/03/2026 disimpan. Yang dibuat setelah pertanyaannya ditampilkan "
                           "tidak ikut dihapus (pertanyaan itu tidak menyebutnya) dan tetap disimpan: kartu absen "
                           "T20260312H10.")))
            << prompts.join(QStringLiteral("\n---\n")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BothCards, EmployeeScreensEitherCard, ::testing::Bool());

// November 2026's presence run is made (H01's cards, by Generate Data Absen), its payroll
// run not yet. Three late hires, daily at 140,000 and hired 1 November, are entered at the
// three doors that make an employee: 5005 by keys in Employee Master, 5006 in System >
// Employee, 5007 in the Employee Master list's blank row. Each save names his 30 days of
// November (1-30 November) that have no card yet, in the same words: 30 x 140,000 =
// 4,200,000 the run would otherwise leave unpaid.
TEST_F(EmployeeScreens, ALateHireIsToldHisDaysWithoutCardsWhicheverDoorEntersHim)
{
    Execute(QStringLiteral("INSERT INTO Employee (NIP, Nama, EmpType, GP, RateOT, TMakan, HiredDate) VALUES "
                           "('H01', 'Hadi', 'HRN', 140000, 20000, 15000, '2019-04-01 00:00:00')"));
    PresenceRun("H01", "202611", QDate(2026, 11, 1), QDate(2026, 11, 30));
    const auto told = [this](const char* nip) {
        QStringList prompts;
        for (const auto& call : boxes.Calls())
            prompts << call.prompt;
        boxes.ClearCalls();
        const QString all = prompts.join(QLatin1Char('\n'));
        EXPECT_EQ(prompts.size(), 1) << all.toStdString();
        EXPECT_TRUE(all.startsWith(QStringLiteral("Karyawan baru NIP %1 disimpan (tanggal masuk 01/11/2026): 30 hari periode "
                                                  "202611 belum punya kartu absen NIP %1, jadi belum dibayar: 01/11/2026 - "
                                                  "30/11/2026.")
                                       .arg(QLatin1String(nip))))
            << all.toStdString();
        const QByteArray his = QStringLiteral("NIP = '%1'").arg(QLatin1String(nip)).toLatin1();
        EXPECT_EQ(Stored("Employee", "EmpType || ' ' || GP", his.constData()).toString(), "HRN 140000.0");
    };

    // Employee Master, as the clerk types: NIP, name, down to the hire date and pay type, then
    // the wage on its page.
    OpenList<frmEmployeeMasterList>("EmployeeMaster");
    QApplication::setActiveWindow(gMainForm);
    Press(Qt::Key_N, Qt::ControlModifier);
    auto* master = Active<frmEmployeeMaster>();
    ASSERT_NE(master, nullptr);
    ASSERT_EQ(FocusedField(master), "NIP");
    Keys(QStringLiteral("5005"));
    Press(Qt::Key_Tab);
    Keys(QStringLiteral("Joko"));
    for (int i = 0; i < 20 && FocusedField(master) != "HiredDate"; ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(FocusedField(master), "HiredDate");
    Keys(QStringLiteral("11/1/2026"));
    Press(Qt::Key_Tab);
    ASSERT_EQ(FocusedField(master), "EmpType");
    Keys(QStringLiteral("HRN"));
    Press(Qt::Key_Tab);
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(FocusedField(master), "GP");
    Keys(QStringLiteral("140000"));
    Press(Qt::Key_S, Qt::ControlModifier);
    told("5005");
    EXPECT_EQ(Stored("Employee", "HiredDate", "NIP = '5005'").toStorageDateText(), "2026-11-01 00:00:00");

    // System > Employee.
    frmEmployee* employee = NewEmployee();
    ASSERT_NE(employee, nullptr);
    Type(Control(employee, "NIP"), QStringLiteral("5006"));
    Type(Control(employee, "Nama"), QStringLiteral("Tono"));
    Type(Control<QComboBox>(employee, "EmpType")->lineEdit(), QStringLiteral("HRN"));
    Type(Control<MaskEdBox>(employee, "GP"), QStringLiteral("140000"));
    Control<QDateTimeEdit>(employee, "HiredDate")->setDate(QDate(2026, 11, 1));
    Click(QStringLiteral("Save"));
    told("5006");

    // The master list's blank row.
    auto* list = OpenList<frmEmployeeMasterList>("EmployeeMaster");
    DataEditGrid* grid = list->grid();
    const int blank = grid->Rows() - 1;
    TypeInCell(grid, blank, Column(grid, "NIP"), QStringLiteral("5007"));
    TypeInCell(grid, blank, Column(grid, "Nama"), QStringLiteral("Wawan"));
    TypeInCell(grid, blank, Column(grid, "EmpType"), QStringLiteral("HRN"));
    TypeInCell(grid, blank, Column(grid, "GP"), QStringLiteral("140000"));
    QTableView* view = grid->FlexGrid();
    const QModelIndex hired = view->model()->index(blank - 1, Column(grid, "HiredDate") - 1);
    view->scrollTo(hired);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(hired).center());
    auto* picker = qobject_cast<QDateTimeEdit*>(grid->ActiveEditor());
    ASSERT_NE(picker, nullptr);
    QTest::keyClicks(picker, QStringLiteral("11/1/2026"));
    Click(QStringLiteral("Save"));
    told("5007");
}

TEST_F(EmployeeScreens, MasterScreenPicture)
{
    const QString file = qEnvironmentVariable("EMPLOYEE_MASTER_SCREENSHOT");
    if (file.isEmpty())
        GTEST_SKIP() << "no picture asked for";
    gMainForm->resize(1100, 760);
    gMainForm->show();
    auto* d = OpenRow<frmEmployeeMaster>(OpenList<frmEmployeeMasterList>("EmployeeMaster"), 1);
    ASSERT_NE(d, nullptr);
    d->frameWindow()->showMaximized();
    d->TabStrip()->setCurrentIndex(5);
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
    EXPECT_TRUE(gMainForm->grab().save(file));
}

} // namespace

// --- what is typed is what is stored ---

TEST_F(EmployeeScreens, DateTypedMonthDayYearIsStoredHoweverTheBoxWasEntered)
{
    auto* d = OpenRow<frmEmployee>(OpenList<frmEmployeeList>("Employee"), 1);
    ASSERT_NE(d, nullptr);
    auto* picker = Control<QDateTimeEdit>(d, "TglLahir");
    auto* text = picker->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    const struct {
        const char* how;
        std::function<void()> enter;
    } ways[] = {
        {"Tab", [&] {
             Focus(Control(d, "HP"));
             QTest::keyClick(Control(d, "HP"), Qt::Key_Tab);
         }},
        {"click in the year", [&] {
             Focus(Control(d, "HP"));
             QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() * 2 / 3, text->height() / 2));
         }},
        {"all selected", [&] {
             Focus(picker);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        QApplication::setActiveWindow(gMainForm);
        way.enter();
        ASSERT_TRUE(picker->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6/3/2024"));   // 3 June 2024
        EXPECT_EQ(picker->date(), QDate(2024, 6, 3));
        Click(QStringLiteral("Save"));
        EXPECT_EQ(Stored("Employee", "TglLahir", "NIP = 'E001'").toStorageDateText(), "2024-06-03 00:00:00");
        EXPECT_EQ(picker->date(), QDate(2024, 6, 3));
        Execute(QStringLiteral("UPDATE Employee SET TglLahir = '1990-05-17 00:00:00' WHERE NIP = 'E001'"));
        Click(QStringLiteral("Refresh"));
    }
    EXPECT_EQ(boxes.Count(), 0);

    // What is no date is refused when the box is left; the box shows its date again.
    Focus(picker);
    QTest::keyClicks(picker, QStringLiteral("13/45/2024"));
    Focus(Control(d, "Nama"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().prompt.startsWith(QStringLiteral("Tanggal tidak valid: 13/45/2024")))
        << boxes.Last().prompt.toStdString();
    EXPECT_EQ(picker->date(), QDate(1990, 5, 17));
    EXPECT_EQ(text->text(), "5/17/1990");
    EXPECT_EQ(d->EnableAttributes(), DetailClean);

    // An unrelated save leaves an empty date empty.
    Execute(QStringLiteral("UPDATE Employee SET TglLahir = NULL WHERE NIP = 'E001'"));
    Click(QStringLiteral("Refresh"));
    Retype(Control(d, "Telpon"), QStringLiteral("021-777"));
    Click(QStringLiteral("Save"));
    EXPECT_TRUE(Stored("Employee", "TglLahir", "NIP = 'E001'").isNull());
}

TEST_F(EmployeeScreens, NewRecordsCalendarOpensOnTodaysMonth)
{
    OpenList<frmEmployeeList>("Employee");
    Click(QStringLiteral("New"));
    auto* d = Active<frmEmployee>();
    ASSERT_NE(d, nullptr);
    auto* picker = Control<DTPicker>(d, "HiredDate");
    ASSERT_NE(picker, nullptr);
    QApplication::setActiveWindow(gMainForm);
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
    ASSERT_TRUE(picker->calendarWidget()->isVisible());
    EXPECT_EQ(picker->calendarWidget()->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(picker->calendarWidget()->monthShown(), QDate::currentDate().month());
    QTest::keyClick(picker->calendarWidget(), Qt::Key_Escape);
}

TEST_F(EmployeeScreens, DateTypedIntoAGridCellIsStored)
{
    auto* list = OpenList<frmEmployeeMasterList>("EmployeeMaster");
    DataEditGrid* grid = list->grid();
    QTableView* view = grid->FlexGrid();
    const QModelIndex cell = view->model()->index(0, Column(grid, "TglLahir") - 1);
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    auto* picker = qobject_cast<QDateTimeEdit*>(grid->ActiveEditor());
    ASSERT_NE(picker, nullptr);
    QTest::keyClicks(picker, QStringLiteral("6/3/2024"));
    Click(QStringLiteral("Save"));
    EXPECT_EQ(Stored("Employee", "TglLahir", "NIP = 'E001'").toStorageDateText(), "2024-06-03 00:00:00");
    EXPECT_EQ(grid->TextMatrix(1, Column(grid, "TglLahir")), "6/3/2024");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(EmployeeScreens, EmployeeWithoutNIPIsRefusedAndKeepsItsEdits)
{
    auto* d = NewEmployee();
    ASSERT_NE(d, nullptr);
    Type(Control(d, "Nama"), QStringLiteral("Wati"));
    Focus(Control(d, "Nama"));
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, "Kolom berikut harus diisi:\r\nNIP");
    EXPECT_EQ(Count(QStringLiteral("Employee")), 2);
    EXPECT_EQ(Control(d, "Nama")->text(), "Wati");
    EXPECT_EQ(d->EnableAttributes(), DetailDirty);
    // The focus is in the field the message names: what is typed next goes there.
    EXPECT_EQ(FocusedField(d), "NIP");
    Keys(QStringLiteral("E011"));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Stored("Employee", "Nama", "NIP = 'E011'").toString(), "Wati");
}

TEST_F(EmployeeScreens, MasterScreenCancelKeepsItsChildGridsFilled)
{
    auto* d = OpenRow<frmEmployeeMaster>(OpenList<frmEmployeeMasterList>("EmployeeMaster"), 1);
    ASSERT_NE(d, nullptr);
    QStringList before;
    for (int i = 0; i < 3; ++i)
        before << QString::number(d->ChildGrid(i)->Rows()) + QLatin1Char(':') + d->ChildGrid(i)->TextMatrix(1, 2);
    // E001 has two pay checks, one card and two history entries, each grid with its blank row.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d->ChildGrid(i)->Rows(), (QList<int>{4, 3, 4}).at(i)) << i;
    Retype(Control(d, "Nama"), QStringLiteral("Budi X"));
    CancelChanges();
    EXPECT_EQ(Control(d, "Nama")->text(), "Budi");
    QStringList after;
    for (int i = 0; i < 3; ++i)
        after << QString::number(d->ChildGrid(i)->Rows()) + QLatin1Char(':') + d->ChildGrid(i)->TextMatrix(1, 2);
    EXPECT_EQ(after, before);
    EXPECT_EQ(boxes.Count(), 0);
}
