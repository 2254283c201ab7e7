/*
 * Builds a three-panel status bar that refreshes its own date and time, and places a progress bar
 * over its first panel. The constructor creates the panels before it calls Tick, because Tick
 * writes to the second and third. ShowStatusProgress does nothing while there is no main window.
 */
#include "shell/statusbar.h"

#include "kit/progbar/cprogbar32.h"
#include "shell/frmmain.h"
#include "shell/global.h"
#include "ui/twips.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QStyle>
#include <algorithm>
#include <QTimer>

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("sbStatusBar"));
    setSizeGripEnabled(true);
    const QString hint = QStringLiteral("Click -Form- on the toolbar to drill down");
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setContentsMargins(3, 0, 3, 0);
        m_panels[i] = panel;
    }
    m_panels[0]->setText(hint);
    m_panels[0]->setToolTip(hint);
    m_panels[0]->setMinimumWidth(ui::TwipsToPixelsX(1440));
    m_panels[0]->resize(ui::TwipsToPixelsX(4590), m_panels[0]->height());
    // The stretch of 1 gives the first panel the spare width; the permanent panels stay at the
    // right.
    addWidget(m_panels[0], 1);
    for (int i = 1; i < 3; ++i) {
        m_panels[i]->setMinimumWidth(ui::TwipsToPixelsX(1440));
        m_panels[i]->setAlignment(Qt::AlignCenter);
        addPermanentWidget(m_panels[i]);
    }
    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &StatusBar::Tick);
    m_clock->start(1000);
    // Fills date and time at once instead of after the timer's first second.
    Tick();
}

QLabel* StatusBar::Panel(int index) const
{
    return index >= 1 && index <= 3 ? m_panels[index - 1] : nullptr;
}

int StatusBar::WholeWidth() const
{
    // Each panel at its text's width, with the room the bar leaves around it, and the grip.
    constexpr int Room = 8;
    // The grip plus 8 pixels, then each panel plus 8: panels of 200, 100 and 100 give the grip
    // plus 432.
    int width = style()->pixelMetric(QStyle::PM_SizeGripSize, nullptr, this) + Room;
    for (const QLabel* panel : m_panels)
        width += std::max(panel->sizeHint().width(), panel->minimumWidth()) + Room;
    return width;
}

void StatusBar::Tick()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    m_panels[1]->setText(locale.toString(now.date(), QLocale::ShortFormat));
    m_panels[2]->setText(locale.toString(now.time(), QLocale::ShortFormat));
}

void ShowStatusProgress(CProgBar32& bar)
{
    try {
        if (!gMainForm)
            return;
        StatusBar* status = gMainForm->sbStatusBar;
        bar.SetParent(status);
        const QLabel* panel = status->Panel(1);
        // The bar starts at pixel 100, so a panel 400 wide leaves it 300.
        const float width = float(panel->width()) - 100;
        const float height = float(status->height()) - 3;
        bar.Create(100, 2, width, height, false);
    } catch (...) {
    }
}
