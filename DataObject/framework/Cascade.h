#pragma once
// The save of a record's child rows with the record, written once for every owner of a
// child list that is saved with its owner (the employee master, the overtime order, the
// day sheet). An owner declares how its children take its keys and calls SaveChildList
// from its SaveLines; the snapshot of the children is part of the owner's saved state
// (ChildrenState), so a save undone anywhere puts the children back as well.
//
// The walk: a child marked deleted is deleted and leaves the list; any other child is
// stamped with the owner's keys when it is changed (every one: stampEvery), then saved (a
// clean child writes nothing). The whole walk is one transaction (a savepoint inside the
// owner's own): when a child fails, or anything else fails before the save is complete,
// nothing of it stays written and every child is as it was before the save, with its
// flags, its key and its place in the list, deleted ones back in the list. The next save
// writes it all.

#include "BusinessList.h"

#include <functional>

namespace rekamor {

struct ChildCascade {
    // Gives a changed child what it takes from its owner before it is written.
    std::function<void(const BusinessBase& owner, BusinessBase& child)> stamp = {};
    // Set, every child that is not deleted is stamped, changed or not: the children always
    // hold what they take from their owner (a stamp that changes nothing leaves one clean).
    bool stampEvery = false;
    // Writes one child that is not deleted; its Save with False when not given. An owner
    // wraps it with what belongs to the child's row (rows of other tables keyed by it).
    std::function<bool(BusinessBase& child)> write = {};
    // The children's column that holds the owner's key. Given, a deleted owner takes its
    // children with it: every stored child row under its key, loaded or not, is deleted
    // and the loaded children leave the list.
    QString ownerKeyColumn = {};
};

// Writes the children of `owner` by `how`; false when a child's save failed (the child
// has shown its box), errors of the walk itself reach the caller. Either way, on failure
// nothing of the walk stays written and the children are as before.
bool SaveChildList(BusinessBase& owner, ListBase& children, const ChildCascade& how);

// What an owner's ChildrenState answers: puts the list back as it is now.
std::function<void()> KeepChildren(const std::shared_ptr<ListBase>& children);

} // namespace rekamor
