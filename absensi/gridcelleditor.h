#pragma once
// The in-cell edit box of the terminal's grids (the shift plan and the attendance
// browser): opened over the current cell by a double click or by typing a character,
// ended by Enter (commit), Escape, a key while blank, losing the focus or scrolling.

#include <QLineEdit>
#include <functional>

class QTableWidget;

namespace pindalo {

class GridCellEditor : public QLineEdit {
    Q_OBJECT
public:
    GridCellEditor(QTableWidget* grid, QWidget* parent);

    // Whether a character typed on the grid opens the box: the digits, capitals and the
    // signs between them (48 to 90), every code from 96 up, "%" and "-".
    static bool OpensEditor(const QString& typed);

    // Over the current cell: with its text selected, or with a typed character.
    void OpenWithCellText();
    void OpenWithCharacter(const QString& character);
    void Hide();

    // Enter with text in the box; the owner commits it.
    std::function<void()> onEnter;
    // Escape (besides emptying and hiding the box).
    std::function<void()> onEscape;
    // The box was closed by a key while blank.
    std::function<void()> onBlankKey;
    // The box lost the focus (after being emptied and hidden); false to keep it.
    std::function<bool()> onValidate;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void placeOverCurrentCell(int offset);
    QTableWidget* m_grid;
    bool m_hiding = false;
};

} // namespace pindalo
