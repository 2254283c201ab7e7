#pragma once
// The whole-file check of DATA.mdb once the main window shows: the engine's check in the
// background (ado::WholeFileCheck), its progress in the main window's status bar, and
// damage it finds told once, in a box, when no work of the clerk's is under way.

class QProgressBar;

// Starts the check on the file of the library's shared connection when that connection is
// open and the engine did not already read the file whole at its open (a file of up to
// 32 MB). Its display lives in gMainForm's status bar; the check is stopped when the
// program leaves its message loop or the main window goes, without waiting for it.
void StartFileCheck();

// The check's bar in the status bar while it runs ("pbFileCheck"); nullptr when none runs.
QProgressBar* FileCheckBar();
