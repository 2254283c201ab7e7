#pragma once
// The two-step wizard that runs the time-card generator. Step 1 lists the employees and
// narrows the list by department, employee type, position level and NIP ("&Refresh"); step 2
// takes the pay period, the days of it to work (none: the whole period; named days only for
// one NIP, as an employee's save names his days) and the defaults of new cards and runs
// CAbsen ("&Proses") for the employees that step 1's boxes show when "&Proses" is pressed. Step 2 opens on the
// latest registered pay period; a month without a period, and a period the generator
// refuses (a run of it going on, a period it cannot run), is refused with a message and the
// wizard stays open with what the clerk chose. While the run goes on step 2's buttons and the menu command are
// off. The menu opens it with
// ShowGenerationWizard, which returns when the wizard is closed.

#include <QDate>
#include <QDialog>
#include <QString>
#include <memory>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
namespace ado { class Connection; class Recordset; }

class frmAbsenGenStep1 : public QDialog {
    Q_OBJECT
public:
    explicit frmAbsenGenStep1(QWidget* parent = nullptr);
    ~frmAbsenGenStep1() override;

    // The filter that the last "&Refresh" applied to the employees; empty: all of them.
    QString Filter() const;
    // The filter that the three boxes show now; "&Refresh" applies it to the grid and
    // "&Proses" hands it to the generator.
    QString ShownFilter() const;

    QComboBox* txtDept = nullptr;
    QComboBox* txtType = nullptr;
    QComboBox* txtLevel = nullptr;
    QLineEdit* txtNIP = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QTableView* DataGrid1 = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdHelp = nullptr;

private:
    void Form_Load();
    void cmdRefresh_Click();
    void cmdNext_Click();
    void cmdCancel_Click();
    void ShowEmployees();

    std::unique_ptr<ado::Connection> m_connection;
    std::unique_ptr<ado::Recordset> adoEmp;
    QStandardItemModel* m_rows = nullptr;
};

class frmAbsenGenStep2 : public QDialog {
    Q_OBJECT
public:
    explicit frmAbsenGenStep2(QWidget* parent = nullptr);

    QComboBox* txtTahun = nullptr;
    QComboBox* txtBulan = nullptr;
    QComboBox* txtAbsenType = nullptr;
    QLineEdit* txtAbsenShift = nullptr;
    QDateTimeEdit* txtAbsenJamAwal = nullptr;
    QDateTimeEdit* txtAbsenJamAkhir = nullptr;
    // The days of the period to work, from and to (empty: the whole period; one alone: that day).
    QDateTimeEdit* txtTglAwal = nullptr;
    QDateTimeEdit* txtTglAkhir = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    // The pay-period code that "&Proses" hands the generator: the year's text and the
    // chosen month's number (00 when none is chosen).
    QString PeriodCode() const;

private:
    // False, after saying so, when the chosen year and month name no registered period.
    bool PeriodRegistered();
    // False, after saying so, when days are named but step 1 names no one NIP; else the
    // days named in `first` and `last` (invalid: none).
    bool NamedDays(QDate* first, QDate* last);
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();
};

// Opens step 1 modally (a new one each time) and returns when it is no longer modal.
void ShowGenerationWizard();
// The loaded steps, nullptr when unloaded: step 2 stays loaded after "&Back" and a
// "&Cancel" of step 1, with its values, until the wizard runs or is cancelled in step 2.
frmAbsenGenStep1* AbsenGenStep1();
frmAbsenGenStep2* AbsenGenStep2();
