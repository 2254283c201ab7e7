#pragma once
// frmAED_Absen: the modal dialog in which an employee clocks in or out on the daily sheet
// with his NIK and password.

#include <QDateTime>
#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace pindalo {

class Selekta;

class ClockDialog : public QDialog {
    Q_OBJECT
public:
    explicit ClockDialog(QWidget* parent = nullptr);

    QString m_TCID;
    QDate m_Tgl;
    QString m_Type;       // "IN" clocks in; anything else clocks out

    QLineEdit* txtNIK() const { return m_nik; }
    QLineEdit* txtPassword() const { return m_password; }
    // The time a supervisor types for a punch on another day's sheet ("HH:mm").
    QLineEdit* txtJam() const { return m_jam; }
    // True when the punch takes the typed time: the sheet is not today's (a supervisor's
    // correction). Decided when the dialog is first shown.
    bool TimeIsTyped() const { return m_timeTyped; }
    QTimer* closeTimer() const { return m_timer; }

    // Finds the user of the typed NIK (as when the dialog becomes the active window).
    void Activated();
    // Enter in the password box.
    void PunchByEnter();
    // The three buttons.
    void DetailClicked();
    void SimpanClicked();
    void BatalClicked();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FindUser();
    bool PasswordOk() const;
    bool SaveAbsen();
    // First show: the time box for another day's sheet, and the cursor where typing starts.
    void Prepare();
    // Puts the shift's start (clock-in) or end (clock-out) on the sheet's day into the time
    // box, unless the supervisor has typed there.
    void OfferShiftTime();
    bool CheckNik(bool holdFocus);
    void ShowEmployee();
    void OpenPicker();

    QString m_NIK;
    QString m_Password;
    QLineEdit* m_nik;
    QLineEdit* m_password;
    QLabel* m_jamLabel;
    QLineEdit* m_jam;
    bool m_timeTyped = false;
    bool m_jamEdited = false;
    bool m_prepared = false;
    QLineEdit* m_nama;
    QLineEdit* m_dept;
    QLineEdit* m_divisi;
    QLabel* m_photo;
    QPushButton* m_buttons[3];
    QTimer* m_timer;
    Selekta* m_selekta = nullptr;
    bool m_checkingNik = false;
};

} // namespace pindalo
