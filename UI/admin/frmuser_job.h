#pragma once
// The user-to-group assignment screens (table user_job): one group per user, listed one
// row per user. The terminal's supervisor login asks for the group "SPV".

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmuser_job : public DetailScreen {
    Q_OBJECT
public:
    explicit frmuser_job(QWidget* parent = nullptr);
};

class frmuser_jobList : public ListScreen {
    Q_OBJECT
public:
    explicit frmuser_jobList(QWidget* parent = nullptr);
};
