// DataEditGrid: construction, binding and loading, Save, delete and the sort.
// The in-cell editors and the navigation are in DataEditGridEdit.cpp.
#include "kit/grid/DataEditGrid.h"

#include "kit/grid/GridShell.h"
#include "kit/screens/fieldcontrols.h"
#include "ui/msgbox.h"
#include "ui/twips.h"
#include "variant/amount.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

using rekamor::Variant;
using variant::VbError;

namespace {

// Switches a view's painting off for a scope and leaves it as it found it, however the
// scope is left. What it notes is the view's own switch, not whether it paints just now:
// a view inside a window whose painting is held for a moment (the main window swapping
// maximised screens) does not paint either, and taking that for the view's own state
// would switch it off for good when the window lets go.
class PaintingOff {
public:
    explicit PaintingOff(QWidget* w) : m_w(w), m_wasOff(w->testAttribute(Qt::WA_ForceUpdatesDisabled))
    {
        w->setUpdatesEnabled(false);
    }
    ~PaintingOff()
    {
        if (m_w)
            m_w->setUpdatesEnabled(!m_wasOff);
    }
    PaintingOff(const PaintingOff&) = delete;
    PaintingOff& operator=(const PaintingOff&) = delete;

private:
    QPointer<QWidget> m_w;
    bool m_wasOff;
};

// The hourglass for a scope.
class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

int alignmentFlags(int32_t alignment)
{
    switch (alignment) {
    case 0: return int(Qt::AlignLeft | Qt::AlignVCenter);
    case 1: return int(Qt::AlignCenter);
    case 2: return int(Qt::AlignRight | Qt::AlignVCenter);
    default: return 0;   // the grid's general alignment
    }
}

} // namespace

DataEditGrid::DataEditGrid(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MSHFlexGrid1 = new QTableView(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    m_Model = new GridModel(this);
    m_Model->setShadeColor(palette().color(QPalette::ToolTipBase));
    MSHFlexGrid1->setModel(m_Model);
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSHFlexGrid1->setWordWrap(false);
    MSHFlexGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    MSHFlexGrid1->setTabKeyNavigation(false);
    MSHFlexGrid1->horizontalHeader()->setSectionsClickable(false);
    MSHFlexGrid1->horizontalHeader()->setHighlightSections(false);
    MSHFlexGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QHeaderView* rowHeader = MSHFlexGrid1->verticalHeader();
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowHeader->setDefaultSectionSize(rowHeader->fontMetrics().height() + 4);
    rowHeader->setFixedWidth(ui::TwipsToPixelsX(200) + 2);
    rowHeader->setSectionsClickable(false);
    rowHeader->setHighlightSections(false);
    rowHeader->setDefaultAlignment(Qt::AlignCenter);
    // A paged list's own scroll bar: its range is all the list's rows, and moving it moves
    // the page the view holds.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(MSHFlexGrid1);
    m_Pager = new QScrollBar(Qt::Vertical, this);
    m_Pager->setObjectName(QStringLiteral("Pager"));
    m_Pager->hide();
    row->addWidget(m_Pager);
    layout->addLayout(row);
    connect(m_Pager, &QScrollBar::valueChanged, this, [this](int top) {
        if (!m_Paging)
            pageTo(top);
    });
    connect(MSHFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, &DataEditGrid::innerScrolled);
    connect(MSHFlexGrid1->verticalScrollBar(), &QScrollBar::rangeChanged, this, &DataEditGrid::updatePager);

    QWidget* port = MSHFlexGrid1->viewport();
    Text1 = new QLineEdit(port);
    Text1->setObjectName(QStringLiteral("Text1"));
    Check1 = new QCheckBox(port);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setAutoFillBackground(true);
    DTPicker1 = new DateBox(port);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Check1, DTPicker1}) {
        w->hide();
        w->installEventFilter(this);
    }
    connect(Text1, &QLineEdit::textEdited, this, &DataEditGrid::textEdited);
    connect(Check1, &QCheckBox::clicked, this, &DataEditGrid::checkClicked);
    connect(DTPicker1, &QDateTimeEdit::dateTimeChanged, this, &DataEditGrid::pickerChanged);
    ResetComboState();
    ResetMaskState();

    // Ctrl+Tab and Ctrl+Shift+Tab leave a grid that edits in place at once; they are keys
    // and not key presses, which the window area would take first to go to the next screen.
    for (const auto& [keys, next] : {std::pair(QKeySequence(Qt::CTRL | Qt::Key_Tab), true),
                                     std::pair(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), false)}) {
        auto* leave = new QShortcut(keys, this);
        leave->setContext(Qt::WidgetWithChildrenShortcut);
        leave->setEnabled(false);
        connect(leave, &QShortcut::activated, this, [this, next] { leaveGrid(next); });
        m_LeaveKeys.push_back(leave);
    }

    MSHFlexGrid1->installEventFilter(this);
    connect(MSHFlexGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        MSHFlexGrid1_EnterCell();
        MSHFlexGrid1_RowColChange();
    });
    connect(MSHFlexGrid1, &QTableView::clicked, this, [this] { MSHFlexGrid1_Click(); });
    connect(MSHFlexGrid1->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &DataEditGrid::MSHFlexGrid1_DblClick);
    connect(MSHFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, &DataEditGrid::hideActiveEditor);
    connect(MSHFlexGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, &DataEditGrid::hideActiveEditor);
}

