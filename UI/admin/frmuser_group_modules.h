#pragma once
// The group-module rights screens (table user_group_modules): a permission number per
// group and module, every row listed and opened by its group and module.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmuser_group_modules : public DetailScreen {
    Q_OBJECT
public:
    explicit frmuser_group_modules(QWidget* parent = nullptr);
};

class frmuser_group_modulesList : public ListScreen {
    Q_OBJECT
public:
    explicit frmuser_group_modulesList(QWidget* parent = nullptr);
};
