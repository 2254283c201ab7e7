#pragma once
// The per-period amount screens (table PeriodSC): the user types the period number, the
// key, which is stored only when the row is added; the five texts are free.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmPeriodSC : public DetailScreen {
    Q_OBJECT
public:
    explicit frmPeriodSC(QWidget* parent = nullptr);
};

class frmPeriodSCList : public ListScreen {
    Q_OBJECT
public:
    explicit frmPeriodSCList(QWidget* parent = nullptr);
};
