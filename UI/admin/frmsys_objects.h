#pragma once
// The stored control-property screens (table sys_objects): a form, a control and one of
// its properties with its value, for a user. id is numbered by the database.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmsys_objects : public DetailScreen {
    Q_OBJECT
public:
    explicit frmsys_objects(QWidget* parent = nullptr);
};

class frmsys_objectsList : public ListScreen {
    Q_OBJECT
public:
    explicit frmsys_objectsList(QWidget* parent = nullptr);
};
