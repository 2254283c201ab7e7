#pragma once
// What a click on a node of the main window's menu tree does, by node key (exact case).
// The screens and commands of the menu come from its table of entries (menuentries.cpp,
// one line each), registered here under their keys; a key that nothing is registered for
// does nothing, as a group node does.
//
//   menudispatch::Dispatch("bank");     // shows the bank list, or brings it to the front

#include <QString>
#include <functional>

class QWidget;

namespace menudispatch {

using Command = std::function<void()>;
using ScreenFactory = std::function<QWidget*()>;

// A procedure (or a modal wizard) run on a click of the key; replaces an earlier one.
void RegisterCommand(const QString& key, Command command);

// A list screen that exists once: a click shows it as a child window of the main window
// when it is not loaded and brings the loaded one to the front otherwise.
void RegisterListScreen(const QString& key, ScreenFactory create);

bool IsRegistered(const QString& key);

// Carries out the action of the key. A key whose action is still running (a long run
// lets the event loop take clicks) is not started a second time. Errors raised by the
// action are dropped: screens and commands report their own. Returns whether an action
// ran.
bool Dispatch(const QString& key);

// The one shared instance of a registered list screen, nullptr while it is not open.
QWidget* OpenScreen(const QString& key);

// Registers the screens and commands of the menu's table of entries; done once.
void WireMenuCommands();

} // namespace menudispatch
