/*
 * Serves one grid list to a Qt view in two ways: rows held whole in m_rows, or, when m_cells is
 * set, cells asked for on demand with typed texts, strikes and pictures laid over them by list
 * row. The view's calls arrive in view rows and gain m_offset through listRow before the cell
 * readers run; the writers take list rows and subtract it again for their signals. A change
 * outside the current page is stored without a signal. Loading goes through reset or resetWindow,
 * which every later call builds on.
 */
#include "kit/grid/GridModel.h"

#include "variant/variant.h"


#include <QFont>
#include <QPainter>
#include <algorithm>

namespace {

// A black right-pointing triangle, 5 x 7 pixels, on light grey: the current row.
QPixmap currentRowPicture()
{
    QImage img(5, 7, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    // Column x is filled from row x to row 6 - x, so the heights run 7, 5, 3, 1 and the fifth
    // column stays grey.
    for (int x = 0; x < 4; ++x)
        for (int y = x; y < 7 - x; ++y)
            img.setPixel(x, y, qRgb(0, 0, 0));
    return QPixmap::fromImage(img);
}

// A black asterisk, 13 x 11 pixels, on light grey: the new-record row.
QPixmap newRecordPicture()
{
    QImage img(13, 11, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1));
    // The three strokes cross at (6, 5), the middle of the picture.
    p.drawLine(6, 1, 6, 9);
    p.drawLine(2, 3, 10, 7);
    p.drawLine(2, 7, 10, 3);
    return QPixmap::fromImage(img);
}

} // namespace

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    // Indexed by the Picture values 0 and 2, so slot 1 stays a null pixmap. QPixmap needs the
    // QGuiApplication to exist before a model is built.
    m_pictures[PicCurrentRow] = currentRowPicture();
    m_pictures[PicNewRecord] = newRecordPicture();
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : viewRows();
}

QModelIndex GridModel::at(int r, int c) const
{
    const int v = r - m_offset;
    return v >= 0 && v < viewRows() ? index(v, c) : QModelIndex();
}

void GridModel::setOffset(int first)
{
    if (!m_paged)
        return;
    // The upper bound keeps the last page full: with 60000 rows, asking for 59990 gives 59744.
    first = std::clamp(first, 0, std::max(rows() - PageRows, 0));
    if (first == m_offset)
        return;
    m_offset = first;
    const int n = viewRows();
    if (n > 0 && columns() > 0)
        emit dataChanged(index(0, 0), index(n - 1, columns() - 1));
    if (n > 0)
        emit headerDataChanged(Qt::Vertical, 0, n - 1);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int r = listRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // A yes/no shows its check box alone.
        return checkColumn(index.column()) ? QVariant() : QVariant(text(r, index.column()));
    case Qt::EditRole:
        return text(r, index.column());
    case Qt::CheckStateRole: {
        if (!checkColumn(index.column()))
            return QVariant();
        const QString t = text(r, index.column());
        if (t.isEmpty())
            return QVariant();   // the new-record row: nothing to tick yet
        bool on = false;
        // The conversion may throw on text that is no yes/no; such a cell shows an unticked box
        // instead of letting the exception escape into the view's painting.
        try {
            on = variant::Variant(t).toBool();
        } catch (const std::exception&) {
            on = false;
        }
        return on ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole: {
        // In range for each column, because reset sizes m_alignments to the captions. A 0 becomes
        // an empty QVariant, which leaves the choice to the view.
        const int a = m_alignments[size_t(index.column())];
        return a ? QVariant(a) : QVariant();
    }
    case Qt::BackgroundRole:
        return shaded(r) ? QVariant(m_shade) : QVariant();
    case Qt::ForegroundRole:
        return struck(r) ? QVariant(QColor(255, 0, 0)) : QVariant();
    case Qt::FontRole:
        if (struck(r)) {
            QFont f;
            f.setStrikeOut(true);
            return f;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < columns())
            return m_captions[size_t(section)];
        return QVariant();
    }
    if (role == Qt::DecorationRole && section >= 0 && section < viewRows()) {
        const int pic = picture(listRow(section));
        // PicNone is 3, one past the end of m_pictures, so the value is tested before it is used
        // as an index.
        if (pic == PicCurrentRow || pic == PicNewRecord)
            return m_pictures[pic];
    }
    if (role == Qt::DisplayRole)
        return QString();
    return QVariant();
}

