// The supervisor login: the dialog's hand-off and the check against users and groups.
#include "terminal_fixture.h"

#include "login.h"
#include "punch_and_save.h"
#include "ui/msgbox.h"

#include <QClipboard>

using namespace pindalo;
using namespace pindalo::test;

// Follows a supervisor login from the typed boxes to the yes or no of AskAdminPass. The dialog
// leaves its values in a hand-off that can be taken once; AskAdminPass then checks the date, the
// password and the group, and a refusal ends in a message box or a log line. AskAdminPass does not
// return while its dialog is open, so each test arranges the answer, with AnswerLogin or
// WhenModal, before calling it. The three users added in SetUp are a supervisor, a user without
// that level and a supervisor whose password holds "~".
class LoginTest : public TerminalTest {
protected:
    void SetUp() override
    {
        // The base class comes first, as the users are added to the database it prepares.
        TerminalTest::SetUp();
        AddUser(QStringLiteral("boss"), QStringLiteral("Rahasia"), true);
        AddUser(QStringLiteral("staff"), QStringLiteral("kerja"), false);
        AddUser(QStringLiteral("tilde"), QStringLiteral("a~b~c"), true);
    }
};

TEST_F(LoginTest, SupervisorWithMatchingPasswordPasses)
{
    struct Case {
        const char* user;
        const char* password;
        bool ok;
        const char* message;   // nullptr: no box
    };
    // An unknown user and a wrong password give the same message. The name with quotes must be
    // looked up as plain text. "a~b" must not pass as the beginning of "a~b~c". "staff" has the
    // right password and is stopped by the level alone, hence the other message.
    const Case cases[] = {
        {"boss", "Rahasia", true, nullptr},
        {"BOSS", "rahasia", true, nullptr},            // user and password case do not count
        {"boss", "salah", false, "Password/Username salah."},
        {"", "", false, "Password/Username salah."},
        {"nobody", "x", false, "Password/Username salah."},
        {"boss' OR '1'='1", "x", false, "Password/Username salah."},
        {"boss", "Rah~asia", false, "Password/Username salah."},
        {"tilde", "a~b~c", true, nullptr},   // a password may hold any character
        {"tilde", "a~b", false, "Password/Username salah."},
        {"staff", "kerja", false, "Hanya level supervisor / SPV.\nLihat [User Job]..."},
    };
    for (const Case& c : cases) {
        // A new responder for each case, so the count starts at 0.
        ui::ScopedMsgBoxResponder boxes;
        AnswerLogin(c.user, c.password);
        EXPECT_EQ(AskAdminPass(), c.ok) << c.user << " / " << c.password;
        if (c.message) {
            ASSERT_EQ(boxes.Count(), 1) << c.user;
            EXPECT_EQ(boxes.Last().prompt, QString::fromLatin1(c.message));
        } else {
            EXPECT_EQ(boxes.Count(), 0) << c.user;
        }
    }
}

TEST_F(LoginTest, CancelAndOtherClosingsGiveNoLogin)
{
    ui::ScopedMsgBoxResponder boxes;
    AnswerLogin(nullptr);
    EXPECT_FALSE(AskAdminPass());
    EXPECT_EQ(boxes.Count(), 0);

    // A login of an earlier action is never reused: closing the dialog without a choice
    // hands over nothing.
    AnswerLogin("boss", "Rahasia");
    // This login has to succeed first: if its hand-off were kept, the next call would return true.
    EXPECT_TRUE(AskAdminPass());
    // Calling reject() directly passes by the dialog's own keys, so neither Confirmed nor
    // Cancelled is handed over. That case gets a box, while the cancel above stays silent.
    WhenModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_FALSE(AskAdminPass());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Login tidak diisi.."));
}

TEST_F(LoginTest, DialogHandsOverTypedValuesWithTodayAndNeverTheClipboard)
{
    // Set before the dialog is built, because its date box is already filled before it is shown.
    SetClockForTests([] { return QDateTime(QDate(2007, 3, 5), QTime(9, 0)); });
    QApplication::clipboard()->setText(QStringLiteral("before"));
    LoginDialog dialog;
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txtTanggal"))->text(), QStringLiteral("05-Mar-07"));
    dialog.findChild<QLineEdit*>(QStringLiteral("txtUsername"))->setText(QStringLiteral("boss"));
    dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("pw~x"));
    dialog.show();
    KeyClick(dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword")), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    const LoginHandoff login = TakeLoginHandoff();
    EXPECT_EQ(login.state, LoginHandoff::Confirmed);
    EXPECT_EQ(login.user, QStringLiteral("boss"));
    EXPECT_EQ(login.password, QStringLiteral("pw~x"));
    EXPECT_EQ(login.date, QStringLiteral("05-Mar-07"));
    EXPECT_EQ(TakeLoginHandoff().state, LoginHandoff::None);   // taken once
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    LoginDialog second;
    second.show();
    // F4 hands over Cancelled, which differs from the None of a hand-off already taken.
    KeyClick(second.findChild<QLineEdit*>(QStringLiteral("txtPassword")), Qt::Key_F4);
    EXPECT_EQ(TakeLoginHandoff().state, LoginHandoff::Cancelled);
}

