/*
 * Saves a list of child records with their owner as one unit: either the whole walk succeeds, or
 * the list goes back to the snapshot taken at its start. A transaction is begun only when
 * something may be written. A deleted owner with a key column named first takes its children
 * along; then deleted children are saved and dropped from the list, and the others are stamped and
 * written. KeepChildren offers the same restoring of a list to a caller, to run later.
 */
#include "Cascade.h"

#include "Globals.h"

#include "ado/connection.h"

namespace rekamor {

namespace {

// Whether the walk writes anything at all: a clean walk needs no transaction.
bool WritesAnything(BusinessBase& owner, const ListBase& children, const ChildCascade& how)
{
    if (owner.IsDeleted() && !how.ownerKeyColumn.isEmpty())
        return true;
    // A clean child may take something from its owner yet.
    if (how.stampEvery && children.Count() > 0)
        return true;
    for (const auto& child : children)
        if (child->IsDirty() || child->IsDeleted())
            return true;
    return false;
}

// A deleted owner's stored children go with it, those that are not loaded as well; the
// loaded ones are marked so that the walk drops them from the list.
void TakeChildrenAlong(BusinessBase& owner, ListBase& children, const ChildCascade& how)
{
    // Without a stored key the owner has no rows to match, so only the loaded children are marked.
    if (owner.HasStoredKey()) {
        SharedConnection()->Execute(QStringLiteral("DELETE FROM [%1] WHERE [%2] = ?")
                                        .arg(children.Def().TableName(), how.ownerKeyColumn),
                                    {owner.OldKey()});
    }
    for (const auto& child : children)
        if (!child->IsDeleted())
            child->Delete();
}

bool WriteChild(BusinessBase& child, const ChildCascade& how)
{
    return how.write ? how.write(child) : child.Save(false);
}

} // namespace

bool SaveChildList(BusinessBase& owner, ListBase& children, const ChildCascade& how)
{
    const ListBase::Snapshot before = children.TakeSnapshot();
    const std::shared_ptr<ado::Connection> connection = SharedConnection();
    bool began = false;
    const auto undo = [&] {
        if (began) {
            // Cleared first, so a second call of undo cannot roll back twice.
            began = false;
            try {
                // A failing rollback must neither keep the list from being restored nor replace
                // the first error.
                connection->RollbackTrans();
            } catch (const variant::VbError&) {
            }
        }
        children.RestoreSnapshot(before);
    };
    try {
        if (WritesAnything(owner, children, how)) {
            connection->BeginTrans();
            began = true;
        }
        if (owner.IsDeleted() && !how.ownerKeyColumn.isEmpty())
            TakeChildrenAlong(owner, children, how);
        // Positions start at 1 and stay put after a removal: with child 2 of 3 removed, the old
        // third is now at 2 and comes next.
        int32_t position = 1;
        while (position <= children.Count()) {
            const ListBase::ItemPtr child = children.ItemBase(Variant(position));
            if (child->IsDeleted()) {
                if (!child->Save(false)) {
                    undo();
                    return false;
                }
                children.Remove(Variant(position));
                continue;
            }
            if ((how.stampEvery || child->IsDirty()) && how.stamp)
                how.stamp(owner, *child);
            if (!WriteChild(*child, how)) {
                undo();
                return false;
            }
            ++position;
        }
        if (began) {
            connection->CommitTrans();
            // Cleared only after the commit, so a commit that throws is still rolled back.
            began = false;
        }
    } catch (...) {
        undo();
        throw;
    }
    return true;
}

std::function<void()> KeepChildren(const std::shared_ptr<ListBase>& children)
{
    if (!children)
        return {};
    // The snapshot is taken now, not when the function runs, and the captured pointer keeps the
    // list alive until then.
    return [children, snapshot = children->TakeSnapshot()] { children->RestoreSnapshot(snapshot); };
}

} // namespace rekamor
