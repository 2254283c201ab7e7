#include "storeinternal.h"

#include "variant/variant.h"

#include <QTime>

namespace cardstore {

using variant::Variant;
using namespace detail;

// ---- the overtime order's lines -------------------------------------------------------

QString OrderLineRefusal(const QString& nip, const Variant& timeIn, const Variant& timeOut)
{
    const QString who = nip.trimmed();
    if (who.isEmpty())
        return QString();
    if (!HasTimeOfDay(timeIn) || !HasTimeOfDay(timeOut))
        return QStringLiteral("Baris lembur NIP %1: jam mulai (TimeIn) dan jam selesai (TimeOut) harus diisi.").arg(who);
    const int start = TimeOfDay(timeIn);
    if (start == TimeOfDay(timeOut))
        return QStringLiteral("Baris lembur NIP %1: jam mulai dan jam selesai sama (%2); lembur harus punya lama.")
            .arg(who, QTime::fromMSecsSinceStartOfDay(start * 1000).toString(QStringLiteral("HH:mm")));
    return QString();
}

} // namespace cardstore
