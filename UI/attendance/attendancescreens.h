#pragma once
// The attendance table screens: a list screen and a detail screen per table, each pair a
// declaration over the screen templates. Daily sheets (TimeCardMaster), sheets with their
// cards (TimeCardManager), cards (TimeCardHeader), clock times (TimeCardDetail), the
// attendance log (Absen), shift codes (Shift), the shift plan (ShiftEmployee), leave
// (Leaves), overtime orders with their lines (Overtime) and the holiday calendar
// (LeavesCalendar).

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"
#include "kit/screens/masterscreen.h"

#include <vector>

// A master screen whose first child grid answers its column questions from a declaration.
class ChildColumnsScreen : public MasterScreen {
public:
    ChildColumnsScreen(const screens::DetailSpec& decl, const screens::MasterSpec& master,
                       std::vector<screens::ColumnSpec> gridColumns, QWidget* parent = nullptr);

protected:
    void DesignForm() override;

private:
    std::vector<screens::ColumnSpec> m_gridColumns;
};

#define ATTENDANCE_DETAIL(Table, DetailBase)                                              \
    class frm##Table : public DetailBase {                                                \
    public:                                                                               \
        explicit frm##Table(QWidget* parent = nullptr);                                   \
    };
#define ATTENDANCE_SCREEN_PAIR(Table, DetailBase)                                         \
    class frm##Table : public DetailBase {                                                \
    public:                                                                               \
        explicit frm##Table(QWidget* parent = nullptr);                                   \
    };                                                                                    \
    class frm##Table##List : public ListScreen {                                          \
    public:                                                                               \
        explicit frm##Table##List(QWidget* parent = nullptr);                             \
    };

ATTENDANCE_SCREEN_PAIR(TimeCardMaster, DetailScreen)
ATTENDANCE_SCREEN_PAIR(TimeCardManager, ChildColumnsScreen)
ATTENDANCE_SCREEN_PAIR(TimeCardHeader, MasterScreen)
ATTENDANCE_SCREEN_PAIR(Absen, DetailScreen)
ATTENDANCE_SCREEN_PAIR(Shift, DetailScreen)
ATTENDANCE_SCREEN_PAIR(ShiftEmployee, MasterScreen)
ATTENDANCE_SCREEN_PAIR(Leaves, DetailScreen)
ATTENDANCE_DETAIL(Overtime, ChildColumnsScreen)

// A card's clock times. A stored card's id is its sheet's and its employee's: shown, never
// typed over.
class frmTimeCardDetail : public DetailScreen {
public:
    explicit frmTimeCardDetail(QWidget* parent = nullptr);

protected:
    void LoadExtras() override;
};
class frmTimeCardDetailList : public ListScreen {
public:
    explicit frmTimeCardDetailList(QWidget* parent = nullptr);
};

// A holiday entry whose last day lies before its first is refused at every save (the
// toolbar's and the close question's), with a message; the entry stays on screen.
class frmLeavesCalendar : public DetailScreen {
public:
    explicit frmLeavesCalendar(QWidget* parent = nullptr);
};
class frmLeavesCalendarList : public ListScreen {
public:
    explicit frmLeavesCalendarList(QWidget* parent = nullptr);
};

// A new order proposes today's key, date and pay period, each entered as a user's edit.
class frmOvertimeList : public ListScreen {
public:
    explicit frmOvertimeList(QWidget* parent = nullptr);
    void AddNew() override;
};
#undef ATTENDANCE_SCREEN_PAIR
#undef ATTENDANCE_DETAIL

// The menu's "OverTime": shows the one overtime-order list, or brings it to the front.
void ShowOvertimeList();
