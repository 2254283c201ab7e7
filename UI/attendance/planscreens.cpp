// The planning screens: shift codes, the shift plan, leave, overtime orders with their
// lines and the holiday calendar.

#include "attendance/attendancescreens.h"
#include "attendance/columns.h"
#include "shell/menudispatch.h"
#include "ZIDUDDataSource.h"

#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QLineEdit>

using namespace attendance;

namespace {

// Each declaration in this group is a function-local static. It is built on the first call and
// lives until the program ends, so the reference that a constructor passes to its base stays valid
// for every later screen. All screens of one class share the one object, hence the const.
const screens::DetailSpec& ShiftDetail()
{
    static const screens::DetailSpec decl{
        .formName = "frmShift", .className = "Shift", .caption = "Shift", .keyProperty = "Code",
        .fields = {TextField("Code", 0), TimeField("TimeIn", 1), TimeField("TimeOut", 2)}};
    return decl;
}

const screens::ListSpec& ShiftListDecl()
{
    // The cast in newDetail gives the lambda the return type DetailScreen*, so the list can open
    // its form without knowing the class. The two time columns are written out field by field to
    // carry their own width of 1500.
    static const screens::ListSpec decl{
        .formName = "frmShiftList", .className = "Shift", .caption = "Record list of Shift", .keyProperty = "Code",
        .columns = {TextCol("Code", 1500), {.field = "TimeIn", .controlType = 5, .colWidth = 1500},
                    {.field = "TimeOut", .controlType = 5, .colWidth = 1500}},
        .newDetail = [] { return static_cast<DetailScreen*>(new frmShift); }};
    return decl;
}

// NIP and ShiftCode are combos without choices here. Their lists are named in the frmShiftEmployee
// constructor, which refers to them by these field names, so a field renamed here must be renamed
// there too.
const screens::DetailSpec& ShiftEmployeeDetail()
{
    static const screens::DetailSpec decl{
        .formName = "frmShiftEmployee", .className = "ShiftEmployee", .caption = "ShiftEmployee",
        .keyProperty = "LineNumber",
        .fields = {NumberField("LineNumber", 0, "LineNumber (Auto)"), ComboField("NIP", 1),
                   DateField("Tgl", 2, "Tanggal"), ComboField("ShiftCode", 3), TextField("Keterangan", 4),
                   TextField("TcID", 5)}};
    return decl;
}

const screens::ListSpec& ShiftEmployeeListDecl()
{
    // This list sets allowAddNew and allowUpdate, which the other lists of the file leave at their
    // defaults. The rows are keyed by LineNumber but searched by NIP, because the number says
    // nothing about whose shift it is.
    static const screens::ListSpec decl{
        .formName = "frmShiftEmployeeList", .className = "ShiftEmployee",
        .caption = "Record list of ShiftEmployee", .keyProperty = "LineNumber",
        .allowAddNew = true, .allowUpdate = true,
        .columns = {KeyCol("LineNumber"), ComboCol("NIP"), DateCol("Tgl"), ComboCol("ShiftCode"),
                    TextCol("Keterangan"), TextCol("TcID")},
        .findOptions = {"NIP"},
        .newDetail = [] { return static_cast<DetailScreen*>(new frmShiftEmployee); }};
    return decl;
}

const screens::DetailSpec& LeavesDetail()
{
    // The combos carry their choices in the declaration, separated by "|", so the form needs no
    // lookup and frmLeaves can be a plain DetailScreen. LeaveType has six choices and LeaveDay
    // two; a "|" inside a label would split it into two choices.
    static const screens::DetailSpec decl{
        .formName = "frmLeaves", .className = "Leaves", .caption = "Leaves", .keyProperty = "id",
        .fields = {NumberField("id", 0, "id (Auto)"), TextField("NIP", 1), DateField("DateStart", 2),
                   TimeField("TimeStart", 3), DateField("DateEnd", 4), TimeField("TimeEnd", 5),
                   ComboField("LeaveType", 6,
                              "H - Hari Libur Nasional|A - Absen|C - Cuti Tahunan|E - Cuti Diuangkan|"
                              "P - Libur tapi masuk|D - Tugas luar"),
                   ComboField("LeaveDay", 7, "One Day|Half Day")}};
    return decl;
}

const screens::ListSpec& LeavesListDecl()
{
    // LeaveType and LeaveDay are text columns here, so the choices are declared once, on the form.
    static const screens::ListSpec decl{
        .formName = "frmLeavesList", .className = "Leaves", .caption = "Record list of Leaves", .keyProperty = "id",
        .columns = {KeyCol("id"), TextCol("NIP"), DateCol("DateStart"), TimeCol("TimeStart"), DateCol("DateEnd"),
                    TimeCol("TimeEnd"), TextCol("LeaveType"), TextCol("LeaveDay")},
        .newDetail = [] { return static_cast<DetailScreen*>(new frmLeaves); }};
    return decl;
}

// The size leaves room for the tabs that OvertimeMaster places. They start at 100 and are 10200
// wide, ending at 10300 of 10500; they start at 2100 and are 4700 high, ending at 6800 of 7000.
// Change the two declarations together.
const screens::DetailSpec& OvertimeDetailDecl()
{
    static const screens::DetailSpec decl{
        .formName = "frmOvertime", .className = "Overtime", .caption = "Overtime", .keyProperty = "HeaderId",
        .width = 10500, .height = 7000,
        .fields = {TextField("HeaderId", 0), DateField("Tanggal", 1), ComboField("PeriodId", 2),
                   ComboField("Dept", 3), TextField("Keterangan", 4, {})}};
    return decl;
}

// Names tie the parts together. The grid goes on the tab whose page is "pageLines", and each
// lookup fills the combo field of the same name in OvertimeDetailDecl. A name changed on one side
// only breaks the tie.
const screens::MasterSpec& OvertimeMaster()
{
    static const screens::MasterSpec master{
        .tabs = {.at = {100, 2100, 10200, 4700}, .pages = {{"pageLines", "OvertimeDetail"}}},
        .lookups = {{"PeriodId", "LoadListPeriodID"}, {"Dept", "LoadListDepartments"}},
        .grids = {{.page = "pageLines", .listProperty = "OvertimeDetailList", .allowAddNew = true, .allowUpdate = true}}};
    return master;
}

// The columns of the order's line grid, returned by value because the screen keeps its own copy
// and answers the grid from it. HeaderId and Tanggal are declared hidden: they repeat fields of
// the order above the grid, so the clerk sees them once.
std::vector<screens::ColumnSpec> OvertimeLines()
{
    return {KeyCol("id"), {.field = "HeaderId", .controlType = 0, .hidden = true},
                        {.field = "Tanggal", .controlType = 4, .hidden = true}, ComboCol("NIP"),
                        {.field = "TimeIn", .controlType = 5, .comboMaskList = "HH:mm"},
                        {.field = "TimeOut", .controlType = 5, .comboMaskList = "HH:mm"},
                        NumberCol("TimeTotal"), TextCol("Supervisor"), TextCol("Keterangan")};
}

const screens::ListSpec& OvertimeListDecl()
{
    // The list shows the order's own fields only; its lines appear on the form that newDetail
    // creates.
    static const screens::ListSpec decl{
        .formName = "frmOvertimeList", .className = "Overtime", .caption = "Record list of Overtime",
        .keyProperty = "HeaderId",
        .columns = {TextCol("HeaderId"), DateCol("Tanggal"), ComboCol("PeriodId"), ComboCol("Dept"),
                    TextCol("Keterangan")},
        .newDetail = [] { return static_cast<DetailScreen*>(new frmOvertime); }};
    return decl;
}

// ApplyTo offers three choices: all employees, one department or one level. ApplyValue is a free
// text box beside it, and this declaration ties it to no list of departments or levels.
const screens::DetailSpec& LeavesCalendarDetail()
{
    static const screens::DetailSpec decl{
        .formName = "frmLeavesCalendar", .className = "LeavesCalendar", .caption = "LeavesCalendar",
        .keyProperty = "id",
        .fields = {NumberField("id", 0, "id (Auto)"), NumberField("Tahun", 1, {}, {}), TextField("Keterangan", 2),
                   DateField("DateStart", 3), DateField("DateEnd", 4), NumberField("DayTotal", 5),
                   ComboField("ApplyTo", 6, "A - All Employee|D - Only for Dept|L - Only for Level"),
                   TextField("ApplyValue", 7)}};
    return decl;
}

const screens::ListSpec& LeavesCalendarListDecl()
{
    static const screens::ListSpec decl{
        .formName = "frmLeavesCalendarList", .className = "LeavesCalendar",
        .caption = "Record list of LeavesCalendar", .keyProperty = "id",
        .columns = {KeyCol("id"), NumberCol("Tahun"), TextCol("Keterangan"), DateCol("DateStart"),
                    DateCol("DateEnd"), NumberCol("DayTotal"), TextCol("ApplyTo"), TextCol("ApplyValue")},
        .newDetail = [] { return static_cast<DetailScreen*>(new frmLeavesCalendar); }};
    return decl;
}

} // namespace

