#pragma once
// The list filler and the pick dialog's driver (module BGlobalLib): both run a query on
// the library's shared connection, borrowed through gConnect, and never open, close or
// change that connection.

#include <QString>

class QComboBox;
class QWidget;

// Appends the text of the first column of every row of SQL to a list box or combo box
// (QListWidget or QComboBox), after what it already holds; a Null gives an empty item.
// Errors are shown in the database error box (source "Lumora"); items added before the
// error stay.
void FillList(QWidget* ListControl, const QString& SQL);

// Shows the rows of SQL in the pick dialog frmPilihan and returns the chosen line: the
// value of a one-column row, or every column's value followed by "/" for two or more. An
// empty text when the query has no row (no dialog is shown: a box says there is nothing to
// pick), for "&Batal" and for the close box. Errors of the query go to the caller. `what` names what the lines are, in the
// dialog's title and instruction ("departemen"); empty for the general words.
QString PickFromList(const QString& SQL, const QString& what = QString());

// The month boxes: the months as the screens name them, "Januari" ... "Desember" (1 to 12).
QString MonthName(int month);
// Appends the twelve names to a month box.
void FillMonths(QComboBox* box);
// The month (1 to 12) picked in a month box, or typed as the box names it in any letter
// case; 0 for any other text.
int PickedMonth(const QComboBox* box);
