#pragma once
// The employee-master screens (table Employee through the class EmployeeMaster): the
// master screen with the employee's fields above and on three tab pages, lookup lists in
// five combo boxes and the employee's pay checks, time cards and position history in three
// grids; and the list, edited in place, whose blank row takes a new employee.

#include "kit/screens/listscreen.h"
#include "kit/screens/masterscreen.h"

class frmEmployeeMaster : public MasterScreen {
    Q_OBJECT
public:
    explicit frmEmployeeMaster(QWidget* parent = nullptr);
};

class frmEmployeeMasterList : public ListScreen {
    Q_OBJECT
public:
    explicit frmEmployeeMasterList(QWidget* parent = nullptr);
};
