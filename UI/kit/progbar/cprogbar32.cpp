#include "kit/progbar/cprogbar32.h"

#include <QCoreApplication>
#include <QPalette>
#include <QProgressBar>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

int Whole(double v)
{
    return int(std::nearbyint(v));   // the default rounding mode: halves to even
}

QColor FromOle(qint32 c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void LetEventsRun()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

CProgBar32::CProgBar32()
{
    // The bar's own pace: while a position waits to be painted, the timer paints it once per
    // interval, and stops once the bar shows what it was given.
    m_paintPace.setInterval(PaintIntervalMs);
    QObject::connect(&m_paintPace, &QTimer::timeout, [this] { paintBar(); });
}

CProgBar32::~CProgBar32()
{
    DestroyProgBar();
}

void CProgBar32::SetBackColor(qint32 NewBackColor)
{
    m_backColor = NewBackColor;
    applyColours();
}

void CProgBar32::SetBarColor(qint32 NewBarColor)
{
    m_barColor = NewBarColor;
    applyColours();
}

void CProgBar32::applyColours()
{
    if (!m_bar)
        return;
    QPalette p = m_bar->palette();
    if (m_backColor)
        p.setColor(QPalette::Base, FromOle(*m_backColor));
    if (m_barColor)
        p.setColor(QPalette::Highlight, FromOle(*m_barColor));
    m_bar->setPalette(p);
}

void CProgBar32::SetProgVert(bool Vertical)
{
    m_vertical = Vertical;
}

bool CProgBar32::Create(std::optional<double> Left, std::optional<double> Top, std::optional<double> Width,
                        std::optional<double> Height, bool Smooth)
{
    QWidget* parent = m_hwndParent ? m_hwndParent.data() : m_parent.data();
    if (!parent)
        return false;
    const int left = Whole(Left.value_or(0));
    const int top = Whole(Top.value_or(0));
    const int width = Width ? Whole(*Width) : parent->width();
    const int height = Height ? Whole(*Height) : 20;

    DestroyProgBar();
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("ProgBar32"));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    // The bar fills its own background, so that painting it never paints again what lies
    // under it (the status text of the panel it covers), and is drawn in the classic
    // style: blocks, or one smooth bar, as the common control draws it, at a fraction of
    // the cost of the striped bar of the program's own style.
    bar->setAutoFillBackground(true);
    bar->setAttribute(Qt::WA_OpaquePaintEvent);   // nothing under it is painted again
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) {
        classic->setParent(bar);
        bar->setStyle(classic);
    }
    bar->setOrientation(m_vertical ? Qt::Vertical : Qt::Horizontal);
    bar->setProperty("smooth", Smooth);
    bar->setGeometry(left, top, std::max(0, width), std::max(0, height));
    m_bar = bar;
    applyColours();
    bar->raise();
    bar->show();
    return true;
}

void CProgBar32::DestroyProgBar()
{
    delete m_bar.data();
    m_bar = nullptr;
}

void CProgBar32::ClearProgBar()
{
    if (m_bar)
        m_bar->setValue(0);
}

void CProgBar32::SetProgBarPos(qint16 ProgPos)
{
    if (m_bar) {
        // A long job sets the same percentage for many records in a row: only a new one
        // touches the bar. The bar takes it at once without painting; it paints with the
        // message loop's next turn once PaintIntervalMs have gone by since it last painted,
        // and a timer sees to a position given before that, the last one included.
        const int value = std::clamp<int>(ProgPos, m_bar->minimum(), m_bar->maximum());
        if (value != m_bar->value()) {
            // The first position paints at once and starts the pace; a position given while
            // it runs waits for its next tick (no clock is read per position).
            const bool first = !m_paintPace.isActive();
            m_bar->setUpdatesEnabled(false);
            m_bar->setValue(value);
            if (first) {
                paintBar();
                m_paintPace.start();
            } else {
                m_waiting = true;
            }
        }
    }
    m_events.Step();
}

void CProgBar32::paintBar()
{
    // A tick with nothing new to paint ends the pace: the next position paints at once.
    if (!m_bar || (m_paintPace.isActive() && !m_waiting)) {
        m_paintPace.stop();
        return;
    }
    m_waiting = false;
    m_bar->setUpdatesEnabled(true);   // paints at the loop's next turn
}

void CProgBar32::DelayProgBar(qint16 itime)
{
    LetEventsRun();
    if (itime > 0)
        QThread::msleep(static_cast<unsigned long>(itime));
    LetEventsRun();
}
