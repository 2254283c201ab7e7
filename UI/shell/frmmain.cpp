#include "shell/frmmain.h"

#include "kit/base/drawing.h"
#include "kit/base/errors.h"
#include "kit/menutree/menutree.h"
#include "kit/screens/screenbase.h"
#include "kit/toolbar/commandkeys.h"
#include "kit/toolbar/toolbarcontrol.h"
#include "shell/frmabout.h"
#include "shell/global.h"
#include "shell/images.h"
#include "shell/menudispatch.h"
#include "shell/menuentries.h"
#include "shell/statusbar.h"
#include "ui/msgbox.h"
#include "ui/settings.h"
#include "ui/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

const QString frmMain::SettingsApp = QStringLiteral("Salvora");
const QString frmMain::SettingsSection = QStringLiteral("Settings");

namespace {

std::function<void()>& EndProgram()
{
    static std::function<void()> end = [] { QCoreApplication::exit(0); };
    return end;
}

struct PlacementKey {
    const char* key;
    double fallback;
};
const PlacementKey Placement[] = {
    {"MainLeft", 1000}, {"MainTop", 1000}, {"MainWidth", 6500}, {"MainHeight", 6500}};

// The menu pane's design width, twips.
const int PaneDesignWidth = 2580;

// The size of a child window frame whose inside is `inside`, within the frame's room.
QSize FrameSize(QMdiSubWindow* sub, const QSize& inside)
{
    const QMargins m = sub->contentsMargins();
    QSize size(inside.width() + m.left() + m.right(), inside.height() + m.top() + m.bottom());
    if (QWidget* area = sub->parentWidget(); area && area->width() > 0 && area->height() > 0)
        size = size.boundedTo(area->size());
    return size.expandedTo(sub->minimumSizeHint());
}

void ResetMousePointer()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("DATA"));
    setWindowIcon(ProgramIcon());
    ImageList1 = MainImageList();

    auto* centre = new QWidget(this);
    auto* layout = new QHBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mtMenus = new MenuTree(centre);
    mtMenus->setFixedWidth(ui::TwipsToPixelsX(PaneDesignWidth));
    m_mdiArea = new QMdiArea(centre);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // A screen closed gives the front back to the one active before it (the list it was
    // opened from), not to the first one opened.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_mdiArea->setBackground(OleColorToQColor(0x8000000C));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The frame may grow narrow beside the menu pane, so the window keeps its placement.
    m_mdiArea->setMinimumWidth(ui::TwipsToPixelsX(1440));
    layout->addWidget(mtMenus);
    layout->addWidget(m_mdiArea, 1);
    setCentralWidget(centre);

    sbStatusBar = new StatusBar(this);
    setStatusBar(sbStatusBar);

    tlBar = new ToolbarControl(this);
    tlBar->setObjectName(QStringLiteral("tlBar"));
    addToolBar(Qt::TopToolBarArea, tlBar);
    buildToolbar();
    buildMenus();
    buildCommandKeys();

    // Closing the last screen leaves the focus on the menu tree, once the close is over;
    // closing one in front of another (a form opened from its list) gives the keys to the
    // screen that comes to the front, where the clerk left them (the list's grid).
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (!sub) {
            QTimer::singleShot(0, this, &frmMain::FocusTreeWhenNoScreen);
            return;
        }
        QTimer::singleShot(0, this, [this, front = QPointer<QMdiSubWindow>(sub)] { FocusScreenWhenNoFocus(front); });
    });
    connect(mtMenus, &MenuTree::NodeClick, this, &frmMain::mtMenus_NodeClick);
    connect(mtMenus, &MenuTree::CloseClick, this, &frmMain::mtMenus_CloseClick);
    menudispatch::WireMenuCommands();
    WireKitToShell();
}

frmMain::~frmMain() = default;

void frmMain::SetEndProgram(std::function<void()> endProgram)
{
    EndProgram() = endProgram ? std::move(endProgram) : [] { QCoreApplication::exit(0); };
}

