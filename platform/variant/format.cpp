// Format(value, pattern).

#include "variant_internal.h"

namespace variant {

QString Format(const Variant& value, const QString& pattern)
{
    if (value.isNull())
        return QString();
    (void)pattern;
    return value.toString();
}

} // namespace variant
