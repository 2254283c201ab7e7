#pragma once
// Small pieces the terminal's forms share: controls placed in twips, captions, the code
// lists of the criteria, dragging a frameless window by its title label, and a fresh
// list-of-values picker on the terminal's connection.

#include "ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPoint>

class QComboBox;

namespace pindalo {

class Selekta;

template <class W>
W* MakeWidget(QWidget* parent, const char* name, int left, int top, int width, int height = 330)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    ui::PlaceWidget(w, left, top, width, height);
    return w;
}

QLabel* Caption(QWidget* parent, const QString& text, int left, int top, int width = 1500, int height = 300);

// "<ALL>" (its own code), then one item per row of `sql` (code, name): shows the name,
// holds the code as item data.
void FillCodeList(QComboBox* box, const QString& sql);

// Moves the label's window with the mouse while a button is down on the label.
class DragByLabel : public QObject {
public:
    explicit DragByLabel(QLabel* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_label;
    bool m_dragging = false;
    QPoint m_start;
};

// A new picker for `owner` (the one before is released) on the terminal's connection.
Selekta* NewPicker(QObject* owner, Selekta*& holder, const QString& sql);

// Shows a new picker of employees (`sql` lists NIP first) under `target`, which takes the NIP picked.
void PickEmployeeInto(QObject* owner, Selekta*& holder, QLineEdit* target, const QString& sql);

} // namespace pindalo
