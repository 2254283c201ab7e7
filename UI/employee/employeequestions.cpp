#include "employee/employeequestions.h"

#include "Employee.h"
#include "EmployeeMaster.h"
#include "Globals.h"
#include "cardstore.h"
#include "paycheckmatch.h"

#include "automation/dispatch.h"
#include "kit/grid/DataEditGrid.h"
#include "ui/msgbox.h"
#include "variant/variant.h"

namespace employeequestions {

namespace {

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
        rules->AnswerDelete(false);
        QString question;
        // What the question names, read with its words: a Yes removes those alone.
        cardstore::EmployeeDeleteNamed named;
        {
            rekamor::ErrorBoxesHeld held;
            try {
                question = cardstore::EmployeeDeleteQuestion(*rekamor::SharedConnection(), row->OldKey().toString().trimmed(),
                                                             &named);
            } catch (const variant::VbError&) {
                continue;   // the delete reads again, and refuses in words
            }
        }
        if (question.isEmpty())
            continue;
        if (ui::MsgBox(question, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2) != ui::vbYes)
            return false;
        rules->AnswerDelete(named);
    }
    return true;
}

bool AskHireDate(automation::Dispatch* record)
{
    EmployeeSave* rules = SaveRulesOf(record);
    rekamor::BusinessBase* row = RecordOf(record);
    if (!rules || !row)
        return true;
    rules->AnswerCardsBeforeHire(false);
    const int hiredField = row->Def().IndexOf(QStringLiteral("HiredDate"));
    if (!row->HasStoredKey() || !row->ChangedSinceLoad(hiredField))
        return true;
    const variant::Variant typed = row->Value(hiredField);
    if (typed.type() != variant::Variant::Type::Date || variant::IsNoDay(typed.toDate()))
        return true;
    QString kept;
    // The cards the question names, read with its words: a Yes removes those alone.
    QStringList named;
    {
        rekamor::ErrorBoxesHeld held;
        try {
            kept = cardstore::CardsBeforeHire(*rekamor::SharedConnection(), row->OldKey().toString().trimmed(),
                                              variant::WallDateTimeFromDate(typed.toDate()).date(), &named);
        } catch (const variant::VbError&) {
            return true;
        }
    }
    if (kept.isEmpty())
        return true;
    const QString question =
        QStringLiteral("%1.\n\nYa: hari-hari itu bukan hari kerjanya; kartu buatan Generate Data Absen di hari-hari itu "
                       "dihapus, dan Generate Slip Gaji tidak membayarnya.\nTidak: kartunya tetap (masa kerja sebelumnya "
                       "dengan NIP yang sama), dan Generate Slip Gaji membayarnya seperti tertulis di kartu.\nCancel: "
                       "tanggal masuk tidak disimpan.")
            .arg(kept);
    const int answer = ui::MsgBox(question, ui::vbYesNoCancel + ui::vbQuestion + ui::vbDefaultButton2);
    if (answer == ui::vbCancel)
        return false;
    if (answer == ui::vbYes)
        rules->AnswerCardsBeforeHire(named);
    return true;
}

} // namespace employeequestions