int32_t GridModel::record(int r) const
{
    if (!m_cells)
        return m_rows[size_t(r)].record;
    // With 100 stored records, row 4 is record 5 and row 100 reads m_tail[0].
    return r < m_stored ? r + 1 : m_tail[size_t(r - m_stored)];
}

int GridModel::picture(int r) const
{
    if (!m_cells)
        return m_rows[size_t(r)].picture;
    return m_pictureAt.value(r, PicNone);
}

bool GridModel::struck(int r) const
{
    return m_cells ? m_struck.contains(r) : m_rows[size_t(r)].struck;
}

QString GridModel::text(int r, int c) const
{
    if (!m_cells)
        return m_rows[size_t(r)].cells[size_t(c)];
    // Typed text wins over the source, even when it is empty, since the key's presence decides.
    if (const auto typed = m_typed.constFind(cellKey(r, c)); typed != m_typed.constEnd())
        return *typed;
    return m_cells(r, c);
}

void GridModel::resetWindow(std::vector<QString> captions, std::vector<int> alignments, int32_t records, bool newRow,
                            CellSource cells)
{
    // The order matters: reset empties m_cells, and rows(), by which rereadWindow decides on
    // paging, counts the stored rows only once m_cells is set again.
    reset(std::move(captions), std::move(alignments), {});
    m_cells = std::move(cells);
    rereadWindow(records, newRow);
}

void GridModel::rereadWindow(int32_t records, bool newRow)
{
    beginResetModel();
    m_stored = std::max(records, 0);
    m_tail.assign(newRow ? 1 : 0, 0);
    // Needs m_stored and m_tail already set. A direct reread stays on its page, pulled back if the
    // list has shrunk; after resetWindow the offset is 0. Paged means over 50000 rows, so the
    // upper bound is positive.
    m_paged = rows() > WholeRowsAtMost;
    m_offset = m_paged ? std::clamp(m_offset, 0, rows() - PageRows) : 0;
    m_typed.clear();
    m_struck.clear();
    m_pictureAt.clear();
    if (newRow)
        m_pictureAt.insert(m_stored, PicNewRecord);
    endResetModel();
}

void GridModel::setRecord(int r, int32_t record)
{
    // A stored row of a windowed list takes its record number from its position, so nothing is
    // written for it.
    if (!m_cells)
        m_rows[size_t(r)].record = record;
    else if (r >= m_stored)
        m_tail[size_t(r - m_stored)] = record;
}

void GridModel::reset(std::vector<QString> captions, std::vector<int> alignments, std::vector<Row> rows)
{
    beginResetModel();
    m_cells = nullptr;
    m_paged = false;
    m_offset = 0;
    m_stored = 0;
    m_tail.clear();
    m_typed.clear();
    m_struck.clear();
    m_pictureAt.clear();
    m_captions = std::move(captions);
    m_alignments = std::move(alignments);
    // Missing alignments become 0, and short rows get empty cells below, so that any column below
    // columns() can be indexed without a check.
    m_alignments.resize(m_captions.size(), 0);
    m_rows = std::move(rows);
    for (Row& r : m_rows)
        r.cells.resize(m_captions.size());
    endResetModel();
}

void GridModel::clear(int columns)
{
    // Leaves blank captions and no rows; a negative count is taken as 0.
    reset(std::vector<QString>(size_t(std::max(columns, 0))), {}, {});
}

