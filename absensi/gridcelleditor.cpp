/*
 * Lays one line edit over a grid's current cell and turns its keys and focus changes into calls of
 * the owner's callbacks; the grid's text is not written here. The owner makes a cell current, then
 * opens the box. A blank key, Escape or lost focus hides it and returns the focus to the grid,
 * while Enter leaves that to the owner.
 */
#include "gridcelleditor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace pindalo {

GridCellEditor::GridCellEditor(QTableWidget* grid, QWidget* parent) : QLineEdit(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("Text1"));
    hide();
}

bool GridCellEditor::OpensEditor(const QString& typed)
{
    if (typed.isEmpty())
        return false;
    // Just the first character counts: "7" (55) opens the box, "." (46) and "+" (43) do not.
    const uint code = typed.at(0).unicode();
    return (code >= 48 && code <= 90) || code >= 96 || code == '%' || code == '-';
}

void GridCellEditor::placeOverCurrentCell(int offset)
{
    const int row = m_grid->currentRow();
    const int col = m_grid->currentColumn();
    QRect cell = m_grid->visualRect(m_grid->model()->index(row, col));
    // visualRect gives viewport coordinates; the box's parent must be an ancestor of the viewport
    // for this mapping.
    const QPoint topLeft = m_grid->viewport()->mapTo(parentWidget(), cell.topLeft());
    setGeometry(topLeft.x() - offset, topLeft.y() - offset, cell.width(), cell.height());
    raise();
    show();
}

void GridCellEditor::OpenWithCellText()
{
    const QTableWidgetItem* item = m_grid->currentItem();
    setText(item ? item->text() : QString());
    placeOverCurrentCell(0);
    selectAll();
    setFocus();
}

void GridCellEditor::OpenWithCharacter(const QString& character)
{
    setText(character);
    placeOverCurrentCell(0);
    setCursorPosition(int(text().size()));
    setFocus();
}

void GridCellEditor::Hide()
{
    // Hiding the focused box sends it a focus-out at once; the flag keeps focusOutEvent from
    // validating and closing again.
    m_hiding = true;
    hide();
    m_hiding = false;
}

void GridCellEditor::keyPressEvent(QKeyEvent* event)
{
    // Tests the text before this key acts, so even a letter typed into an empty box closes it.
    if (text().trimmed().isEmpty()) {
        Hide();
        m_grid->setFocus();
        if (onBlankKey)
            onBlankKey();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (onEnter)
            onEnter();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        clear();
        Hide();
        if (onEscape)
            onEscape();
        m_grid->setFocus();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void GridCellEditor::focusInEvent(QFocusEvent* event)
{
    setStyleSheet(QStringLiteral("background: #ffff00;"));
    QLineEdit::focusInEvent(event);
}

void GridCellEditor::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    setStyleSheet(QString());
    // Another window taking the focus for a moment (a message, the picker) ends nothing.
    if (m_hiding || !isVisible() || event->reason() == Qt::ActiveWindowFocusReason
        || event->reason() == Qt::PopupFocusReason)
        return;
    if (onValidate && !onValidate()) {
        setFocus();
        return;
    }
    clear();
    Hide();
    m_grid->setFocus();
}

} // namespace pindalo
