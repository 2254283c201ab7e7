#pragma once
// Fixture of the screen tests: the shell fixture's main window, toolbar router and menu
// tree over a fresh DATA.mdb connected through the program's Connect object, with no
// loading pause and every message box recorded and answered. Helpers click toolbar buttons, type into
// controls and answer the modal dialogs that a command opens.

#include "Employee.h"
#include "ado/connection.h"
#include "automation/factory.h"
#include "Connect.h"
#include "Globals.h"
#include "kit/base/connection.h"
#include "kit/captionbar/captionbar.h"
#include "kit/grid/DataEditGrid.h"
#include "kit/grid/GridShell.h"
#include "kit/menutree/menutree.h"
#include "kit/screens/detailscreen.h"
#include "kit/screens/fieldcontrols.h"
#include "kit/screens/listscreen.h"
#include "kit/toolbar/ctoolbar.h"
#include "kit/toolbar/toolbarcontrol.h"
#include "shell/frmmain.h"
#include "shell/global.h"
#include "shell/menudispatch.h"
#include "shell/menuentries.h"
#include "test_shell_support.h"
#include "testdb.h"
#include "ui/msgbox.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include "variant/amount.h"

#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace screentest {

// A daily-paid employee (HRN) as a clerk enters him in the employee screen: his NIP, name,
// tax status and a day's pay, and his hire date when `hired` is a date. The caller adds what
// else he has and saves.
inline void DailyEntered(Employee& e, const QString& nip, const QString& name, const QString& status, double gp,
                         const QDate& hired = QDate())
{
    e.SetNIP(nip);
    e.SetNama(name);
    e.SetStatus(status);
    e.SetEmpType(QStringLiteral("HRN"));
    e.SetGP(gp);
    if (hired.isValid())
        e.SetHiredDate(variant::DateSerial(hired.year(), hired.month(), hired.day()));
}

// Answers the next modal dialog (find or pick) once it shows. The watch ends when it has
// answered; deleting the timer ends it before.
inline QPointer<QTimer> WhenDialogShows(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
    return timer;
}

// Every box shown for real while it lives (the recording responder set aside), as the clerk
// sees it: the focus leaves the window for the box and comes back when it closes. Each box is
// answered by its Yes button, or by OK where it has no Yes, or by the keys given for it in
// turn (Qt::Key_Escape, Qt::Key_Return; 0 for Yes or OK); Said() lists their texts in turn.
class RealBoxes {
public:
    explicit RealBoxes(std::vector<int> keys = {}) : m_recording(ui::SetMsgBoxResponder({})), m_keys(std::move(keys))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            for (QWidget* w : QApplication::topLevelWidgets())
                if (!box && qobject_cast<QMessageBox*>(w) && w->isVisible())
                    box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                return;
            if (box != m_answered) {
                m_answered = box;
                m_said << box->text();
            }
            // A key the box did not take yet (a busy machine shows it late) is pressed again.
            if (m_said.size() <= int(m_keys.size()) && m_keys[size_t(m_said.size() - 1)] != 0) {
                QWidget* at = box->focusWidget() ? box->focusWidget() : box;
                QTest::keyClick(at, Qt::Key(m_keys[size_t(m_said.size() - 1)]));
                return;
            }
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
        });
        m_timer.start();
    }
    ~RealBoxes() { ui::SetMsgBoxResponder(m_recording); }
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;
    const QStringList& Said() const { return m_said; }

private:
    ui::MsgBoxResponder m_recording;
    std::vector<int> m_keys;
    QTimer m_timer;
    QPointer<QMessageBox> m_answered;
    QStringList m_said;
};

// What the screens enable (EnableAttributes): a list and a detail screen with nothing
// changed, a list and a detail screen with changes not yet stored.
// A list without a print command shows Print disabled (the pay-check list, which prints,
// enables 4588 and 4254).
constexpr int32_t ListClean = 4588 & ~0x1000;
constexpr int32_t ListDirty = 4254 & ~0x1000;
constexpr int32_t DetailClean = 192;
constexpr int32_t DetailDirty = 146;