TEST_F(LoginTest, UnreadableDateIsLoggedNotShown)
{
    ui::ScopedMsgBoxResponder boxes;
    WhenModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txtUsername"))->setText(QStringLiteral("boss"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("Rahasia"));
        // User and password are right, so only the date can be the reason for the refusal.
        dialog->findChild<QLineEdit*>(QStringLiteral("txtTanggal"))->setText(QStringLiteral("kemarin"));
        KeyClick(dialog, Qt::Key_F6);
    });
    EXPECT_FALSE(AskAdminPass());
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Sub/Function: AskAdminPass~"))) << LogText().toStdString();
    // What is logged about the failure must not carry the typed password.
    EXPECT_FALSE(LogText().contains(QStringLiteral("Rahasia")));
}

TEST_F(LoginTest, AnUnknownUserIsCheckedAsLongAsAWrongPassword)
{
    // Each answer costs one check of a stored hash: for an unknown user a dummy hash of the
    // same kind, so the time taken tells no user ids.
    QStringList checked;
    const PasswordVerifier before = SetPasswordVerifier([&checked](const QString& stored, const QString&) {
        checked << stored;
        return false;
    });
    EXPECT_FALSE(UserOk(QStringLiteral("nobody"), QStringLiteral("Rahasia")));
    EXPECT_FALSE(UserOk(QStringLiteral("boss"), QStringLiteral("salah")));
    SetPasswordVerifier(before);
    ASSERT_EQ(checked.size(), 2);
    EXPECT_EQ(checked[0], DummyPasswordHash());
    EXPECT_EQ(checked[1], StoredForm(QStringLiteral("Rahasia")));
    // Same algorithm and cost settings ("$argon2id$v=19$m=...,t=...,p=..."), another salt.
    EXPECT_EQ(checked[0].section(QLatin1Char('$'), 0, 3), checked[1].section(QLatin1Char('$'), 0, 3));
    EXPECT_NE(checked[0], checked[1]);
    EXPECT_FALSE(PasswordMatches(DummyPasswordHash(), QStringLiteral("")));
}

TEST_F(LoginTest, AStoredFormOfOlderSettingsIsMadeAnewAtTheNextSuccessfulLoginOrPunch)
{
    // Stored forms of the earlier settings (Argon2id over 64 MiB): "lama1" for the
    // supervisor, the punch's password for the employee.
    const QString boss = QStringLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$uuNmlvbrqOOmIHwng0fr1Q$5KVSs1p/OqYcotzThIEk0gCGv1csv3K7fBbJSZfwUWs");
    const QString worker = QStringLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$hU+UYyeaJBLpBqAhVbOKhQ$L38CGIyZ27oFPNfJSpXsq6tikX6A6FfkRghedwB2qM4");
    // Algorithm, version and cost, up to where the salt begins. m counts KiB: 19456 is 19 MiB. If
    // the cost settings change, this text must change with them.
    const QString current = QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$");
    // Inserted directly, so that the old form reaches the table as it stands.
    Exec(QStringLiteral("INSERT INTO [User] (UserID, Password) VALUES ('lama', ?)"), {Variant(boss)});
    // Without this row the right password would still be refused for want of the supervisor level.
    Exec(QStringLiteral("INSERT INTO user_job (UserID, GroupID) VALUES ('lama', 'SPV')"));
    AddEmployee(QStringLiteral("E01"), QStringLiteral("Pekerja"));
    Exec(QStringLiteral("INSERT INTO [User] (UserID, Password) VALUES ('E01', ?)"), {Variant(worker)});
    const auto stored = [this](const char* user) {
        return Value(QStringLiteral("select Password from [User] where UserID=?"), {Variant(user)});
    };

    ui::ScopedMsgBoxResponder boxes;
    AnswerLogin("lama", "lama2");
    EXPECT_FALSE(AskAdminPass());
    EXPECT_EQ(stored("lama"), boss);   // a refused login changes nothing

    // Typed in another case than the stored user id, and the row of 'lama' must still be the one
    // renewed.
    AnswerLogin("LAMA", "Lama1");
    EXPECT_TRUE(AskAdminPass());
    const QString renewed = stored("lama");
    EXPECT_TRUE(renewed.startsWith(current)) << renewed.toStdString();
    // Passes although the form was renewed from "Lama1", so the typed case does not get into it.
    // An unchanged text shows that a form with current settings is not made again.
    AnswerLogin("lama", "lama1");   // the new form holds the same password, and stays
    EXPECT_TRUE(AskAdminPass());
    EXPECT_EQ(stored("lama"), renewed);

    // A punch checks the employee's password too, and must renew an old form just as the login
    // does.
    EXPECT_TRUE(punchsave::PunchOnce(punchsave::kSheet, QStringLiteral("E01"), "IN", QDateTime(QDate(2024, 5, 14), QTime(7, 0))));
    EXPECT_TRUE(stored("E01").startsWith(current)) << stored("E01").toStdString();
    EXPECT_EQ(boxes.Count(), 1);   // only the refused login's
}
