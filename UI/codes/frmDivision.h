/*
 * Declares two screens that add only a constructor each; all other behaviour is inherited from the
 * base classes.
 */
#pragma once
// The division screens (table Division).

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmDivision : public DetailScreen {
    Q_OBJECT
public:
    explicit frmDivision(QWidget* parent = nullptr);
};

class frmDivisionList : public ListScreen {
    Q_OBJECT
public:
    explicit frmDivisionList(QWidget* parent = nullptr);
};