void GridModel::setText(int r, int c, const QString& text)
{
    if (m_cells)
        m_typed.insert(cellKey(r, c), text);
    else
        m_rows[size_t(r)].cells[size_t(c)] = text;
    // A row outside the page gives an invalid index: the text is kept and shows when the page
    // reaches it.
    if (const QModelIndex i = at(r, c); i.isValid())
        emit dataChanged(i, i, {Qt::DisplayRole});
}

void GridModel::setStruck(int first, int last)
{
    for (int r = first; r <= last; ++r) {
        if (m_cells)
            m_struck.insert(r);
        else
            m_rows[size_t(r)].struck = true;
    }
    // The marks are set for the whole range, but the signal is cut to the page: at offset 1000,
    // rows 990 to 1003 become view rows 0 to 3. A range wholly outside ends with first above last.
    first = std::max(first - m_offset, 0);
    last = std::min(last - m_offset, viewRows() - 1);
    if (first <= last && columns() > 0)
        emit dataChanged(index(first, 0), index(last, columns() - 1));
}

void GridModel::setPicture(int r, int picture)
{
    if (r < 0 || r >= rows() || this->picture(r) == picture)
        return;
    // For a windowed list PicNone is stored as no entry, which picture() reads back as PicNone, so
    // the hash holds only rows that have a picture.
    if (!m_cells)
        m_rows[size_t(r)].picture = picture;
    else if (picture == PicNone)
        m_pictureAt.remove(r);
    else
        m_pictureAt.insert(r, picture);
    if (const int v = r - m_offset; v >= 0 && v < viewRows())
        emit headerDataChanged(Qt::Vertical, v, v);
}

void GridModel::appendEmptyRow()
{
    const int r = rows();
    // Decided before the row is added. With 60000 stored rows, a page at 0 does not change, while
    // one at 59744 reaches the last stored row and gains the new one as view row 256.
    const bool shown = !m_paged || m_offset + PageRows >= m_stored || r - m_offset < PageRows;
    if (shown)
        beginInsertRows(QModelIndex(), r - m_offset, r - m_offset);
    if (m_cells) {
        m_tail.push_back(0);
    } else {
        Row row;
        row.cells.resize(m_captions.size());
        m_rows.push_back(std::move(row));
    }
    if (shown)
        endInsertRows();
}

void GridModel::removeLastRow()
{
    // A windowed list gives up only rows added after the stored ones.
    if (m_cells ? m_tail.empty() : m_rows.empty())
        return;
    const int r = rows() - 1;
    const bool shown = r - m_offset < viewRows();
    if (shown)
        beginRemoveRows(QModelIndex(), r - m_offset, r - m_offset);
    if (m_cells) {
        m_tail.pop_back();
        // These are keyed by row number, so a row appended later at the same place would inherit
        // whatever was left here.
        m_pictureAt.remove(r);
        m_struck.remove(r);
        for (int c = 0; c < columns(); ++c)
            m_typed.remove(cellKey(r, c));
    } else {
        m_rows.pop_back();
    }
    if (shown)
        endRemoveRows();
}

void GridModel::applyOrder(const std::vector<int>& order)
{
    emit layoutAboutToBeChanged();
    std::vector<Row> sorted;
    sorted.reserve(order.size());
    // Each row is moved out once, so order must hold each index from 0 to order.size() - 1 exactly
    // once. For rows A, B, C the order {2, 0, 1} gives C, A, B. It works on m_rows, which a
    // windowed list leaves empty.
    for (int from : order)
        sorted.push_back(std::move(m_rows[size_t(from)]));
    std::move(sorted.begin(), sorted.end(), m_rows.begin());
    // Record, strike and picture travel with the row, but shading belongs to the position and is
    // set anew.
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].shaded = (i % 2) == 1;
    emit layoutChanged();
}

void GridModel::shadeAlternateRows()
{
    // Touches held rows only; a windowed list works its shading out from the row number in
    // shaded().
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].shaded = (i % 2) == 1;
    if (rows() > 0 && columns() > 0)
        emit dataChanged(index(0, 0), index(rows() - 1, columns() - 1), {Qt::BackgroundRole});
}
