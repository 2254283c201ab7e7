#pragma once
// What the employee screens share in their declarations: fields placed in columns of
// label-and-control pairs, and the grid columns of the employee tables.

#include "kit/screens/screenspec.h"

#include <optional>

namespace employeelayout {

// Columns of label-and-control pairs, one field a row (twips).
struct PairColumns {
    int left = 100;             // the first column's label
    int step = 3500;            // from one column to the next
    int labelWidth = 1300;
    int controlWidth = 2000;
    int top = 600;              // the first row
    int rowStep = 360;
    int height = 300;           // a control's height
    QString container = {};     // the page that holds the fields; empty: the window
};

inline screens::FieldSpec Pair(const PairColumns& c, const char* name, screens::Editor kind, int col, int row)
{
    const int left = c.left + col * c.step;
    const int top = c.top + row * c.rowStep;
    return {.name = QString::fromLatin1(name),
            .kind = kind,
            .control = {left + c.labelWidth, top, c.controlWidth, c.height},
            .labelAt = {left, top + 30, c.labelWidth - 50, 255},
            .container = c.container};
}

inline screens::FieldSpec Text(const PairColumns& c, const char* name, int col, int row)
{
    return Pair(c, name, screens::Editor::TextBox, col, row);
}

inline screens::FieldSpec Combo(const PairColumns& c, const char* name, int col, int row)
{
    return Pair(c, name, screens::Editor::ComboBox, col, row);
}

inline screens::FieldSpec Date(const PairColumns& c, const char* name, int col, int row)
{
    return Pair(c, name, screens::Editor::DTPicker, col, row);
}

// An amount: no input mask, shown "#,##0" while the box has not the focus.
inline screens::FieldSpec Amount(const PairColumns& c, const char* name, int col, int row)
{
    screens::FieldSpec f = Pair(c, name, screens::Editor::MaskEdBox, col, row);
    f.format = QStringLiteral("#,##0");
    return f;
}

// A rate (overtime pay per hour, a real number): shown as stored, 1.5 as "1.5", never
// rounded to whole rupiah.
inline screens::FieldSpec Rate(const PairColumns& c, const char* name, int col, int row)
{
    return Pair(c, name, screens::Editor::MaskEdBox, col, row);
}

// A multi-line address box, `rows` rows high and `width` twips wide.
inline screens::FieldSpec Address(const PairColumns& c, const char* name, int col, int row, int rows, int width)
{
    screens::FieldSpec f = Text(c, name, col, row);
    f.multiLine = true;
    f.control.height = rows * c.rowStep - (c.rowStep - c.height);
    f.control.width = width;
    return f;
}

// Grid columns: the caption is the field name.
inline screens::ColumnSpec TextColumn(const char* field, std::optional<int> width = {})
{
    return {.field = QString::fromLatin1(field), .controlType = 0, .colWidth = width};
}

inline screens::ColumnSpec ComboColumn(const char* field, std::optional<int> width = {})
{
    return {.field = QString::fromLatin1(field), .controlType = 1, .colWidth = width};
}

inline screens::ColumnSpec DateColumn(const char* field, std::optional<int> width = {})
{
    return {.field = QString::fromLatin1(field), .controlType = 4, .colWidth = width};
}

// An amount column: masked, "#,##0", centred.
inline screens::ColumnSpec AmountColumn(const char* field, std::optional<int> width = {})
{
    return {.field = QString::fromLatin1(field), .controlType = 2, .comboMaskList = QStringLiteral("#,##0"),
            .alignment = 1, .colWidth = width};
}

} // namespace employeelayout
