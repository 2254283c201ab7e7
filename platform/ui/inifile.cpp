/*
 * Looks up one value by reading the file from the top on each call, with nothing cached, so an
 * edit to the file shows at the next read. The scan keeps one piece of state, whether the current
 * line lies in the wanted section, and stops at the first matching key.
 */
#include "ui/inifile.h"

#include <QFile>
#include <QStringConverter>
#include <QTextStream>

namespace ui {

std::optional<QString> FindIniValue(const QString& fileName, const QString& section, const QString& key)
{
    if (fileName.isEmpty())
        return std::nullopt;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);

    const QString wantedSection = section.trimmed().toCaseFolded();
    const QString wantedKey = key.trimmed().toCaseFolded();
    bool inSection = false;
    QString line;
    while (in.readLineInto(&line)) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char(';')))
            continue;
        if (text.startsWith(QLatin1Char('['))) {
            const int close = text.indexOf(QLatin1Char(']'));
            // For "[Db]" the bracket is at 3, so two characters from position 1 are taken; without
            // a closing bracket the rest of the line is the name.
            const QString name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // Set again at each header, so a section that appears twice is searched in both
            // places.
            inSection = name.toCaseFolded() == wantedSection;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = text.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines with nothing before it.
        if (eq <= 0 || text.left(eq).trimmed().toCaseFolded() != wantedKey)
            continue;
        QString value = text.mid(eq + 1).trimmed();
        // The size check keeps a lone quote from counting as both ends.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

QString ReadIniValue(const QString& fileName, const QString& section, const QString& key, const QString& defaultValue)
{
    // A key present with an empty value gives the empty text, not the default.
    return FindIniValue(fileName, section, key).value_or(defaultValue);
}

} // namespace ui
