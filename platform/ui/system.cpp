/*
 * Asks Qt for facts of the system and puts a usable answer in place of one that does not serve.
 * The country override is shared state, read at each RegionalCountry() call but not by
 * LocaleCountry().
 */
#include "ui/system.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QUuid>

namespace ui {

namespace {

QString& countryOverride()
{
    static QString country;
    return country;
}

} // namespace

QString RegionalCountry()
{
    if (!countryOverride().isEmpty())
        return countryOverride();
    return LocaleCountry(QLocale::system());
}

QString LocaleCountry(const QLocale& locale)
{
    // The C locale names no country of its own, so it is answered before the territory lookup.
    if (locale.language() == QLocale::C)
        return QStringLiteral("UNITED STATES");
    return QLocale::territoryToString(locale.territory()).toUpper();
}

void SetRegionalCountryOverride(const QString& country)
{
    countryOverride() = country;
}

QString CreateGUID()
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull())
        return QString();
    return QString::fromLatin1(id.toRfc4122().toHex()).toUpper();
}

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt can name a documents folder that was never created, hence the check on disk.
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

} // namespace ui
