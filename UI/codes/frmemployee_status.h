#pragma once
// The employee-status screens (table employee_status): the number is the database's, kept hidden.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmemployee_status : public DetailScreen {
    Q_OBJECT
public:
    explicit frmemployee_status(QWidget* parent = nullptr);
};

class frmemployee_statusList : public ListScreen {
    Q_OBJECT
public:
    explicit frmemployee_statusList(QWidget* parent = nullptr);
};
