#pragma once
// The pay-period screens (table PeriodID). The library numbers a new period on its first
// save; the detail screen then reloads it by that number, so the key box shows it.
// The runs find a period by its code and pay the days from its first to its last, so both
// screens save a period only when its Keterangan is a year and a month (yyyymm) and its
// days neither run backwards nor meet another period's; else they say why and write nothing.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmPeriodID : public DetailScreen {
    Q_OBJECT
public:
    explicit frmPeriodID(QWidget* parent = nullptr);

protected:
    bool RecordAccepted() override;
};

class frmPeriodIDList : public ListScreen {
    Q_OBJECT
public:
    explicit frmPeriodIDList(QWidget* parent = nullptr);

protected:
    bool ChangesAccepted() override;
};
