#pragma once
// The minimum-wage screens (table UMR), keyed by the amount the user types, which is
// stored only when the row is added.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmUMR : public DetailScreen {
    Q_OBJECT
public:
    explicit frmUMR(QWidget* parent = nullptr);
};

class frmUMRList : public ListScreen {
    Q_OBJECT
public:
    explicit frmUMRList(QWidget* parent = nullptr);
};