void frmMain::buildToolbar()
{
    struct Button {
        const char* key;
        const char* caption;
        const char* toolTip;
        ToolbarControl::ButtonStyle style;
    };
    const Button buttons[] = {
        {"New", "New", "New", ToolbarControl::Default},
        {"Delete", "Delete", "Delete", ToolbarControl::Default},
        {"Save", "Save", "Save", ToolbarControl::Default},
        {"Cancel", "Cancel", "Cancel", ToolbarControl::Default},
        {"DeleteRow", "Delete", "Delete a Row", ToolbarControl::Default},
        {"Refresh", "Refresh", "Refresh", ToolbarControl::Default},
        {"DBBar", nullptr, nullptr, ToolbarControl::Default},
        {"Print", "Print", "Print", ToolbarControl::Default},
        {"Find", "Find", "Find", ToolbarControl::DropDown},
        {"FINDBar", nullptr, nullptr, ToolbarControl::Default},
        {"Form", "Form", "Show In a Form View", ToolbarControl::Default},
        {"FORMBar", nullptr, nullptr, ToolbarControl::Default},
        {"Main", "Main", "Main", ToolbarControl::Check},
        {"Open", "Open", "Open a database", ToolbarControl::Default},
        {"Close", "Close", "Close", ToolbarControl::Default},
        {"CLOSEBar", nullptr, nullptr, ToolbarControl::Default},
        {"Help", "Help", "Help", ToolbarControl::Default},
    };
    for (const Button& b : buttons) {
        const QString key = QLatin1String(b.key);
        if (!b.caption)
            tlBar->AddSeparator(key);
        else
            tlBar->AddButton(key, QLatin1String(b.caption), QLatin1String(b.toolTip), ImageList1.Image(key), b.style);
    }
    tlBar->Button(QStringLiteral("Main"))->setChecked(true);
}

