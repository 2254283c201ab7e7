// The time-card screens: daily sheets, sheets with their cards, cards, clock times and
// the attendance log.

#include "attendance/attendancescreens.h"
#include "attendance/columns.h"
#include "kit/grid/DataEditGrid.h"
#include "kit/screens/storedkey.h"

using namespace attendance;

namespace {

// The plain form of a daily sheet, with its code and status only. TimeCardManagerDetail declares
// the same two fields for the form that also shows the sheet's cards.
const screens::DetailSpec& TimeCardMasterDetail()
{
    static const screens::DetailSpec decl{
        .formName = "frmTimeCardMaster", .className = "TimeCardMaster", .caption = "TimeCardMaster",
        .keyProperty = "TCID",
        .fields = {TextField("TCID", 0), TextField("Status", 1)}};
    return decl;
}

const screens::ListSpec& TimeCardMasterListDecl()
{
    static const screens::ListSpec decl{
        .formName = "frmTimeCardMasterList", .className = "TimeCardMaster",
        .caption = "Record list of TimeCardMaster", .keyProperty = "TCID",
        .columns = {TextCol("TCID", 1500), TextCol("Status", 1500)},
        .newDetail = [] { return static_cast<DetailScreen*>(new frmTimeCardMaster); }};
    return decl;
}

// Width and height make room for the card tab in TimeCardManagerMaster. It ends at 100 + 10200 =
// 10300 across and at 1300 + 5100 = 6400 down, inside 10500 by 6600.
const screens::DetailSpec& TimeCardManagerDetail()
{
    static const screens::DetailSpec decl{
        .formName = "frmTimeCardManager", .className = "TimeCardManager", .caption = "TimeCardManager",
        .keyProperty = "TCID", .width = 10500, .height = 6600,
        .fields = {TextField("TCID", 0), TextField("Status", 1)}};
    return decl;
}

// The grid finds its tab by the page name "pageCards", so the two names must stay equal. There are
// no lookups, as neither field of the sheet is a combo.
const screens::MasterSpec& TimeCardManagerMaster()
{
    static const screens::MasterSpec master{
        .tabs = {.at = {100, 1300, 10200, 5100}, .pages = {{"pageCards", "TimeCardHeader"}}},
        .grids = {{.page = "pageCards", .listProperty = "TimeCardHeaderList", .allowAddNew = true, .allowUpdate = true}}};
    return master;
}

// The day's cards, those of its further sheets too: each row shows its card's id, so two
// cards of one employee are told apart, and keeps it (the sheet saves each card on its own
// sheet). How the card came to be is the card store's record, and the hours are the card
// rule's: shown, never typed.
std::vector<screens::ColumnSpec> TimeCardManagerCards()
{
    // TCID, the two hour columns and Origin are the display-only ones, through ShownCol or Shown.
    // The amounts, the meal total, Status and Keterangan carry no such mark. A new column that the
    // clerk must not type in needs the wrapper as well.
    return {KeyCol("id"), ShownCol("TCID", 1900), TextCol("NIP"), Shown(NumberCol("NormalHours")), Shown(NumberCol("OTHours")),
            NumberCol("NormalAmount"), NumberCol("OTAmount"), TextCol("Status"), NumberCol("TotalUangMakan"),
            TextCol("Keterangan"), ShownCol("Origin")};
}

const screens::ListSpec& TimeCardManagerListDecl()
{
    static const screens::ListSpec decl{
        .formName = "frmTimeCardManagerList", .className = "TimeCardManager",
        .caption = "Record list of TimeCardManager", .keyProperty = "TCID",
        .columns = {TextCol("TCID", 3000), TextCol("Status", 1500)},
        .newDetail = [] { return static_cast<DetailScreen*>(new frmTimeCardManager); }};
    return decl;
}

// The hours are wrapped in Shown here just as in the manager's grid and in the list below. The
// rule that they are not typed is declared in each of the three places, so a change to it has to
// be made in all three.
const screens::DetailSpec& TimeCardHeaderDetail()
{
    static const screens::DetailSpec decl{
        .formName = "frmTimeCardHeader", .className = "TimeCardHeader", .caption = "TimeCardHeader",
        .keyProperty = "id",
        .fields = {NumberField("id", 0, "id (Auto)"), TextField("TCID", 1), ComboField("NIP", 2),
                   Shown(NumberField("NormalHours", 3)), Shown(NumberField("OTHours", 4)), NumberField("NormalAmount", 5),
                   NumberField("OTAmount", 6), TextField("Status", 7), NumberField("TotalUangMakan", 8),
                   TextField("Keterangan", 9)}};
    return decl;
}

// Cards are keyed by id, which means nothing to the clerk, so the search offers the sheet's code
// and the employee's NIP instead.
const screens::ListSpec& TimeCardHeaderListDecl()
{
    static const screens::ListSpec decl{
        .formName = "frmTimeCardHeaderList", .className = "TimeCardHeader",
        .caption = "Record list of TimeCardHeader", .keyProperty = "id",
        .columns = {KeyCol("id"), TextCol("TCID"), ComboCol("NIP"), Shown(NumberCol("NormalHours")), Shown(NumberCol("OTHours")),
                    NumberCol("NormalAmount"), NumberCol("OTAmount"), TextCol("Status"),
                    NumberCol("TotalUangMakan"), TextCol("Keterangan")},
        .findOptions = {"TCID", "NIP"},
        .newDetail = [] { return static_cast<DetailScreen*>(new frmTimeCardHeader); }};
    return decl;
}

// ShiftCode, TimeInOT and TimeOutOT are display-only, while TimeIn and TimeOut are ordinary boxes.
// The flag and the id are prepared as locals first because they need settings that the one-line
// field helpers are not given here.
const screens::DetailSpec& TimeCardDetailDetail()
{
    // Whether the day pays the meal: ticked or not, never a text to be read as a yes.
    FieldSpec flag = {.name = "BeriUangMakan", .kind = Editor::CheckBox, .control = Row(7, 700)};
    // The helper's position is replaced by one in a second column, level with row 5: the box at
    // 500 + 300 * 5 = 2000 and its label at 600 + 300 * 5 = 2100. The field is hidden but stays
    // declared, so the form still has a control for the id.
    FieldSpec id = TextField("id", 5, "id (Auto)");
    id.control = {6300, 500 + 300 * 5, 900, 285};
    id.labelAt = {4500, 600 + 300 * 5, 1700, 255};
    id.visible = false;
    // The static takes copies of flag and id on the first call. Later calls build the two locals
    // again, but these no longer affect the declaration, so the fields cannot vary from one call
    // to the next.
    static const screens::DetailSpec decl{
        .formName = "frmTimeCardDetail", .className = "TimeCardDetail", .caption = "TimeCardDetail",
        .keyProperty = "TCID",
        .fields = {TextField("TCID", 0), Shown(TextField("ShiftCode", 1)), DateField("Tanggal", 2), TimeField("TimeIn", 3),
                   Shown(TimeField("TimeInOT", 4)), TimeField("TimeOut", 5), Shown(TimeField("TimeOutOT", 6)), flag, id}};
    return decl;
}

// The same three fields are display-only as on the form, and the two declarations have to agree on
// that. The id is a hidden, automatically numbered column, while the key and the search both use
// TCID.
const screens::ListSpec& TimeCardDetailListDecl()
{
    static const screens::ListSpec decl{
        .formName = "frmTimeCardDetailList", .className = "TimeCardDetail",
        .caption = "Record list of TimeCardDetail", .keyProperty = "TCID",
        .columns = {CheckCol("BeriUangMakan"), {.field = "id", .controlType = 0, .hidden = true, .autoNumber = true},
                    Shown(TextCol("ShiftCode")), DateCol("Tanggal"), TextCol("TCID"), TimeCol("TimeIn"),
                    Shown(TimeCol("TimeInOT")), TimeCol("TimeOut"), Shown(TimeCol("TimeOutOT"))},
        .findOptions = {"TCID"},
        .newDetail = [] { return static_cast<DetailScreen*>(new frmTimeCardDetail); }};
    return decl;
}

// TimeIn and TimeOut are declared with DateField, as Tgl is, and the list below uses DateCol for
// them to match.
const screens::DetailSpec& AbsenDetail()
{
    static const screens::DetailSpec decl{
        .formName = "frmAbsen", .className = "Absen", .caption = "Absen", .keyProperty = "No",
        .fields = {TextField("No", 0, "No (Auto)"), DateField("Tgl", 1), DateField("TimeIn", 2),
                   DateField("TimeOut", 3), NumberField("Total", 4), TextField("Employee", 5)}};
    return decl;
}

const screens::ListSpec& AbsenListDecl()
{
    // No is the key but is hidden and numbered automatically, so the clerk has no cell to type it
    // in.
    static const screens::ListSpec decl{
        .formName = "frmAbsenList", .className = "Absen", .caption = "Record list of Absen", .keyProperty = "No",
        .columns = {{.field = "No", .controlType = 0, .hidden = true, .autoNumber = true}, DateCol("Tgl"),
                    DateCol("TimeIn"), DateCol("TimeOut"), NumberCol("Total"), TextCol("Employee")},
        .newDetail = [] { return static_cast<DetailScreen*>(new frmAbsen); }};
    return decl;
}

} // namespace

