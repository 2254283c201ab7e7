#pragma once
// The terminal's day grid: the attendance columns of the main window's grid (status, clock
// times, hours, overtime), one row per employee, for the sheet shown.
//
// What a row shows is DayRowTexts, a plain function of the card over the card rule (its
// clock times read as the rule reads them, the hours of a card still open counted up to
// now). DayGrid reads every card of the sheet in one query at each refresh and writes only
// the rows whose card changed since, or whose open card's hours have moved on. A cell that
// never had a text has no item.
//
//   DayGrid grid(table);
//   grid.Load(orderBy);                   // a row per employee
//   grid.Refresh(sheet, day, now);        // every even second

#include "cardrule.h"

#include <QDate>
#include <QString>
#include <limits>
#include <memory>
#include <optional>

class QTableWidget;

namespace pindalo {

// A card as the grid reads it.
struct GridCard {
    bool found = false;   // the card has its clock-time row: without it the employee is absent
    QString status;       // its header's status; empty without a header
    std::optional<cardrule::Moment> in, out, otIn, otOut;   // as stored; none for Null
};

// The texts of a row's attendance columns, and the moments between which they hold: a card
// still open shows hours that move on with the clock.
struct RowTexts {
    QString status, in, out, hours, otIn, otOut, otHours;
    cardrule::Moment from = std::numeric_limits<cardrule::Moment>::min();
    cardrule::Moment until = std::numeric_limits<cardrule::Moment>::max();
};

// The row of `card` on the sheet of `day` at `now` (a wall-clock moment). An absent employee
// shows "A" and nothing else; a card shows its status ("A" when empty), its clock times of
// day, and its hours as H:MM: a card still open (IN) from its clock-in to now, any other from
// its clock-in to its clock-out (0:00 without both); its overtime from its start to its end.
// A time of day stored alone is on the sheet's day; the zero time, the no-date value and the
// stamp of no overtime are no clock time.
RowTexts DayRowTexts(const GridCard& card, const QDate& day, cardrule::Moment now);

class DayGrid {
public:
    explicit DayGrid(QTableWidget* grid);
    ~DayGrid();
    DayGrid(const DayGrid&) = delete;
    DayGrid& operator=(const DayGrid&) = delete;

    // Fills one row per employee ("select * from employee " + `orderBy`): status "A", the
    // department and division, the NIP and the name; the next refresh writes the rest.
    void Load(const QString& orderBy);
    // Writes the attendance columns of every row (the NIP in column 2) for the cards of
    // sheet `sheet`, whose day is `day`, at `now`. A read that fails raises; the rows it
    // left unwritten are written at the next refresh.
    void Refresh(const QString& sheet, const QDate& day, cardrule::Moment now);
    // The grid's rows were filled anew: the next refresh writes every row.
    void Forget();

private:
    struct State;
    QTableWidget* m_grid;
    std::unique_ptr<State> m_state;
};

} // namespace pindalo
