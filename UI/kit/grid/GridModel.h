#pragma once
// The table behind DataEditGrid: the cell texts the loader and the editors write, one
// record number per row (it travels with the row when the grid sorts), the alternate-row
// shading, the struck-through marks of deleted rows and the row pictures of the header
// column. Grid row r (1 = first data row) is model row r - 1; grid column c (1 = field 1)
// is model column c - 1. The caption row and the picture column are the view's headers.
//
// Over a list that reads its rows as they are shown (a windowed list) the model holds no
// rows: row r shows record r + 1, its cells asked of the grid when painted, and keeps only
// what differs from that (cells typed, rows struck, pictures, the rows added at the end).
//
// A windowed list of more rows than `WholeRowsAtMost` is paged: the view is given only
// `PageRows` of them, from row `offset()` on, so that what the view keeps of its rows (a
// header section each) does not grow with the table. Everything but rowCount, data and
// headerData speaks of the list's rows; viewRow and listRow go between the two.

#include <QAbstractTableModel>
#include <QColor>
#include <QPixmap>
#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>
#include <functional>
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
    // The text of a cell of a windowed list: asked for each cell as it is painted.
    using CellSource = std::function<QString(int row, int column)>;
    // Replaces everything with a windowed list's `records` rows (and an empty new-record
    // row after them when `newRow`), their cells from `cells`.
    void resetWindow(std::vector<QString> captions, std::vector<int> alignments, int32_t records, bool newRow,
                     CellSource cells);
    // The same list's rows again (read anew, `records` of them): nothing typed, struck or
    // added is kept.
    void rereadWindow(int32_t records, bool newRow);
    bool windowed() const { return bool(m_cells); }

    static constexpr int WholeRowsAtMost = 50000;
    static constexpr int PageRows = 256;
    bool paged() const { return m_paged; }
    int offset() const { return m_offset; }
    // The rows the view holds: all of them, or a page's, and the rows added after the last
    // one read where the page ends with it.
    int viewRows() const
    {
        if (!m_paged)
            return rows();
        const int n = rows() - m_offset;
        return m_offset + PageRows >= m_stored ? n : std::min(PageRows, n);
    }
    int listRow(int viewRow) const { return viewRow + m_offset; }
    // The view's index of list row r, column c; invalid when the row is not in the page.
    QModelIndex at(int r, int c) const;
    // Shows the page from list row `first` on (kept within the rows).
    void setOffset(int first);

    int rows() const { return m_cells ? m_stored + int(m_tail.size()) : int(m_rows.size()); }
    int columns() const { return int(m_captions.size()); }
    int32_t record(int r) const;
    int picture(int r) const;
    bool struck(int r) const;
    QString text(int r, int c) const;
    QString caption(int c) const { return m_captions[size_t(c)]; }

    void setText(int r, int c, const QString& text);
    void setRecord(int r, int32_t record);
    void setStruck(int first, int last);
    void setPicture(int r, int picture);
    void appendEmptyRow();
    void removeLastRow();

    // Puts the first order.size() rows in the given order (order[i] = the old index of the
    // row that goes to i), then shades rows 2, 4, ... again; the rows after them stay.
    void applyOrder(const std::vector<int>& order);
    void shadeAlternateRows();

    void setShadeColor(const QColor& c) { m_shade = c; }
    // The columns of a yes/no: their cells hold "True" or "False" and show a check box.
    void setCheckColumns(std::vector<bool> checks) { m_checks = std::move(checks); }
    bool checkColumn(int c) const { return c >= 0 && c < int(m_checks.size()) && m_checks[size_t(c)]; }

private:
    bool shaded(int r) const { return m_cells ? r % 2 == 1 : m_rows[size_t(r)].shaded; }
    static qint64 cellKey(int r, int c) { return (qint64(r) << 16) | qint64(c); }

    std::vector<QString> m_captions;
    std::vector<int> m_alignments;   // Qt alignment flags, 0 = the grid's general alignment
    std::vector<bool> m_checks;
    std::vector<Row> m_rows;
    QColor m_shade;
    QPixmap m_pictures[3];

    // A windowed list: its rows' cells, the rows of records read (record r + 1 on row r),
    // the rows after them (their records; 0 for the new-record row) and what was changed.
    CellSource m_cells;
    bool m_paged = false;
    int m_offset = 0;
    int32_t m_stored = 0;
    std::vector<int32_t> m_tail;
    QHash<qint64, QString> m_typed;
    QSet<int> m_struck;
    QHash<int, int> m_pictureAt;
};
