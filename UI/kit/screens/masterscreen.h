#pragma once
// A detail screen with more than its fields: a tab strip whose pages hold fields (a
// FieldSpec's container names the page) or a child grid, combo boxes whose lists come
// from lookup texts of the library, and child grids bound at every fill to child lists of
// the record. All of it is declared in a MasterSpec beside the screen's DetailSpec:
//
//   static const screens::MasterSpec master{
//       .tabs = {.at = {0, 2800, 9000, 3600}, .selected = 1,
//                .pages = {{"pageUmum", "Umum"}, {"pagePay", "Pay Check"}}},
//       .lookups = {{"Dept", "LoadListDepartments"}},
//       .grids = {{.page = "pagePay", .listProperty = "PayCheckList", .allowAddNew = true}}};
//
// The grids are for looking (their FetchColumnSetup is left unanswered, every column
// keeps the grid's defaults); a key typed into one raises Dirty, which puts the screen
// into edit mode, but nothing in the child lists is saved from the screen.
//
// By keys: Ctrl+PgDn and Ctrl+PgUp turn the pages; Tab goes through the fields page after
// page. The key of a stored record binds its child lists and cannot be typed over.

#include "kit/screens/detailscreen.h"

#include <QColor>
#include <optional>

class DataEditGrid;
class QTabWidget;

namespace screens {

struct PageSpec {
    QString name = {};       // the page's objectName, which a FieldSpec names as its container
    QString caption = {};    // the tab's caption
};

struct TabStripSpec {
    QString name = "tabListview";
    Twips at = {};
    std::vector<PageSpec> pages = {};
    int selected = 0;        // the page shown when the window opens (from 0)
};

// A combo box whose list holds a lookup text of the library: the property `property` of a
// new object of the screen's class, each value followed by "|". Filled once at load.
struct LookupSpec {
    QString field = {};
    QString property = {};
};

// A child grid, filling its page, bound at every fill to the record's child list named
// `listProperty` (an object property of the record).
struct ChildGridSpec {
    QString page = {};
    QString listProperty = {};
    bool allowAddNew = false;
    bool allowUpdate = false;
};

struct MasterSpec {
    TabStripSpec tabs = {};
    std::vector<LookupSpec> lookups = {};
    std::vector<ChildGridSpec> grids = {};
    std::optional<QColor> backColor = {};   // the window's and the tab strip's background
};

} // namespace screens

class MasterScreen : public DetailScreen {
    Q_OBJECT
public:
    MasterScreen(const screens::DetailSpec& decl, const screens::MasterSpec& master,
                 QWidget* parent = nullptr);

    QTabWidget* TabStrip() const { return m_tabs; }
    // Child grid number index (from 0, in the declaration's order); nullptr outside.
    DataEditGrid* ChildGrid(int index) const;

    // The pieces of a lookup text: every value before its "|".
    static QStringList LookupItems(const QString& text);

protected:
    void DesignForm() override;
    void AfterFormLoad() override;
    void LoadExtras() override;
    void CancelledTo() override;
    bool focusNextPrevChild(bool next) override;

private:
    // The page a field's control lies on; nullptr for a field above the pages.
    QWidget* PageOf(QWidget* control) const;
    // Shows page `index` (from 0); the focus, when it was on the page left, goes on to the
    // page shown.
    void TurnTo(int index);
    // The focus to a field's control, its page shown first.
    void FocusField(QWidget* control, Qt::FocusReason reason);

    screens::MasterSpec m_master;
    QTabWidget* m_tabs = nullptr;
    std::vector<DataEditGrid*> m_grids;
};
