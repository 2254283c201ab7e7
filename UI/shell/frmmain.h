#pragma once
// frmMain: the program's one main window, a multiple-document frame whose child windows
// are the list and detail screens. It holds the menu-tree pane mtMenus, the toolbar tlBar
// that the router drives for the active screen, the status bar sbStatusBar and a small
// menu bar; it keeps its placement in the settings store, and it is itself a screen
// towards the router (key "frmMain", mask 19584).

#include "kit/base/frame.h"
#include "kit/toolbar/iform.h"
#include "kit/toolbar/imagelist.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

class MenuTree;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTreeWidgetItem;
class StatusBar;
class ToolbarControl;

class frmMain : public QMainWindow, public iForm, public ScreenFrame {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // MDIForm_Load: restores the placement and builds the menu tree.
    void Load();

    // Panel 1 of the status bar: the text, or "Ready" for an empty one.
    void SetStatus(const QString& StatusText) override;

    // ScreenFrame: the screens are child windows of the frame (closed with it, deleted
    // when closed).
    QMdiSubWindow* ShowChild(QWidget* form) override;
    void BringToFront(QWidget* form) override;
    QMdiArea* MdiArea() const override { return m_mdiArea; }
    QWidget* FrameWindow() override { return this; }

    // The keyboard's way into the menu: the tree has the focus, on its current node (the
    // root when none is current); a hidden pane is shown again.
    void FocusMenuTree();

    // Runs a toolbar command as its button would, when the active screen shows the button
    // and it is enabled; Find opens its drop-down of search fields.
    void RunCommand(const QString& key);

    // How CloseMe ends the program at once (tests put a recorder here).
    static void SetEndProgram(std::function<void()> endProgram);

    // While one lives, the window shows a pricing of queued days (the days a save queued,
    // priced right after it). A close asked meanwhile (Alt+F4, File > Exit) while a screen is
    // busy, as the save that queued the days is, is kept (CloseAsked): the pricing stops at
    // its next batch, the rest left queued for the next start, and the window closes, through
    // its screens' close questions, once no screen is busy.
    class PricingShown {
    public:
        explicit PricingShown(frmMain* window);
        ~PricingShown();
        PricingShown(const PricingShown&) = delete;
        PricingShown& operator=(const PricingShown&) = delete;

    private:
        QPointer<frmMain> m_window;
    };
    // Whether a close was asked that waits for a busy screen: a pricing shown stops.
    bool CloseAsked() const { return m_closeAsked; }

    // The placement kept in the settings store, in twips.
    static const QString SettingsApp;       // "Salvora"
    static const QString SettingsSection;   // "Settings"

    // iForm
    cFindSubTools* FindSubTools() override;
    void MainMenu() override;
    void DeleteRow() override;
    bool OpenDB() override;
    void HelpAbout() override;
    bool Save() override;
    void delete_() override;
    void PrintOut() override;
    void AddNew() override;
    void Cancel() override;
    void Refresh() override;
    void Find(const QString& Key) override;
    void CloseMe() override;
    void ShowFormView() override;
    int32_t Attributes() override;
    int32_t EnableAttributes() override;

    // Controls, named as the window was designed.
    MenuTree* mtMenus;
    StatusBar* sbStatusBar;
    ToolbarControl* tlBar;
    ImageList ImageList1;

    QMenu* mnuFile;
    QAction* mnuFileNew;
    QAction* mnuFileOpen;
    QAction* mnuFileClose;
    QAction* mnuFileExit;
    QMenu* mnuRecord;
    QMenu* mnuView;
    QAction* mnuViewStatusBar;
    QMenu* mnuWindow;
    QAction* mnuWindowCascade;
    QAction* mnuWindowTileHorizontal;
    QAction* mnuWindowTileVertical;
    QAction* mnuWindowArrangeIcons;
    QMenu* mnuHelp;
    QAction* mnuHelpContents;
    QAction* mnuHelpSearchForHelpOn;
    QAction* mnuHelpAbout;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void buildMenus();
    void buildRecordMenu();
    void buildCommandKeys();
    // F6: the focus from the menu tree to the active screen, and from anywhere else to the
    // menu tree (shown again when it was hidden).
    void SwitchPane();
    // With no screen left open, the focus goes to the menu tree.
    void FocusTreeWhenNoScreen();
    // The screen come to the front (another closed before it) takes the keys, where the
    // clerk left them in it, unless the focus is in it or on the menu tree already.
    void FocusScreenWhenNoFocus(QMdiSubWindow* sub);
    // Activates the child window with the focus on the control last focused in it.
    void FocusScreen(QMdiSubWindow* sub);
    // The Record menu's item of a command: what its key does in the active screen.
    void RunMenuCommand(const QString& key);
    // Places the window as stored; false when no usable size was stored (a first start).
    bool restorePlacement();
    // The size a first start opens at: the design size, grown to show the menu tree's open
    // rows and the status bar's texts whole.
    QSize FirstStartSize() const;
    // A placement moved and shrunk as far as needed to lie whole on a screen.
    static QRect OnScreen(QRect r);
    void storePlacement();
    void LoadMenuTree();
    void mtMenus_NodeClick(QTreeWidgetItem* Node);
    void mtMenus_CloseClick();
    void showHelpContents();
    void arrange(int arrangement);
    void fillWindowMenu();

    // Whether a screen's load, save or search is going on.
    bool AnyScreenBusy() const;

    QMdiArea* m_mdiArea;
    QList<QAction*> m_windowList;
    int32_t m_EnableAttributes = 0;
    int m_pricing = 0;           // pricings shown (PricingShown)
    bool m_closeAsked = false;   // a close waits for a busy screen
};