void frmMain::buildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = mnuFile->addAction(QStringLiteral("&New"));
    mnuFileNew->setShortcut(commandkeys::KeyOf(QStringLiteral("New")));
    mnuFileOpen = mnuFile->addAction(QStringLiteral("&Open..."));
    mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileClose = mnuFile->addAction(QStringLiteral("&Close"));
    mnuFile->addSeparator();
    mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);
    // File > New holds Ctrl+N and starts a new record where the active screen offers one;
    // it is enabled, and so is its key, exactly while the toolbar's New is. Where New is not
    // offered the key goes to a word that says so instead: the record shown stays as it is,
    // and what the clerk types next, meaning a new record, lands in the box, not in a field.
    connect(mnuFileNew, &QAction::triggered, this, [this] { RunCommand(QStringLiteral("New")); });
    auto* noNew = new QShortcut(commandkeys::KeyOf(QStringLiteral("New")), this);
    noNew->setObjectName(QStringLiteral("keyNewNotOffered"));
    connect(noNew, &QShortcut::activated, this, [] {
        ui::MsgBox(QStringLiteral("Layar ini tidak membuat record baru; record yang tampil tidak diubah.\r\n"
                                  "Record baru dibuat dengan New (Ctrl+N) di layar daftarnya."),
                   ui::vbInformation);
    });
    const auto follow = [this, noNew] {
        const QAction* newButton = tlBar->Button(QStringLiteral("New"));
        const bool offered = newButton && newButton->isVisible() && newButton->isEnabled();
        mnuFileNew->setEnabled(offered);
        noNew->setEnabled(!offered);
    };
    if (QAction* newButton = tlBar->Button(QStringLiteral("New")))
        connect(newButton, &QAction::changed, this, follow);
    follow();

    buildRecordMenu();

    mnuView = menuBar()->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewStatusBar = mnuView->addAction(QStringLiteral("Status &Bar"));
    mnuViewStatusBar->setCheckable(true);
    mnuViewStatusBar->setChecked(true);
    connect(mnuViewStatusBar, &QAction::triggered, this,
            [this](bool checked) { sbStatusBar->setVisible(checked); });

    mnuWindow = menuBar()->addMenu(QStringLiteral("&Window"));
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    mnuWindowCascade = mnuWindow->addAction(QStringLiteral("&Cascade"));
    mnuWindowTileHorizontal = mnuWindow->addAction(QStringLiteral("Tile &Horizontal"));
    mnuWindowTileVertical = mnuWindow->addAction(QStringLiteral("Tile &Vertical"));
    mnuWindowArrangeIcons = mnuWindow->addAction(QStringLiteral("&Arrange Icons"));
    connect(mnuWindowCascade, &QAction::triggered, this, [this] { arrange(0); });
    connect(mnuWindowTileHorizontal, &QAction::triggered, this, [this] { arrange(1); });
    connect(mnuWindowTileVertical, &QAction::triggered, this, [this] { arrange(2); });
    connect(mnuWindowArrangeIcons, &QAction::triggered, this, [this] { arrange(3); });
    connect(mnuWindow, &QMenu::aboutToShow, this, &frmMain::fillWindowMenu);

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpContents = mnuHelp->addAction(QStringLiteral("&Contents"));
    mnuHelpSearchForHelpOn = mnuHelp->addAction(QStringLiteral("&Search For Help On..."));
    mnuHelp->addSeparator();
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&About "));
    connect(mnuHelpContents, &QAction::triggered, this, &frmMain::showHelpContents);
    connect(mnuHelpSearchForHelpOn, &QAction::triggered, this, &frmMain::showHelpContents);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::HelpAbout);

    const std::pair<QAction*, const char*> names[] = {
        {mnuFileNew, "mnuFileNew"}, {mnuFileOpen, "mnuFileOpen"}, {mnuFileClose, "mnuFileClose"},
        {mnuFileExit, "mnuFileExit"}, {mnuViewStatusBar, "mnuViewStatusBar"},
        {mnuWindowCascade, "mnuWindowCascade"}, {mnuWindowTileHorizontal, "mnuWindowTileHorizontal"},
        {mnuWindowTileVertical, "mnuWindowTileVertical"}, {mnuWindowArrangeIcons, "mnuWindowArrangeIcons"},
        {mnuHelpContents, "mnuHelpContents"}, {mnuHelpSearchForHelpOn, "mnuHelpSearchForHelpOn"},
        {mnuHelpAbout, "mnuHelpAbout"}};
    for (const auto& [action, name] : names)
        action->setObjectName(QLatin1String(name));
}

void frmMain::buildRecordMenu()
{
    // The toolbar's commands with their keys; an item is enabled when its button is shown
    // and enabled for the active screen. The items name the keys without holding them.
    mnuRecord = menuBar()->addMenu(QStringLiteral("&Record"));
    mnuRecord->setObjectName(QStringLiteral("mnuRecord"));
    for (const commandkeys::CommandKey& k : commandkeys::Keys) {
        const QString key = QLatin1String(k.button);
        QAction* item = mnuRecord->addAction(QLatin1String(k.menuText) + QLatin1Char('\t')
                                             + k.Sequence().toString(QKeySequence::NativeText));
        item->setObjectName(QStringLiteral("mnuRecord") + key);
        connect(item, &QAction::triggered, this, [this, key] { RunMenuCommand(key); });
    }
    connect(mnuRecord, &QMenu::aboutToShow, this, [this] {
        for (QAction* item : mnuRecord->actions()) {
            const QAction* button = tlBar->Button(item->objectName().mid(int(qstrlen("mnuRecord"))));
            item->setEnabled(button && button->isVisible() && button->isEnabled());
        }
    });
}

