/*
 * Asks for a user, password and date, and decides whether that user may do a supervisor's action.
 * The dialog does no checking: it leaves what was typed in one shared hand-off slot and closes.
 * AskAdminPass empties the slot, runs the dialog, takes the slot's content and then checks date,
 * password and group in that order. Its answer stays false unless the last of these checks is
 * passed.
 */
#include "login.h"

#include "ado/recordset.h"
#include "clock.h"
#include "common.h"
#include "errors.h"
#include "fields.h"
#include "password.h"
#include "skin.h"
#include "ui/msgbox.h"
#include "widgets.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pindalo {

namespace {

// The single slot shared by the dialog and AskAdminPass; a function-local static, so it is made at
// its first use.
LoginHandoff& handoff()
{
    static LoginHandoff result;
    return result;
}

// Positions and sizes are in twips, 1440 to the inch: at 96 dpi the dialog's 6600 by 4500 make 440
// by 300 pixels.
QLineEdit* field(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    ui::PlaceWidget(e, left, top, width, 330);
    return e;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height = 300)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    ui::PlaceWidget(l, left, top, width, height);
    return l;
}

} // namespace

LoginHandoff TakeLoginHandoff()
{
    // Copied before the slot is reset, so the typed password does not stay behind in it.
    LoginHandoff result = handoff();
    handoff() = LoginHandoff();
    return result;
}

void SetLoginHandoff(const LoginHandoff& result) { handoff() = result; }

LoginDialog::LoginDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Userlogin"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_skin = label(this, "picMainSkin", QString(), 0, 0, 6600, 4500);
    m_bar = label(this, "bar", QStringLiteral("Login Information"), 300, 120, 5800, 360);
    m_bar->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    new DragByLabel(m_bar);
    auto* hint = label(this, "Label4",
                       QStringLiteral("Untuk memakai program ini anda diharuskan untuk mengisi userid dan password anda dibawah ini: "),
                       450, 750, 5700, 700);
    hint->setWordWrap(true);
    label(this, "Label1", QStringLiteral("User ID:"), 450, 1600, 1300);
    m_user = field(this, "txtUsername", 1800, 1580, 3600);
    label(this, "Label2", QStringLiteral("Password:"), 450, 2050, 1300);
    m_password = field(this, "txtPassword", 1800, 2030, 3600);
    m_password->setEchoMode(QLineEdit::Password);
    label(this, "Label3", QStringLiteral("Tanggal:"), 450, 2500, 1300);
    m_date = field(this, "txtTanggal", 1800, 2480, 1500);
    m_ok = new QPushButton(QStringLiteral("&Teruskan - F6"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    ui::PlaceWidget(m_ok, 1800, 3300, 1800, 420);
    m_cancel = new QPushButton(QStringLiteral("&Batal - F4"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    ui::PlaceWidget(m_cancel, 3700, 3300, 1700, 420);
    // A QDialog's push buttons are auto-default, and Enter in a box would click one of them;
    // eventFilter gives Enter its own meaning here.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &LoginDialog::Accept);
    connect(m_cancel, &QPushButton::clicked, this, &LoginDialog::Cancel);
    for (QLineEdit* e : {m_user, m_password, m_date})
        e->installEventFilter(this);

    try {
        // The English locale keeps the month name the same on every system; AskAdminPass reads the
        // text back with this same pattern, so the two must change together.
        m_date->setText(QLocale(QLocale::English, QLocale::UnitedStates).toString(Now().date(), QStringLiteral("dd-MMM-yy")));
        const QPixmap& skin = SkinPicture(SkinLittle);
        if (!skin.isNull())
            ApplyFormSkin(this, skin);
        else
            resize(ui::TwipsToPixelsX(6600), ui::TwipsToPixelsY(4500));
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
}

void LoginDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_user->setFocus();
}

// Hands over the three texts unchecked. The slot is filled before the password box is cleared,
// else an empty password would be handed over.
void LoginDialog::Accept()
{
    SetLoginHandoff({LoginHandoff::Confirmed, m_user->text(), m_password->text(), m_date->text()});
    m_password->clear();
    AnimateClose(this);
}

// Records Cancelled so that AskAdminPass ends without a message. The slot may be set after the
// closing call, because exec() cannot return to AskAdminPass before this handler has finished.
void LoginDialog::Cancel()
{
    AnimateClose(this);
    SetLoginHandoff({LoginHandoff::Cancelled, {}, {}, {}});
}

void LoginDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F6) {
        Accept();
        return;
    }
    if (event->key() == Qt::Key_F4) {
        Cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Sees the events of the three boxes before they do: colours the focused box, passes F6 and F4 to
// the dialog and makes Enter walk from user to password, from password to Accept and from date
// back to user.
bool LoginDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return false;
    if (event->type() == QEvent::FocusIn) {
        edit->setStyleSheet(QStringLiteral("background: #ffff00;"));
        edit->selectAll();
    } else if (event->type() == QEvent::FocusOut) {
        edit->setStyleSheet(QStringLiteral("background: #ffffff;"));
    } else if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_F6 || ke->key() == Qt::Key_F4) {
            keyPressEvent(ke);
            // True ends the key here; otherwise it could travel on to the dialog and run Accept or
            // Cancel a second time.
            return true;
        }
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            if (edit == m_user)
                m_password->setFocus();
            else if (edit == m_password)
                Accept();
            else
                m_user->setFocus();
            return true;
        }
    }
    return false;
}

