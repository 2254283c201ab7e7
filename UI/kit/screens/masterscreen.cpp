#include "kit/screens/masterscreen.h"

#include "ZIDUDDataSource.h"
#include "automation/dispatch.h"
#include "automation/factory.h"
#include "kit/grid/DataEditGrid.h"
#include "ui/twips.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

MasterScreen::MasterScreen(const screens::DetailSpec& decl, const screens::MasterSpec& master, QWidget* parent)
    : DetailScreen(decl, parent), m_master(master)
{
    if (m_master.backColor) {
        QPalette p = palette();
        p.setColor(QPalette::Window, *m_master.backColor);
        setPalette(p);
        setAutoFillBackground(true);
    }
}

DataEditGrid* MasterScreen::ChildGrid(int index) const
{
    return index >= 0 && index < int(m_grids.size()) ? m_grids[size_t(index)] : nullptr;
}

QStringList MasterScreen::LookupItems(const QString& text)
{
    QStringList items = text.split(QLatin1Char('|'));
    items.removeLast();   // the empty piece after the last "|" (or the whole of an empty text)
    return items;
}

void MasterScreen::DesignForm()
{
    const screens::TabStripSpec& strip = m_master.tabs;
    if (strip.pages.empty())
        return;
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(strip.name);
    ui::PlaceWidget(m_tabs, strip.at.left, strip.at.top, strip.at.width, strip.at.height);
    for (const screens::PageSpec& decl : strip.pages) {
        auto* page = new QWidget;
        page->setObjectName(decl.name);
        if (m_master.backColor) {
            QPalette p = page->palette();
            p.setColor(QPalette::Window, *m_master.backColor);
            page->setPalette(p);
            page->setAutoFillBackground(true);
        }
        m_tabs->addTab(page, decl.caption);
    }
    m_tabs->setCurrentIndex(strip.selected);

    for (const screens::ChildGridSpec& decl : m_master.grids) {
        auto* page = m_tabs->findChild<QWidget*>(decl.page);
        auto* grid = new DataEditGrid(page);
        grid->setObjectName(QStringLiteral("DataEditGrid1"));
        grid->setProperty("Index", int(m_grids.size()));
        grid->setAllowAddNew(decl.allowAddNew);
        grid->setAllowUpdate(decl.allowUpdate);
        if (page) {
            auto* fill = new QVBoxLayout(page);
            fill->setContentsMargins(0, 0, 0, 0);
            fill->addWidget(grid);
        }
        connect(grid, &DataEditGrid::Dirty, this, [this] { SetEditMode(true); });
        m_grids.push_back(grid);
    }
}

void MasterScreen::AfterFormLoad()
{
    // Each list is read from a new object of the screen's class; a table that cannot be
    // read has shown the library's box and leaves its combo box empty.
    for (const screens::LookupSpec& lookup : m_master.lookups) {
        Step([&] {
            auto* box = qobject_cast<QComboBox*>(FieldControl(lookup.field));
            if (!box)
                return;
            auto source = automation::CreateObject(QStringLiteral("Rekamor.") + Spec().className);
            const QStringList items = LookupItems(source->GetProperty(lookup.property).toString());
            {
                const QSignalBlocker block(box);
                const QString shown = box->currentText();
                box->addItems(items);
                box->setCurrentIndex(-1);
                box->setEditText(shown);
            }
            MakeLookup(box);
        });
    }
}

void MasterScreen::CancelledTo()
{
    // The copy Cancel goes back to holds no child lists: it gets them as the database holds
    // them, read by a record of its key (none for a record never stored), so the grids stay
    // filled and show nothing of the edits cancelled.
    auto* record = dynamic_cast<automation::Dispatch*>(m_Obj.get());
    if (!record || m_grids.empty())
        return;
    auto stored = automation::CreateObject(QStringLiteral("Rekamor.") + Spec().className);
    const variant::Variant key = record->GetProperty(Spec().keyProperty);
    if (!stored->Call(QStringLiteral("Load"), {key, variant::Variant(true)}).toBool())
        return;
    for (const screens::ChildGridSpec& grid : m_master.grids)
        Step([&] { record->SetProperty(grid.listProperty, stored->GetProperty(grid.listProperty)); });
}

void MasterScreen::LoadExtras()
{
    // Every fill binds the record's child lists anew: after a Cancel the record is a copy
    // whose lists are empty, after a Refresh they hold what the database holds now.
    auto* record = dynamic_cast<automation::Dispatch*>(m_Obj.get());
    if (!record)
        return;
    for (size_t i = 0; i < m_grids.size(); ++i) {
        Step([&] {
            const variant::Variant list = record->GetProperty(m_master.grids[i].listProperty);
            m_grids[i]->DataSource(std::dynamic_pointer_cast<rekamor::ZIDUDDataSource>(list.toObject()));
        });
    }
}
