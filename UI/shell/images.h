#pragma once
// The pictures of the main window's image list ImageList1 (16 x 16, keyed as the toolbar
// buttons and the menu-tree nodes use them) and the program's own icon.

#include "kit/toolbar/imagelist.h"

#include <QIcon>

// "New", "Main", "DeleteRow", "Help", "Open", "Refresh", "Form", "Find", "Cancel",
// "Close", "Print", "Delete", "Save", "Menus", "Menu".
ImageList MainImageList();
// The program's 32 x 32 icon.
QIcon ProgramIcon();
