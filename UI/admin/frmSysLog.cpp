/*
 * Declares how SysLog entries are edited singly and in a grid, both keyed by id. The constructors
 * pass these constants to the screen templates, and the list's newDetail ties the two together by
 * creating a frmSysLog.
 */
#include "admin/frmSysLog.h"

namespace {

using screens::Editor;

// Control boxes are left, top, width, height, with rows 375 apart: the picker at 1695 is 315 high,
// ends at 2010 and leaves 60 before UserID at 2070.
const screens::DetailSpec detail{
    .formName = "frmSysLog",
    .className = "SysLog",
    .caption = "SysLog",
    .keyProperty = "id",
    .fields = {
        {.name = "Computer", .control = {2070, 570, 2015, 285}},
        {.name = "id", .control = {2070, 945, 1500, 285}, .label = "id (Auto)"},
        {.name = "LogText", .control = {2070, 1320, 3615, 285}},
        {.name = "TglJam", .kind = Editor::DTPicker, .control = {2070, 1695, 2015, 315}},
        {.name = "UserID", .control = {2070, 2070, 2015, 285}},
    },
};

// The date column edits as plain text in the grid, like the others.
const screens::ListSpec list{
    .formName = "frmSysLogList",
    .className = "SysLog",
    .caption = "Record list of SysLog",
    .keyProperty = "id",
    .allowUpdate = true,
    .columns = {
        {.field = "Computer"},
        {.field = "id", .hidden = true, .autoNumber = true},
        {.field = "LogText"},
        {.field = "TglJam"},
        {.field = "UserID"},
    },
    .newDetail = [] { return static_cast<DetailScreen*>(new frmSysLog); },
};

} // namespace

frmSysLog::frmSysLog(QWidget* parent) : DetailScreen(detail, parent) {}

frmSysLogList::frmSysLogList(QWidget* parent) : ListScreen(list, parent) {}