void frmMain::buildCommandKeys()
{
    for (const commandkeys::CommandKey& k : commandkeys::Keys) {
        const QString key = QLatin1String(k.button);
        tlBar->ShowKey(key, k.Sequence());
        if (k.owner != commandkeys::Owner::MainWindow)
            continue;
        auto* shortcut = new QShortcut(k.Sequence(), this);
        shortcut->setObjectName(QStringLiteral("key") + key);
        connect(shortcut, &QShortcut::activated, this, [this, key] { RunCommand(key); });
    }
    auto* pane = new QShortcut(QKeySequence(Qt::Key_F6), this);
    pane->setObjectName(QStringLiteral("keyPane"));
    connect(pane, &QShortcut::activated, this, &frmMain::SwitchPane);
}

void frmMain::SwitchPane()
{
    QWidget* focus = QApplication::focusWidget();
    QMdiSubWindow* sub = m_mdiArea->currentSubWindow();
    if (focus && mtMenus->isAncestorOf(focus) && sub && sub->widget()) {
        FocusScreen(sub);
        return;
    }
    FocusMenuTree();
}

void frmMain::FocusScreen(QMdiSubWindow* sub)
{
    // Back where the clerk was in the screen, the cursor where he left it: the focus comes
    // back as it does to a window made active again, so that a box does not select its text.
    m_mdiArea->setActiveSubWindow(sub);
    QWidget* last = sub->widget()->focusWidget();
    if (last && last->isVisible() && last->isEnabled())
        last->setFocus(Qt::ActiveWindowFocusReason);
    else
        sub->widget()->nextInFocusChain()->setFocus(Qt::ActiveWindowFocusReason);
}

void frmMain::FocusMenuTree()
{
    if (mtMenus->isHidden())
        MainMenu();
    TreeView* tree = mtMenus->MenuTreeView();
    if (!tree->currentItem() && tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
    tree->setFocus(Qt::ShortcutFocusReason);
}

void frmMain::FocusTreeWhenNoScreen()
{
    if (!m_mdiArea->subWindowList().isEmpty() || mtMenus->isHidden())
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == this || isAncestorOf(focus)) && !m_mdiArea->isAncestorOf(focus))
        return;   // somewhere the clerk chose already
    FocusMenuTree();
}

void frmMain::FocusScreenWhenNoFocus(QMdiSubWindow* sub)
{
    if (!sub || sub != m_mdiArea->activeSubWindow() || !sub->widget() || !isActiveWindow())
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && (sub->isAncestorOf(focus) || mtMenus->isAncestorOf(focus)))
        return;   // in the screen already, or on the menu tree where the clerk went
    FocusScreen(sub);
}

void frmMain::RunCommand(const QString& key)
{
    QAction* button = tlBar->Button(key);
    if (!button || !button->isVisible() || !button->isEnabled())
        return;
    if (key != QLatin1String("Find")) {
        button->trigger();
        return;
    }
    // The search fields drop down under the button, the first one ready for Enter.
    QMenu* fields = tlBar->ButtonMenu(key);
    if (!fields || fields->actions().isEmpty())
        return;
    QWidget* at = tlBar->ButtonWidget(key);
    fields->popup(at ? at->mapToGlobal(QPoint(0, at->height())) : QCursor::pos());
    fields->setActiveAction(fields->actions().first());
}

void frmMain::RunMenuCommand(const QString& key)
{
    // A key the screen holds itself may do more than the button (Del asks before it marks
    // rows): the item names the key, so it does the same.
    const QKeySequence sequence = commandkeys::KeyOf(key);
    if (QMdiSubWindow* sub = m_mdiArea->activeSubWindow(); sub && sub->widget()) {
        for (QShortcut* held : sub->widget()->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly)) {
            if (held->isEnabled() && held->key() == sequence) {
                emit held->activated();
                return;
            }
        }
    }
    RunCommand(key);
}

