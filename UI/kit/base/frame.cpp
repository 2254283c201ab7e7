/*
 * Gives the kit the main window through a function set from outside, and hands the toolbar to the
 * window in front. JoinToolbarInFront attaches a form and makes a FrontFollower, which watches the
 * window's events and its child window's state and calls its function when they show it in front.
 */
#include "kit/base/frame.h"
#include "kit/toolbar/ctoolbar.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
std::function<ScreenFrame*()>& Source()
{
    static std::function<ScreenFrame*()> source;
    return source;
}
} // namespace

ScreenFrame* MainFrame()
{
    return Source() ? Source()() : nullptr;
}

void SetMainFrameSource(std::function<ScreenFrame*()> source)
{
    Source() = std::move(source);
}

bool BehindAnother(const QWidget* form)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    return sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub;
}

FrontFollower::FrontFollower(QWidget* screen, std::function<void()> take)
    : QObject(screen), m_screen(screen), m_take(std::move(take))
{
    screen->installEventFilter(this);
    watchFrame();
}

void FrontFollower::watchFrame()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(m_screen->parentWidget());
    // This runs at every show and change of parent; the test keeps one child window from being
    // connected twice.
    if (!sub || sub == m_frame)
        return;
    m_frame = sub;
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this, sub](Qt::WindowStates, Qt::WindowStates now) {
        // A former child window stays connected, so its signals are sorted out here.
        if (sub == m_frame && (now & Qt::WindowActive))
            m_take();
    });
}

bool FrontFollower::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_screen) {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Show:
            watchFrame();
            break;
        case QEvent::WindowActivate:
            if (!BehindAnother(m_screen))
                m_take();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void JoinToolbarInFront(QWidget* window, iForm* form, const QString& key)
{
    if (!gToolbar)
        return;
    gToolbar->Attach(form, key);
    // The window owns the follower as its parent. The toolbar is tested again at each call, since
    // it may be gone by then.
    new FrontFollower(window, [key] {
        if (gToolbar)
            gToolbar->Activate(key);
    });
}
