#pragma once
// The department screens (table Departments): the database's id kept hidden, find by code.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmDepartments : public DetailScreen {
    Q_OBJECT
public:
    explicit frmDepartments(QWidget* parent = nullptr);
};

class frmDepartmentsList : public ListScreen {
    Q_OBJECT
public:
    explicit frmDepartmentsList(QWidget* parent = nullptr);
};
