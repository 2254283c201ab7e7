#pragma once
// frmSetting, the supervisor's entry to the editing screens, and frmShiftCode, the list
// of shift codes.

#include <QDialog>

class QCheckBox;
class QTableWidget;

namespace pindalo {

class SettingPanel : public QDialog {
    Q_OBJECT
public:
    explicit SettingPanel(QWidget* parent = nullptr);
    QCheckBox* chkAdminMode() const { return m_admin; }
    // The three buttons: the attendance browser, the shift plan, the shift codes.
    void ShowScreen(int index);

protected:
    void done(int result) override;

private:
    QCheckBox* m_admin;
};

class ShiftCodeList : public QDialog {
    Q_OBJECT
public:
    explicit ShiftCodeList(QWidget* parent = nullptr);
    QTableWidget* grid() const { return m_grid; }

private:
    QTableWidget* m_grid;
};

} // namespace pindalo
