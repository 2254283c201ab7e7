#pragma once
// The PPh 21 bracket screens (table PPH). The payroll run takes the brackets in the text
// order of Kode and multiplies by PercentValue as a plain factor (0.05 for 5 %).

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

class frmPPH : public DetailScreen {
    Q_OBJECT
public:
    explicit frmPPH(QWidget* parent = nullptr);

protected:
    // The rate box takes a percent written with "%" as its factor ("5%" is 0.05).
    void AfterFormLoad() override;
};

class frmPPHList : public ListScreen {
    Q_OBJECT
public:
    explicit frmPPHList(QWidget* parent = nullptr);
};
