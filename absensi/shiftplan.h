#pragma once
// frmShiftEmployee: the monthly shift plan, one row per employee and one column per day.

#include <QDialog>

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
    void SavePlanCell();

    QLineEdit* m_periode;
    QTableWidget* m_grid;
    GridCellEditor* m_editor;
};

} // namespace pindalo