DataEditGrid::~DataEditGrid() = default;

int32_t DataEditGrid::RowData(int row) const
{
    const int r = row - 1;
    return r >= 0 && r < m_Model->rows() ? m_Model->record(r) : 0;
}

int DataEditGrid::Rows() const { return m_Model->rows() + 1; }

QString DataEditGrid::TextMatrix(int row, int col) const
{
    if (row == 0)
        return col >= 1 && col <= m_Model->columns() ? m_Model->caption(col - 1) : QString();
    if (row < 1 || row > m_Model->rows() || col < 1 || col > m_Model->columns())
        return QString();
    return m_Model->text(row - 1, col - 1);
}

void DataEditGrid::GotoRow(int32_t nRow)
{
    const int r = nRow - 1;
    if (r < 0 || r >= m_Model->rows() || m_Model->columns() == 0)
        return;
    const int c = std::max(currentIndex().column(), 0);
    setCurrent(r, c, false);
    MSHFlexGrid1_EnterCell();
    MSHFlexGrid1->scrollTo(cellAt(r, c));
}

int32_t DataEditGrid::CurrentRecord() const
{
    const int r = currentRow();
    return r >= 0 ? m_Model->record(r) : 0;
}

QModelIndex DataEditGrid::currentIndex() const
{
    return MSHFlexGrid1->currentIndex();
}

int DataEditGrid::rowOf(const QModelIndex& index) const
{
    return index.isValid() ? m_Model->listRow(index.row()) : -1;
}

QModelIndex DataEditGrid::cellAt(int r, int c)
{
    if (m_Model->paged() && !m_Model->at(r, c).isValid()) {
        const int visible = std::max(MSHFlexGrid1->verticalScrollBar()->pageStep(), 1);
        const int top = std::max(r - visible / 2, 0);
        pageTo(top);
    }
    return m_Model->at(r, c);
}

void DataEditGrid::setCurrent(int r, int c, bool scroll)
{
    const int before = currentRow();
    const QModelIndex index = cellAt(r, c);
    if (!index.isValid())
        return;
    if (index == currentIndex() && before != r) {
        // The page moved under the current cell: the same place in the view is another
        // row, which becomes the current one as if the cursor had moved.
        MSHFlexGrid1_EnterCell();
        MSHFlexGrid1_RowColChange();
    } else {
        MSHFlexGrid1->setCurrentIndex(index);
    }
    if (scroll)
        MSHFlexGrid1->scrollTo(index);
}

