#pragma once
// The position screens (table Position), with the creation date in a date picker.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmPosition : public DetailScreen {
    Q_OBJECT
public:
    explicit frmPosition(QWidget* parent = nullptr);
};

class frmPositionList : public ListScreen {
    Q_OBJECT
public:
    explicit frmPositionList(QWidget* parent = nullptr);
};
