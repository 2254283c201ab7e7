#pragma once
// frmRptCriteria: the criteria of one text report and its OK button, which writes it.

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace pindalo {

class Selekta;

class ReportCriteria : public QDialog {
    Q_OBJECT
public:
    // s_ReportName: "AbsensiHarian", "AbsensiDetailKaryawan", "AbsensiDivisi" or "AbsensiSumKary".
    explicit ReportCriteria(const QString& reportName, QWidget* parent = nullptr);

    QString s_ReportName;

    QLineEdit* txtEmpl;
    QPushButton* cmdSelekta;
    QComboBox* txtDept;     // shows the name; the item data is the code
    QComboBox* txtDivisi;
    QDateEdit* txtDate1;
    QDateEdit* txtDate2;
    QComboBox* txtSort;     // shows the choice; the item data is the sort key
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    void Ok();
    void PickEmployee();

private:
    void FillCriteriaLists();
    void SwitchOff(QWidget* control, bool grey);
    Selekta* m_selekta = nullptr;
};

} // namespace pindalo
