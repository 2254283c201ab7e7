#pragma once
// The column and field shapes the attendance screens declare again and again.

#include "kit/screens/masterscreen.h"
#include "kit/screens/screenspec.h"

namespace attendance {

using screens::ColumnSpec;
using screens::Editor;
using screens::FieldSpec;

inline const QString Number = QStringLiteral("#,##0");
inline const QString TimeFormat = QStringLiteral("h:mm:ss AP");

// Grid columns: text, a number ("#,##0", centred), the hidden auto-numbered key, a date,
// a time, a text shown only, a check box and a combo box without items.
inline ColumnSpec TextCol(const QString& f, std::optional<int> width = {})
{
    return {.field = f, .controlType = 0, .colWidth = width};
}
inline ColumnSpec NumberCol(const QString& f)
{
    return {.field = f, .controlType = 2, .comboMaskList = Number, .alignment = 1};
}
inline ColumnSpec KeyCol(const QString& f)
{
    return {.field = f, .controlType = 2, .comboMaskList = Number, .alignment = 1, .hidden = true, .autoNumber = true};
}
inline ColumnSpec DateCol(const QString& f)
{
    return {.field = f, .controlType = 4};
}
inline ColumnSpec TimeCol(const QString& f)
{
    return {.field = f, .controlType = 5};
}
// A text the grid shows and never lets be typed (the grid edits no auto-numbered column).
inline ColumnSpec ShownCol(const QString& f, std::optional<int> width = {})
{
    return {.field = f, .controlType = 0, .autoNumber = true, .colWidth = width};
}
// A column the grid shows and never lets be typed: a figure the record works out.
inline ColumnSpec Shown(ColumnSpec c)
{
    c.autoNumber = true;
    return c;
}
inline ColumnSpec CheckCol(const QString& f)
{
    return {.field = f, .controlType = 3};
}
inline ColumnSpec ComboCol(const QString& f)
{
    return {.field = f, .controlType = 1, .comboMaskList = QString()};
}

// Detail controls in one column: field number i (from 0) stands 300 twips below the last.
inline screens::Twips Row(int i, int width = 2015)
{
    return {2070, 500 + 300 * i, width, 285};
}
inline FieldSpec TextField(const QString& f, int i, const QString& label = {})
{
    return {.name = f, .control = Row(i), .label = label};
}
inline FieldSpec NumberField(const QString& f, int i, const QString& label = {}, const QString& format = Number)
{
    return {.name = f, .kind = Editor::MaskEdBox, .control = Row(i), .label = label, .format = format};
}
inline FieldSpec DateField(const QString& f, int i, const QString& label = {})
{
    return {.name = f, .kind = Editor::DTPicker, .control = Row(i), .label = label};
}
inline FieldSpec TimeField(const QString& f, int i, const QString& label = {})
{
    return {.name = f, .kind = Editor::DTPicker, .control = Row(i), .label = label, .format = TimeFormat};
}
// A field shown and never typed: a figure the record works out.
inline FieldSpec Shown(FieldSpec f)
{
    f.shownOnly = true;
    return f;
}
inline FieldSpec ComboField(const QString& f, int i, const QString& items = {}, const QString& label = {})
{
    return {.name = f, .kind = Editor::ComboBox, .control = Row(i), .label = label, .items = items};
}

// A master screen that only fills combo boxes from lookup texts.
inline screens::MasterSpec LookupMaster(std::vector<screens::LookupSpec> lookups)
{
    return {.lookups = std::move(lookups)};
}

} // namespace attendance
