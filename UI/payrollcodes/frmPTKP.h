#pragma once
// The non-taxable income screens (table PTKP), one amount per marital-status code; the
// row number no is the database's and stays hidden.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmPTKP : public DetailScreen {
    Q_OBJECT
public:
    explicit frmPTKP(QWidget* parent = nullptr);
};

class frmPTKPList : public ListScreen {
    Q_OBJECT
public:
    explicit frmPTKPList(QWidget* parent = nullptr);
};
