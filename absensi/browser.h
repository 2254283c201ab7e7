#pragma once
// The form Pindalo ("Edit Absensi"): the supervisor's attendance browser. One grid row per
// employee and day with that day's card or "A"; statuses are corrected in the grid, a
// card's clock times deleted, a card opened in the single-card editor, the grid printed
// and the four text reports started from its menu.

#include <QDate>
#include <QDialog>
#include <QHash>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace pindalo {

class GridCellEditor;
class Selekta;

class AttendanceBrowser : public QDialog {
    Q_OBJECT
public:
    explicit AttendanceBrowser(QWidget* parent = nullptr);

    // One row of the grid's recordset.
    struct Row {
        QString nip, nama, dept, divisi;
        QDate tanggal;
        QString timeIn, timeOut, status, keterangan, tcid;
    };

    QCheckBox* chkInterval;
    QDateEdit* txtDate1;
    QDateEdit* txtDate2;
    QLineEdit* txtEmpl;
    QPushButton* cmdEmpl;
    QComboBox* txtDept;
    QComboBox* txtDivisi;
    QPushButton* cmdRefresh;
    QPushButton* cmdPrintGrid;
    QPushButton* cmdBatal;
    QTableWidget* grid;
    GridCellEditor* Text1;
    QPushButton* cmdSelekta;
    QMenu* mnLaporan;

    void RefreshRecord();
    // The grid's recordset as the last refresh built it.
    const std::vector<Row>& Records() const { return m_rows; }
    // The print-out of the grid; the lines written, none when the grid is empty.
    QStringList PrintGrid();
    void PickEmployee();
    // The report menu: shows the criteria dialog of that report.
    void ShowReport(const QString& reportName);

    // Grid editing.
    // A status typed on the current row: written through the card store, or refused with
    // its reasons and the row showing `shownStatus` again.
    bool CheckAndSaveStatus(const QString& status, const QString& shownStatus = QString());
    // Del: asks first (No by default), then deletes the row's card with its clock times
    // through the card store; the row stays the employee's day and keeps the cursor.
    void DeleteCurrentCard();
    void OpenCardEditor();
    void PickStatus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a refresh reads: the chosen employees in the grid's order and their cards.
    struct Chosen;
    // The employees and the cards the filter boxes (interval, employee, department,
    // division) choose, read from the database. Raises when a query fails.
    Chosen QueryChosen() const;
    // One row per day and employee, in the employees' order within each day, with the
    // employee's card of that day or status "A". The days are the interval's when it is
    // ticked, else those of the cards read, else today.
    std::vector<Row> JoinDays(const Chosen& chosen) const;
    // Shows the rows in the grid and keeps them as its recordset.
    void PaintRows(std::vector<Row> rows);
    void EnterCell();
    void OnEnterText1();
    bool ValidateText1();
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);

    std::vector<Row> m_rows;
    QString statusRead(int row) const;
    void setStatusRead(int row, const QString& status);
    Selekta* m_selekta = nullptr;
};

} // namespace pindalo
