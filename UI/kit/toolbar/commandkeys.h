#pragma once
// The keys that run the toolbar's commands. Each key has exactly one owner at a time (a key
// that two shortcuts hold in one window fires neither): the main window holds the keys that
// serve every screen, File > New holds Ctrl+N while New is offered (else the main window's
// word that it is not holds it), a list screen holds Delete and Enter on its grid, each
// list and detail screen its own Escape, and a screen's child window its own Ctrl+W.
// The toolbar's tooltips and the Record menu name them all; a Record menu item does what
// its key does in the active screen.

#include <QKeySequence>
#include <QString>

namespace commandkeys {

enum class Owner {
    MainWindow,     // a shortcut of the main window: the command of the active screen
    FileNew,        // the File menu's New
    ListScreen,     // a shortcut of the list screen (its grid has the focus)
    Screen,         // a shortcut of each list and detail screen
    ChildWindow,    // the child window's own Close
};

struct CommandKey {
    const char* button;     // the toolbar button's key
    const char* menuText;   // its item in the Record menu
    QKeyCombination key;
    Owner owner;

    QKeySequence Sequence() const { return QKeySequence(key); }
};

inline constexpr CommandKey Keys[] = {
    {"New", "&New", Qt::CTRL | Qt::Key_N, Owner::FileNew},
    {"Save", "&Save", Qt::CTRL | Qt::Key_S, Owner::MainWindow},
    {"Cancel", "&Cancel", Qt::Key_Escape, Owner::Screen},
    {"Delete", "&Delete", Qt::Key_Delete, Owner::ListScreen},
    {"Refresh", "&Refresh", Qt::Key_F5, Owner::MainWindow},
    {"Find", "&Find...", Qt::CTRL | Qt::Key_F, Owner::MainWindow},
    {"Print", "&Print", Qt::CTRL | Qt::Key_P, Owner::MainWindow},
    {"Form", "F&orm", Qt::Key_Enter, Owner::ListScreen},
    {"Close", "C&lose", Qt::CTRL | Qt::Key_W, Owner::ChildWindow},
};

// The key of a toolbar button; an empty sequence for a button without one.
inline QKeySequence KeyOf(const QString& button)
{
    for (const CommandKey& k : Keys)
        if (button == QLatin1String(k.button))
            return k.Sequence();
    return {};
}

} // namespace commandkeys
