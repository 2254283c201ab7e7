#include "kit/progbar/eventpace.h"

#include <QCoreApplication>

void EventPace::Step()
{
    if (m_sinceLoop.isValid() && m_sinceLoop.elapsed() < RepaintIntervalMs)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_sinceLoop.start();   // after the loop: time spent in the user's clicks is not work
}
