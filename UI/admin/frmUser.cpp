#include "admin/frmUser.h"

namespace {

// The record reloads by its login name. The password box is write-only: typing sets a
// new password, an untouched (empty) box keeps the stored one.
const screens::DetailSpec detail{
    .formName = "frmUser",
    .className = "User",
    .caption = "User",
    .keyProperty = "UserID",
    .fields = {
        {.name = "UserID", .control = {2070, 570, 2015, 285}},
        {.name = "UserLevel", .control = {2070, 945, 2015, 285}},
        {.name = "UserName", .control = {2070, 1320, 2015, 285}},
        {.name = "Password", .control = {2070, 1695, 2015, 285}, .password = true},
        {.name = "Path_Image", .control = {2070, 2070, 3615, 285}},
    },
};

// The record never gives a password back, so the grid has nothing to show for it, and an
// editor there would echo a typed password: the column is hidden.
const screens::ListSpec list{
    .formName = "frmUserList",
    .className = "User",
    .caption = "Record list of User",
    .keyProperty = "UserID",
    .allowUpdate = true,
    .columns = {
        {.field = "Password", .hidden = true},
        {.field = "Path_Image"},
        {.field = "UserID"},
        {.field = "UserLevel"},
        {.field = "UserName"},
    },
    .newDetail = [] { return static_cast<DetailScreen*>(new frmUser); },
};

} // namespace

frmUser::frmUser(QWidget* parent) : DetailScreen(detail, parent) {}

frmUserList::frmUserList(QWidget* parent) : ListScreen(list, parent) {}