class ScreenFixture : public ShellFixture {
protected:
    // Keys as the clerk presses them, to the popup open or else to whatever has the focus,
    // and what they set off run.
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    // A key to whatever has the focus, or to the main window when no widget has it, and what
    // it sets off run.
    static void PressInMainWindow(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : gMainForm;
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    static void Keys(const QString& text)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QApplication::processEvents();
    }
    // The field whose control holds the focus widget.
    static QString FocusedField(DetailScreen* d)
    {
        for (QWidget* w = QApplication::focusWidget(); w && w != d; w = w->parentWidget())
            if (!w->objectName().isEmpty() && d->FieldControl(w->objectName()) == w)
                return w->objectName();
        return QString();
    }
    // The main window large, in front and active, so that keys reach the widget with the focus.
    static void MainWindowInFront()
    {
        gMainForm->resize(1200, 900);
        gMainForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(gMainForm));
    }
    void SetUp() override
    {
        ASSERT_TRUE(db.isValid());
        gConnect = automation::CreateObjectAs<rekamor::Connect>(QStringLiteral("Rekamor.Connect"));
        ASSERT_TRUE(gConnect->Connect(db.connectionString(), 2));
        ShellFixture::SetUp();
    }

    void TearDown() override
    {
        // Windows go without their close questions; then the connection.
        ShellFixture::TearDown();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ScreenBase*>(w))
                delete w;
        gConnect.reset();
    }

    void Execute(const QString& sql, const ado::Parameters& params = {})
    {
        gConnect->ConnnectionObject()->Execute(sql, params);
    }
    void AddType(const QString& kode, const QString& keterangan)
    {
        Execute(QStringLiteral("INSERT INTO AbsenTipe (Kode, Keterangan) VALUES (?, ?)"), {kode, keterangan});
    }
    variant::Variant Value(const QString& sql) { return rekamor::GetSQLValue(sql); }
    int Count(const QString& table = QStringLiteral("AbsenTipe"))
    {
        return Value(QStringLiteral("select count(*) from ") + table).toLong();
    }

    // A click on a node of the main window's menu tree.
    void ClickMenu(const QString& key)
    {
        QTreeWidgetItem* node = gMainForm->mtMenus->MenuTreeView()->Node(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        emit gMainForm->mtMenus->NodeClick(node);
    }
    // A click on a toolbar button, as the user makes it.
    void Click(const QString& key)
    {
        QAction* button = gMainForm->tlBar->Button(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << key.toStdString();
        button->trigger();
    }
    bool Enabled(const QString& key) { return gMainForm->tlBar->Button(key)->isEnabled(); }
    // Runs a command that drops a screen's unsaved changes (Cancel, Esc): it asks first,
    // once, and Yes drops them. The question is not among the boxes the test counts.
    static void DroppingChanges(const std::function<void()>& command)
    {
        ui::ScopedMsgBoxResponder question{ui::vbYes};
        command();
        ASSERT_EQ(question.Count(), 1);
        EXPECT_TRUE(question.Last().prompt.startsWith(QStringLiteral("Batalkan semua perubahan yang belum disimpan?")))
            << question.Last().prompt.toStdString();
    }
    void CancelChanges()
    {
        DroppingChanges([this] { Click(QStringLiteral("Cancel")); });
    }

    template <class T = ScreenBase>
    T* Active()
    {
        QMdiSubWindow* sub = gMainForm->MdiArea()->activeSubWindow();
        return sub ? qobject_cast<T*>(sub->widget()) : nullptr;
    }
    int OpenWindows() { return int(gMainForm->MdiArea()->subWindowList().size()); }

    // Replaces a control's text as typing does.
    static void Type(QWidget* control, const QString& text)
    {
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->selectAll();
        QTest::keyClicks(control, text);
    }
    static void Retype(QWidget* control, const QString& text)
    {
        auto* line = qobject_cast<QLineEdit*>(control);
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
    }

    // On the list in the active main window, by keys from its first row: Shift+Down twice
    // (three rows selected), Del, and every box shown for real and answered Yes (or OK); then
    // Ctrl+S, its boxes answered alike. The boxes' texts, in turn.
    static QStringList DeleteFirstThreeRowsByKeys(ListScreen* list)
    {
        MainWindowInFront();
        gMainForm->BringToFront(list);
        QTableView* view = list->grid()->FlexGrid();
        view->setFocus(Qt::OtherFocusReason);
        list->grid()->GotoRow(1);
        Press(Qt::Key_Down, Qt::ShiftModifier);
        Press(Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(list->grid()->SelectedRows(), (std::vector<int>{1, 2, 3}));
        RealBoxes boxes;
        Press(Qt::Key_Delete);
        Press(Qt::Key_S, Qt::ControlModifier);
        return boxes.Said();
    }

    // Selects grid rows first..last (1 = first data row) with first as the current row.
    static void SelectRows(DataEditGrid* grid, int first, int last)
    {
        QTableView* view = grid->FlexGrid();
        view->setCurrentIndex(view->model()->index(first - 1, 0));
        view->selectionModel()->select(
            QItemSelection(view->model()->index(first - 1, 0), view->model()->index(last - 1, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // The detail screen of the list's row `row` (Form), or of a new record (New) for row 0.
    DetailScreen* OpenDetail(ListScreen* list, int row)
    {
        gMainForm->BringToFront(list);
        if (row > 0)
            list->grid()->GotoRow(row);
        Click(row > 0 ? QStringLiteral("Form") : QStringLiteral("New"));
        QApplication::processEvents();
        return Active<DetailScreen>();
    }
    // The list's Refresh; every window closed without its question; the rows of a table
    // that meet a condition.
    void Reload(ListScreen* list)
    {
        gMainForm->BringToFront(list);
        Click(QStringLiteral("Refresh"));
    }
    void CloseAll()
    {
        for (QMdiSubWindow* sub : gMainForm->MdiArea()->subWindowList())
            delete sub;
    }
    int Where(const QString& table, const QString& condition)
    {
        return Value(QStringLiteral("select count(*) from [%1] where %2").arg(table, condition)).toLong();
    }

    TempDatabase db;
};

// --- a table's list and detail screens -------------------------------------------------------

using Fields = std::vector<std::pair<QString, QString>>;

// One case of a table of screen pairs: what the pair shows and what it stores.
struct PairCase {
    QString table;          // = menu key and library class (the captions are the screens' own)
    bool onMenu;            // a node of the tree carries the key
    QString seed;           // SQL that stores one row
    QStringList headers;    // the visible grid columns
    QStringList labels;     // the visible labels of the detail screen
    QStringList tabOrder;   // the fields in Tab order, the first focused when the screen opens
    Fields typed;           // a new record, typed into its detail screen
    QString stored;         // finds the new row
    QString keyField;       // retyped on the stored row: never stored, unless keyMoves; empty for
                            // a counter key the database numbers (the row then found by the last
                            // of `edit`)
    Fields edit;            // then these are retyped and stored
    QString edited;         // finds the row after that save
    QStringList findEntries = {};   // the Find drop-down
    bool keyMoves = false;  // the key retyped (99) is the row's new key (a minimum wage's amount)
    QString keyRefused = {};   // the key retyped (99) is refused in these words, nothing stored, until typed back
};

class TableScreens : public ScreenFixture {
protected:
    static std::string Joined(const QStringList& texts)
    {
        return texts.join(QLatin1Char('|')).toStdString();
    }

    // The list screen of a key, opened as the menu opens it (also a key no node carries).
    ListScreen* OpenList(const QString& key)
    {
        menudispatch::Dispatch(key);
        return Active<ListScreen>();
    }
    // The list screen of a key on the menu, opened by a click on its node.
    ListScreen* OpenFromNode(const QString& key)
    {
        ClickMenu(key);
        return Active<ListScreen>();
    }
    // What a field's box holds: a masked box its plain text, whatever it shows; a date box
    // the date it shows; a yes/no box "1" ticked and "0" not.
    static QString Text(DetailScreen* d, const QString& field)
    {
        if (auto* box = qobject_cast<QCheckBox*>(d->FieldControl(field)))
            return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        if (auto* box = qobject_cast<MaskEdBox*>(d->FieldControl(field)))
            return box->Text();
        if (auto* box = qobject_cast<QLineEdit*>(d->FieldControl(field)))
            return box->text();
        if (auto* box = qobject_cast<QDateTimeEdit*>(d->FieldControl(field)))
            return box->text();
        return QStringLiteral("<no text box %1>").arg(field);
    }
    static MaskEdBox* Masked(DetailScreen* d, const char* field)
    {
        return qobject_cast<MaskEdBox*>(d->FieldControl(QString::fromLatin1(field)));
    }
    // A number box cannot be emptied (it shows the record's value again), so its text is
    // replaced by typing over it; only an empty text is typed by emptying the box.
    static void Fill(DetailScreen* d, const Fields& fields)
    {
        for (const auto& [field, value] : fields) {
            QWidget* box = d->FieldControl(field);
            if (auto* check = qobject_cast<QCheckBox*>(box)) {
                // A yes/no box: "1" ticks it, "0" clears it, with the space bar.
                if (check->isChecked() != (value == QLatin1String("1"))) {
                    check->setFocus();
                    QTest::keyClick(check, Qt::Key_Space);
                }
                continue;
            }
            if (value.isEmpty())
                Retype(box, value);
            else
                Type(box, value);
        }
    }
    // Opens stored row `row` of the list of a table.
    DetailScreen* OpenStored(const QString& table, int row = 1)
    {
        return OpenDetail(OpenList(table), row);
    }
    static void Focus(QWidget* box)
    {
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box->hasFocus()) << box->objectName().toStdString();
    }
    // The fields the Tab key visits from the one that has the focus when the screen opens.
    static QStringList TabWalk(DetailScreen* d)
    {
        QStringList walk;
        for (int presses = 0; presses < 160; ++presses) {
            const QString field = FocusedField(d);
            if (walk.isEmpty() || walk.back() != field) {   // a date picker takes a Tab per part
                if (walk.contains(field))
                    break;
                walk << field;
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return walk;
    }
    static QStringList Headers(ListScreen* list)
    {
        QStringList shown;
        DataEditGrid* grid = list->grid();
        for (int c = 1; c <= list->List()->GetFieldCount(); ++c)
            if (!grid->Columns()[size_t(c - 1)].Hidden)
                shown << grid->TextMatrix(0, c);
        return shown;
    }
    static QStringList Labels(DetailScreen* d)
    {
        QStringList shown;
        for (int i = 1; d->Label(i); ++i)
            if (d->Label(i)->isVisibleTo(d))
                shown << d->Label(i)->text();
        return shown;
    }
    // The grid row (1 = first data row) with a cell of exactly this text; 0 when none.
    // An amount typed as "350000" is found in the cell that shows it as "350,000".
    static int RowWith(ListScreen* list, const QString& text)
    {
        const std::optional<double> amount = variant::ReadAmount(text);
        for (int r = 1; r < list->grid()->Rows(); ++r)
            for (int c = 1; c <= list->List()->GetFieldCount(); ++c) {
                const QString shown = list->grid()->TextMatrix(r, c);
                if (shown == text || (amount && list->grid()->Columns()[size_t(c - 1)].ControlType == DataEditGrid::ctMask
                                      && variant::ReadAmount(shown) == amount))
                    return r;
            }
        return 0;
    }

    // A password box gives back nothing of what was typed.
    static bool IsPasswordBox(QWidget* control)
    {
        auto* box = qobject_cast<QLineEdit*>(control);
        return box && box->echoMode() != QLineEdit::Normal;
    }
    static QStringList FindEntries()
    {
        QStringList entries;
        for (QAction* a : gMainForm->tlBar->ButtonMenu(QStringLiteral("Find"))->actions())
            entries << a->text();
        return entries;
    }

    // What every pair does, from the menu through add, edit, a retyped key and delete.
    void CheckPair(const PairCase& c)
    {
        EXPECT_EQ(gMainForm->mtMenus->MenuTreeView()->Node(c.table) != nullptr, c.onMenu);

        // On an empty table Form opens nothing and says nothing.
        const int before = Count(c.table);
        ListScreen* list = c.onMenu ? OpenFromNode(c.table) : OpenList(c.table);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->objectName(), "frm" + c.table + "List");
        EXPECT_EQ(gToolbar->ActiveKey(), list->objectName());
        // The caption band shows the screen's own caption; the list's names what its form names.
        EXPECT_EQ(list->captionBar()->Caption(), list->Spec().caption);
        EXPECT_TRUE(list->Spec().caption.startsWith(QStringLiteral("Record list of "))) << list->Spec().caption.toStdString();
        EXPECT_EQ(list->grid()->Rows(), before + 1);
        EXPECT_EQ(Joined(Headers(list)), Joined(c.headers));
        EXPECT_EQ(Joined(FindEntries()), Joined(c.findEntries));
        if (before == 0) {
            Click(QStringLiteral("Form"));
            EXPECT_EQ(OpenWindows(), 1);
        }
        EXPECT_EQ(boxes.Count(), 0);

        // One instance: the key (its node) brings the open list forward.
        Execute(c.seed);
        if (c.onMenu)
            ClickMenu(c.table);
        else
            menudispatch::Dispatch(c.table);
        EXPECT_EQ(OpenWindows(), 1);
        EXPECT_EQ(Active<ListScreen>(), list);
        Reload(list);
        ASSERT_EQ(list->grid()->Rows(), before + 2);
        EXPECT_EQ(list->EnableAttributes(), ListClean);
        // The cells edit in the grid (the first shown column of the first row) where the list
        // lets them (the payroll's code lists); the organisation's edit in their forms only.
        size_t shown = 0;
        while (list->grid()->Columns()[shown].Hidden)
            ++shown;
        list->grid()->FlexGrid()->setCurrentIndex(list->grid()->FlexGrid()->model()->index(0, int(shown)));
        list->grid()->GotoRow(1);
        EXPECT_EQ(list->grid()->ActiveEditor() != nullptr, list->Spec().allowUpdate);

        // New: labels, Tab order from the field that has the focus, typed, saved.
        DetailScreen* d = OpenDetail(list, 0);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName(), "frm" + c.table);
        EXPECT_EQ(d->captionBar()->Caption(), d->Spec().caption);
        EXPECT_FALSE(d->Spec().caption.isEmpty());
        EXPECT_EQ(list->Spec().caption, "Record list of " + d->Spec().caption);
        EXPECT_EQ(Joined(Labels(d)), Joined(c.labels));
        EXPECT_EQ(Joined(TabWalk(d)), Joined(c.tabOrder));
        Fill(d, c.typed);
        EXPECT_EQ(d->EnableAttributes(), DetailDirty);
        Click(QStringLiteral("Save"));
        EXPECT_EQ(Where(c.table, c.stored), 1);
        EXPECT_EQ(d->EnableAttributes(), DetailClean);
        for (const auto& [field, value] : c.typed) {
            if (!IsPasswordBox(d->FieldControl(field))) {
                EXPECT_EQ(Text(d, field).toStdString(), value.toStdString()) << field.toStdString();
            }
        }

        // Form opens the new row by its key; a retyped key is not stored (or, where the key
        // moves, is the row's new key), the rest is.
        Reload(list);
        ASSERT_EQ(list->grid()->Rows(), before + 3);
        const int row = RowWith(list, c.typed.back().second);
        ASSERT_GT(row, 0);
        DetailScreen* e = OpenDetail(list, row);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e, d);
        for (const auto& [field, value] : c.typed) {
            if (!IsPasswordBox(e->FieldControl(field))) {
                EXPECT_EQ(Text(e, field).toStdString(), value.toStdString()) << field.toStdString();
            }
        }
        const bool keyTyped = !c.keyField.isEmpty();
        const QString key = c.keyMoves ? QStringLiteral("99") : keyTyped ? Text(e, c.keyField) : QString();
        if (keyTyped)
            Fill(e, {{c.keyField, QStringLiteral("99")}});
        Fill(e, c.edit);
        Click(QStringLiteral("Save"));
        if (!c.keyRefused.isEmpty()) {
            // A number the library gives, typed over: refused in words, nothing stored; typed
            // back, the rest is stored.
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().prompt.toStdString(), c.keyRefused.toStdString());
            EXPECT_EQ(Where(c.table, c.edited), 0);
            boxes.ClearCalls();
            Fill(e, {{c.keyField, key}});
            Click(QStringLiteral("Save"));
        }
        EXPECT_EQ(Where(c.table, c.edited), 1);
        EXPECT_EQ(Count(c.table), before + 2);
        if (keyTyped) {
            EXPECT_EQ(Text(e, c.keyField).toStdString(), key.toStdString());
        }
        for (const auto& [field, value] : c.edit) {
            if (!IsPasswordBox(e->FieldControl(field))) {
                EXPECT_EQ(Text(e, field).toStdString(), value.toStdString()) << field.toStdString();
            }
        }

        // Delete from the list.
        Reload(list);
        const int edited = RowWith(list, keyTyped ? key : c.edit.back().second);
        ASSERT_GT(edited, 0);
        SelectRows(list->grid(), edited, edited);
        Click(QStringLiteral("Delete"));
        Click(QStringLiteral("Save"));
        EXPECT_EQ(Count(c.table), before + 1);
        EXPECT_EQ(Where(c.table, c.edited), 0);
        EXPECT_EQ(list->grid()->Rows(), before + 2);
        EXPECT_EQ(boxes.Count(), 0);
        CloseAll();
    }
};

} // namespace screentest
