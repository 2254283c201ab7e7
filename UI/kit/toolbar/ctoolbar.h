#pragma once
// cToolbar, the toolbar router: the one object that receives every click of the main
// window's toolbar and hands it to the active screen. Screens register under a key
// (a list screen under its form name, a detail screen under a fresh GUID text, the main
// window under "frmMain"); the active screen's masks decide which buttons show and which
// can be used, and its find options fill the Find button's menu (a screen without any
// shows Find disabled).
//
// The router holds no screen alive: a screen that is destroyed without detaching is
// dropped as if it had detached, and a click never reaches a closed screen. When the
// active screen detaches, the screen activated most recently before it (in the end the
// main window) becomes active.

#include "kit/toolbar/iform.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class ToolbarControl;

class cToolbar : public QObject {
    Q_OBJECT
public:
    // Binds the router to the toolbar whose clicks it receives (the main window's tlBar).
    explicit cToolbar(ToolbarControl* toolbar, QObject* parent = nullptr);

    // Registers the screen under the key (a key held already keeps its screen) and
    // activates the key.
    void Attach(iForm* viForm, const QString& sKey);
    // Removes the key; when the active screen leaves, the most recently active screen
    // still registered takes its place, buttons shown and enabled by its masks.
    void Detach(const QString& sKey);
    // Makes the screen under the key active (an unknown key keeps the active one), shows
    // its buttons, fills the Find menu and enables the buttons by its masks.
    void Activate(const QString& sKey);
    // Enables the managed buttons by the active screen's EnableAttributes; Find stays
    // disabled while its menu holds no search field.
    void RefreshEnabledState();

    // The active screen (nullptr when none) and its key; the number of registered screens.
    iForm* ActiveForm() const;
    QString ActiveKey() const;
    int Count() const { return int(m_Forms.size()); }
    bool IsAttached(const QString& sKey) const;

private:
    struct Entry {
        QString key;
        iForm* form = nullptr;
        QObject* object = nullptr;       // the screen as a QObject, when it is one
        QPointer<QObject> alive;         // cleared when that object is destroyed
        quint64 activated = 0;           // when it last became active
    };

    void ShowButtons();
    void ButtonClick(const QString& key);
    void ButtonMenuClick(const QString& key);
    void Forget(QObject* object);
    Entry* find(const QString& sKey);
    const Entry* find(const QString& sKey) const;
    const Entry* active() const;
    void makeActive(Entry& entry);
    void activateMostRecent();

    QPointer<ToolbarControl> m_Toolbar;
    std::vector<Entry> m_Forms;
    QString m_ActiveKey;
    quint64 m_clock = 0;
};

// The program's one router: set once by Main and kept until the process ends.
extern cToolbar* gToolbar;
