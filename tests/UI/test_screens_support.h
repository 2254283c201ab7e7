#pragma once
// Fixture of the screen tests: the shell fixture's main window, toolbar router and menu
// tree over a fresh DATA.mdb connected through the program's Connect object, with no
// loading pause and every message box recorded and answered. Helpers click toolbar buttons, type into
// controls and answer the modal dialogs that a command opens.

#include "Connect.h"
#include "Globals.h"
#include "ado/connection.h"
#include "automation/factory.h"
#include "kit/grid/DataEditGrid.h"
#include "kit/grid/GridShell.h"
#include "kit/menutree/menutree.h"
#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"
#include "kit/toolbar/ctoolbar.h"
#include "kit/toolbar/toolbarcontrol.h"
#include "shell/frmmain.h"
#include "shell/global.h"
#include "shell/menudispatch.h"
#include "test_shell_support.h"
#include "testdb.h"
#include "ui/msgbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace screentest {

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

class ScreenFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isValid());
        m_oldPause = grid::LoadPause();
        grid::SetLoadPause(0);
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
        grid::SetLoadPause(m_oldPause);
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

    // Selects grid rows first..last (1 = first data row) with first as the current row.
    static void SelectRows(DataEditGrid* grid, int first, int last)
    {
        QTableView* view = grid->FlexGrid();
        view->setCurrentIndex(view->model()->index(first - 1, 0));
        view->selectionModel()->select(
            QItemSelection(view->model()->index(first - 1, 0), view->model()->index(last - 1, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    TempDatabase db;

private:
    int m_oldPause = 50;
};

} // namespace screentest
