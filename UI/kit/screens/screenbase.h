#pragma once
// What the detail screen and the list screen templates share: the caption band, the
// toolbar registration (attach when loaded, activate when the window becomes active,
// detach when it unloads), the enabled-buttons mask, the close question and the guard
// that keeps toolbar commands from re-entering a screen while it is busy (a grid load
// runs the message loop, so a second click can arrive in the middle of it).

#include "kit/toolbar/iform.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class CaptionBar;
class QMdiSubWindow;

class ScreenBase : public QWidget, public iForm {
    Q_OBJECT
public:
    explicit ScreenBase(QWidget* parent = nullptr);
    ~ScreenBase() override;

    // The key under which the screen is registered with the toolbar router.
    const QString& ToolbarKey() const { return m_Key; }
    CaptionBar* captionBar() const { return CaptionBar1; }
    // True while a load, save or search of the screen runs.
    bool IsBusy() const { return m_Busy > 0; }

    // Shows a screen as a child window of the main window (a top-level window when the
    // program has no main window, as in tests) and brings it to the front.
    static void ShowScreen(ScreenBase* screen);
    // The window that frames the screen: its child window frame, or the screen itself.
    QWidget* frameWindow();

    // iForm: the toolbar's "Close" closes the window through the close question.
    void CloseMe() override;
    int32_t EnableAttributes() override { return m_EnableAttributes; }

    // iForm members neither template uses.
    void MainMenu() override {}
    void DeleteRow() override {}
    bool OpenDB() override { return false; }
    void HelpAbout() override {}
    void PrintOut() override {}

    // The window's load step: runs once, before the screen is first filled or shown.
    void EnsureLoaded();
    // Whether the screen opens as a maximised child window.
    virtual bool OpensMaximized() const { return false; }

protected:
    // Keeps the busy flag set for a scope.
    class BusyScope {
    public:
        explicit BusyScope(ScreenBase* s) : m_s(s) { ++m_s->m_Busy; }
        ~BusyScope() { --m_s->m_Busy; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        ScreenBase* m_s;
    };

    // One step of a procedure that goes on past its failures.
    template <class F>
    static void Step(F&& f)
    {
        try {
            f();
        } catch (...) {
        }
    }
    // Shows the error being handled (call it in a catch block) in the program's error
    // box with the procedure and module names.
    static void ReportCaught(const QString& procedure, const QString& module);

    // The template's load step (Form_Load); EnsureLoaded calls it once.
    virtual void FormLoad() = 0;
    // Whether the screen holds changes that are not saved (the Save button is enabled).
    bool HasUnsavedChanges() const { return (m_EnableAttributes & tbSave) != 0; }
    // The save behind a Yes to the close question; true when it succeeded.
    virtual bool SaveBeforeClose() = 0;
    // Cancel's question: whether the unsaved changes (the grid's edits among them) may be
    // dropped. True at once when there are none; No keeps every one of them.
    bool MayDropChanges() const;

    void AttachToToolbar(const QString& key);
    void RefreshToolbar();
    // The screen's own Escape: Cancel while the Cancel button can be used.
    void HoldCancelKey();
    // The window's design: its name, caption and inner size in twips; the caption band
    // goes across its top.
    void Design(const QString& formName, const QString& caption, int widthTwips, int heightTwips);
    // The caption band shows the window's caption and icon.
    void ShowCaption();

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    QString m_Key;
    int32_t m_EnableAttributes = 0;
    CaptionBar* CaptionBar1 = nullptr;

private:
    void FormActivate();
    void Detach();

    int m_Busy = 0;
    bool m_Loaded = false;
    bool m_Attached = false;
    bool m_Closing = false;
    QMdiSubWindow* m_frameWatched = nullptr;
};
