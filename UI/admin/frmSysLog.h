#pragma once
// The log screens (table SysLog): one entry per row, when (a date picker on the
// detail screen), which user, which computer, what text. id is numbered by the database.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmSysLog : public DetailScreen {
    Q_OBJECT
public:
    explicit frmSysLog(QWidget* parent = nullptr);
};

class frmSysLogList : public ListScreen {
    Q_OBJECT
public:
    explicit frmSysLogList(QWidget* parent = nullptr);
};
