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

protected:
    // A hire date that leaves cards of his before it asks first (employeequestions::AskHireDate).
    bool AskBeforeSave() override;
};

class frmEmployeeMasterList : public ListScreen {
    Q_OBJECT
public:
    explicit frmEmployeeMasterList(QWidget* parent = nullptr);
    // Marks the selected employees deleted, each one a run would still pay asked of first
    // (employeequestions::AskDelete): No marks none.
    void delete_() override;
};
