/*
 * Builds the sys_Grid screens from one generated list of field names instead of spelling the
 * fields out twice. Fields() lays the names out for the detail form, and Columns() reads the
 * finished detail.fields to give the grid the same fields in the same order.
 */
#include "admin/frmsys_Grid.h"

#include <utility>

namespace {

using screens::Editor;
using screens::FieldSpec;

// Three columns of fields in the record's field order (the names sort as text, so
// ColNum10..19 come between ColNum1 and ColNum2).
std::vector<FieldSpec> Fields()
{
    QStringList numbers;
    for (int i = 1; i <= 20; ++i)
        numbers << QStringLiteral("ColNum%1").arg(i);
    numbers.sort();

    QStringList left, middle;
    for (int i = 1; i <= 5; ++i)
        left << QStringLiteral("ColDate%1").arg(i);
    // Sorted as text, the first ten are ColNum1 and ColNum10 to ColNum18; the middle column goes
    // on with ColNum19, ColNum2, ColNum20, ColNum3. Both columns end up with 15 names.
    left << numbers.mid(0, 10);
    middle << numbers.mid(10);
    for (int i = 1; i <= 5; ++i)
        middle << QStringLiteral("ColStr%1").arg(i);
    const QStringList right{"Date_Time", "ID", "SelectionIndex"};

    // Row 15 starts at 570 + 14 * 345 = 5400 and the third column at 100 + 2 * 4035 = 8170, where
    // the boxes end at 12005: inside the form's 12400 by 6300.
    constexpr int top = 570, step = 345, width = 4035;
    std::vector<FieldSpec> fields;
    int column = 0;
    // as_const gives the three pointers one type, which the braced list needs.
    for (const QStringList* names : {&std::as_const(left), &std::as_const(middle), &right}) {
        const int x = 100 + column * width;
        int row = 0;
        for (const QString& name : *names) {
            const int y = top + row * step;
            FieldSpec f{.name = name, .control = {x + 1700, y, 2135, 285}, .labelAt = {x, y + 30, 1600, 255}};
            if (name.startsWith(QLatin1String("ColDate"))) {
                f.kind = Editor::DTPicker;
                f.control.height = 315;
            }
            if (name == QLatin1String("ID"))
                f.label = QStringLiteral("ID (Auto)");
            fields.push_back(f);
            ++row;
        }
        ++column;
    }
    return fields;
}

const screens::DetailSpec detail{
    .formName = "frmsys_Grid",
    .className = "sys_Grid",
    .caption = "sys_Grid",
    .keyProperty = "SelectionIndex",
    .width = 12400,
    .height = 6300,
    .fields = Fields(),
};

// Needs detail already built: constants in one source file are initialised in order of definition,
// so detail has to stay above list.
std::vector<screens::ColumnSpec> Columns()
{
    std::vector<screens::ColumnSpec> columns;
    for (const FieldSpec& f : detail.fields)
        columns.push_back({.field = f.name});
    for (screens::ColumnSpec& c : columns)
        if (c.field == QLatin1String("ID"))
            c.hidden = c.autoNumber = true;
    return columns;
}

const screens::ListSpec list{
    .formName = "frmsys_GridList",
    .className = "sys_Grid",
    .caption = "Record list of sys_Grid",
    .keyProperty = "SelectionIndex",
    .allowUpdate = true,
    .columns = Columns(),
    .newDetail = [] { return static_cast<DetailScreen*>(new frmsys_Grid); },
};

} // namespace

frmsys_Grid::frmsys_Grid(QWidget* parent) : DetailScreen(detail, parent) {}

frmsys_GridList::frmsys_GridList(QWidget* parent) : ListScreen(list, parent) {}
