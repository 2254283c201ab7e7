#pragma once
// The attendance-type screens (table AbsenTipe): the base instance of the detail and
// list screen templates, nothing but their declarations.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmAbsenTipe : public DetailScreen {
    Q_OBJECT
public:
    explicit frmAbsenTipe(QWidget* parent = nullptr);
};

class frmAbsenTipeList : public ListScreen {
    Q_OBJECT
public:
    explicit frmAbsenTipeList(QWidget* parent = nullptr);
};
