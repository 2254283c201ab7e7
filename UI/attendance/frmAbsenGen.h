#pragma once
// The two-step wizard that runs the time-card generator: one modal window whose two pages
// are its steps (Next and Back turn them, each keeps what was typed on it). Step 1 lists the employees and
// narrows the list by department, employee type, position level and NIP ("&Refresh"); step 2
// takes the pay period, the days of it to work (none: the whole period; named days only for
// one NIP, as an employee's save names his days) and the defaults of new cards and runs
// CAbsen ("&Proses") for the employees that step 1's boxes show when "&Proses" is pressed. Step 2 opens on the
// latest registered pay period; a month without a period, and a period the generator
// refuses (a run of it going on, a period it cannot run), is refused with a message and the
// wizard stays open with what the clerk chose. While the run goes on step 2's buttons and the menu command are
// off. The menu opens it with ShowGenerationWizard, which returns when the wizard is closed,
// whichever way it was closed (a run, Cancel, Escape, the window's close).

#include <QDate>
#include <QDialog>
#include <QString>
#include <QWidget>
#include <memory>

class QComboBox;
class QStackedWidget;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
namespace ado { class Connection; class Recordset; }

class frmAbsenGen;

// Step 1, the first page of the wizard.
class frmAbsenGenStep1 : public QWidget {
    Q_OBJECT
public:
    explicit frmAbsenGenStep1(frmAbsenGen* wizard);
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
    void ShowEmployees();

    std::unique_ptr<ado::Connection> m_connection;
    std::unique_ptr<ado::Recordset> adoEmp;
    QStandardItemModel* m_rows = nullptr;
};

// Step 2, the second page of the wizard.
class frmAbsenGenStep2 : public QWidget {
    Q_OBJECT
public:
    explicit frmAbsenGenStep2(frmAbsenGen* wizard);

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

    frmAbsenGen* m_wizard;
};

// The wizard's window: its two steps as pages, step 1 first. Escape and the window's close
// are Cancel; a run that goes through closes it, a refused one leaves it on step 2 with
// everything the clerk typed on both steps.
class frmAbsenGen : public QDialog {
    Q_OBJECT
public:
    explicit frmAbsenGen(QWidget* parent = nullptr);

    frmAbsenGenStep1* Step1() const { return m_step1; }
    frmAbsenGenStep2* Step2() const { return m_step2; }
    // Turns to step `step` (1 or 2): the window takes its title and size, the focus goes to
    // the page's first box.
    void ShowStep(int step);
    int CurrentStep() const;
    void reject() override;

private:
    QStackedWidget* m_pages = nullptr;
    frmAbsenGenStep1* m_step1 = nullptr;
    frmAbsenGenStep2* m_step2 = nullptr;
};

// Opens the wizard modally (a new one each time) on step 1 and returns when it is closed.
void ShowGenerationWizard();
// The open wizard and its steps, nullptr while none is open.
frmAbsenGen* AbsenGenWizard();
frmAbsenGenStep1* AbsenGenStep1();
frmAbsenGenStep2* AbsenGenStep2();
