#pragma once
// The number-sequence screens (table SystemID): a code and its next number.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmSystemID : public DetailScreen {
    Q_OBJECT
public:
    explicit frmSystemID(QWidget* parent = nullptr);
};

class frmSystemIDList : public ListScreen {
    Q_OBJECT
public:
    explicit frmSystemIDList(QWidget* parent = nullptr);
};
