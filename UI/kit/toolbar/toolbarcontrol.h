#pragma once
// The button toolbar the main window carries as tlBar: buttons and separators found by
// their key, one optional drop-down menu per button, and two events, ButtonClick (the
// button's key) and ButtonMenuClick (the menu item's key). The router handles both.

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QToolBar>

class QMenu;
class QToolButton;

class ToolbarControl : public QToolBar {
    Q_OBJECT
public:
    enum ButtonStyle { Default, Check, DropDown };

    explicit ToolbarControl(QWidget* parent = nullptr);

    // Appends a button; a key already held raises 35602 "Key is not unique in collection".
    QAction* AddButton(const QString& key, const QString& caption, const QString& toolTip,
                       const QIcon& image, ButtonStyle style = Default);
    QAction* AddSeparator(const QString& key);

    // The button or separator under a key (exact case); nullptr when none.
    QAction* Button(const QString& key) const;
    // The drop-down menu of a DropDown button; nullptr for any other.
    QMenu* ButtonMenu(const QString& key) const;
    // The button's own widget (for clicking it), nullptr for a separator or unknown key.
    QToolButton* ButtonWidget(const QString& key) const;
    // Keys in button order.
    QStringList Keys() const;
    // Names the key that runs a button in its tooltip ("Save (Ctrl+S)"); the key itself is
    // handled by whoever owns it.
    void ShowKey(const QString& key, const QKeySequence& sequence);

    // Drop-down menus: remove every item, append an item with a key and a text.
    void ClearButtonMenu(const QString& buttonKey);
    QAction* AddButtonMenu(const QString& buttonKey, const QString& itemKey, const QString& text);

signals:
    void ButtonClick(const QString& key);
    void ButtonMenuClick(const QString& key);

private:
    QHash<QString, QAction*> m_buttons;
    QHash<QString, QMenu*> m_menus;
    QStringList m_order;
};
