#pragma once
// The position and salary history screens (table RiwayatJabatan): the record screen with
// its 24 fields in alphabetical order in two columns, and the read-only list.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmRiwayatJabatan : public DetailScreen {
    Q_OBJECT
public:
    explicit frmRiwayatJabatan(QWidget* parent = nullptr);
};

class frmRiwayatJabatanList : public ListScreen {
    Q_OBJECT
public:
    explicit frmRiwayatJabatanList(QWidget* parent = nullptr);
};
