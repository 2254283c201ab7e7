/*
 * Joins one text per row of a table into a single string; the field-name form hands its work to
 * the form that takes a function.
 */
#include "LookupText.h"

#include "BusinessList.h"

namespace rekamor {

QString LookupText(BusinessBase& source, const QString& fieldName)
{
    const int fieldIndex = source.Def().IndexOf(fieldName);
    return LookupText(source, [fieldIndex](const BusinessBase& item) { return item.Value(fieldIndex).toString(); });
}

QString LookupText(BusinessBase& source, const std::function<QString(const BusinessBase&)>& valueOf)
{
    const std::shared_ptr<ListBase> list = source.LoadListBase(QString(), false);
    if (!list)
        throw variant::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    QString text;
    // The bar follows the last value too, and an empty value still leaves its own bar.
    for (const auto& item : *list)
        text += valueOf(*item) + QLatin1Char('|');
    return text;
}

} // namespace rekamor
