#pragma once
// The pay periods (table PeriodID). The library numbers the periods itself: Save gives a
// row whose key reads 0 the next free key. A period is also found by its code Ket
// (yyyymm), and the data-source writes convert leniently (see SetDataByName).
//
// A stored period keeps the number the library gave it: Save refuses one typed over it in
// words. A period is paid by its code and its days, so Save refuses, whatever path saves it (the
// detail screen, the grid, a caller of the library), a period whose code is no yyyymm,
// whose code another period carries, that lacks its first or last day, that ends before
// it starts, whose days another period covers, or whose new dates give up days with cards
// that no other period holds (no run would pay them; a list save counts the periods it
// writes together, so the next period's first day moved in the same save takes them; a
// delete asks on its screen and leaves the cards). The refusal (rekamor::ErrSaveRefused)
// names the period and what to mend; nothing is written. A list saves its changed periods
// all or none, so two periods saved together are checked against each other too. While
// a job of the period runs (the card generator, the payroll run, in any program) its code
// and dates are not changed and it is not deleted; once it has pay checks, its code stays
// and it is not deleted (they carry its code).
// The runs that pay a period (the payroll run, the card generator) trust no stored row:
// they ask RunRefusal first.

#include "BusinessList.h"

#include "cardstore.h"

#include <optional>

#include <QDate>
#include <utility>
#include <vector>

class PeriodIDList;

class PeriodId : public rekamor::Business<PeriodId, PeriodIDList> {
public:
    static const rekamor::TableDef& Definition();
    REKAMOR_LONG(PeriodID, 0)
    REKAMOR_DATE(Tanggal, 1)
    REKAMOR_DATE(DateStart, 2)
    REKAMOR_DATE(DateEnd, 3)
    REKAMOR_TEXT(Status, 4)
    REKAMOR_TEXT(Ket, 5)

    // Loads the first period whose code is vPeriod; false, the object cleared, when none.
    bool LoadByKode(const QString& vPeriod, bool GetChildren = true);
    // Whether a text is a period code: six digits, the year and the month 01-12 (yyyymm).
    static bool IsPeriodCode(const QString& code);
    // A date's whole day as the stored dates begin, "YYYY-MM-DD": stored dates compared by
    // their first ten characters against it compare by day.
    static QString DayText(const variant::Date& date);
    // Whether DateEnd is a day before DateStart.
    bool EndsBeforeItStarts() const;
    // Whether a period date is missing: the value for no date, or a day before 2 January
    // 1900 (the lenient writes read Null as 1 January 1900).
    static bool NoDay(const variant::Date& date);
    // Why a run cannot take `code` for a period's code: it is no yyyymm (IsPeriodCode);
    // empty when it is one. Reads nothing.
    static QString CodeRefusal(const QString& code);
    // Why the payroll run or the card generator cannot pay period `code`: the code is no
    // yyyymm (CodeRefusal), or by the rows the table holds: two or more rows carry the code,
    // or its row lacks a date or ends before it starts. Names the rows and where to mend
    // them; empty when nothing stands in the way (a code no row carries is the caller's own
    // message). Errors reach the caller.
    //
    //   if (const QString why = PeriodId::RunRefusal(code); !why.isEmpty()) {
    //       ui::MsgBox(why, ui::vbExclamation);
    //       return;   // nothing written
    //   }
    static QString RunRefusal(const QString& code);
    // The codes of the other stored periods whose days, from DateStart to DateEnd, meet
    // this period's days (a period the object was loaded or saved as is not counted), in
    // code order. Errors reach the caller.
    QStringList OverlappingPeriods() const;
    // The greatest stored key + 1, 1 on an empty table. Reserves nothing; errors reach the
    // caller.
    int32_t NextId();

    // The key and Status take the number the value's text begins with, the dates read
    // Null as 1 January 1900, Ket reads Null as an empty text.
    void SetDataByName(const QString& FieldName, const rekamor::Variant& newData) override;

protected:
    const automation::Members& DispatchMembers() const override;
    void PrepareSave() override;
    // Its dates changed or its delete: the pay periods holding the days it held and holds
    // judged wholly paid or not before the save's transaction (priceddays::JudgeBeforeSave).
    void BeforeTransaction() override;
    // The cards of the periods not paid yet are priced again when the period's dates changed
    // or it was deleted: a monthly wage's day is the period's share of it.
    void SaveChildren() override;

private:
    // The days this save reaches (none when its dates did not change), asked before the
    // save's transaction and inside it.
    std::optional<cardstore::RuleInputChange> Reach();
    std::optional<cardstore::RuleInputChange> m_reach;   // set by PrepareSave for SaveChildren
};

// Saves its changed periods in one transaction: a refusal or an error of any of them
// writes none, puts every period back as it was and shows one box after the rollback.
class PeriodIDList : public rekamor::BusinessList<PeriodId> {
public:
    bool Save() override;
};
