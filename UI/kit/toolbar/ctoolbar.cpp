/*
 * Keeps a list of registered screens and the key of the active one, and sends each toolbar signal
 * to that screen. Attach, Activate, Detach and the destroyed signal can change which screen is
 * active; after a switch ShowButtons runs first and RefreshEnabledState second, because the second
 * looks at the Find menu the first fills. Calls into a screen go through Step, so an exception
 * from one never reaches Qt's event loop.
 */
#include "kit/toolbar/ctoolbar.h"

#include "automation/collection.h"
#include "kit/toolbar/findsubtools.h"
#include "kit/toolbar/toolbarcontrol.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <utility>

namespace {

// Each step of the router stands alone: a step that fails (a screen member that raises,
// a missing button) is skipped and the next one runs.
template <class F>
void Step(F&& f)
{
    // Whatever the step was to assign keeps its earlier value when it throws, so callers set a
    // harmless default before the call.
    try {
        std::forward<F>(f)();
    } catch (...) {
    }
}

// Several rows may share one bit, which ties a separator to its button. A mask of 210 is 0x80 +
// 0x40 + 0x10 + 0x2, so it shows Close with CLOSEBar, Refresh, Cancel, and Save with DBBar, and
// hides the other rows.
struct ButtonBit {
    const char* key;
    int32_t bit;
};

// Which bit shows which button or separator, in the order they are set.
const ButtonBit VisibleBy[] = {
    {"New", tbNew},         {"Save", tbSave},       {"Cancel", tbCancel},   {"Delete", tbDelete},
    {"DeleteRow", tbDeleteRow}, {"Refresh", tbRefresh}, {"DBBar", tbSave},  {"Print", tbPrint},
    {"Find", tbFind},       {"FINDBar", tbFind},    {"Form", tbForm},       {"FORMBar", tbForm},
    {"Main", tbMain},       {"Help", tbHelp},       {"Open", tbOpen},       {"Close", tbClose},
    {"CLOSEBar", tbClose},
};

// The buttons whose Enabled state follows the enabled mask; the others keep their own.
const ButtonBit EnabledBy[] = {
    {"Save", tbSave},   {"Cancel", tbCancel}, {"Delete", tbDelete}, {"Refresh", tbRefresh},
    {"Find", tbFind},   {"Form", tbForm},     {"New", tbNew},       {"Close", tbClose},
    {"Print", tbPrint},
};

} // namespace

cToolbar* gToolbar = nullptr;

cToolbar::cToolbar(ToolbarControl* toolbar, QObject* parent) : QObject(parent), m_Toolbar(toolbar)
{
    // Without a toolbar the router still tracks screens; ShowButtons and RefreshEnabledState then
    // return early.
    if (toolbar) {
        connect(toolbar, &ToolbarControl::ButtonClick, this, &cToolbar::ButtonClick);
        connect(toolbar, &ToolbarControl::ButtonMenuClick, this, &cToolbar::ButtonMenuClick);
    }
}

// Both keys are folded, so keys that fold alike name the same entry. The pointer leads into
// m_Forms and is good only until the next push_back or erase.
cToolbar::Entry* cToolbar::find(const QString& sKey)
{
    const QString folded = automation::FoldKey(sKey);
    for (Entry& e : m_Forms)
        if (automation::FoldKey(e.key) == folded)
            return &e;
    return nullptr;
}

const cToolbar::Entry* cToolbar::find(const QString& sKey) const
{
    return const_cast<cToolbar*>(this)->find(sKey);
}

const cToolbar::Entry* cToolbar::active() const
{
    if (m_ActiveKey.isEmpty())
        return nullptr;
    const Entry* e = find(m_ActiveKey);
    // QPointer is cleared before destroyed is emitted, so an entry can briefly outlast its screen;
    // its form pointer must not be used then. A screen that is no QObject cannot be watched and
    // counts as live until Detach.
    if (!e || (e->object && !e->alive))
        return nullptr;
    return e;
}

iForm* cToolbar::ActiveForm() const
{
    const Entry* e = active();
    return e ? e->form : nullptr;
}

QString cToolbar::ActiveKey() const
{
    const Entry* e = active();
    return e ? e->key : QString();
}

bool cToolbar::IsAttached(const QString& sKey) const
{
    return find(sKey) != nullptr;
}

void cToolbar::Attach(iForm* viForm, const QString& sKey)
{
    if (viForm && !sKey.isEmpty() && !find(sKey)) {
        Entry e;
        e.key = sKey;
        e.form = viForm;
        // iForm is not a QObject, so this cast crosses to the screen's widget base and gives null
        // when there is none. Such a screen must call Detach before it dies.
        e.object = dynamic_cast<QObject*>(viForm);
        e.alive = e.object;
        if (e.object)
            connect(e.object, &QObject::destroyed, this, [this](QObject* gone) { Forget(gone); });
        m_Forms.push_back(std::move(e));
    }
    // Runs for a key already held too, so attaching again simply brings the registered screen back
    // to the front.
    Activate(sKey);
}

void cToolbar::Activate(const QString& sKey)
{
    if (Entry* e = find(sKey); e && (!e->object || e->alive))
        makeActive(*e);
    // Runs even when the key was unknown, which redraws the toolbar for the screen that stays
    // active.
    ShowButtons();
    RefreshEnabledState();
}

