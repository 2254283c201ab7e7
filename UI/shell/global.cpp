/*
 * Holds the main window's pointer, null until Main creates the window.
 */
#include "shell/global.h"

frmMain* gMainForm = nullptr;
