#pragma once
// The group of each user (table user_job, one row per user; the terminal's supervisor
// login looks for the group "SPV" here). id is numbered by the database and only read.

#include "BusinessList.h"

class user_jobList;

class user_job : public rekamor::Business<user_job, user_jobList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(GroupID, 0)
    REKAMOR_LONG(id, 1)
    REKAMOR_TEXT(UserID, 2)
};

class user_jobList : public rekamor::BusinessList<user_job> {};
