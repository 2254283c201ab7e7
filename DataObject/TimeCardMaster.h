#pragma once
// The daily sheets (table TimeCardMaster): one row per day under its TCID, "T" + the date
// as yyyymmdd, with a Status that the library stores as any text.

#include "BusinessList.h"

class TimeCardMasterList;

class TimeCardMaster : public rekamor::Business<TimeCardMaster, TimeCardMasterList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(TCID, 0)
    REKAMOR_TEXT(Status, 1)
};

class TimeCardMasterList : public rekamor::BusinessList<TimeCardMaster> {};
