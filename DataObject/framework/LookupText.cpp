#include "LookupText.h"

#include "BusinessList.h"

namespace rekamor {

QString LookupText(BusinessBase& source, const QString& fieldName)
{
    const int fieldIndex = source.Def().IndexOf(fieldName);
    const std::shared_ptr<ListBase> list = source.LoadListBase(QString(), false);
    if (!list)
        throw variant::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    QString text;
    for (const auto& item : *list)
        text += item->Value(fieldIndex).toString() + QLatin1Char('|');
    return text;
}

} // namespace rekamor
