#pragma once
// DataEditGrid: the editable grid every list screen hosts (as DataEditGrid1) to show a
// ZIDUDDataSource list, one column per field and one row per record, and to edit, delete
// and save its records. The host binds a list with DataSource and answers
// FetchColumnSetup once per column while the grid loads:
//
//   connect(grid, &DataEditGrid::FetchColumnSetup, this,
//           [](QString& ColName, int32_t& ControlType, QString& ComboMaskList,
//              int32_t& Alignment, bool& Hidden, bool& AutoNumber, int16_t& ColWidth) {
//               if (StripSpecialChars(ColName) == "Kode") { ColName = "Kode"; ColWidth = 1200; }
//           });
//   grid->DataSource(list);
//
// Every change in an in-cell editor goes at once into the list (SetData) and raises Dirty.
// The grid knows nothing of tables: the list saves itself when the host calls Save.
//
// A list that reads its rows as they are shown (rekamor::ZIDUDDataWindow, a list screen's)
// is not loaded cell by cell: the grid takes its count and asks it for the cells it paints,
// so Ctrl+End paints the last rows at once; a header double-click sorts it by the engine,
// and a save reads again only the rows shown. Over a long list the view holds a page of
// its rows, its scroll bar the grid's own over all of them (see GridModel): grid rows are
// the list's rows throughout, and FlexGrid's model rows are the page's.
//
// By keys, in a grid that edits in place: Tab and Shift+Tab go from cell to cell along the
// rows (the cells the clerk sees and can type in: an auto-numbered column is shown, never
// typed), and leave the grid for the window's next or previous field past its last or
// first cell; Ctrl+Tab and Ctrl+Shift+Tab leave it at once.

#include "ZIDUDDataSource.h"
#include "kit/grid/GridModel.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QShortcut;
class QScrollBar;
class QTableView;

class DataEditGrid : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool AllowAddNew READ AllowAddNew WRITE setAllowAddNew)
    Q_PROPERTY(bool AllowUpdate READ AllowUpdate WRITE setAllowUpdate)

