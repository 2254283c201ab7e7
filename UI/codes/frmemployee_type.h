#pragma once
// The employee-type screens (table employee_type): the description is the first field.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmemployee_type : public DetailScreen {
    Q_OBJECT
public:
    explicit frmemployee_type(QWidget* parent = nullptr);
};

class frmemployee_typeList : public ListScreen {
    Q_OBJECT
public:
    explicit frmemployee_typeList(QWidget* parent = nullptr);
};
