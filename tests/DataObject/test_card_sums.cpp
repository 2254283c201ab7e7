// What the payroll run takes from an employee's cards, read employee after employee and
// period after period as a run and the screens read them in turn.

#include "fixture.h"

#include "Globals.h"
#include "paycheckmatch.h"

using rekamor::Variant;

namespace {

class CardSumsRead : public RekamorTest {
protected:
    void Card(const char* tcid, const char* nip, const char* status, double amount, double otHours, double otAmount,
              double meal)
    {
        Exec("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalAmount, OTHours, OTAmount, TotalUangMakan, Origin) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, 'Generated')",
             {Variant(tcid), Variant(nip), Variant(status), Variant(amount), Variant(otHours), Variant(otAmount), Variant(meal)});
    }
};

// Each read takes its own employee's cards of its own days, whoever and whichever days the
// read before it took (the statement stays prepared between reads).
TEST_F(CardSumsRead, EachReadTakesItsOwnEmployeeAndDays)
{
    Exec("INSERT INTO Employee (NIP, Nama, EmpType, GP) VALUES ('1001', 'Ani', 'HRN', 100000), ('1002', 'Budi', 'HRN', 90000)");
    // 1001 in March: a worked day with 1.5 hours of overtime, an absent day, a day of leave;
    // in April one worked day. 1002 in March: a worked day with 2 hours, a sick day.
    Card("T202603021001", "1001", "OUT", 100000, 1.5, 30000, 15000);
    Card("T202603031001", "1001", "A", 0, 0, 0, 0);
    Card("T202603041001", "1001", "IJINP", 0, 0, 0, 0);
    Card("T202604011001", "1001", "OUT", 120000, 0, 0, 15000);
    Card("T202603021002", "1002", "OUT", 90000, 2, 40000, 15000);
    Card("T202603051002", "1002", "SDSK", 0, 0, 0, 0);

    struct Expected {
        const char* nip;
        const char* first;
        const char* last;
        int in, alpha, ijinP, sdsk;
        double salary, meal, otPay, otHours;
    };
    const Expected reads[] = {
        {"1001", "T20260301", "T20260331", 1, 1, 1, 0, 100000, 15000, 30000, 1.5},
        {"1002", "T20260301", "T20260331", 1, 0, 0, 1, 90000, 15000, 40000, 2},
        {"1001", "T20260401", "T20260430", 1, 0, 0, 0, 120000, 15000, 0, 0},
        {"1002", "T20260401", "T20260430", 0, 0, 0, 0, 0, 0, 0, 0},
        {"1001", "T20260301", "T20260331", 1, 1, 1, 0, 100000, 15000, 30000, 1.5},
        {"1001", "T20260302", "T20260303", 1, 1, 0, 0, 100000, 15000, 30000, 1.5},
    };
    using cardstore::DayCounter;
    for (const bool isEmployee : {true, false}) {
        for (const Expected& e : reads) {
            SCOPED_TRACE(QStringLiteral("%1 %2-%3 %4").arg(e.nip, e.first, e.last).arg(isEmployee).toStdString());
            // The days as a new text each time, as each caller works them out.
            const cardstore::CardSums sums =
                cardstore::EmployeeCardSums(*rekamor::SharedConnection(), QString::fromLatin1(e.nip),
                                            QString::fromLatin1(e.first), QString::fromLatin1(e.last), nullptr, isEmployee);
            EXPECT_EQ(sums.days[int(DayCounter::In)], e.in);
            EXPECT_EQ(sums.days[int(DayCounter::Alpha)], e.alpha);
            EXPECT_EQ(sums.days[int(DayCounter::IjinP)], e.ijinP);
            EXPECT_EQ(sums.days[int(DayCounter::SDSK)], e.sdsk);
            EXPECT_DOUBLE_EQ(sums.salary, e.salary);
            EXPECT_DOUBLE_EQ(sums.meal, e.meal);
            EXPECT_DOUBLE_EQ(sums.overtimePay, e.otPay);
            EXPECT_DOUBLE_EQ(sums.overtimeHours, e.otHours);
        }
    }
}

} // namespace
