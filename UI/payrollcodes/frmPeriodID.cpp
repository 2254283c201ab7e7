#include "payrollcodes/frmPeriodID.h"

#include "PeriodId.h"
#include "kit/base/errors.h"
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
    .module = "PeriodIDList",
    .allowUpdate = true,
    .quietWithoutRecord = true,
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

QString ShownDate(const variant::Date& date)
{
    return variant::Format(variant::Variant(date), QStringLiteral("Short Date"));
}

// Why a period cannot be stored as it stands, for the clerk; empty when it can.
QString Refusal(const PeriodId& period)
{
    const QString refused = QStringLiteral(" \nTidak bisa disimpan.");
    if (!PeriodId::IsPeriodCode(period.Ket()))
        return QStringLiteral("Keterangan \"%1\" bukan kode periode: isi tahun dan bulan (yyyymm, bulan 01-12), "
                              "misalnya 200605.")
                   .arg(period.Ket())
            + refused;
    if (period.EndsBeforeItStarts())
        return QStringLiteral("DateEnd periode %1 (%2) sebelum DateStart (%3).")
                   .arg(period.Ket(), ShownDate(period.DateEnd()), ShownDate(period.DateStart()))
            + refused;
    const QStringList others = period.OverlappingPeriods();
    if (!others.isEmpty())
        return QStringLiteral("Tanggal periode %1 (%2 s/d %3) bertumpuk dengan periode %4.")
                   .arg(period.Ket(), ShownDate(period.DateStart()), ShownDate(period.DateEnd()),
                        others.join(QStringLiteral(", ")))
            + refused;
    return QString();
}

// Tells the first refusal among the periods; true when there is none. The other periods
// that cannot be read refuse too, with the database's error.
template <class Periods>
bool Accepted(const Periods& periods, const QString& module)
{
    for (const auto& period : periods) {
        try {
            if (const QString why = Refusal(*period); !why.isEmpty()) {
                ui::MsgBox(why, ui::vbExclamation);
                return false;
            }
        } catch (const variant::VbError& e) {
            ReportError(e.number(), e.description(), QStringLiteral("Save"), module);
            return false;
        }
    }
    return true;
}

} // namespace

frmPeriodID::frmPeriodID(QWidget* parent) : DetailScreen(detail, parent) {}

bool frmPeriodID::RecordAccepted()
{
    auto* period = dynamic_cast<PeriodId*>(Record());
    return !period || !period->IsDirty() || period->IsDeleted() || Accepted(std::vector<PeriodId*>{period}, detail.module);
}

frmPeriodIDList::frmPeriodIDList(QWidget* parent) : ListScreen(list, parent) {}

bool frmPeriodIDList::ChangesAccepted()
{
    auto* periods = dynamic_cast<PeriodIDList*>(List());
    if (!periods)
        return true;
    std::vector<std::shared_ptr<PeriodId>> changed;
    for (const std::shared_ptr<PeriodId>& period : periods->NewEnum())
        if (period->IsDirty() && !period->IsDeleted())
            changed.push_back(period);
    return Accepted(changed, list.module);
}
