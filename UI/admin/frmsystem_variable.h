#pragma once
// The system-variable screens (table system_variable): named settings such as the working
// day's "JamAwal" and "JamAkhir". id is numbered by the database.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmsystem_variable : public DetailScreen {
    Q_OBJECT
public:
    explicit frmsystem_variable(QWidget* parent = nullptr);
};

class frmsystem_variableList : public ListScreen {
    Q_OBJECT
public:
    explicit frmsystem_variableList(QWidget* parent = nullptr);
};
