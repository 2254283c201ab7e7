/*
 * Declares a form and a list that differ from their base classes only in the spec their
 * constructors pass on.
 */
#pragma once
// The marital-status screens (table statusPerkawinan).

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmstatusPerkawinan : public DetailScreen {
    Q_OBJECT
public:
    explicit frmstatusPerkawinan(QWidget* parent = nullptr);
};

class frmstatusPerkawinanList : public ListScreen {
    Q_OBJECT
public:
    explicit frmstatusPerkawinanList(QWidget* parent = nullptr);
};
