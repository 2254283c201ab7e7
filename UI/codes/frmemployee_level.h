#pragma once
// The employee-level screens (table employee_level), with the creation date in a date picker.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmemployee_level : public DetailScreen {
    Q_OBJECT
public:
    explicit frmemployee_level(QWidget* parent = nullptr);
};

class frmemployee_levelList : public ListScreen {
    Q_OBJECT
public:
    explicit frmemployee_levelList(QWidget* parent = nullptr);
};
