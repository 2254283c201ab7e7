// A pay period whose pay checks exist is never deleted, by the record nor by the list the
// period screen saves; one without them goes.

#include "fixture.h"

#include "PeriodId.h"

using rekamor::Variant;

namespace {

class PeriodDeleteTest : public RekamorTest {
protected:
    void SetUp() override
    {
        RekamorTest::SetUp();
        Exec("insert into PeriodID (PeriodID, Ket, DateStart, DateEnd) values "
             "(1, '202611', '2026-11-01 00:00:00', '2026-11-30 00:00:00'), "
             "(2, '202612', '2026-12-01 00:00:00', '2026-12-31 00:00:00')");
        // Two pay checks of December, one of November.
        Exec("insert into Paycheck (EmployeeID, PayPeriod) values ('E001', '202612'), ('E002', '202612'), "
             "('E001', '202611')");
    }
};

const QString DecemberRefused = QStringLiteral(
    "Periode 202612 tidak dapat dihapus: masih ada 2 slip gaji (Paycheck) pada periode ini. Riwayat gaji tetap "
    "disimpan.");

} // namespace

TEST_F(PeriodDeleteTest, APeriodWithPayChecksIsRefusedByNameAndKept)
{
    PeriodId december;
    ASSERT_TRUE(december.Load(Variant(int32_t(2))));
    // The code typed over before the delete changes nothing: the stored code is the one
    // the pay checks carry.
    december.SetKet(QStringLiteral("202701"));
    december.Delete();
    EXPECT_FALSE(december.Save());
    ExpectRefusal(DecemberRefused);
    EXPECT_EQ(Value("select count(*) from PeriodID where Ket = '202612'").toLong(), 1);
    EXPECT_EQ(Count("Paycheck"), 3);
    EXPECT_TRUE(december.IsDeleted());   // still marked: the clerk cancels it
}

TEST_F(PeriodDeleteTest, TheListDeletesNothingWhenOneOfItsPeriodsHasPayChecks)
{
    Exec("delete from Paycheck where PayPeriod = '202611'");
    const auto list = PeriodId().LoadList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    for (int32_t record = 1; record <= 2; ++record)
        list->Delete(record);
    EXPECT_FALSE(list->Save());
    ExpectRefusal(DecemberRefused);
    EXPECT_EQ(Count("PeriodID"), 2);

    // November, without pay checks now, goes alone.
    const auto again = PeriodId().LoadList();
    ASSERT_TRUE(again);
    again->Delete(1);
    EXPECT_TRUE(again->Save());
    EXPECT_EQ(Value("select count(*) from PeriodID where Ket = '202611'").toLong(), 0);
    EXPECT_EQ(Count("PeriodID"), 1);
    EXPECT_EQ(m_boxes.Count(), 1);
}
