/*
 * Puts questions to the clerk before a delete or a hire-date save and stores each answer in the
 * record's own save rules, where the later save finds it. Both questions run the same way: clear
 * the old answer, read the question from the database with error boxes held, then ask. A false
 * result means the caller must not go on.
 */
#include "employee/employeequestions.h"

#include "Employee.h"
#include "EmployeeMaster.h"
#include "Globals.h"
#include "cardstore.h"
#include "paycheckmatch.h"

#include "automation/dispatch.h"
#include "kit/base/removalbox.h"
#include "kit/grid/DataEditGrid.h"
#include "ui/msgbox.h"
#include "variant/variant.h"

namespace employeequestions {

namespace {

// Goes through the concrete classes to reach the BusinessBase side of a Dispatch; a null or
// foreign record gives nullptr.
rekamor::BusinessBase* RecordOf(automation::Dispatch* record)
{
    if (auto* e = dynamic_cast<Employee*>(record))
        return e;
    return dynamic_cast<EmployeeMaster*>(record);
}

} // namespace

EmployeeSave* SaveRulesOf(automation::Dispatch* record)
{
    if (auto* e = dynamic_cast<Employee*>(record))
        return &e->SaveRules();
    if (auto* m = dynamic_cast<EmployeeMaster*>(record))
        return &m->SaveRules();
    return nullptr;
}

// A row whose RowData is not positive has no record behind it and is skipped; a null list gives an
// empty result.
std::vector<std::shared_ptr<automation::Dispatch>> SelectedRecords(DataEditGrid& grid, automation::Dispatch* list)
{
    std::vector<std::shared_ptr<automation::Dispatch>> records;
    for (const int row : grid.SelectedRows())
        if (const int32_t r = grid.RowData(row); r > 0 && list) {
            const variant::Variant item = list->Call(QStringLiteral("Item"), {variant::Variant(r)});
            if (item.isObject())
                records.push_back(item.toObject());
        }
    return records;
}

bool AskDelete(const std::vector<std::shared_ptr<automation::Dispatch>>& records)
{
    for (const auto& record : records) {
        EmployeeSave* rules = SaveRulesOf(record.get());
        rekamor::BusinessBase* row = RecordOf(record.get());
        if (!rules || !row || !row->HasStoredKey())
            continue;
        // Clears the answer of an earlier attempt, so that it cannot count for this one.
        rules->AnswerRemoval(cardstore::RemovalAnswer());
        cardstore::RemovalQuestion question;
        {
            // The inner block ends the hold on error boxes before the question is shown.
            rekamor::ErrorBoxesHeld held;
            try {
                question = cardstore::EmployeeDeleteQuestion(*rekamor::SharedConnection(), row->OldKey().toString().trimmed());
            } catch (const variant::VbError&) {
                continue;   // the delete reads again, and refuses in words
            }
        }
        if (!removalbox::Ask(question, [rules](size_t, const cardstore::RemovalAnswer& answer) { rules->AnswerRemoval(answer); }))
            return false;
    }
    return true;
}

// A new record, an unchanged hire date or a value that is no real date needs no question and lets
// the save go on.
bool AskHireDate(automation::Dispatch* record)
{
    EmployeeSave* rules = SaveRulesOf(record);
    rekamor::BusinessBase* row = RecordOf(record);
    if (!rules || !row)
        return true;
    rules->AnswerRemoval(cardstore::RemovalAnswer());
    const int hiredField = row->Def().IndexOf(QStringLiteral("HiredDate"));
    if (!row->HasStoredKey() || !row->ChangedSinceLoad(hiredField))
        return true;
    const variant::Variant typed = row->Value(hiredField);
    if (typed.type() != variant::Variant::Type::Date || variant::IsNoDay(typed.toDate()))
        return true;
    cardstore::RemovalQuestion question;
    {
        rekamor::ErrorBoxesHeld held;
        try {
            // The lookup uses OldKey, not the NIP now in the field, and only the day of the typed
            // date.
            question = cardstore::HireDateQuestion(*rekamor::SharedConnection(), row->OldKey().toString().trimmed(),
                                                   variant::WallDateTimeFromDate(typed.toDate()).date());
        } catch (const variant::VbError&) {
            // When the question cannot be read, the save goes ahead without one.
            return true;
        }
    }
    return removalbox::Ask(question, [rules](size_t, const cardstore::RemovalAnswer& answer) { rules->AnswerRemoval(answer); });
}

} // namespace employeequestions
