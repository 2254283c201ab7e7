#pragma once
// The pay-period screens (table PeriodID). The library numbers a new period on its first
// save; the detail screen then reloads it by that number, so the key box shows it.
// What a period must be to be stored (its code, its dates, no other period's days) is the
// record's rule: the screens show its refusal and keep what was typed.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmPeriodID : public DetailScreen {
    Q_OBJECT
public:
    explicit frmPeriodID(QWidget* parent = nullptr);
};

// Deleting a period leaves the cards and sheets of its days: a save that deletes periods
// with cards names them with what stays and asks first; No deletes nothing.
class frmPeriodIDList : public ListScreen {
    Q_OBJECT
public:
    explicit frmPeriodIDList(QWidget* parent = nullptr);

    bool Save() override;

protected:
    bool SaveBeforeClose() override;

private:
    // Whether the clerk lets the periods marked for deletion go with their cards staying;
    // true without a question when none of them has a card.
    bool DeletionAgreed();
};