// A master screen whose first child grid gets its columns from a list supplied by the derived
// screen. The list is taken by value and moved into the member, because the grid's questions are
// answered from it for as long as the screen lives.
ChildColumnsScreen::ChildColumnsScreen(const screens::DetailSpec& decl, const screens::MasterSpec& master,
                                       std::vector<screens::ColumnSpec> gridColumns, QWidget* parent)
    : MasterScreen(decl, master, parent), m_gridColumns(std::move(gridColumns))
{
}

// Adds the column answers to the form that the base lays out. The overtime order and the time-card
// manager both rely on it.
void ChildColumnsScreen::DesignForm()
{
    // The base goes first, so that the grid it makes from the master declaration can be found by
    // ChildGrid.
    MasterScreen::DesignForm();
    // Only grid 0 is connected, which suffices while each master declaration used with this class
    // has a single grid; a second one would not get these columns. Without a grid nothing is
    // connected. The handler answers by writing into the signal's reference arguments, so it has
    // to run as a direct call, which Qt's default connection makes within one thread. Passing this
    // as context ends the connection when the screen is destroyed.
    if (DataEditGrid* grid = ChildGrid(0))
        connect(grid, &DataEditGrid::FetchColumnSetup, this,
                [this](QString& ColName, int32_t& ControlType, QString& ComboMaskList, int32_t& Alignment,
                       bool& Hidden, bool& AutoNumber, int16_t& ColWidth) {
                    // m_gridColumns is read anew at each question, through the captured this, and
                    // the lookup by column name is the one ListScreen provides, so child grids and
                    // lists read a ColumnSpec alike.
                    Step([&] {
                        ListScreen::AnswerColumnSetup(m_gridColumns, ColName, ControlType, ComboMaskList,
                                                      Alignment, Hidden, AutoNumber, ColWidth);
                    });
                });
}

