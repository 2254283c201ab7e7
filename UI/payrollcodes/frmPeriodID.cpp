/*
 * Lays out the pay-period detail and list screens, and puts a question before a list save that
 * would delete periods whose days still have cards or sheets. Save and SaveBeforeClose both pass
 * through DeletionAgreed before the base class saves. That check walks the rows marked as deleted,
 * reads the stored dates of each and counts what lies on those days. A No ends the save before the
 * base is reached, so edits of other rows wait as well.
 */
#include "payrollcodes/frmPeriodID.h"

#include "Globals.h"
#include "PeriodId.h"
#include "ZIDUDDataSource.h"
#include "cardstore.h"
#include "ado/recordset.h"
#include "automation/dispatch.h"
#include "ui/msgbox.h"

namespace {

using screens::Editor;

const screens::DetailSpec detail{
    .formName = "frmPeriodID",
    .className = "PeriodId",
    .caption = "PeriodID",
    .keyProperty = "PeriodID",
    .module = "PeriodID",
    .fields = {
        {.name = "PeriodID", .kind = Editor::MaskEdBox, .control = {2070, 570, 1500, 285},
         .label = "PeriodID (Auto)", .format = "#,##0"},
        {.name = "Ket", .control = {2070, 945, 2015, 285}, .label = "Keterangan"},
        {.name = "Tanggal", .kind = Editor::DTPicker, .control = {2070, 1320, 2015, 315}},
        {.name = "DateStart", .kind = Editor::DTPicker, .control = {2070, 1695, 2015, 315}},
        {.name = "DateEnd", .kind = Editor::DTPicker, .control = {2070, 2070, 2015, 315}},
        {.name = "Status", .kind = Editor::MaskEdBox, .control = {2070, 2445, 2015, 285}},
    },
};

// The key column edits like any other; a typed key is never stored.
const screens::ListSpec list{
    .formName = "frmPeriodIDList",
    .className = "PeriodId",
    .caption = "Record list of PeriodID",
    .keyProperty = "PeriodID",
    .shownKey = "Ket",
    .module = "PeriodIDList",
    .allowUpdate = true,
    .columns = {
        {.field = "PeriodID", .controlType = 2, .comboMaskList = "#,##0"},
        {.field = "Tanggal", .controlType = 4},
        {.field = "DateStart", .controlType = 4},
        {.field = "DateEnd", .controlType = 4},
        {.field = "Status"},
        {.field = "Ket", .caption = "Keterangan", .colWidth = 2000},
    },
    .newDetail = [] { return static_cast<DetailScreen*>(new frmPeriodID); },
};

} // namespace

frmPeriodID::frmPeriodID(QWidget* parent) : DetailScreen(detail, parent) {}

frmPeriodIDList::frmPeriodIDList(QWidget* parent) : ListScreen(list, parent) {}

bool frmPeriodIDList::Save()
{
    // The order counts: a busy list is turned away before a question can appear, and the base
    // saves only once the clerk has agreed.
    return !IsBusy() && DeletionAgreed() && ListScreen::Save();
}

bool frmPeriodIDList::SaveBeforeClose()
{
    return DeletionAgreed() && ListScreen::SaveBeforeClose();
}

bool frmPeriodIDList::DeletionAgreed()
{
    // Without a list or its object there are no marks to ask about, so the save goes on to the
    // base.
    if (!m_List || !m_ListObject)
        return true;
    // The stored days of each period marked for deletion, read before any transaction.
    QStringList told;
    // Rows count from 1 up to and including the record count, and the same r picks the row in the
    // grid and the item in the list object, so both must keep one order.
    for (int32_t r = 1; r <= m_List->GetRecordCount(); ++r) {
        if (!m_List->IsDeleted(r))
            continue;
        const auto item = m_ListObject->Call(QStringLiteral("Item"), {variant::Variant(r)});
        if (!item.isObject())
            continue;
        ado::Recordset rs;
        // The days come from the table and not from the grid, so dates edited but not yet saved do
        // not change which cards are counted. The fields are read by position below (0 Ket, 1
        // DateStart, 2 DateEnd), so a change to the select must be followed there.
        rs.Open(QStringLiteral("select Ket, DateStart, DateEnd from PeriodID where PeriodID=?"), *rekamor::SharedConnection(),
                ado::adOpenKeyset, ado::adLockReadOnly, -1, {item.toObject()->GetProperty(QStringLiteral("PeriodID"))});
        if (rs.RecordCount() == 0 || rs[1].Value().isNull() || rs[2].Value().isNull())
            continue;   // never stored, or without days: it holds no cards
        const QString code = rekamor::IfNull(rs[0].Value(), variant::Variant(QString())).toString();
        const QDate first = rs[1].Value().toDateTime().date(), last = rs[2].Value().toDateTime().date();
        rs.Close();
        const cardstore::DaysHeld held = cardstore::CardsOfDays(*rekamor::SharedConnection(), first, last);
        // Either count is enough: 0 cards in 2 sheets still names the period, because empty sheets
        // stay behind too.
        if (held.cards > 0 || held.sheets > 0)
            told << QStringLiteral("Periode %1 masih punya %2 kartu absen di %3 lembar absen.")
                        .arg(code)
                        .arg(held.cards)
                        .arg(held.sheets);
    }
    if (told.isEmpty())
        return true;
    // All periods share one question: three with cards give three lines and a single Yes or No for
    // the whole save.
    const QString question = told.join(QStringLiteral("\r\n")) +
                             QStringLiteral("\r\nKartu dan lembar absen itu tetap tersimpan, tidak ikut dihapus. "
                                            "Hapus periode tetap dilanjutkan?");
    // No is the default: nothing is deleted and the marks stay, for Cancel (Esc) or another Save.
    return ui::MsgBox(question, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) == ui::vbYes;
}