void DataEditGrid::pageTo(int top)
{
    if (!m_Model->paged())
        return;
    QScrollBar* inner = MSHFlexGrid1->verticalScrollBar();
    const int visible = std::max(inner->pageStep(), 1);
    top = std::clamp(top, 0, std::max(m_Model->rows() - visible, 0));
    const int current = currentRow() >= 0 ? currentRow() : m_LastRow;
    const int col = currentIndex().isValid() ? currentIndex().column() : m_LastCol;
    m_Paging = true;
    hideActiveEditor();
    m_Model->setOffset(top - (GridModel::PageRows - visible) / 2);
    inner->setValue(top - m_Model->offset());
    // The current cell stays on its row while the row is in the page; out of it the view
    // has no current cell until the clerk comes back to the row (or moves from it by keys).
    {
        QSignalBlocker quiet(MSHFlexGrid1->selectionModel());
        const QModelIndex at = current >= 0 ? m_Model->at(current, std::max(col, 0)) : QModelIndex();
        MSHFlexGrid1->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        MSHFlexGrid1->selectionModel()->clearSelection();
        if (at.isValid())
            MSHFlexGrid1->selectionModel()->select(at, QItemSelectionModel::Select);
    }
    m_Pager->setValue(top);
    MSHFlexGrid1->viewport()->update();
    m_Paging = false;
}

void DataEditGrid::innerScrolled(int value)
{
    if (!m_Model->paged() || m_Paging)
        return;
    QScrollBar* inner = MSHFlexGrid1->verticalScrollBar();
    const int visible = std::max(inner->pageStep(), 1);
    const int top = m_Model->offset() + value;
    const bool nearStart = value < visible && m_Model->offset() > 0;
    const bool nearEnd = value > inner->maximum() - visible
                         && m_Model->offset() < m_Model->rows() - GridModel::PageRows;
    if (nearStart || nearEnd) {
        pageTo(top);
        return;
    }
    m_Paging = true;
    m_Pager->setValue(top);
    m_Paging = false;
}

