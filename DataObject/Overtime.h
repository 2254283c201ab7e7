#pragma once
// The overtime orders (table OvertimeHeader): one day, pay period and department, with
// the employees' lines (OvertimeDetail) as the order's own child list. The order's Save
// writes its row when changed and then, changed or not, every changed or deleted line,
// all or nothing (Cascade.h). A line's day is always its order's: every line takes the
// order's number and date at every save, a line stored under its number and not loaded
// with it too. A deleted order deletes every stored line under its number in the same
// save. Each line's save prices the employee-days it touched (OvertimeDetail), and so does
// the order for the lines it writes without their records.

#include "BusinessList.h"
#include "OvertimeDetail.h"

class OvertimeList;

class Overtime : public rekamor::Business<Overtime, OvertimeList> {
public:
    Overtime();
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(HeaderId, 0)
    REKAMOR_DATE(Tanggal, 1)
    REKAMOR_TEXT(PeriodId, 2)
    REKAMOR_TEXT(Dept, 3)
    REKAMOR_TEXT(Keterangan, 4)

    // The order's lines; never no list. Setting it does not mark the order changed.
    const std::shared_ptr<::OvertimeDetailList>& OvertimeDetailList() const { return m_lines; }
    void SetOvertimeDetailList(std::shared_ptr<::OvertimeDetailList> lines);

    // The pay-period codes (Ket) and the department codes, each followed by "|", in the
    // order their tables return them. A table that cannot be read has shown the library's
    // box and reaches the caller as an error.
    QString LoadListPeriodID();
    QString LoadListDepartments();

    void ReSetBrokenRule(bool BrokenAll) override;

protected:
    void ClearChildren() override;
    void LoadChildren(bool GetChildren) override;
    void CopyChildrenTo(rekamor::BusinessBase& copy) const override;
    bool SaveLines() override;
    std::function<void()> ChildrenState() const override;
    const automation::Members& DispatchMembers() const override;

private:
    // Its stored lines not loaded with it take its date; their days are priced.
    void LinesFollowTheOrder();

    std::shared_ptr<::OvertimeDetailList> m_lines;
};

class OvertimeList : public rekamor::RelatedList<Overtime> {
public:
    // Fills the list with the order vID, its lines loaded, still new and not dirty.
    bool LoadRelated(const QString& vID, const QString& SQLWhereClause = QString()) override;
    // Marks every order of the list deleted.
    void DeleteAll();
};
