/*
 * Builds a tool bar whose parts are reached by key, and turns Qt's triggered signals into
 * ButtonClick and ButtonMenuClick. Buttons and separators share one set of keys, kept in a hash
 * for lookup and a list for order; drop-down menus sit in a second hash under their button's key.
 * A button must therefore be added before its menu can be filled.
 */
#include "kit/toolbar/toolbarcontrol.h"

#include "variant/variant.h"

#include <QMenu>
#include <QToolButton>

namespace {
const int ErrKeyNotUnique = 35602;
}

ToolbarControl::ToolbarControl(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

QAction* ToolbarControl::AddButton(const QString& key, const QString& caption, const QString& toolTip,
                                   const QIcon& image, ButtonStyle style)
{
    // Checked before anything is created, so a refused key leaves the toolbar unchanged.
    if (m_buttons.contains(key))
        throw variant::VbError(ErrKeyNotUnique, QStringLiteral("Key is not unique in collection"));
    QAction* action = addAction(image, caption);
    action->setObjectName(key);
    action->setToolTip(toolTip);
    action->setCheckable(style == Check);
    connect(action, &QAction::triggered, this, [this, key] { emit ButtonClick(key); });
    if (style == DropDown) {
        auto* menu = new QMenu(this);
        menu->setObjectName(key + QStringLiteral("Menu"));
        action->setMenu(menu);
        // MenuButtonPopup splits the button: its face still triggers the action and so
        // ButtonClick, while the arrow opens the menu.
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
        m_menus.insert(key, menu);
    }
    m_buttons.insert(key, action);
    m_order << key;
    return action;
}

QAction* ToolbarControl::AddSeparator(const QString& key)
{
    if (m_buttons.contains(key))
        throw variant::VbError(ErrKeyNotUnique, QStringLiteral("Key is not unique in collection"));
    QAction* action = addSeparator();
    action->setObjectName(key);
    m_buttons.insert(key, action);
    m_order << key;
    return action;
}

QAction* ToolbarControl::Button(const QString& key) const
{
    return m_buttons.value(key);
}

QMenu* ToolbarControl::ButtonMenu(const QString& key) const
{
    return m_menus.value(key);
}

QToolButton* ToolbarControl::ButtonWidget(const QString& key) const
{
    QAction* action = Button(key);
    // Qt draws a separator with a widget that is no QToolButton, so the cast yields null for it.
    return action ? qobject_cast<QToolButton*>(widgetForAction(action)) : nullptr;
}

QStringList ToolbarControl::Keys() const
{
    return m_order;
}

void ToolbarControl::ShowKey(const QString& key, const QKeySequence& sequence)
{
    // Appends to the present tooltip, so call it once per button; a second call would add a second
    // key text.
    if (QAction* action = Button(key))
        action->setToolTip(action->toolTip() + QStringLiteral(" (") + sequence.toString(QKeySequence::NativeText)
                           + QLatin1Char(')'));
}

void ToolbarControl::ClearButtonMenu(const QString& buttonKey)
{
    if (QMenu* menu = ButtonMenu(buttonKey))
        menu->clear();
}

QAction* ToolbarControl::AddButtonMenu(const QString& buttonKey, const QString& itemKey, const QString& text)
{
    QMenu* menu = ButtonMenu(buttonKey);
    if (!menu)
        return nullptr;
    QAction* item = menu->addAction(text);
    item->setObjectName(itemKey);
    item->setData(itemKey);
    // The lambda holds its own copy of the key, and the connection ends when the item is deleted.
    connect(item, &QAction::triggered, this, [this, itemKey] { emit ButtonMenuClick(itemKey); });
    return item;
}
