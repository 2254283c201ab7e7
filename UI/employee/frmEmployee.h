#pragma once
// The employee screens (table Employee through the class Employee): the record screen
// with its 34 fields in three columns, and the read-only list of every employee.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmEmployee : public DetailScreen {
    Q_OBJECT
public:
    explicit frmEmployee(QWidget* parent = nullptr);

protected:
    // A hire date that leaves cards of his before it asks first (employeequestions::AskHireDate).
    bool AskBeforeSave() override;
};

class frmEmployeeList : public ListScreen {
    Q_OBJECT
public:
    explicit frmEmployeeList(QWidget* parent = nullptr);
    // Marks the selected employees deleted, each one a run would still pay asked of first
    // (employeequestions::AskDelete): No marks none.
    void delete_() override;
};
