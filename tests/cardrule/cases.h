#pragma once
// Cards worked out by hand, for the rule itself and for the two programs that follow it:
// an employee paid 23,500 an overtime hour with a meal allowance of 15,000, on a
// 08:00-17:00 working day, in May 2024 (31 days, the 18th a Saturday). The shift table
// holds one night shift, NS 21:00-06:00.

#include <optional>

namespace cardcases {

struct Times {
    const char* start;   // "HH:mm"
    const char* end;
};

struct HandCase {
    const char* name;
    const char* day = "2024-05-14";
    const char* type = "HRN";
    double gp = 172000;
    const char* status = "OUT";
    const char* in = "2024-05-14 08:00";   // "" for none
    const char* out = "2024-05-14 17:00";
    std::optional<Times> order = std::nullopt;
    const char* plan = nullptr;          // a planned shift code
    bool meal = true;
    bool extension = false;              // the card of a further sheet of the day
    // expected; nullptr as status: the card stays as it is, but for a leave's price and meal
    const char* xStatus = "OUT";
    double xNormal = 9;
    int xOT = 0;
    double xAmount = 172000;
    double xMeal = 15000;
    const char* xOTStart = nullptr;      // "yyyy-MM-dd HH:mm"; nullptr: no stamps
    const char* xOTEnd = nullptr;
    const char* xShift = "";
    bool xMealFlag = true;
};

constexpr double kRateOT = 23500;
constexpr double kMealAllowance = 15000;

inline const HandCase kCases[] = {
    // 07:57-17:00 is 9 h 03 normal; 17:00-18:35 of the order is 1 h 35: 1 whole hour
    {.name = "OrderedButLeftEarlier", .in = "2024-05-14 07:57", .out = "2024-05-14 18:35", .order = Times{"17:00", "20:00"},
     .xNormal = 9.05, .xOT = 1, .xOTStart = "2024-05-14 17:00", .xOTEnd = "2024-05-14 18:35"},
    // a Saturday order inside the working day: all 4 ordered hours, 7 minutes normal
    {.name = "SaturdayOrder", .day = "2024-05-18", .in = "2024-05-18 07:56", .out = "2024-05-18 12:03",
     .order = Times{"08:00", "12:00"}, .xNormal = 0.1167, .xOT = 4, .xOTStart = "2024-05-18 08:00",
     .xOTEnd = "2024-05-18 12:00"},
    // planned night shift; the order 06:00-08:00 is the next morning's; 20:52-06:00 is 9 h 08
    {.name = "OrderAfterNightShift", .in = "2024-05-14 20:52", .out = "2024-05-15 08:05", .order = Times{"06:00", "08:00"},
     .plan = "NS", .xNormal = 9.1333, .xOT = 2, .xOTStart = "2024-05-15 06:00", .xOTEnd = "2024-05-15 08:00",
     .xShift = "NS"},
    // unplanned, clocked in 5 minutes before the night shift: the night is normal time
    {.name = "UnplannedNightWorker", .in = "2024-05-14 20:55", .out = "2024-05-15 06:10", .xNormal = 9.0833,
     .xShift = "NS"},
    {.name = "Out1725NotPastHalfAnHour", .out = "2024-05-14 17:25"},
    {.name = "Out1744LessThanAnHour", .out = "2024-05-14 17:44"},
    {.name = "Out1847OneHour", .out = "2024-05-14 18:47", .xOT = 1, .xOTStart = "2024-05-14 17:00",
     .xOTEnd = "2024-05-14 18:47"},
    // 08:00-15:59 is 7 h 59 = 7.98333; more than an hour early
    {.name = "LeftEarly", .out = "2024-05-14 15:59", .xStatus = "PC", .xNormal = 7.9833},
    {.name = "OneHourEarlyIsOut", .out = "2024-05-14 16:00", .xNormal = 8},
    {.name = "OrderedButGoneBeforeIt", .out = "2024-05-14 16:30", .order = Times{"17:00", "20:00"}, .xNormal = 8.5},
    {.name = "CorrectedEarlyLeaver", .status = "PC"},
    {.name = "WeeklyDayPrice", .type = "MGN", .gp = 1330000, .xAmount = 190000},
    // 7,850,000 over the 31 days of May is 253,225.8: 253,226
    {.name = "MonthlyDayPrice", .type = "BLN", .gp = 7850000, .xAmount = 253226},
    {.name = "MealFlagOff", .meal = false, .xMeal = 0, .xMealFlag = false},
    // Absent: nothing paid, the meal flag kept for a day set back to a worked status.
    {.name = "AbsentCarriesNothing", .status = "A", .xStatus = "A", .xNormal = 0, .xAmount = 0, .xMeal = 0},
    {.name = "OutWithoutClockTimes", .in = "", .out = "", .xNormal = 0},
    {.name = "EarlyWithoutClockTimes", .status = "PC", .in = "", .out = "", .xStatus = "PC", .xNormal = 0, .xAmount = 0,
     .xMeal = 0},
    // back in the evening on a further sheet, the day already paid on its first card: all of
    // it after the working day, no second day price and no second meal
    {.name = "SecondCardOfTheDay", .in = "2024-05-14 18:00", .out = "2024-05-14 21:00", .extension = true, .xNormal = 0,
     .xOT = 3, .xAmount = 0, .xMeal = 0, .xOTStart = "2024-05-14 18:00", .xOTEnd = "2024-05-14 21:00"},
    {.name = "StillClockedIn", .status = "IN", .out = "", .xStatus = nullptr},
    // a leave holding a price is a paid leave day: the day price and meal of the employee as he
    // is paid now (172,000 and 15,000); its hours, times and shift stay as given
    {.name = "SickLeave", .status = "SDSK", .in = "", .out = "", .xStatus = nullptr},
    // an order of no length (its times left equal) orders nothing, never 24 hours: 07:55-17:00
    // is 9 h 05 normal; 17:05 is not half an hour past the window
    {.name = "OrderOfNoLength", .in = "2024-05-14 07:55", .out = "2024-05-14 17:05", .order = Times{"00:00", "00:00"},
     .xNormal = 9.0833},
    // the same at 12:00-12:00, what a line holds when its times are left as it was made: he
    // stayed to 20:05, and the line still orders no overtime
    {.name = "OrderOfNoLengthAtNoon", .in = "2024-05-14 07:55", .out = "2024-05-14 20:05", .order = Times{"12:00", "12:00"},
     .xNormal = 9.0833},
    // an order ending before it starts runs over midnight: 22:00-01:00 is 3 hours; 13:00-17:00
    // is 4 normal hours (no shift starts within two hours of 13:00: the working day)
    {.name = "OrderOverMidnight", .in = "2024-05-14 13:00", .out = "2024-05-15 01:10", .order = Times{"22:00", "01:00"},
     .xNormal = 4, .xOT = 3, .xOTStart = "2024-05-14 22:00", .xOTEnd = "2024-05-15 01:00"},
};

} // namespace cardcases
