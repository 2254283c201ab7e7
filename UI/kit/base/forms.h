#pragma once
// Which windows of the program are loaded, by name.

#include <QString>

class QWidget;

// Whether a loaded window (a top-level window or a child window of the main window)
// carries that name.
bool IsFormLoaded(const QString& formName);
bool IsFormLoaded(const QWidget* form);
