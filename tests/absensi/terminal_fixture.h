#pragma once
// A terminal on a fresh DATA.mdb: the program folder is the database's temporary folder
// with the skin pictures beside it, the country is the United States, the error log
// lives there too, and the connection is open.

#include "browser.h"
#include "cardstore.h"
#include "clock.h"
#include "common.h"
#include "errors.h"
#include "fields.h"
#include "gridcelleditor.h"
#include "lookups.h"
#include "password.h"
#include "programfolder.h"
#include "testdb.h"
#include "ui/system.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace pindalo::test {

inline QString SourceFolder()
{
    const QByteArray src = qgetenv("SALVORA_SOURCE");
    if (!src.isEmpty())
        return QString::fromLocal8Bit(src);
    QDir dir(QCoreApplication::applicationDirPath());
    while (!dir.exists(QStringLiteral("absensi/images")) && dir.cdUp()) {
    }
    return dir.path();
}

class TerminalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.isValid());
        SetProgramFolder(m_db.folder());
        QDir().mkpath(m_db.folder() + QStringLiteral("/images"));
        for (const char* name : {"back_big.gif", "back_litle.gif", "back_midle.gif", "back.gif"})
            QFile::copy(SourceFolder() + QStringLiteral("/absensi/images/") + QString::fromLatin1(name),
                        m_db.folder() + QStringLiteral("/images/") + QString::fromLatin1(name));
        QFile::copy(SourceFolder() + QStringLiteral("/absensi/NoImage.gif"), m_db.folder() + QStringLiteral("/NoImage.gif"));
        ui::SetRegionalCountryOverride(QStringLiteral("UNITED STATES"));
        SetLogFilePath(m_db.folder() + QStringLiteral("/VOSKLOG.TXT"));
        CloseTerminalConnection();
        ASSERT_TRUE(OpenConnection());
    }

    void TearDown() override
    {
        // The card tables' rules hold after every test of a card door.
        if (m_checkCardTables && Db().State() == ado::adStateOpen) {
            EXPECT_EQ(cardstore::CheckCardTables(Db()).join(QLatin1Char('\n')).toStdString(), "");
        }
        SetClockForTests({});
        CloseTerminalConnection();
        SetLogFilePath(QString());
        SetProgramFolder(QString());
        ui::SetRegionalCountryOverride(QString());
    }

    void Exec(const QString& sql, const Params& params = {}) { Db().Execute(sql, params); }

    void AddEmployee(const QString& nip, const QString& nama, const QString& dept = QStringLiteral("D1"),
                     const QString& divisi = QStringLiteral("V1"), double gp = 0, double rateOT = 0, double tmakan = 0,
                     const QString& type = QString())
    {
        // Single, without dependents: the PTKP row 'TK' is the test's own, wherever it pays him.
        Exec(QStringLiteral("INSERT INTO Employee (NIP, Nama, Dept, Divisi, GP, RateOT, TMakan, EmpType, Status) "
                            "VALUES (?,?,?,?,?,?,?,?,'TK')"),
             {Variant(nip), Variant(nama), Variant(dept), Variant(divisi), Variant(gp), Variant(rateOT), Variant(tmakan),
              Variant(type)});
    }

    // A user with the stored form of the password; a supervisor is in group SPV.
    void AddUser(const QString& id, const QString& password, bool supervisor)
    {
        Exec(QStringLiteral("INSERT INTO [User] (UserID, Password) VALUES (?,?)"), {Variant(id), Variant(StoredForm(password))});
        Exec(QStringLiteral("INSERT INTO user_job (UserID, GroupID) VALUES (?,?)"),
             {Variant(id), Variant(supervisor ? "SPV" : "STAFF")});
    }

    static QString StoredForm(const QString& password)
    {
        static QHash<QString, QString> cache;   // hashing is slow on purpose
        const QString key = password.toUpper();
        if (!cache.contains(key))
            cache.insert(key, HashPassword(password));
        return cache.value(key);
    }

    QString Value(const QString& sql, const Params& params = {}) { return GetValue(sql, params); }

    QString LogText() const
    {
        QFile f(LogFilePath());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }

    TempDatabase m_db;
    // Set by the fixtures whose tests go through the card doors (the clock, the card
    // editor, the browser, the day grid); cleared by a test that leaves a broken state on purpose.
    bool m_checkCardTables = false;
};

// Acts on the next modal window once it is up (the code under test is blocked in exec()).
inline void WhenModal(std::function<void(QWidget*)> act, QWidget* notThis = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, notThis] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == notThis || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// Keys and mouse as the window system delivers them: to the focus widget of the window
// (or the widget itself), a press and a release.
inline void KeyClick(QWidget* widget, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = widget;
    if (widget->isWindow() && widget->focusWidget())
        target = widget->focusWidget();
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

inline void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        KeyClick(widget, c.toUpper().unicode(), QString(c));
}

// A double click on a cell of a grid.
inline void DoubleClickCell(QAbstractItemView* view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    const QPoint at = view->visualRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &dbl);
    QMouseEvent release2(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release2);
}

// The attendance browser's row of employee `nip` (the first of his days); -1 when it lists none.
inline int BrowserRowOf(const AttendanceBrowser& b, const QString& nip)
{
    for (int r = 0; r < b.grid->rowCount(); ++r)
        if (b.grid->item(r, 1)->text() == nip)
            return r;
    return -1;
}

// A status typed on the browser's row `row` as at the keyboard: the first key on the grid
// opens the cell's box, Enter ends it.
inline void TypeBrowserStatus(AttendanceBrowser& b, int row, const QString& status)
{
    b.grid->setCurrentCell(row, 8);
    b.grid->setFocus();
    KeyClick(b.grid, status[0].toUpper().unicode(), status.left(1));
    for (qsizetype i = 1; i < status.size(); ++i)
        KeyClick(b.Text1, status[i].toUpper().unicode(), status.mid(i, 1));
    KeyClick(b.Text1, Qt::Key_Return);
}

template <class W>
W* Child(QWidget* parent, const char* name)
{
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Answers the next login dialog with these values (F6), or cancels it (F4) when
// `user` is null.
inline void AnswerLogin(const char* user, const char* password = "")
{
    WhenModal([user, password](QWidget* dialog) {
        if (!user) {
            KeyClick(dialog, Qt::Key_F4);
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("txtUsername"))->setText(QString::fromUtf8(user));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QString::fromUtf8(password));
        KeyClick(dialog, Qt::Key_F6);
    });
}

} // namespace pindalo::test