// Reads the stored password of the user and leaves the comparison to UserPasswordMatches. A
// database error is logged and answers false, so a failed query refuses the login just as a wrong
// password does.
bool UserOk(const QString& userId, const QString& password)
{
    try {
        ado::Recordset rs;
        rs.Open(QStringLiteral("Select * from [User] Where `UserID`=?"), Db(), ado::adOpenStatic, ado::adLockReadOnly, -1,
                {Variant(userId)});
        // An unknown user's password is checked too (against a dummy hash): the answer takes
        // the same time whether the user exists or not.
        const QString stored = rs.Eof() ? QString() : FieldText(rs[QStringLiteral("Password")].Value());
        rs.Close();
        return UserPasswordMatches(userId, stored, password);
    } catch (const variant::VbError& e) {
        LogError(e.number(), e.description(), QStringLiteral("UserOk"), QStringLiteral("POS"));
    } catch (const std::exception& e) {
        LogError(-1, QString::fromLocal8Bit(e.what()), QStringLiteral("UserOk"), QStringLiteral("POS"));
    }
    return false;
}

bool AskAdminPass()
{
    // Only what this dialog hands over counts: a login of an earlier action is never reused.
    SetLoginHandoff({});
    // With a login dialog already on the screen no second one is opened; the slot was just
    // emptied, so this call ends with the "not filled in" message and false.
    bool visible = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<LoginDialog*>(w) && w->isVisible())
            visible = true;
    if (!visible) {
        DummyPasswordHash();   // made before anything is typed, never while a login is checked
        LoginDialog dialog(QApplication::activeWindow());
        dialog.exec();
    }
    const LoginHandoff login = TakeLoginHandoff();
    // Closing the dialog by Escape goes past Accept and Cancel, so the state is still None and the
    // user is told.
    if (login.state == LoginHandoff::None) {
        ui::MsgBox(QStringLiteral("Login tidak diisi.."), ui::vbExclamation);
        return false;
    }
    if (login.state == LoginHandoff::Cancelled)
        return false;
    // Set to true at one place, after the group check; each early return from the block below
    // leaves it false.
    bool result = false;
    Logged(QStringLiteral("AskAdminPass"), QStringLiteral("VOSK"), [&] {
        const QString& user = login.user;
        const QString& password = login.password;
        // The date must read as a date: the box's own form (05-Mar-07) or any the runtime reads.
        const QDate typed = QLocale(QLocale::English, QLocale::UnitedStates).toDate(login.date.trimmed(), QStringLiteral("dd-MMM-yy"));
        // A text that is not in the box's own form gets a second try by the Variant conversion,
        // called just for the error it raises on an unreadable date; the date itself is not used
        // further.
        if (!typed.isValid())
            Variant(login.date).toDate();
        if (!UserOk(user, password)) {
            ui::MsgBox(QStringLiteral("Password/Username salah."), ui::vbExclamation);
            return;
        }
        ado::Recordset rs;
        // The password proves who the user is, this count whether he is in group SPV: 0 rows
        // refuse, 1 or more accept.
        rs.Open(QStringLiteral("Select count(1) from User_Job where UserID=? and GroupID='SPV'"), Db(),
                ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(user)});
        const long count = rs.Eof() ? 0 : long(FieldNumber(rs[0].Value()));
        rs.Close();
        if (count != 0)
            result = true;
        else
            ui::MsgBox(QStringLiteral("Hanya level supervisor / SPV.\nLihat [User Job]..."), ui::vbInformation);
    });
    return result;
}

} // namespace pindalo
