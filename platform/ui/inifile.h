#pragma once
// Reading INI files: "[Section]" lines, "key=value" lines, ";" comments. Section and key
// names are compared without regard to case; the first occurrence of a key wins; a value
// in double quotes loses them. A missing file, section or key reads as the default.

#include <QString>
#include <optional>

namespace ui {

// The value, or nothing when the file, section or key is missing.
std::optional<QString> FindIniValue(const QString& fileName, const QString& section, const QString& key);

QString ReadIniValue(const QString& fileName, const QString& section, const QString& key,
                     const QString& defaultValue = QString());

// The terminal's INI reader: set the file once, then read values by section and key.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& fileName) : m_fileName(fileName) {}
    void SetFile(const QString& fileName) { m_fileName = fileName; }
    const QString& FileName() const { return m_fileName; }
    QString ReadValue(const QString& section, const QString& key, const QString& defaultValue = QString()) const
    {
        return ReadIniValue(m_fileName, section, key, defaultValue);
    }

private:
    QString m_fileName;
};

} // namespace ui
