#pragma once
// What the payroll sums from a card, as one text a test compares with its hand figures.

#include "ado/connection.h"

#include <QString>

// Card `tcid` as "9.0833 h, 3 h 60000, 150000 15000": its normal hours (to 4 places), its
// overtime hours and amount, the day's price and the meal it pays.
QString CardFigures(ado::Connection& db, const QString& tcid);