void DataEditGrid::updatePager()
{
    QScrollBar* inner = MSHFlexGrid1->verticalScrollBar();
    const bool paged = m_Model->paged();
    MSHFlexGrid1->setVerticalScrollBarPolicy(paged ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_Pager->setVisible(paged);
    if (!paged)
        return;
    const int visible = std::max(inner->pageStep(), 1);
    m_Paging = true;
    m_Pager->setRange(0, std::max(m_Model->rows() - visible, 0));
    m_Pager->setPageStep(visible);
    m_Pager->setSingleStep(1);
    m_Pager->setValue(m_Model->offset() + inner->value());
    m_Paging = false;
}

// A paged list's row keys: the view holds only its page, so the grid finds the row.
bool DataEditGrid::pagedKey(QKeyEvent* e)
{
    const int key = e->key();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool rowKey = key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown
                        || key == Qt::Key_PageUp || ((key == Qt::Key_End || key == Qt::Key_Home) && ctrl);
    if (!rowKey || m_Model->rows() == 0)
        return false;
    const int visible = std::max(MSHFlexGrid1->verticalScrollBar()->pageStep(), 1);
    const int from = currentRow() >= 0 ? currentRow() : std::max(m_LastRow, 0);
    int col = currentIndex().isValid() ? currentIndex().column() : m_LastCol;
    if (col < 0)
        col = std::max(nextColumn(-1, true), 0);
    int to = from;
    switch (key) {
    case Qt::Key_Down: to = from + 1; break;
    case Qt::Key_Up: to = from - 1; break;
    case Qt::Key_PageDown: to = from + visible; break;
    case Qt::Key_PageUp: to = from - visible; break;
    case Qt::Key_End: to = m_Model->rows() - 1; break;
    default: to = 0; break;
    }
    to = std::clamp(to, 0, m_Model->rows() - 1);
    setCurrent(to, col);
    return true;
}

QString DataEditGrid::cellText(const ColumnSetup& col, const Variant& value) const
{
    if (value.isNull() || value.isEmpty())
        return QString();
    switch (col.ControlType) {
    case ctDate:
        // A date cell shows the day: none for the value for no date (its day is 30 December
        // 1899), and no time of day that a stored date carries.
        if (value.type() == Variant::Type::Date) {
            if (variant::IsNoDay(value.toDate()))
                return QString();
            if (col.ComboMaskList.isEmpty())
                return variant::Format(value, QStringLiteral("Short Date"));
        }
        return col.ComboMaskList.isEmpty() ? value.toString() : variant::Format(value, col.ComboMaskList);
    case ctTime:
        return variant::Format(value, QStringLiteral("HH:nn"));
    case ctMask:
        // A column shown as a percent holds a rate: 0.05 shows as "5.00%", which its cell reads
        // back as the same rate. An amount shows as its format gives it ("#,##0": 450,000),
        // its fraction too where it has one, as its form's box shows it; its cell reads that
        // text back as the same amount.
        if (col.ComboMaskList.contains(QLatin1Char('%')))
            return variant::Format(value, col.ComboMaskList);
        if (!col.ComboMaskList.isEmpty() && value.isNumericType())
            return variant::AmountShown(value.toDouble(), col.ComboMaskList);
        return value.toString();
    default:
        return value.toString();
    }
}

// The text a cell shows for what the list holds now.
QString DataEditGrid::listCellText(int row, int col) const
{
    const int32_t rec = m_Model->record(row);
    if (rec <= 0 || !m_DataSource || col < 0 || col >= int(m_Columns.size()))
        return QString();
    try {
        return cellText(m_Columns[size_t(col)], m_DataSource->GetData(col + 1, rec));
    } catch (const std::exception&) {
        return QString();
    }
}

void DataEditGrid::DataSource(std::shared_ptr<rekamor::ZIDUDDataSource> vDatasource)
{
    if (m_Loading) {
        // The running load lets the event loop run; a bind from there waits for its end.
        m_Pending = std::move(vDatasource);
        m_HasPending = true;
        return;
    }
    QPointer<DataEditGrid> self(this);
    load(vDatasource);
    while (self && m_HasPending) {
        m_HasPending = false;
        auto next = std::move(m_Pending);
        m_Pending.reset();
        load(next);
    }
}

void DataEditGrid::load(const std::shared_ptr<rekamor::ZIDUDDataSource>& source)
{
    QPointer<DataEditGrid> self(this);
    m_Loading = true;
    Hourglass hourglass;
    std::unique_ptr<grid::LoadProgress> bar;
    std::vector<QString> captions;
    std::vector<int> alignments;
    std::vector<int> widths;   // pixels; 0 for a hidden column
    std::vector<GridModel::Row> rows;
    // A list that reads its rows as they are shown gives the grid its count and no cells.
    auto* window = dynamic_cast<rekamor::ZIDUDDataWindow*>(source.get());
    int32_t records = 0;
    bool failed = false;
    int32_t errNumber = 0;
    QString errText;
    {
        PaintingOff painting(MSHFlexGrid1);
        try {
            m_DataSource = source;
            hideActiveEditor();
            ResetColumnState();
            m_Model->clear(0);
            m_LastRow = -1;
            m_HasNewRow = false;
            if (!m_DataSource)
                throw VbError::make(variant::ErrObjectVariableNotSet);

            const int32_t n = m_DataSource->GetFieldCount();
            records = std::max(m_DataSource->GetRecordCount(), 0);
            const bool newRow = m_AllowAddNew;
            const int32_t R = window ? 1 : records + (newRow ? 2 : 1);
            const double T = double(n + 1) * double(R);
            m_Columns.assign(size_t(std::max(n, 0) + 1), ColumnSetup{});
            captions.assign(size_t(std::max(n, 0)), QString());
            alignments.assign(size_t(std::max(n, 0)), 0);
            widths.assign(size_t(std::max(n, 0)), ui::TwipsToPixelsX(1500));
            rows.resize(size_t(R - 1));
            for (int32_t r = 1; r < R; ++r) {
                GridModel::Row& row = rows[size_t(r - 1)];
                row.cells.resize(size_t(std::max(n, 0)));
                row.record = (newRow && r == R - 1) ? 0 : r;
                row.shaded = (r % 2) == 0;
                row.picture = row.record == 0 ? GridModel::PicNewRecord : GridModel::PicNone;
            }
            m_Model->clear(n);

            bar = grid::Shell().showStatusProgress ? grid::Shell().showStatusProgress() : nullptr;
            if (!bar)
                bar = grid::EventsOnlyProgress();
            if (grid::Shell().setStatus)
                grid::Shell().setStatus(QStringLiteral("Loading Data..."));

            for (int32_t c = 1; c <= n; ++c) {
                QString ColName = m_DataSource->GetFieldName(c);
                int32_t ControlType = 0;
                QString ComboMaskList;
                int32_t Alignment = 0;
                bool Hidden = false;
                bool AutoNumber = false;
                int16_t ColWidth = 1500;
                emit FetchColumnSetup(ColName, ControlType, ComboMaskList, Alignment, Hidden, AutoNumber, ColWidth);
                if (!self)
                    return;
                if (ColName.size() > 1)
                    ColName[0] = ColName[0].toUpper();
                captions[size_t(c - 1)] = ColName;

                int width = 0;
                if (ColWidth > 0)
                    width = ui::TwipsToPixelsX(ColWidth);
                else
                    width = MSHFlexGrid1->horizontalHeader()->fontMetrics().horizontalAdvance(ColName)
                            + ui::TwipsToPixelsX(400);
                widths[size_t(c - 1)] = Hidden ? 0 : width;

                if (ControlType == ctCombo)
                    LoadComboState(c, ComboMaskList);
                else if (ControlType == ctMask)
                    LoadMaskState(c, ComboMaskList);
                ColumnSetup& col = m_Columns[size_t(c - 1)];
                col.ColIndex = c;
                col.ComboMaskList = ComboMaskList;
                col.ControlType = ControlType;
                col.AutoNumber = AutoNumber;
                col.Hidden = Hidden;
                alignments[size_t(c - 1)] = alignmentFlags(Alignment);

                for (int32_t r = 1; r < R; ++r) {
                    rows[size_t(r - 1)].cells[size_t(c - 1)] = cellText(col, m_DataSource->GetData(c, r));
                    const int64_t k = int64_t(c - 1) * R + r;
                    if (k % 320 == 1) {
                        int16_t pos = int16_t(std::lrint((double(c) * R + r) / T * 100.0));
                        bar->SetProgBarPos(pos);
                        if (!self)
                            return;
                    }
                }
            }
            // A windowed list has no cells to fill: the bar moves once, and what waits runs,
            // as after a whole list's first cell.
            if (window) {
                int16_t pos = 100;
                bar->SetProgBarPos(pos);
                if (!self)
                    return;
            }
            m_HasNewRow = newRow;
        } catch (const VbError& e) {
            failed = true;
            errNumber = e.number();
            errText = e.description();
        } catch (const std::exception& e) {
            failed = true;
            errNumber = 5;
            errText = QString::fromUtf8(e.what());
        }

        // What was read is shown, also after an error: the rows, their record numbers,
        // the shading and the new-record row's picture.
        if (!rows.empty() && m_HasNewRow)
            rows.back().picture = GridModel::PicNewRecord;
        std::vector<bool> checks;
        for (const ColumnSetup& col : m_Columns)
            checks.push_back(col.ControlType == ctCheck);
        m_Model->setCheckColumns(std::move(checks));
        if (window)
            m_Model->resetWindow(std::move(captions), std::move(alignments), records, m_HasNewRow,
                                 [this](int r, int c) { return listCellText(r, c); });
        else
            m_Model->reset(std::move(captions), std::move(alignments), std::move(rows));
        MSHFlexGrid1->verticalScrollBar()->setTracking(!window);
        for (int c = 0; c < int(widths.size()); ++c) {
            MSHFlexGrid1->setColumnHidden(c, widths[size_t(c)] == 0);
            if (widths[size_t(c)] > 0)
                MSHFlexGrid1->setColumnWidth(c, widths[size_t(c)]);
        }
        // The first row is current on a column the cursor stops on, so that the arrow keys
        // move it at once (a current cell on a hidden column moves nowhere) and a key typed
        // lands in a cell.
        updatePager();
        if (const int col = nextColumn(-1, true); m_Model->rows() > 0 && col >= 0)
            setCurrent(0, col, false);
        hideActiveEditor();
    }

    if (failed)
        grid::ReportGridError(errNumber, errText, QStringLiteral("DataSource"));
    if (!self)
        return;
    if (bar) {
        int16_t zero = 0;
        bar->SetProgBarPos(zero);
        if (!self)
            return;
        bar->DestroyProgBar();
    }
    if (grid::Shell().setStatus)
        grid::Shell().setStatus(QString());
    m_Loading = false;
}

bool DataEditGrid::Save()
{
    if (m_Loading || !m_DataSource)
        return false;
    const bool saved = m_DataSource->Save();
    // A windowed list reads the table as stored again after its save, from its first row
    // (as a list bound again shows it): the rows shown are read anew, none else.
    if (saved && m_Model->windowed()) {
        showWindowAgain(0);
        if (m_Model->paged())
            pageTo(0);
        else
            MSHFlexGrid1->scrollToTop();
    }
    return saved;
}

void DataEditGrid::showWindowAgain(int row)
{
    PaintingOff painting(MSHFlexGrid1);
    hideActiveEditor();
    endSession();
    const int col = std::max(currentIndex().column(), nextColumn(-1, true));
    const bool paged = m_Model->paged();
    const int top = paged ? m_Pager->value() : MSHFlexGrid1->verticalScrollBar()->value();
    m_LastRow = -1;
    m_Model->rereadWindow(std::max(m_DataSource->GetRecordCount(), 0), m_HasNewRow);
    updatePager();
    if (m_Model->rows() > 0 && col >= 0)
        setCurrent(std::clamp(row, 0, m_Model->rows() - 1), col, false);
    if (m_Model->paged())
        pageTo(top);
    else if (!paged)
        MSHFlexGrid1->verticalScrollBar()->setValue(top);
    hideActiveEditor();
}

void DataEditGrid::ShowRow(int32_t nRow)
{
    if (nRow < 1 || nRow > m_Model->rows())
        return;
    GotoRow(nRow);
    MSHFlexGrid1->selectRow(nRow - 1);
}

rekamor::ZIDUDDataWindow* DataEditGrid::Window() const
{
    return m_Model->windowed() ? dynamic_cast<rekamor::ZIDUDDataWindow*>(m_DataSource.get()) : nullptr;
}

bool DataEditGrid::selectedRows(int& first, int& last) const
{
    const int cur = currentRow();
    first = cur >= 0 ? cur : m_Model->rows();
    last = cur;
    for (const QItemSelectionRange& range : MSHFlexGrid1->selectionModel()->selection()) {
        first = std::min(first, m_Model->listRow(range.top()));
        last = std::max(last, m_Model->listRow(range.bottom()));
    }
    return first <= last;
}

int DataEditGrid::SelectedRowCount() const
{
    return int(SelectedRows().size());
}

std::vector<int> DataEditGrid::SelectedRows() const
{
    if (m_HeldRows)
        return *m_HeldRows;
    std::vector<int> rows;
    int first = 0;
    int last = -1;
    if (m_Model->rows() > 0 && selectedRows(first, last))
        for (int r = first; r <= last; ++r)
            rows.push_back(r + 1);
    return rows;
}

DataEditGrid::HeldRows::HeldRows(DataEditGrid& grid, std::vector<int> rows)
    : m_grid(&grid), m_before(std::exchange(grid.m_HeldRows, std::move(rows)))
{
}

DataEditGrid::HeldRows::~HeldRows()
{
    if (m_grid)
        m_grid->m_HeldRows = std::move(m_before);
}

void DataEditGrid::Delete()
{
    if (m_Loading || m_Model->rows() == 0)
        return;
    // The rows read once: every row the selection (or the question before) named.
    std::vector<int> rows;
    for (const int row : SelectedRows())
        if (row >= 1 && row <= m_Model->rows())
            rows.push_back(row - 1);
    if (rows.empty())
        return;

    bool marked = false;
    {
        PaintingOff painting(MSHFlexGrid1);
        try {
            for (const int r : rows)
                m_Model->setStruck(r, r);
            if (!m_DataSource)
                throw VbError::make(variant::ErrObjectVariableNotSet);
            for (const int r : rows) {
                m_DataSource->Delete(m_Model->record(r));
                marked = true;
            }
        } catch (const VbError& e) {
            grid::ReportGridError(e.number(), e.description(), QStringLiteral("Delete"));
            // Records marked before the error are unsaved changes all the same.
            if (marked)
                emit Dirty();
            return;
        } catch (const std::exception& e) {
            grid::ReportGridError(5, QString::fromUtf8(e.what()), QStringLiteral("Delete"));
            if (marked)
                emit Dirty();
            return;
        }
    }
    emit Dirty();
}

void DataEditGrid::DoColumnSort()
{
    if (m_Loading)
        return;
    const int col = m_SortCol - 1;
    if (col < 0 || col >= m_Model->columns())
        return;
    if (rekamor::ZIDUDDataWindow* window = Window()) {
        sortWindow(*window, col);
        return;
    }
    // The new-record row stays last.
    int count = m_Model->rows();
    if (m_HasNewRow && count > 0 && m_Model->record(count - 1) == 0)
        --count;

    struct Key {
        bool number = false;
        double value = 0;
        QString text;
    };
    std::vector<Key> keys(size_t(std::max(count, 0)));
    for (int r = 0; r < count; ++r) {
        Key& k = keys[size_t(r)];
        k.text = m_Model->text(r, col);
        const Variant v(k.text);
        try {
            switch (m_SortType) {
            case 1:
            case 2:
                k.number = variant::IsNumeric(v);
                if (k.number)
                    k.value = v.toDouble();
                break;
            case 3:
                k.value = variant::IsNumeric(v) ? v.toDouble() : 0.0;
                break;
            case 9:
                k.value = v.toDate().value;
                break;
            default:
                break;
            }
        } catch (const std::exception&) {
            k.number = false;
            k.value = 0.0;   // text that is no date counts as the zero date
        }
    }
    auto generic = [&](int a, int b) {
        const Key& x = keys[size_t(a)];
        const Key& y = keys[size_t(b)];
        if (x.number != y.number)
            return x.number;   // numbers before texts
        if (x.number)
            return x.value < y.value;
        return QString::compare(x.text, y.text, Qt::CaseInsensitive) < 0;
    };
    std::vector<int> order(size_t(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    switch (m_SortType) {
    case 1: std::stable_sort(order.begin(), order.end(), generic); break;
    case 2: std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return generic(b, a); }); break;
    case 3:
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return keys[size_t(a)].value < keys[size_t(b)].value; });
        break;
    case 9:
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const double d1 = keys[size_t(a)].value, d2 = keys[size_t(b)].value;
            return m_SortAscending ? d1 < d2 : d1 > d2;
        });
        break;
    default:
        return;
    }

    PaintingOff painting(MSHFlexGrid1);
    hideActiveEditor();
    m_Model->applyOrder(order);
    // The current-row picture belongs to the current position, not to the moved row.
    for (int r = 0; r < m_Model->rows(); ++r)
        if (m_Model->picture(r) == GridModel::PicCurrentRow)
            m_Model->setPicture(r, GridModel::PicNone);
    m_LastRow = -1;
    const QModelIndex cur = MSHFlexGrid1->currentIndex();
    if (cur.isValid()) {
        MSHFlexGrid1->setCurrentIndex(m_Model->index(cur.row(), col));
        MSHFlexGrid1_RowColChange();
    }
}

// A windowed list is sorted by the engine over every row of the table, in the order the
// sort mode asks (a text column as the table compares it, without regard to case; a date
// column by its day and time), the rows read again from the top of the list shown.
void DataEditGrid::sortWindow(rekamor::ZIDUDDataWindow& window, int col)
{
    using Order = rekamor::ZIDUDDataWindow::Order;
    Order order = Order::Ascending;
    switch (m_SortType) {
    case 1: order = Order::Ascending; break;
    case 2: order = Order::Descending; break;
    case 3: order = Order::NumericAscending; break;
    case 9: order = m_SortAscending ? Order::Ascending : Order::Descending; break;
    default: return;
    }
    if (!window.SortBy(col + 1, order)) {
        if (window.HasChanges())
            ui::MsgBox(QStringLiteral("Daftar ini punya perubahan yang belum disimpan.\r\n"
                                      "Simpan (Ctrl+S) atau batalkan (Esc) dulu, lalu urutkan lagi."),
                       ui::vbExclamation);
        return;
    }
    const int row = currentRow();
    showWindowAgain(row);
    if (m_Model->rows() > 0)
        setCurrent(std::clamp(row, 0, m_Model->rows() - 1), col, false);
    MSHFlexGrid1_RowColChange();
}
