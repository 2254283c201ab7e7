#pragma once
// The window that holds the screens as its child windows: the program's main window. The
// kit reaches it only through this, so that it never knows the shell; the shell names it
// when the main window is made (SetMainFrameSource).
//
//   if (ScreenFrame* frame = MainFrame())
//       frame->ShowChild(screen);
//   else
//       screen->show();   // no main window (a screen tried on its own)

#include <functional>

#include <QObject>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QString;
class QWidget;

class ScreenFrame {
public:
    // Shows a screen as a child window of the frame (closed with it, deleted when closed)
    // and returns its child window.
    virtual QMdiSubWindow* ShowChild(QWidget* form) = 0;
    // Brings the child window of a screen to the front.
    virtual void BringToFront(QWidget* form) = 0;
    virtual QMdiArea* MdiArea() const = 0;
    // The frame as a window (the owner of dialogs, the program's icon).
    virtual QWidget* FrameWindow() = 0;
    // The status bar's text; the empty text brings back the idle one.
    virtual void SetStatus(const QString& StatusText) = 0;

protected:
    ~ScreenFrame() = default;
};

// The main window, nullptr while the program has none.
ScreenFrame* MainFrame();
// Where MainFrame finds it (empty: nowhere).
void SetMainFrameSource(std::function<ScreenFrame*()> source);

// Whether a screen lies in a child window that is not the active one of its window area:
// a screen behind another one (or behind a print preview), which must not take the
// toolbar when the main window comes back to the front.
bool BehindAnother(const QWidget* form);

// The one rule of which screen owns the toolbar: the screen in front. A FrontFollower,
// made with the screen it watches as its parent, calls `take` whenever that screen's
// child window becomes the active one of its window area, and when the main window comes
// back to the front (a dialog over it closed) with that child window in front; never for
// a screen behind another one. Every screen of the window area that joins the toolbar
// makes one:
//
//   new FrontFollower(this, [this] { gToolbar->Activate(m_Key); });
class iForm;
// Attaches a window that is no screen of the templates (the print preview, the PPh 21
// worksheet) to the toolbar under `key`, and makes it take the toolbar whenever it is in
// front, by the rule above. Nothing without a toolbar (the main window not loaded).
void JoinToolbarInFront(QWidget* window, iForm* form, const QString& key);

class FrontFollower : public QObject {
public:
    FrontFollower(QWidget* screen, std::function<void()> take);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchFrame();
    QWidget* m_screen;
    std::function<void()> m_take;
    QPointer<QMdiSubWindow> m_frame;   // the child window whose activation is followed
};