public:
    // In-cell editor kinds a host answers in FetchColumnSetup.
    enum ControlKind : int32_t {
        ctText = 0, ctCombo = 1, ctMask = 2, ctCheck = 3, ctDate = 4, ctTime = 5,
    };

    // What the grid keeps of a column's answers; element c - 1 describes grid column c.
    struct ColumnSetup {
        int32_t ColIndex = 0;
        int32_t ControlType = 0;
        QString ComboMaskList;
        int16_t EditorIndex = 0;
        bool Hidden = false;
        bool AutoNumber = false;
    };

    explicit DataEditGrid(QWidget* parent = nullptr);
    ~DataEditGrid() override;

    // Makes grid row nRow (1 = first data row) current and lays its editor over the cell.
    void GotoRow(int32_t nRow);
    // The record number the current row shows; 0 on the new-record row or with no row.
    int32_t CurrentRecord() const;
    // The control's own window.
    QWidget* hwnd() { return this; }
    // Binds a list and loads the grid. A bind that arrives while a load is running (the
    // load lets the event loop run) is kept and loaded when the running load has ended.
    void DataSource(std::shared_ptr<rekamor::ZIDUDDataSource> vDatasource);
    // The bound list's Save; false with no list bound or while a load is running.
    bool Save();
    // The number of rows Delete would mark: the selection's, or the current row.
    int SelectedRowCount() const;
    // Those rows, as grid rows (1 = first data row), top to bottom; while rows are held
    // (HeldRows), the rows held.
    std::vector<int> SelectedRows() const;
    // Marks the selected rows (SelectedRows) and deletes their records in the list; raises
    // Dirty. (The template's `delete`.) Ignored while a load is running.
    void Delete();
    // The rows a question named, taken as the selection (SelectedRows, Delete) while the
    // object lives, whatever happens to the selection shown meanwhile (a box that asks more
    // takes the focus from the grid and gives it back).
    class HeldRows {
    public:
        HeldRows(DataEditGrid& grid, std::vector<int> rows);
        ~HeldRows();
        HeldRows(const HeldRows&) = delete;
        HeldRows& operator=(const HeldRows&) = delete;

    private:
        QPointer<DataEditGrid> m_grid;
        std::optional<std::vector<int>> m_before;
    };
    // Sorts the data rows by the last sort column and mode and shades them again. A
    // windowed list is sorted by the engine; while it holds unsaved changes it is not, and
    // the clerk is told to save or cancel first.
    void DoColumnSort();
    // Makes grid row nRow current, scrolled into view, and selects it.
    void ShowRow(int32_t nRow);
    // The bound list when it reads its rows as they are shown; nullptr otherwise.
    rekamor::ZIDUDDataWindow* Window() const;
    bool AllowAddNew() const { return m_AllowAddNew; }
    void setAllowAddNew(bool New_AllowAddNew) { m_AllowAddNew = New_AllowAddNew; }
    bool AllowUpdate() const { return m_AllowUpdate; }
    void setAllowUpdate(bool New_AllowUpdate) { m_AllowUpdate = New_AllowUpdate; }
    void Update() {}

    // For tests and hosts that look inside: the inner table, the editor laid over the
    // current cell (none when the cell cannot be edited), the column table, the record
    // number of grid row r, whether a load is running, whether the editor's last value
    // was refused by the list.
    QTableView* FlexGrid() const { return MSHFlexGrid1; }
    QWidget* ActiveEditor() const { return m_ActiveEditor; }
    const std::vector<ColumnSetup>& Columns() const { return m_Columns; }
    int32_t RowData(int row) const;
    int Rows() const;                // grid rows, the caption row included
    int Row() const { return currentRow() + 1; }   // the current cell's grid row, 0 for none
    QString TextMatrix(int row, int col) const;   // grid row and column (1 = first data)
    bool IsLoading() const { return m_Loading; }
    bool EditorRefused() const { return m_Refused; }
    // When the open editor holds a text its cell refused: says why in a box, keeps the clerk
    // in the editor and answers true (a save or a move waits until he mends or Escapes it).
    bool TellRefusal();
    int16_t SortType() const { return m_SortType; }
    int16_t SortCol() const { return m_SortCol; }

