#pragma once
// The religion screens (table agama): the number is the database's, kept hidden.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmagama : public DetailScreen {
    Q_OBJECT
public:
    explicit frmagama(QWidget* parent = nullptr);
};

class frmagamaList : public ListScreen {
    Q_OBJECT
public:
    explicit frmagamaList(QWidget* parent = nullptr);
};
