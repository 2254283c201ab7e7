#pragma once
// The stored grid-row screens (table sys_Grid): five date, twenty number and five text
// cells under a key the user types (SelectionIndex). The detail screen lays the 33 fields
// out in three columns.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmsys_Grid : public DetailScreen {
    Q_OBJECT
public:
    explicit frmsys_Grid(QWidget* parent = nullptr);
};

class frmsys_GridList : public ListScreen {
    Q_OBJECT
public:
    explicit frmsys_GridList(QWidget* parent = nullptr);
};
