#pragma once
// Module Global of the desktop program: start-up (Main) and the main window that lives for
// the whole run. The other two objects of the run live with their kinds: the connection
// object gConnect in kit/base/connection.h, the toolbar router gToolbar in
// kit/toolbar/ctoolbar.h.

#include <QString>

class frmMain;

// The main window: set once by Main and kept until the process ends.
extern frmMain* gMainForm;

// The start-up procedure: splash, connection, main window, toolbar router.
void Main();

// The program folder, where Main finds DATA.mdb: the executable's folder, unless a test
// has put the program somewhere else (an empty folder returns to the executable's).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// Hands the screen kit its ways to the main window: the frame that holds the screens, and
// the editable grid's status-bar progress bar, status text and error box. Done when the
// main window is made.
void WireKitToShell();
