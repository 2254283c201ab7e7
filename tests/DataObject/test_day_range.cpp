// The entries that cover days from DateStart to DateEnd (a leave, a holiday): an end
// before the start is refused at the save, whatever saves the entry.

#include "fixture.h"

#include "Leaves.h"
#include "LeavesCalendar.h"

using rekamor::Variant;

namespace {

variant::Date At(int m, int d, double hours = 0)
{
    return variant::Date{variant::DateSerial(2026, m, d).value + hours / 24.0};
}

template <class Entry>
bool SaveEntry(variant::Date start, variant::Date end)
{
    Entry entry;
    entry.SetDateStart(start);
    entry.SetDateEnd(end);
    return entry.Save();
}

} // namespace

TEST_F(RekamorTest, ALeaveOrHolidayEndingBeforeItStartsIsRefused)
{
    struct Case {
        variant::Date start, end;
        QString says;   // empty: stored
    };
    const QString mend = QStringLiteral("\nPerbaiki tanggalnya lalu simpan lagi.");
    const Case cases[] = {
        {At(3, 10), At(3, 5), "DateEnd (3/5/2026) tidak boleh sebelum DateStart (3/10/2026)." + mend},
        {At(3, 10), variant::Date{variant::NoDate}, "DateEnd (kosong) tidak boleh sebelum DateStart (3/10/2026)." + mend},
        {At(3, 10, 12), At(3, 10), QString()},   // one day: the time of day does not count
        {At(3, 10), At(3, 12), QString()},
    };
    const struct {
        const char* table;
        bool (*save)(variant::Date, variant::Date);
    } entries[] = {{"Leaves", &SaveEntry<Leaves>}, {"LeavesCalendar", &SaveEntry<LeavesCalendar>}};
    for (const auto& entry : entries) {
        long long stored = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(entry.table) + " " + c.says.toStdString());
            m_boxes.ClearCalls();
            const bool saved = entry.save(c.start, c.end);
            EXPECT_EQ(saved, c.says.isEmpty());
            if (c.says.isEmpty()) {
                ++stored;
                EXPECT_EQ(m_boxes.Count(), 0);
            } else {
                ASSERT_EQ(m_boxes.Count(), 1);
                EXPECT_EQ(m_boxes.Last().prompt, c.says);
                EXPECT_EQ(m_boxes.Last().buttons, ui::vbExclamation | ui::vbOKOnly);
            }
            EXPECT_EQ(Count(QString::fromLatin1(entry.table)), stored);
        }
    }
}
