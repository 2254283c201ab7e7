#pragma once
// The user screens (table User), found by their login name UserID. A password is only
// ever typed: the box shows bullets, starts empty and sets a new password through the
// record; the stored hash is never shown, and the grid has no password column to show.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmUser : public DetailScreen {
    Q_OBJECT
public:
    explicit frmUser(QWidget* parent = nullptr);
};

class frmUserList : public ListScreen {
    Q_OBJECT
public:
    explicit frmUserList(QWidget* parent = nullptr);
};