signals:
    // Raised once per column while the grid loads, before the column's cells are filled.
    void FetchColumnSetup(QString& ColName, int32_t& ControlType, QString& ComboMaskList,
                          int32_t& Alignment, bool& Hidden, bool& AutoNumber, int16_t& ColWidth);
    // The list has changes the host has not saved.
    void Dirty();
    // Enter (or Return) pressed on the grid itself, no editor open: the host opens the
    // current row's record.
    void OpenRecord();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class GridTestAccess;

    // Loading and commands.
    void load(const std::shared_ptr<rekamor::ZIDUDDataSource>& source);
    QString cellText(const ColumnSetup& col, const rekamor::Variant& value) const;
    QString listCellText(int row, int col) const;

    // A windowed list's rows read again (after its save or sort), grid row `row` (from 0)
    // current where it still is, the scroll where it was.
    void showWindowAgain(int row);
    void sortWindow(rekamor::ZIDUDDataWindow& window, int col);

    // The list row (from 0) of a view index, -1 for none; the current cell's.
    int rowOf(const QModelIndex& index) const;
    int currentRow() const { return rowOf(currentIndex()); }
    QModelIndex currentIndex() const;
    // The view's index of list row r, column c, the page moved to hold it where paged.
    QModelIndex cellAt(int r, int c);
    // Makes list row r, column c current (and shown, with `scroll`).
    void setCurrent(int r, int c, bool scroll = true);
    // A paged list: the page moved to show list row `top` first; the view scrolled within
    // its page; the keys that move along the rows.
    void pageTo(int top);
    void innerScrolled(int value);
    bool pagedKey(QKeyEvent* e);
    void updatePager();

    // The list rows that Delete takes; false when there are none.
    bool selectedRows(int& first, int& last) const;

    // Editors.
    void ResetColumnState();
    void ResetComboState();
    void ResetMaskState();
    void LoadComboState(int32_t Col, const QString& ComboMaskList);
    void LoadMaskState(int32_t Col, const QString& ComboMaskList);
    QWidget* GetColumnEditor(int32_t Col);
    bool isEditable(int row, int col) const;
    void MSHFlexGrid1_EnterCell();
    void MSHFlexGrid1_Click();
    void MSHFlexGrid1_RowColChange();
    void MSHFlexGrid1_DblClick(int column);
    void newCombo();
    void newMaskBox();
    void dropEditor(QWidget* editor);
    void hideEditor(QWidget* editor);
    void hideActiveEditor();
    void endSession();
    void setRefused(bool refused, const QString& why = QString());
    void refuseEdit(const QString& why);
    bool gridKeyPress(QKeyEvent* e);
    bool editorKeyPress(QKeyEvent* e);
    void moveCurrent(int row, int col);
    void showCurrentCell();
    bool isStop(int col) const;
    int nextColumn(int col, bool stopsOnly) const;
    bool tabKey(const QKeyEvent* e, bool inEditor);
    void leaveGrid(bool next);
    bool stopOutside() const;
    void cancelEdit();

    // Commits: the value for the list (none when no value can be taken: refused in the cell,
    // `refusal` saying why) and the cell text.
    void commit(const rekamor::Variant* value, const QString& text, const QString& refusal = QString());
    QString NumberCellWords(const variant::VbError& e, const rekamor::Variant& value, const QString& text) const;
    void textEdited(const QString& text);
    void maskEdited(QLineEdit* box);
    void comboEdited(QComboBox* box);
    void comboPicked(QComboBox* box, int index);
    void checkClicked(bool checked);
    void pickerChanged();

    // Row pictures.
    void SetRowImage(int ImageIndex, int Row);

    QTableView* MSHFlexGrid1 = nullptr;
    QScrollBar* m_Pager = nullptr;   // a paged list's rows, all of them
    bool m_Paging = false;
    int m_LastCol = -1;
    GridModel* m_Model = nullptr;
    QLineEdit* Text1 = nullptr;
    std::vector<QComboBox*> Combo1;
    std::vector<QLineEdit*> MaskEdBox1;
    QCheckBox* Check1 = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    std::vector<QShortcut*> m_LeaveKeys;   // Ctrl+Tab and Ctrl+Shift+Tab

    int16_t m_SortCol = 0;
    int16_t m_SortType = 0;
    bool m_SortAscending = false;
    QPointer<QWidget> m_ActiveEditor;
    std::shared_ptr<rekamor::ZIDUDDataSource> m_DataSource;
    int16_t m_ComboCount = 1;
    int16_t m_MaskCount = 1;
    bool m_SettingEditor = false;
    std::vector<ColumnSetup> m_Columns;
    int32_t m_LastRow = -1;
    bool m_AllowAddNew = false;
    bool m_AllowUpdate = false;

    // The rows a Delete question named (HeldRows).
    std::optional<std::vector<int>> m_HeldRows;

    // The load running now, and the list bound while it ran (loaded next).
    bool m_Loading = false;
    bool m_HasPending = false;
    std::shared_ptr<rekamor::ZIDUDDataSource> m_Pending;
    // Whether the last load gave the grid a new-record row.
    bool m_HasNewRow = false;

    // The edit under way: the cell the editor was laid over, what the cell and the list
    // held before it (Escape puts both back), and whether it appended the row's record.
    struct EditSession {
        bool active = false;
        int row = -1;              // model row
        int col = -1;              // model column
        QString originalText;      // the editor's tag text
        bool hadRecord = false;
        rekamor::Variant original;
        bool appended = false;
        bool committed = false;    // a value of this edit reached the list
    } m_Edit;
    bool m_Refused = false;
    QString m_RefusedWhy;          // the words of the editor's refusal
};
