#include "kit/base/guid.h"

#include "ui/system.h"

#include <QCoreApplication>
#include <QDateTime>
#include <atomic>

namespace {
std::function<QString()>& GuidSource()
{
    static std::function<QString()> source = [] { return ui::CreateGUID(); };
    return source;
}
} // namespace

void SetGuidSource(std::function<QString()> source)
{
    GuidSource() = source ? std::move(source) : [] { return ui::CreateGUID(); };
}

QString CreateGUID()
{
    QString id;
    try {
        id = GuidSource()();
    } catch (...) {
        id.clear();
    }
    if (!id.isEmpty())
        return id;
    // No GUID from the system: the text still has to be unique, since detail screens
    // register with the toolbar router under it. Process, time and a running count.
    static std::atomic<quint64> count{0};
    const quint64 n = ++count;
    return QStringLiteral("%1%2%3")
        .arg(quint64(QCoreApplication::applicationPid()) & 0xFFFFFFFFull, 8, 16, QLatin1Char('0'))
        .arg(quint64(QDateTime::currentMSecsSinceEpoch()) & 0xFFFFFFFFFFFFull, 12, 16, QLatin1Char('0'))
        .arg(n & 0xFFFFFFFFFFFFull, 12, 16, QLatin1Char('0'))
        .toUpper();
}