void frmMain::fillWindowMenu()
{
    for (QAction* a : m_windowList) {
        mnuWindow->removeAction(a);
        a->deleteLater();
    }
    m_windowList.clear();
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    int n = 0;
    for (QMdiSubWindow* sub : windows) {
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()), mnuWindow);
        item->setCheckable(true);
        item->setChecked(sub == m_mdiArea->activeSubWindow());
        connect(item, &QAction::triggered, this, [this, sub] { m_mdiArea->setActiveSubWindow(sub); });
        m_windowList << item;
    }
    if (!m_windowList.isEmpty()) {
        QAction* separator = new QAction(mnuWindow);
        separator->setSeparator(true);
        m_windowList << separator;
    }
    mnuWindow->insertActions(mnuWindowCascade, m_windowList);
}

void frmMain::arrange(int arrangement)
{
    QList<QMdiSubWindow*> open;
    QList<QMdiSubWindow*> minimised;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (!sub->isVisible())
            continue;
        (sub->isMinimized() ? minimised : open) << sub;
    }
    const QRect area = m_mdiArea->viewport()->rect();
    switch (arrangement) {
    case 0: { // each at its own size, one title bar lower and further right than the one before
        int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        if (step <= 0)
            step = 24;
        QPoint at(0, 0);
        for (QMdiSubWindow* sub : open) {
            if (sub->isMaximized())
                sub->showNormal();
            const QSize size = sub->size().boundedTo(area.size());
            if (at.x() + size.width() > area.width() || at.y() + size.height() > area.height())
                at = QPoint(0, 0);
            sub->setGeometry(QRect(at, size));
            sub->raise();
            at += QPoint(step, step);
        }
        if (!open.isEmpty())
            m_mdiArea->setActiveSubWindow(open.last());
        break;
    }
    case 1:   // one above the other, each as wide as the frame
    case 2: { // side by side, each as high as the frame
        if (open.isEmpty())
            break;
        const int n = int(open.size());
        for (int i = 0; i < n; ++i) {
            open[i]->showNormal();
            if (arrangement == 1) {
                const int h = area.height() / n;
                open[i]->setGeometry(0, i * h, area.width(), h);
            } else {
                const int w = area.width() / n;
                open[i]->setGeometry(i * w, 0, w, area.height());
            }
        }
        break;
    }
    case 3: { // minimised windows in a row along the bottom
        int x = 0;
        for (QMdiSubWindow* sub : minimised) {
            sub->move(x, area.height() - sub->height());
            x += sub->width();
        }
        break;
    }
    default:
        break;
    }
}

void frmMain::showHelpContents()
{
    ui::MsgBox(QStringLiteral("Bantuan tidak dapat ditampilkan: program ini tidak punya file bantuan."),
               ui::vbInformation, windowTitle());
}

void frmMain::Load()
{
    try {
        const bool sized = restorePlacement();
        LoadMenuTree();
        if (!sized) {
            const QRect r = OnScreen(QRect(pos(), size().expandedTo(FirstStartSize())));
            move(r.topLeft());
            resize(r.size());
        }
    } catch (...) {
        const CaughtError e = ErrorOf(std::current_exception());
        ReportError(e.number, e.description, QStringLiteral("MDIForm_Load"), QStringLiteral("frmMain"));
    }
}

bool frmMain::restorePlacement()
{
    // A value that is not a number or a size that is not positive gives the default
    // placement; a window larger than the screen, or off it, is brought onto the screen:
    // a damaged or foreign store never hides the window.
    double v[4];
    bool read[4];
    for (int i = 0; i < 4; ++i) {
        const QString text = ui::GetSetting(SettingsApp, SettingsSection, QLatin1String(Placement[i].key)).trimmed();
        bool ok = false;
        const double d = text.toDouble(&ok);
        read[i] = ok && std::isfinite(d) && std::fabs(d) < 1e7;
        v[i] = read[i] ? double(float(d)) : Placement[i].fallback;
    }
    QRect r(ui::TwipsToPixelsX(v[0]), ui::TwipsToPixelsY(v[1]), ui::TwipsToPixelsX(v[2]), ui::TwipsToPixelsY(v[3]));
    const bool sized = read[2] && read[3] && r.width() > 0 && r.height() > 0;
    if (r.width() <= 0 || r.height() <= 0)
        r = QRect(ui::TwipsToPixelsX(Placement[0].fallback), ui::TwipsToPixelsY(Placement[1].fallback),
                  ui::TwipsToPixelsX(Placement[2].fallback), ui::TwipsToPixelsY(Placement[3].fallback));
    r = OnScreen(r);
    move(r.topLeft());
    resize(r.size());
    return sized;
}

