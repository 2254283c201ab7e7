#pragma once
// The search options a list screen offers in the Find button's drop-down menu: each
// option's caption is a menu item, its key is handed to the screen's Find.

#include "automation/collection.h"
#include "variant/variant.h"

#include <QString>
#include <memory>

class cFindSubTool {
public:
    QString csKey;       // handed to iForm::Find, in practice a column name
    QString csCaption;   // the menu caption, "Search by <column>"
};

class cFindSubTools {
public:
    // Drops every option.
    void Clear();
    // Appends an option under its key; a key already held raises 457.
    void Add(const QString& Key, const QString& Caption);
    int32_t Count() const;
    // The option at a position (from 1) or under a key: 9 or 5 when it is not there.
    const cFindSubTool& Item(int position) const;
    const cFindSubTool& Item(const QString& key) const;
    const cFindSubTool& Item(const variant::Variant& vntIndexKey) const;

private:
    automation::Collection<std::shared_ptr<cFindSubTool>> m_Col;
};