frmTimeCardMaster::frmTimeCardMaster(QWidget* parent) : DetailScreen(TimeCardMasterDetail(), parent) {}
frmTimeCardMasterList::frmTimeCardMasterList(QWidget* parent) : ListScreen(TimeCardMasterListDecl(), parent) {}

// The columns are a separate argument because the master declaration only says which list property
// fills the grid and whether rows may be added or changed.
frmTimeCardManager::frmTimeCardManager(QWidget* parent)
    : ChildColumnsScreen(TimeCardManagerDetail(), TimeCardManagerMaster(), TimeCardManagerCards(), parent)
{
}
frmTimeCardManagerList::frmTimeCardManagerList(QWidget* parent) : ListScreen(TimeCardManagerListDecl(), parent) {}

// A MasterScreen only for the sake of the NIP lookup; the card form declares no child grid.
frmTimeCardHeader::frmTimeCardHeader(QWidget* parent)
    : MasterScreen(TimeCardHeaderDetail(), LookupMaster({{"NIP", "LoadListEmployee"}}), parent)
{
}
frmTimeCardHeaderList::frmTimeCardHeaderList(QWidget* parent) : ListScreen(TimeCardHeaderListDecl(), parent) {}

frmTimeCardDetail::frmTimeCardDetail(QWidget* parent) : DetailScreen(TimeCardDetailDetail(), parent) {}
void frmTimeCardDetail::LoadExtras()
{
    KeepStoredKey(*this);
}
frmTimeCardDetailList::frmTimeCardDetailList(QWidget* parent) : ListScreen(TimeCardDetailListDecl(), parent) {}

frmAbsen::frmAbsen(QWidget* parent) : DetailScreen(AbsenDetail(), parent) {}
frmAbsenList::frmAbsenList(QWidget* parent) : ListScreen(AbsenListDecl(), parent) {}
