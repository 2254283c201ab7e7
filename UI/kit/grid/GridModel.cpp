#include "kit/grid/GridModel.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

namespace {

// A black right-pointing triangle, 5 x 7 pixels, on light grey: the current row.
QPixmap currentRowPicture()
{
    QImage img(5, 7, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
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
    p.drawLine(6, 1, 6, 9);
    p.drawLine(2, 3, 10, 7);
    p.drawLine(2, 7, 10, 3);
    return QPixmap::fromImage(img);
}

} // namespace

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    m_pictures[PicCurrentRow] = currentRowPicture();
    m_pictures[PicNewRecord] = newRecordPicture();
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const Row& r = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return r.cells[size_t(index.column())];
    case Qt::TextAlignmentRole: {
        const int a = m_alignments[size_t(index.column())];
        return a ? QVariant(a) : QVariant();
    }
    case Qt::BackgroundRole:
        return r.shaded ? QVariant(m_shade) : QVariant();
    case Qt::ForegroundRole:
        return r.struck ? QVariant(QColor(255, 0, 0)) : QVariant();
    case Qt::FontRole:
        if (r.struck) {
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
    if (role == Qt::DecorationRole && section >= 0 && section < rows()) {
        const int pic = m_rows[size_t(section)].picture;
        if (pic == PicCurrentRow || pic == PicNewRecord)
            return m_pictures[pic];
    }
    if (role == Qt::DisplayRole)
        return QString();
    return QVariant();
}

void GridModel::reset(std::vector<QString> captions, std::vector<int> alignments, std::vector<Row> rows)
{
    beginResetModel();
    m_captions = std::move(captions);
    m_alignments = std::move(alignments);
    m_alignments.resize(m_captions.size(), 0);
    m_rows = std::move(rows);
    for (Row& r : m_rows)
        r.cells.resize(m_captions.size());
    endResetModel();
}

void GridModel::clear(int columns)
{
    reset(std::vector<QString>(size_t(std::max(columns, 0))), {}, {});
}

void GridModel::setText(int r, int c, const QString& text)
{
    m_rows[size_t(r)].cells[size_t(c)] = text;
    const QModelIndex i = index(r, c);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void GridModel::setStruck(int first, int last)
{
    for (int r = first; r <= last; ++r)
        m_rows[size_t(r)].struck = true;
    if (first <= last && columns() > 0)
        emit dataChanged(index(first, 0), index(last, columns() - 1));
}

void GridModel::setPicture(int r, int picture)
{
    if (r < 0 || r >= rows() || m_rows[size_t(r)].picture == picture)
        return;
    m_rows[size_t(r)].picture = picture;
    emit headerDataChanged(Qt::Vertical, r, r);
}

void GridModel::appendEmptyRow()
{
    const int r = rows();
    beginInsertRows(QModelIndex(), r, r);
    Row row;
    row.cells.resize(m_captions.size());
    m_rows.push_back(std::move(row));
    endInsertRows();
}

void GridModel::removeLastRow()
{
    if (m_rows.empty())
        return;
    const int r = rows() - 1;
    beginRemoveRows(QModelIndex(), r, r);
    m_rows.pop_back();
    endRemoveRows();
}

void GridModel::applyOrder(const std::vector<int>& order)
{
    emit layoutAboutToBeChanged();
    std::vector<Row> sorted;
    sorted.reserve(order.size());
    for (int from : order)
        sorted.push_back(std::move(m_rows[size_t(from)]));
    std::move(sorted.begin(), sorted.end(), m_rows.begin());
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].shaded = (i % 2) == 1;
    emit layoutChanged();
}

void GridModel::shadeAlternateRows()
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].shaded = (i % 2) == 1;
    if (rows() > 0 && columns() > 0)
        emit dataChanged(index(0, 0), index(rows() - 1, columns() - 1), {Qt::BackgroundRole});
}
