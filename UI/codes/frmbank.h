#pragma once
// The bank screens (table bank): the name field is labelled "Bank Name", its column "Name".

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmbank : public DetailScreen {
    Q_OBJECT
public:
    explicit frmbank(QWidget* parent = nullptr);
};

class frmbankList : public ListScreen {
    Q_OBJECT
public:
    explicit frmbankList(QWidget* parent = nullptr);
};