frmShift::frmShift(QWidget* parent) : DetailScreen(ShiftDetail(), parent) {}
frmShiftList::frmShiftList(QWidget* parent) : ListScreen(ShiftListDecl(), parent) {}

// The form has no child grid but is still a MasterScreen, since that base takes the lookups that
// fill its two combos.
frmShiftEmployee::frmShiftEmployee(QWidget* parent)
    : MasterScreen(ShiftEmployeeDetail(), LookupMaster({{"NIP", "LoadListEmployee"}, {"ShiftCode", "LoadListShift"}}),
                   parent)
{
}
frmShiftEmployeeList::frmShiftEmployeeList(QWidget* parent) : ListScreen(ShiftEmployeeListDecl(), parent) {}

frmLeaves::frmLeaves(QWidget* parent) : DetailScreen(LeavesDetail(), parent) {}
frmLeavesList::frmLeavesList(QWidget* parent) : ListScreen(LeavesListDecl(), parent) {}

// The order form takes three declarations: its own fields, the tab with its lookups, and the
// columns of the line grid. The columns go to ChildColumnsScreen, which answers the grid's
// questions about them.
frmOvertime::frmOvertime(QWidget* parent)
    : ChildColumnsScreen(OvertimeDetailDecl(), OvertimeMaster(), OvertimeLines(), parent)
{
}
frmOvertimeList::frmOvertimeList(QWidget* parent) : ListScreen(OvertimeListDecl(), parent) {}

