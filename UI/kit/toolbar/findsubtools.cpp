/*
 * Holds the Find options in a keyed collection that the router walks from 1 to Count.
 */
#include "kit/toolbar/findsubtools.h"

void cFindSubTools::Clear()
{
    m_Col.Clear();
}

void cFindSubTools::Add(const QString& Key, const QString& Caption)
{
    auto tool = std::make_shared<cFindSubTool>();
    tool->csKey = Key;
    tool->csCaption = Caption;
    m_Col.Add(tool, Key);
}

int32_t cFindSubTools::Count() const
{
    return m_Col.Count();
}

// The reference borrows the option the collection holds, so it must not be used after Clear.
const cFindSubTool& cFindSubTools::Item(int position) const
{
    return *m_Col.Item(position);
}

const cFindSubTool& cFindSubTools::Item(const QString& key) const
{
    return *m_Col.Item(key);
}

const cFindSubTool& cFindSubTools::Item(const variant::Variant& vntIndexKey) const
{
    return *m_Col.Item(vntIndexKey);
}