QSize frmMain::FirstStartSize() const
{
    // The open rows of the menu tree (a row whose parents are all expanded), each whole,
    // below the pane's close button.
    const TreeView* tree = mtMenus->MenuTreeView();
    int rows = 0;
    for (const QTreeWidgetItem* node : tree->Nodes()) {
        bool open = true;
        for (const QTreeWidgetItem* up = node->parent(); up && open; up = up->parent())
            open = up->isExpanded();
        rows += open ? 1 : 0;
    }
    const int treeHeight = rows * std::max(tree->sizeHintForRow(0), 1) + 2 * tree->frameWidth();
    const int pane = treeHeight + (mtMenus->height() - tree->height());
    const int height = menuBar()->sizeHint().height() + tlBar->sizeHint().height() + pane
                       + sbStatusBar->sizeHint().height();
    // The status bar's panels with their texts whole, beside the menu pane and the room
    // the screens need.
    const int width = std::max(sbStatusBar->WholeWidth(), mtMenus->width() + m_mdiArea->minimumWidth());
    return QSize(width, height);
}

QRect frmMain::OnScreen(QRect r)
{
    const QScreen* screen = QGuiApplication::screenAt(r.center());
    for (QScreen* s : QGuiApplication::screens())
        if (!screen && s->geometry().intersects(r))
            screen = s;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return r;
    const QRect room = screen->availableGeometry();
    if (room.isEmpty())
        return r;
    r.setSize(r.size().boundedTo(room.size()));
    r.moveLeft(std::clamp(r.left(), room.left(), room.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), room.top(), room.bottom() + 1 - r.height()));
    return r;
}

void frmMain::storePlacement()
{
    if (isMinimized())
        return;
    const int values[4] = {ui::PixelsToTwipsX(x()), ui::PixelsToTwipsY(y()), ui::PixelsToTwipsX(width()),
                           ui::PixelsToTwipsY(height())};
    for (int i = 0; i < 4; ++i)
        ui::SaveSetting(SettingsApp, SettingsSection, QLatin1String(Placement[i].key), QString::number(values[i]));
}

void frmMain::LoadMenuTree()
{
    TreeView* tree = mtMenus->MenuTreeView();
    tree->SetImageList(&ImageList1);
    // The root bold and open; a group shows "Menu", a leaf "New".
    for (const menuentries::MenuEntry& e : menuentries::Entries()) {
        if (e.parent.isEmpty()) {
            QTreeWidgetItem* root = tree->AddNode(QString(), e.key, e.caption, QStringLiteral("Menus"));
            TreeView::SetBold(root, true);
            root->setExpanded(true);
        } else {
            tree->AddNode(e.parent, e.key, e.caption, e.IsGroup() ? QStringLiteral("Menu") : QStringLiteral("New"));
        }
    }
    // The pane opens wide enough to show every caption whole, at least at its design width
    // and at most twice that; the user can still drag it narrower or wider.
    const int design = ui::TwipsToPixelsX(PaneDesignWidth);
    mtMenus->setFixedWidth(std::clamp(mtMenus->CaptionsWidth(), design, 2 * design));
}

void frmMain::mtMenus_NodeClick(QTreeWidgetItem* Node)
{
    ResetMousePointer();
    if (Node)
        menudispatch::Dispatch(TreeView::NodeKey(Node));
    ResetMousePointer();
}

