#pragma once
// frmShiftEmployee: the monthly shift plan, one row per employee and one column per day.

#include <QDate>
#include <QDialog>
#include <QString>

class QLineEdit;
class QTableWidget;

namespace pindalo {

class GridCellEditor;

class ShiftPlan : public QDialog {
    Q_OBJECT
public:
    explicit ShiftPlan(QWidget* parent = nullptr);

    QLineEdit* txtPeriode() const { return m_periode; }
    QTableWidget* grid() const { return m_grid; }
    GridCellEditor* editor() const { return m_editor; }

    void LoadPlans();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitGrid();
    void LoadEmployees();
    void OnEnterText1();
    // Stores the code typed in the current cell as its employee's plan of its day.
    void SavePlanCell(const QString& code);
    // The date of a grid column in the period (invalid for a column that is no day of it);
    // with `tell`, an invalid one is told.
    QDate ColumnDate(int column, bool tell) const;

    QLineEdit* m_periode;
    QTableWidget* m_grid;
    GridCellEditor* m_editor;
};

} // namespace pindalo
