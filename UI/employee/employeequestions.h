#pragma once
// What the employee screens ask before they mark an employee deleted or save his hire date:
// the clerk's answer goes to the record's save (EmployeeSave), No (the default) keeps what a
// man worked.

#include <memory>
#include <vector>

class DataEditGrid;
class EmployeeSave;
namespace automation { class Dispatch; }

namespace employeequestions {

// The save rules of `record` (an Employee or an EmployeeMaster); nullptr for any other.
EmployeeSave* SaveRulesOf(automation::Dispatch* record);
// The records of `list` on the rows selected in `grid`.
std::vector<std::shared_ptr<automation::Dispatch>> SelectedRecords(DataEditGrid& grid, automation::Dispatch* list);
// Before `records` are marked deleted: each one a run would still pay, or with cards, plan rows
// or overtime lines on unpaid days, is asked of (cardstore::EmployeeDeleteQuestion), default
// No. False: the clerk said No to one of them, and nothing is marked.
bool AskDelete(const std::vector<std::shared_ptr<automation::Dispatch>>& records);
// Before `record`'s save: a hire date that leaves cards of his before it on unpaid days asks
// (cardstore::HireDateQuestion) whether those days were never his: Yes they go, No (the
// default) they stay and the run pays them; Cancel saves nothing (false).
bool AskHireDate(automation::Dispatch* record);

} // namespace employeequestions
