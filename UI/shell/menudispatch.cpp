/*
 * Runs menu actions by key. Registration fills one static table; Dispatch looks a key up there and
 * either calls its command or goes through ShowListScreen, which creates a list screen on the
 * first click and reuses it while it is loaded. A second static set holds the keys whose action is
 * running. Registration has to come before the first click.
 */
#include "shell/menudispatch.h"

#include "kit/base/forms.h"
#include "shell/frmmain.h"
#include "shell/global.h"
#include "shell/menuentries.h"

#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace menudispatch {
namespace {

struct Entry {
    Command command;
    ScreenFactory create;
    QPointer<QWidget> screen;   // the shared instance of a list screen while it lives
};

QHash<QString, Entry>& Table()
{
    static QHash<QString, Entry> table;
    return table;
}

QSet<QString>& Running()
{
    static QSet<QString> running;
    return running;
}

void ShowListScreen(const QString& key)
{
    const Entry e = Table().value(key);
    if (e.screen && IsFormLoaded(e.screen.data())) {
        if (gMainForm)
            gMainForm->BringToFront(e.screen);
        return;
    }
    QWidget* screen = e.create();
    if (!screen)
        return;
    // Looked up afresh because the factory may have changed the table. Stored before the screen is
    // shown, so OpenScreen can find it from then on.
    Table()[key].screen = screen;
    if (gMainForm)
        gMainForm->ShowChild(screen);
    else
        screen->show();
}

} // namespace

void RegisterCommand(const QString& key, Command command)
{
    Entry& e = Table()[key];
    e.command = std::move(command);
    e.create = nullptr;
}

void RegisterListScreen(const QString& key, ScreenFactory create)
{
    Entry& e = Table()[key];
    e.command = nullptr;
    e.create = std::move(create);
}

bool IsRegistered(const QString& key)
{
    return Table().contains(key);
}

QWidget* OpenScreen(const QString& key)
{
    const auto it = Table().constFind(key);
    if (it == Table().cend() || !it->screen || !IsFormLoaded(it->screen.data()))
        return nullptr;
    return it->screen.data();
}

void WireMenuCommands()
{
    static bool wired = false;
    if (wired)
        return;
    wired = true;
    for (const menuentries::MenuEntry& e : menuentries::Entries()) {
        if (e.screen)
            RegisterListScreen(e.key, e.screen);
        else if (e.command)
            RegisterCommand(e.key, e.command);
    }
}

bool Dispatch(const QString& key)
{
    if (!Table().contains(key) || Running().contains(key))
        return false;
    Running().insert(key);
    try {
        // A copy, so an action that registers its own key again does not destroy the function
        // being run.
        const Entry e = Table().value(key);
        if (e.create)
            ShowListScreen(key);
        else if (e.command)
            e.command();
    } catch (...) {
    }
    // Reached after an exception too, so a failed action can be started again.
    Running().remove(key);
    return true;
}

} // namespace menudispatch
