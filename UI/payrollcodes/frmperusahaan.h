#pragma once
// The company-profile screens (table perusahaan). Every field name is lower case, as the
// record writes a field only under its exact name; the database's id stays hidden.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmperusahaan : public DetailScreen {
    Q_OBJECT
public:
    explicit frmperusahaan(QWidget* parent = nullptr);
};

class frmperusahaanList : public ListScreen {
    Q_OBJECT
public:
    explicit frmperusahaanList(QWidget* parent = nullptr);
};
