#pragma once
// frmRinciPph21, "Rincian Perhitungan Pph Pasal 21 Bulanan": the article 21 income-tax
// worksheet of one employee for one month. 26 labelled rows in three columns: the pay
// check of the month (txtBln), the sums of the employee's pay checks of the year up to
// the month before (txtBlnPrev) and up to the month itself (txtBlnNext). Each column equals
// the pay checks it reads: their gross, job-cost deduction, PTKP, PKP and PPh 21 owed, borne
// by the government and deducted, as each pay check holds them. The bonus row holds the tax
// that the bonus adds. The identity shown is that of the employee whose
// figures show (the typed NIP's on a double click). The employees are walked
// with a navigator over table Employee, narrowed by department and division. The screen
// only reads the database. In the main window it holds the toolbar while it is in front,
// offering Refresh (its "Refresh" button) and Close, nothing else.

#include "kit/toolbar/iform.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ado { class Connection; class Recordset; }

// The navigator: a recordset of its own connection with first, previous, next and last
// buttons around its caption. Moved is raised after every move.
class AdoNavigator : public QWidget {
    Q_OBJECT
public:
    explicit AdoNavigator(QWidget* parent = nullptr);
    ~AdoNavigator() override;

    QString ConnectionString;
    QString RecordSource;
    // Opens (again) the record source on a connection of its own; the filter goes.
    void Refresh();
    // The open recordset, or nullptr before the first Refresh.
    ado::Recordset* Recordset() const { return m_rs.get(); }
    void MoveFirst();
    void MovePrevious();
    void MoveNext();
    void MoveLast();

signals:
    void Moved();

private:
    void move(void (ado::Recordset::*step)());
    std::unique_ptr<ado::Connection> m_connection;
    std::unique_ptr<ado::Recordset> m_rs;
    QLabel* m_caption = nullptr;
};

class frmRinciPph21 : public QWidget, public iFewCommandsForm {
    Q_OBJECT
public:
    explicit frmRinciPph21(QWidget* parent = nullptr);
    ~frmRinciPph21() override;

    // Registers the worksheet with the toolbar router (under ToolbarKey) once it is shown in
    // the main window; from then on the worksheet holds the toolbar whenever it is in front.
    void JoinToolbar();
    static const QString ToolbarKey;

    // The toolbar's Refresh and Close; every other command does nothing here.
    void Refresh() override;
    void CloseMe() override;
    int32_t Attributes() override { return WorksheetButtons; }
    int32_t EnableAttributes() override { return WorksheetButtons; }
    static constexpr int32_t WorksheetButtons = tbRefresh | tbClose;

    // Fills the identity, the column headers and the three columns for the employee sNip,
    // year nTahun and month nBulan (1 to 12).
    void Display(const QString& sNip, int16_t nTahun, int16_t nBulan);

    // The cell of a row (index 0 to 25) of column 0 (txtBln), 1 (txtBlnPrev) or 2 (txtBlnNext).
    QLineEdit* Cell(int column, int index) const;
    QLabel* Header(int index) const;   // lbl 11 to 14
    AdoNavigator* adoRst = nullptr;
    QComboBox* txtDept = nullptr;
    QComboBox* txtDivisi = nullptr;
    QComboBox* txtTahun = nullptr;
    QComboBox* txtBulan = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QLineEdit* txtNip = nullptr;
    QLineEdit* txtNama = nullptr;
    QLineEdit* txtKelamin = nullptr;
    QLineEdit* txtStatus = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormLoad();
    void cmdRefresh_Click();
    void adoRst_Moved();
    int16_t Year() const;
    int16_t Month() const;
    // The three figure columns' headings for a month; an error for a month outside 1 to 12.
    void ShowHeadings(int month);
    void ClearDetail();
    // The figures of `Display`, raising what goes wrong.
    void DisplayFigures(const QString& sNip, int16_t nTahun, int16_t nBulan);

    QLineEdit* txtBangsa = nullptr;
    QLineEdit* txtMetode = nullptr;
    QLineEdit* txtMasa = nullptr;
    QCheckBox* chkPphDtp = nullptr;
    QLineEdit* m_cells[3][26] = {};
    QLabel* m_headers[4] = {};
};
