#pragma once
// The allowance-type screens (table jenis_tunjangan): the deduction-type pair over
// another table.

#include "payrollcodes/frmjenis_potongan.h"

class frmjenis_tunjangan : public DetailScreen {
    Q_OBJECT
public:
    explicit frmjenis_tunjangan(QWidget* parent = nullptr);
};

class frmjenis_tunjanganList : public ListScreen {
    Q_OBJECT
public:
    explicit frmjenis_tunjanganList(QWidget* parent = nullptr);
};
