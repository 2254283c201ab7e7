#pragma once
// The supervisor login: the skinned dialog frmLogin, the hand-off of what was typed, and
// the check AskAdminPass that every supervisor action of the terminal runs first.

#include <QDialog>
#include <QPoint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pindalo {

// The dialog's result, kept inside the program (never on the system clipboard) as the
// values typed, each whole whatever characters it holds.
struct LoginHandoff {
    enum State { None, Confirmed, Cancelled };
    State state = None;   // None: closed without a choice
    QString user, password, date;
};
// Takes the last result, leaving none behind.
LoginHandoff TakeLoginHandoff();
void SetLoginHandoff(const LoginHandoff& result);

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(QWidget* parent = nullptr);

    void Accept();   // cmdOK, F6, Enter in the password box
    void Cancel();   // cmdCancel, F4

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_skin;
    QLabel* m_bar;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_date;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// Shows the login dialog and accepts only a user whose password matches and who belongs
// to group "SPV"; shows its own messages.
bool AskAdminPass();
// True when the user exists and the password matches.
bool UserOk(const QString& userId, const QString& password);

} // namespace pindalo
