#pragma once
// The departments (table Departments); id is numbered by the database and only read.

#include "BusinessList.h"

class DepartmentsList;

class Departments : public rekamor::Business<Departments, DepartmentsList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_TEXT(DeptCode, 0)
    REKAMOR_TEXT(DeptName, 1)
    REKAMOR_LONG(id, 2)

    // The departments whose code matches the Like pattern vDeptCode, in the order that
    // OrderByClause names (empty, or an ORDER BY on the table's columns); an empty list when
    // none matches, no object after the library's error box.
    std::shared_ptr<DepartmentsList> LoadByDeptCode(const QString& vDeptCode, const QString& OrderByClause = QString(), bool GetChildren = false);

protected:
    const automation::Members& DispatchMembers() const override;
};

class DepartmentsList : public rekamor::BusinessList<Departments> {};
