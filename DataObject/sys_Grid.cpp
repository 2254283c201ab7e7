/*
 * Builds the 33-field declaration in loops, once, in the order the header's accessor numbers
 * expect.
 */
#include "sys_Grid.h"

const rekamor::TableDef& sys_Grid::Definition()
{
    static const rekamor::TableDef def = [] {
        rekamor::TableDef d("sys_Grid", "sys_Grid", "SelectionIndex", rekamor::KeyKind::K4);
        for (int i = 1; i <= 5; ++i)
            d.Date(QStringLiteral("ColDate%1").arg(i));
        // The number cells in the text order of their names: 1, 10..19, 2, 20, 3..9.
        QStringList numbers;
        for (int i = 1; i <= 20; ++i)
            numbers << QStringLiteral("ColNum%1").arg(i);
        // Text comparison puts ColNum10 before ColNum2, so ColNum2 lands at position 16 and
        // ColNum3 at 18; unsorted, the accessors would reach other columns.
        numbers.sort();
        for (const QString& name : numbers)
            d.Double(name);
        for (int i = 1; i <= 5; ++i)
            d.Text(QStringLiteral("ColStr%1").arg(i));
        d.Text("Date_Time").Text("ID").Long("SelectionIndex");
        return d;
    }();
    return def;
}

REKAMOR_REGISTER(sys_Grid);
