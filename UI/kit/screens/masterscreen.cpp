#include "kit/screens/masterscreen.h"

#include "ZIDUDDataSource.h"
#include "automation/dispatch.h"
#include "automation/factory.h"
#include "kit/grid/DataEditGrid.h"
#include "kit/screens/storedkey.h"
#include "ui/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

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
    // The page bar is no stop of the Tab key: it takes no typing, and the pages turn by
    // Ctrl+PgDn and Ctrl+PgUp from any field. Tab goes from the fields to the page's grid.
    m_tabs->tabBar()->setFocusPolicy(Qt::ClickFocus);
    // Ctrl+PgDn and Ctrl+PgUp turn the pages from any field of the screen.
    for (const auto& [keys, step] : {std::pair(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1),
                                     std::pair(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1)}) {
        auto* turn = new QShortcut(keys, this);
        turn->setContext(Qt::WidgetWithChildrenShortcut);
        connect(turn, &QShortcut::activated, this, [this, step] {
            const int pages = m_tabs->count();
            TurnTo((m_tabs->currentIndex() + step + pages) % pages);
        });
    }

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

void KeepStoredKey(DetailScreen& screen)
{
    auto* record = dynamic_cast<automation::Dispatch*>(screen.Record());
    auto* key = qobject_cast<QLineEdit*>(screen.FieldControl(screen.Spec().keyProperty));
    if (!record || !key)
        return;
    try {
        key->setReadOnly(!record->GetProperty(QStringLiteral("IsNew")).toBool());
    } catch (const std::exception&) {
        // A record that cannot say leaves the box as it is.
    }
}

void MasterScreen::LoadExtras()
{
    // Every fill binds the record's child lists anew: after a Cancel the record is a copy
    // whose lists are empty, after a Refresh they hold what the database holds now.
    auto* record = dynamic_cast<automation::Dispatch*>(m_Obj.get());
    if (!record)
        return;
    // The key of a stored record binds its child lists: it cannot be typed over.
    KeepStoredKey(*this);
    for (size_t i = 0; i < m_grids.size(); ++i) {
        Step([&] {
            const variant::Variant list = record->GetProperty(m_master.grids[i].listProperty);
            m_grids[i]->DataSource(std::dynamic_pointer_cast<rekamor::ZIDUDDataSource>(list.toObject()));
        });
    }
}

QWidget* MasterScreen::PageOf(QWidget* control) const
{
    if (!m_tabs)
        return nullptr;
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->widget(i)->isAncestorOf(control))
            return m_tabs->widget(i);
    return nullptr;
}

void MasterScreen::FocusField(QWidget* control, Qt::FocusReason reason)
{
    if (QWidget* page = PageOf(control))
        m_tabs->setCurrentWidget(page);
    control->setFocus(reason);
}

void MasterScreen::TurnTo(int index)
{
    // The cursor goes along to the page shown, from whichever field of the screen it was
    // in (a field above the pages too): what is typed next lands on the page the clerk sees.
    QWidget* focus = QApplication::focusWidget();
    // The focus leaves the page first: a page hidden with the focus in it sends it on.
    if (focus && m_tabs->isAncestorOf(focus) && focus != m_tabs->tabBar())
        m_tabs->tabBar()->setFocus(Qt::OtherFocusReason);
    m_tabs->setCurrentIndex(index);
    if (!focus || !isAncestorOf(focus))
        return;
    QWidget* page = m_tabs->currentWidget();
    for (QWidget* control : FocusChain())
        if (page->isAncestorOf(control) && IsTabStop(control)) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    for (DataEditGrid* grid : m_grids)
        if (page->isAncestorOf(grid)) {
            grid->setFocus(Qt::TabFocusReason);
            return;
        }
    m_tabs->tabBar()->setFocus(Qt::TabFocusReason);
}

bool MasterScreen::focusNextPrevChild(bool next)
{
    // The Tab key goes through the fields a clerk fills, page after page, showing the page
    // of the field it goes to; from the last field of the pages it goes on to the first
    // field after the key (never back to the key a clerk typed first). From the page bar it
    // goes into the page shown. Screens without fields on their pages keep the plain order.
    const std::vector<QWidget*>& chain = FocusChain();
    QWidget* focus = QApplication::focusWidget();
    if (!m_tabs || !focus || !focus->isVisible() || std::none_of(chain.begin(), chain.end(), [this](QWidget* c) { return PageOf(c); }))
        return DetailScreen::focusNextPrevChild(next);
    if (focus == m_tabs->tabBar()) {
        if (next)
            for (QWidget* control : chain)
                if (PageOf(control) == m_tabs->currentWidget() && IsTabStop(control)) {
                    control->setFocus(Qt::TabFocusReason);
                    return true;
                }
        return DetailScreen::focusNextPrevChild(next);
    }
    const auto at = std::find_if(chain.begin(), chain.end(),
                                 [focus](QWidget* c) { return c == focus || c->isAncestorOf(focus); });
    if (at == chain.end())
        return DetailScreen::focusNextPrevChild(next);
    const auto found = [](auto first, auto last) {
        return std::find_if(first, last, [](QWidget* c) { return IsTabStop(c); });
    };
    if (next) {
        if (const auto to = found(at + 1, chain.end()); to != chain.end()) {
            FocusField(*to, Qt::TabFocusReason);
            return true;
        }
        QWidget* key = FieldControl(Spec().keyProperty);
        if (const auto to = std::find_if(chain.begin(), at, [key](QWidget* c) { return c != key && IsTabStop(c); });
            to != at) {
            FocusField(*to, Qt::TabFocusReason);
            return true;
        }
        return true;
    }
    const auto back = found(std::make_reverse_iterator(at), chain.rend());
    if (back == chain.rend())
        return DetailScreen::focusNextPrevChild(next);
    FocusField(*back, Qt::BacktabFocusReason);
    return true;
}
