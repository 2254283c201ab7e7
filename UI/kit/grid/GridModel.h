#pragma once
// The table behind DataEditGrid: the cell texts the loader and the editors write, one
// record number per row (it travels with the row when the grid sorts), the alternate-row
// shading, the struck-through marks of deleted rows and the row pictures of the header
// column. Grid row r (1 = first data row) is model row r - 1; grid column c (1 = field 1)
// is model column c - 1. The caption row and the picture column are the view's headers.

#include <QAbstractTableModel>
#include <QColor>
#include <QPixmap>
#include <QString>
#include <vector>

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Pictures of the row-header column (the control's imgHolders).
    enum Picture { PicCurrentRow = 0, PicNewRecord = 2, PicNone = 3 };

    struct Row {
        std::vector<QString> cells;
        int32_t record = 0;     // the record number the row shows; 0 for the new-record row
        bool shaded = false;
        bool struck = false;
        int picture = PicNone;
    };

    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Replaces everything: columns (captions, alignments) and rows.
    void reset(std::vector<QString> captions, std::vector<int> alignments, std::vector<Row> rows);
    void clear(int columns);

    const Row& row(int r) const { return m_rows[size_t(r)]; }
    int rows() const { return int(m_rows.size()); }
    int columns() const { return int(m_captions.size()); }
    QString text(int r, int c) const { return m_rows[size_t(r)].cells[size_t(c)]; }
    QString caption(int c) const { return m_captions[size_t(c)]; }

    void setText(int r, int c, const QString& text);
    void setRecord(int r, int32_t record) { m_rows[size_t(r)].record = record; }
    void setStruck(int first, int last);
    void setPicture(int r, int picture);
    void appendEmptyRow();
    void removeLastRow();

    // Puts the first order.size() rows in the given order (order[i] = the old index of the
    // row that goes to i), then shades rows 2, 4, ... again; the rows after them stay.
    void applyOrder(const std::vector<int>& order);
    void shadeAlternateRows();

    void setShadeColor(const QColor& c) { m_shade = c; }

private:
    std::vector<QString> m_captions;
    std::vector<int> m_alignments;   // Qt alignment flags, 0 = the grid's general alignment
    std::vector<Row> m_rows;
    QColor m_shade;
    QPixmap m_pictures[3];
};
