#include "kit/screens/screenbase.h"

#include "kit/captionbar/captionbar.h"
#include "kit/toolbar/commandkeys.h"
#include "kit/toolbar/ctoolbar.h"
#include "kit/base/errors.h"
#include "kit/base/frame.h"
#include "ui/msgbox.h"
#include "ui/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QShortcut>

namespace {

const QString CloseQuestion = QStringLiteral("Data ini sudah diubah. Simpan perubahannya?\r\n"
                                             "Yes menyimpan dan menutup; No menutup tanpa menyimpan; "
                                             "Cancel kembali ke layar.");
const QString DropQuestion = QStringLiteral("Batalkan semua perubahan yang belum disimpan?\r\n"
                                            "Yes membuang perubahan itu; No kembali ke layar dengan "
                                            "perubahan tetap ada, dan Save (Ctrl+S) menyimpannya.");

} // namespace

ScreenBase::ScreenBase(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Every screen carries the program's icon, which its caption band shows.
    setWindowIcon(MainFrame() ? MainFrame()->FrameWindow()->windowIcon() : QApplication::windowIcon());
    CaptionBar1 = new CaptionBar(this);
    CaptionBar1->setObjectName(QStringLiteral("CaptionBar1"));
    // The screen in front holds the toolbar.
    new FrontFollower(this, [this] { FormActivate(); });
}

ScreenBase::~ScreenBase()
{
    Detach();
}

void ScreenBase::EnsureLoaded()
{
    if (m_Loaded)
        return;
    m_Loaded = true;
    BusyScope busy(this);
    FormLoad();
    // The activation that follows the load: the router shows the buttons and the find
    // options as the finished load leaves them (the find options are made last), also
    // when the window became the active child before its load had run.
    FormActivate();
}

void ScreenBase::ReportCaught(const QString& procedure, const QString& module)
{
    const CaughtError e = ErrorOf(std::current_exception());
    ReportError(e.number, e.description, procedure, module);
}

void ScreenBase::AttachToToolbar(const QString& key)
{
    m_Key = key;
    if (gToolbar) {
        gToolbar->Attach(this, m_Key);
        m_Attached = true;
    }
}

void ScreenBase::RefreshToolbar()
{
    if (gToolbar)
        gToolbar->RefreshEnabledState();
}

void ScreenBase::HoldCancelKey()
{
    auto* cancelKey = new QShortcut(commandkeys::KeyOf(QStringLiteral("Cancel")), this);
    cancelKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancelKey, &QShortcut::activated, this, [this] {
        if (m_EnableAttributes & tbCancel)
            Cancel();
    });
}

void ScreenBase::FormActivate()
{
    if (m_Attached && gToolbar)
        gToolbar->Activate(m_Key);
}

void ScreenBase::Detach()
{
    if (m_Attached && gToolbar)
        gToolbar->Detach(m_Key);
    m_Attached = false;
}

void ScreenBase::Design(const QString& formName, const QString& caption, int widthTwips, int heightTwips)
{
    setObjectName(formName);
    setWindowTitle(caption);
    resize(ui::TwipsToPixelsX(widthTwips), ui::TwipsToPixelsY(heightTwips));
    CaptionBar1->setGeometry(0, 0, width(), CaptionBar1->height());
}

void ScreenBase::ShowCaption()
{
    CaptionBar1->SetCaption(windowTitle());
    CaptionBar1->SetPicture(windowIcon());
}

QWidget* ScreenBase::frameWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return this;
}

void ScreenBase::ShowScreen(ScreenBase* screen)
{
    screen->EnsureLoaded();
    if (ScreenFrame* frame = MainFrame()) {
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
        if (!sub)
            sub = frame->ShowChild(screen);
        if (sub) {
            frame->BringToFront(screen);
            screen->FormActivate();
            return;
        }
    }
    screen->show();
    screen->raise();
    screen->activateWindow();
    screen->FormActivate();
}

void ScreenBase::CloseMe()
{
    frameWindow()->close();
}

void ScreenBase::closeEvent(QCloseEvent* event)
{
    // A window that is loading or saving stays open; the click is not lost work.
    if (IsBusy()) {
        event->ignore();
        return;
    }
    if (!m_Closing && HasUnsavedChanges()) {
        const int answer = ui::MsgBox(CloseQuestion, ui::vbYesNoCancel + ui::vbQuestion);
        if (answer == ui::vbCancel) {
            event->ignore();
            return;
        }
        if (answer == ui::vbYes) {
            bool saved = false;
            {
                BusyScope busy(this);
                saved = SaveBeforeClose();
            }
            // The edits are never thrown away by a save that failed: the window stays.
            if (!saved) {
                event->ignore();
                return;
            }
        }
    }
    m_Closing = true;
    event->accept();
    Detach();
}

bool ScreenBase::MayDropChanges() const
{
    // No is the default: a second Escape or an Enter keeps the changes.
    return !HasUnsavedChanges()
           || ui::MsgBox(DropQuestion, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) == ui::vbYes;
}

void ScreenBase::showEvent(QShowEvent* event)
{
    EnsureLoaded();
    QWidget::showEvent(event);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && sub != m_frameWatched) {
        m_frameWatched = sub;
        if (OpensMaximized())
            sub->showMaximized();
    }
}
