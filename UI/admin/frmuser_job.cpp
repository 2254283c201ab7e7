/*
 * Declares the user_job form and grid, both keyed by UserID, and passes each to its screen
 * template.
 */
#include "admin/frmuser_job.h"

namespace {

// id is the database's number for the row: the box edits the record in memory only.
const screens::DetailSpec detail{
    .formName = "frmuser_job",
    .className = "user_job",
    .caption = "user_job",
    .keyProperty = "UserID",
    .fields = {
        {.name = "id", .control = {2070, 570, 1500, 285}, .label = "id (Auto)"},
        {.name = "UserID", .control = {2070, 945, 2015, 285}},
        {.name = "GroupID", .control = {2070, 1320, 2015, 285}},
    },
};

// The key is UserID, so id can stay hidden; autoNumber marks it here as the label "id (Auto)" does
// on the form. newDetail makes a new frmuser_job without a parent on each call.
const screens::ListSpec list{
    .formName = "frmuser_jobList",
    .className = "user_job",
    .caption = "Record list of user_job",
    .keyProperty = "UserID",
    .allowUpdate = true,
    .columns = {
        {.field = "GroupID"},
        {.field = "id", .hidden = true, .autoNumber = true},
        {.field = "UserID"},
    },
    .newDetail = [] { return static_cast<DetailScreen*>(new frmuser_job); },
};

} // namespace

frmuser_job::frmuser_job(QWidget* parent) : DetailScreen(detail, parent) {}

frmuser_jobList::frmuser_jobList(QWidget* parent) : ListScreen(list, parent) {}
