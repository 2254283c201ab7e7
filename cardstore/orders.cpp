#include "storeinternal.h"

#include "variant/variant.h"

#include <QTime>

namespace cardstore {

using variant::Variant;
using namespace detail;

// ---- the overtime order's lines -------------------------------------------------------

QString OrderLineRefusal(const QString& nip, const Variant& timeIn, const Variant& timeOut)
{
    // A line is named by its NIP; one without a NIP yet is a window all the same, whoever is
    // typed on it later (a line stored without its times would be read as the noon that the
    // value for no date shows).
    const QString who = nip.trimmed().isEmpty() ? QStringLiteral("tanpa NIP") : QStringLiteral("NIP ") + nip.trimmed();
    if (!HasTimeOfDay(timeIn) || !HasTimeOfDay(timeOut))
        return QStringLiteral("Baris lembur %1: jam mulai (TimeIn) dan jam selesai (TimeOut) harus diisi.").arg(who);
    const int start = TimeOfDay(timeIn);
    if (start == TimeOfDay(timeOut))
        return QStringLiteral("Baris lembur %1: jam mulai dan jam selesai sama (%2); lembur harus punya lama.")
            .arg(who, QTime::fromMSecsSinceStartOfDay(start * 1000).toString(QStringLiteral("HH:mm")));
    return QString();
}

} // namespace cardstore
