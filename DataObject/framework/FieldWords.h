#pragma once
// The words a refusal of a typed value names its field by.

#include <QString>
#include <functional>

namespace rekamor {

// A field as the refusals name it: its label on the screen the record is typed in
// (FieldLabels), else the field's name.
QString FieldWords(const QString& field);

// While it lives, the refusals raised on this thread name a field as `label` does (a screen
// passing a typed value or a save to its record; an empty label leaves the field's name).
class FieldLabels {
public:
    explicit FieldLabels(std::function<QString(const QString&)> label);
    ~FieldLabels();
    FieldLabels(const FieldLabels&) = delete;
    FieldLabels& operator=(const FieldLabels&) = delete;

private:
    std::function<QString(const QString&)> m_previous;
};

} // namespace rekamor