// Opens a new order already filled in for today. The order of steps matters: create the screen,
// bind the new object, fill the boxes, show it.
void frmOvertimeList::AddNew()
{
    // Leaves before a screen or a new object exists, so there is nothing to undo.
    if (IsBusy())
        return;
    auto* screen = new frmOvertime;
    // Binds the new order before any box is filled, because the values set below have to reach
    // this object.
    screen->Component(std::dynamic_pointer_cast<rekamor::ZIDUDDataSourceSingle>(NewObject()));
    // The date is read once, so key, day and period agree even if midnight passes meanwhile. On 5
    // March 2024 the key becomes O20240305, the day 5 March at 00:00 and the period 202403. The
    // period is set only if the combo's list holds that text; findText answers -1 otherwise and
    // the box is left as it was.
    const QDate today = QDate::currentDate();
    // Each value goes through the control as typing would: it reaches the order and the
    // screen opens in edit mode.
    if (auto* key = qobject_cast<QLineEdit*>(screen->FieldControl(QStringLiteral("HeaderId"))))
        key->setText(QStringLiteral("O") + today.toString(QStringLiteral("yyyyMMdd")));
    // qobject_cast gives null when the field has no control or one of another class, and that
    // default is then skipped while the others are still set. Midnight keeps the current time of
    // day out of the order's date.
    if (auto* day = qobject_cast<QDateTimeEdit*>(screen->FieldControl(QStringLiteral("Tanggal"))))
        day->setDateTime(QDateTime(today, QTime(0, 0)));
    // The month's period, when it is registered.
    if (auto* period = qobject_cast<QComboBox*>(screen->FieldControl(QStringLiteral("PeriodId"))))
        if (period->findText(today.toString(QStringLiteral("yyyyMM"))) >= 0)
            period->setEditText(today.toString(QStringLiteral("yyyyMM")));
    // Shown last, so the clerk first sees the screen with its defaults in place.
    ShowScreen(screen);
}

frmLeavesCalendar::frmLeavesCalendar(QWidget* parent) : DetailScreen(LeavesCalendarDetail(), parent) {}

frmLeavesCalendarList::frmLeavesCalendarList(QWidget* parent) : ListScreen(LeavesCalendarListDecl(), parent) {}

void ShowOvertimeList()
{
    // Goes through the menu's dispatcher instead of creating the list here. The text is the
    // dispatcher's key, spelled with a capital T unlike the class name frmOvertime.
    menudispatch::Dispatch(QStringLiteral("OverTime"));
}
