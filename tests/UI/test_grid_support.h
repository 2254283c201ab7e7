/*
 * A test puts an Answer under a field's name into answers, then binds a list. Binding makes the
 * grid emit FetchColumnSetup for the columns, and the handler connected in SetUp writes the
 * matching Answer back through the signal's reference parameters. Rows and columns count from 1,
 * with row 0 of text() holding the captions, and cell() turns them into the model's 0-based index.
 * What happened is then read from dirty, asked and boxes.
 */
#pragma once
// Fixture of the grid tests: a shown DataEditGrid with no loading pause, every message
// box answered and recorded, and helpers that click, type and double-click like a user.

#include "kit/grid/DataEditGrid.h"
#include "kit/grid/GridShell.h"
#include "test_grid_fake.h"
#include "ui/msgbox.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace gridtest {

// One column's answers to FetchColumnSetup; fields not given keep the grid's defaults.
struct Answer {
    QString caption;          // empty: keep the field name
    int32_t controlType = 0;
    QString list;
    int32_t alignment = 0;
    bool hidden = false;
    bool autoNumber = false;
    // In twips: 1500 shows as 100 pixels and 750 as 50; 0 fits the column to its caption.
    int16_t width = 1500;
};

inline Answer Editor(int32_t controlType, const QString& list = QString())
{
    Answer a;
    a.controlType = controlType;
    a.list = list;
    return a;
}
inline Answer AutoNumber()
{
    Answer a;
    a.autoNumber = true;
    return a;
}

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldHooks = grid::Shell();
        // The hooks outlive a single test, so the old set is kept first and each test starts from
        // empty ones, without progress or status hooks set by another.
        grid::Shell() = grid::ShellHooks{};
        grid = std::make_unique<DataEditGrid>();
        grid->resize(900, 500);
        QObject::connect(grid.get(), &DataEditGrid::Dirty, [this] { ++dirty; });
        QObject::connect(grid.get(), &DataEditGrid::FetchColumnSetup,
                         [this](QString& ColName, int32_t& ControlType, QString& ComboMaskList, int32_t& Alignment,
                                bool& Hidden, bool& AutoNumber, int16_t& ColWidth) {
                             // Logged and looked up before ColName is overwritten, so both use the
                             // field name and not the caption.
                             asked << ColName;
                             auto it = answers.find(ColName);
                             if (it == answers.end())
                                 return;
                             const Answer& a = it->second;
                             if (!a.caption.isEmpty())
                                 ColName = a.caption;
                             // A found Answer sets everything from here on, its untouched defaults
                             // included; only an empty caption leaves ColName alone.
                             ControlType = a.controlType;
                             ComboMaskList = a.list;
                             Alignment = a.alignment;
                             Hidden = a.hidden;
                             AutoNumber = a.autoNumber;
                             ColWidth = a.width;
                         });
        grid->show();
        QApplication::setActiveWindow(grid.get());
    }
    void TearDown() override
    {
        // The grid is destroyed while the test's hooks are still in place; the old ones return
        // after it.
        grid.reset();
        grid::Shell() = m_oldHooks;
    }

    QTableView* view() const { return grid->FlexGrid(); }
    QModelIndex cell(int row, int col) const { return view()->model()->index(row - 1, col - 1); }

    // A mouse click on grid cell (row, col), both from 1.
    void click(int row, int col)
    {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(cell(row, col)).center());
    }
    void doubleClickHeader(int col)
    {
        QHeaderView* h = view()->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1) / 2, h->height() / 2);
        QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, p);
    }
    QString text(int row, int col) const { return grid->TextMatrix(row, col); }
    QWidget* editor() const { return grid->ActiveEditor(); }

    std::unique_ptr<DataEditGrid> grid;
    std::map<QString, Answer> answers;
    QStringList asked;
    int dirty = 0;
    ui::ScopedMsgBoxResponder boxes;

private:
    grid::ShellHooks m_oldHooks;
};

} // namespace gridtest