void frmMain::mtMenus_CloseClick()
{
    mtMenus->hide();
    if (QAction* main = tlBar->Button(QStringLiteral("Main")))
        main->setChecked(false);
}

void frmMain::SetStatus(const QString& StatusText)
{
    sbStatusBar->Panel(1)->setText(StatusText.isEmpty() ? QStringLiteral("Ready") : StatusText);
}

QMdiSubWindow* frmMain::ShowChild(QWidget* form)
{
    if (!form)
        return nullptr;
    form->setAttribute(Qt::WA_DeleteOnClose);
    // The window's design size, which it keeps when it is restored or cascaded.
    const QSize design = form->testAttribute(Qt::WA_Resized) || !form->sizeHint().isValid() ? form->size() : form->sizeHint();
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(form->windowIcon().isNull() ? windowIcon() : form->windowIcon());
    sub->resize(FrameSize(sub, design));
    sub->show();
    m_mdiArea->setActiveSubWindow(sub);
    return sub;
}

void frmMain::BringToFront(QWidget* form)
{
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (sub->widget() == form) {
            if (sub->isMinimized())
                sub->showNormal();
            m_mdiArea->setActiveSubWindow(sub);
            sub->raise();
            // A screen brought back from the menu tree takes the keys that follow (Del on its
            // list); it was active already, so the window area left the focus on the tree.
            if (sub->widget() && !sub->isAncestorOf(QApplication::focusWidget()))
                FocusScreen(sub);
            return;
        }
    }
}

frmMain::PricingShown::PricingShown(frmMain* window) : m_window(window)
{
    if (m_window)
        ++m_window->m_pricing;
}

frmMain::PricingShown::~PricingShown()
{
    if (m_window && --m_window->m_pricing == 0 && m_window->m_closeAsked)
        QTimer::singleShot(0, m_window.data(), &QWidget::close);
}

bool frmMain::AnyScreenBusy() const
{
    const QList<QMdiSubWindow*> subs = m_mdiArea->subWindowList();
    return std::any_of(subs.begin(), subs.end(), [](QMdiSubWindow* sub) {
        const auto* screen = qobject_cast<const ScreenBase*>(sub->widget());
        return screen && screen->IsBusy();
    });
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Asked while a screen is busy with work that prices queued days (the save that queued
    // them): kept. The pricing stops at its next batch, and the close is tried again once it
    // has, then until the screen is free (the save's own words are answered first).
    if ((m_pricing > 0 || m_closeAsked) && AnyScreenBusy()) {
        m_closeAsked = true;
        event->ignore();
        if (m_pricing == 0)
            QTimer::singleShot(100, this, &QWidget::close);
        return;
    }
    m_closeAsked = false;
    // Every open screen is asked first (its own close question); one that stays open
    // stops the exit, and the placement is not stored.
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    storePlacement();
    event->accept();
}

// iForm: the main window shows Main, Open, Help and Close.
cFindSubTools* frmMain::FindSubTools() { return nullptr; }

void frmMain::MainMenu()
{
    mtMenus->setVisible(mtMenus->isHidden());
    if (QAction* main = tlBar->Button(QStringLiteral("Main")))
        main->setChecked(!mtMenus->isHidden());
}

void frmMain::DeleteRow() {}
bool frmMain::OpenDB() { return false; }

void frmMain::HelpAbout()
{
    frmAbout about(this);
    about.exec();
}

bool frmMain::Save() { return false; }
void frmMain::delete_() {}
void frmMain::PrintOut() {}
void frmMain::AddNew() {}
void frmMain::Cancel() {}
void frmMain::Refresh() {}
void frmMain::Find(const QString&) {}

void frmMain::CloseMe()
{
    EndProgram()();
}

void frmMain::ShowFormView() {}

int32_t frmMain::Attributes()
{
    m_EnableAttributes = MainWindowButtons;
    return MainWindowButtons;
}

int32_t frmMain::EnableAttributes()
{
    return m_EnableAttributes;
}
