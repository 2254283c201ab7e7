#pragma once
// The system log (table SysLog): when, which user, which computer, what text. id is
// numbered by the database.

#include "BusinessList.h"

class SysLogList;

class SysLog : public rekamor::Business<SysLog, SysLogList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(Computer, 0)
    REKAMOR_LONG(id, 1)
    REKAMOR_TEXT(LogText, 2)
    REKAMOR_DATE(TglJam, 3)
    REKAMOR_TEXT(UserID, 4)
};

class SysLogList : public rekamor::BusinessList<SysLog> {};
