#pragma once
// The deduction-type screens (table jenis_potongan). The allowance types are the same
// pair over their own table, so the two declarations are made here for both.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

#include <functional>

namespace payrollcodes {

// The screens of a code table of a lower-case code "kode" and its description
// "keterangan", the description first in the library's field order.
screens::DetailSpec KodeKeteranganDetail(const QString& table);
screens::ListSpec KodeKeteranganList(const QString& table, std::function<DetailScreen*()> newDetail);

} // namespace payrollcodes

class frmjenis_potongan : public DetailScreen {
    Q_OBJECT
public:
    explicit frmjenis_potongan(QWidget* parent = nullptr);
};

class frmjenis_potonganList : public ListScreen {
    Q_OBJECT
public:
    explicit frmjenis_potonganList(QWidget* parent = nullptr);
};
