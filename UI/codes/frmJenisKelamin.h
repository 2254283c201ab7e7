#pragma once
// The sex screens (table JenisKelamin): the code is the only field.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmJenisKelamin : public DetailScreen {
    Q_OBJECT
public:
    explicit frmJenisKelamin(QWidget* parent = nullptr);
};

class frmJenisKelaminList : public ListScreen {
    Q_OBJECT
public:
    explicit frmJenisKelaminList(QWidget* parent = nullptr);
};