void cToolbar::makeActive(Entry& entry)
{
    m_ActiveKey = entry.key;
    entry.activated = ++m_clock;
}

void cToolbar::Detach(const QString& sKey)
{
    const QString folded = automation::FoldKey(sKey);
    const auto it = std::find_if(m_Forms.begin(), m_Forms.end(),
                                 [&](const Entry& e) { return automation::FoldKey(e.key) == folded; });
    if (it == m_Forms.end())
        return;
    // Otherwise a screen that detaches and attaches again would gather one more destroyed
    // connection each time.
    if (it->object)
        disconnect(it->object, &QObject::destroyed, this, nullptr);
    m_Forms.erase(it);
    // If the active screen left, m_ActiveKey still names the erased entry and active() finds
    // nothing. If another one left, the toolbar needs no change.
    if (!active())
        activateMostRecent();
}

void cToolbar::Forget(QObject* object)
{
    // Matches on the raw address, as the entry's QPointer is already null here. The object is half
    // destroyed, so it is compared but never called.
    const auto it = std::find_if(m_Forms.begin(), m_Forms.end(),
                                 [&](const Entry& e) { return e.object == object; });
    if (it == m_Forms.end())
        return;
    m_Forms.erase(it);
    if (!active())
        activateMostRecent();
}

void cToolbar::activateMostRecent()
{
    // Picks the highest activation stamp among live entries. With A stamped 3, B 2 and C 4, the
    // loss of C brings back A, which makeActive then stamps 5. With no live entry the key stays
    // empty and the buttons keep their last look.
    m_ActiveKey.clear();
    Entry* best = nullptr;
    for (Entry& e : m_Forms) {
        if (e.object && !e.alive)
            continue;
        if (!best || e.activated >= best->activated)
            best = &e;
    }
    if (!best)
        return;
    makeActive(*best);
    ShowButtons();
    RefreshEnabledState();
}

void cToolbar::ShowButtons()
{
    iForm* form = ActiveForm();
    if (!form || !m_Toolbar)
        return;
    // Stays 0 if Attributes raises, which hides every button listed in VisibleBy.
    int32_t a = 0;
    Step([&] { a = form->Attributes(); });
    for (const ButtonBit& b : VisibleBy)
        Step([&] {
            if (QAction* button = m_Toolbar->Button(QLatin1String(b.key)))
                button->setVisible((a & b.bit) != 0);
        });

    cFindSubTools* tools = nullptr;
    Step([&] { tools = form->FindSubTools(); });
    if (!tools)
        return;
    const QString find = QStringLiteral("Find");
    // The old screen's search fields must go first, or the new ones would be added below them.
    m_Toolbar->ClearButtonMenu(find);
    int32_t count = 0;
    Step([&] { count = tools->Count(); });
    // Item counts positions from 1, so the loop includes count itself.
    for (int32_t i = 1; i <= count; ++i)
        Step([&] {
            const cFindSubTool& tool = tools->Item(int(i));
            m_Toolbar->AddButtonMenu(find, tool.csKey, tool.csCaption);
        });
}

void cToolbar::RefreshEnabledState()
{
    iForm* form = ActiveForm();
    if (!form || !m_Toolbar)
        return;
    // Stays 0 if EnableAttributes raises, which disables every button listed in EnabledBy.
    int32_t e = 0;
    Step([&] { e = form->EnableAttributes(); });
    for (const ButtonBit& b : EnabledBy)
        Step([&] {
            if (QAction* button = m_Toolbar->Button(QLatin1String(b.key)))
                button->setEnabled((e & b.bit) != 0);
        });
    // Find acts only through its menu of search fields: without one it can do nothing.
    Step([&] {
        const QString find = QStringLiteral("Find");
        QAction* button = m_Toolbar->Button(find);
        const QMenu* fields = m_Toolbar->ButtonMenu(find);
        if (button && (!fields || fields->actions().isEmpty()))
            button->setEnabled(false);
    });
}

void cToolbar::ButtonClick(const QString& key)
{
    iForm* f = ActiveForm();
    if (!f)
        return;
    // Keys match in exact case, and one without a branch does nothing; Find is such a key, since
    // searches arrive through ButtonMenuClick. CloseMe may end the screen, so f is not used after
    // the call.
    Step([&] {
        if (key == QLatin1String("New"))
            f->AddNew();
        else if (key == QLatin1String("Close"))
            f->CloseMe();
        else if (key == QLatin1String("Refresh"))
            f->Refresh();
        else if (key == QLatin1String("Cancel"))
            f->Cancel();
        else if (key == QLatin1String("Save"))
            f->Save();
        else if (key == QLatin1String("Delete"))
            f->delete_();
        else if (key == QLatin1String("Form"))
            f->ShowFormView();
        else if (key == QLatin1String("DeleteRow"))
            f->DeleteRow();
        else if (key == QLatin1String("Main"))
            f->MainMenu();
        else if (key == QLatin1String("Open"))
            f->OpenDB();
        else if (key == QLatin1String("Print"))
            f->PrintOut();
        else if (key == QLatin1String("Help"))
            f->HelpAbout();
    });
}

void cToolbar::ButtonMenuClick(const QString& key)
{
    if (iForm* f = ActiveForm())
        Step([&] { f->Find(key); });
}
