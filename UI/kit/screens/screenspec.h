#pragma once
// What a table screen declares over the two screen templates: its controls, its grid
// columns and its find options. A code-table pair is two small static tables, e.g.
//
//   static const screens::DetailSpec detail{
//       .formName = "frmAbsenTipe", .className = "AbsenTipe", .caption = "AbsenTipe",
//       .keyProperty = "Kode",
//       .fields = {
//           {.name = "Kode", .control = {2070, 500, 2015, 255}},
//           {.name = "Keterangan", .control = {2070, 800, 2015, 255}},
//       }};
//   static const screens::ListSpec list{
//       .formName = "frmAbsenTipeList", .className = "AbsenTipe",
//       .caption = "Record list of AbsenTipe", .keyProperty = "Kode",
//       .columns = {{.field = "Kode"}, {.field = "Keterangan"}},
//       .newDetail = [] { return new DetailScreen(detail); }};
//
// Everything else (toolbar wiring, binding by control name, edit mode, copy and cancel,
// save and reload, the close question, find) lives in DetailScreen and ListScreen.
// Positions and sizes are twips.

#include "variant/variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class DetailScreen;

namespace screens {

struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool isNull() const { return width == 0 && height == 0; }
};

// The kinds of input control a field can have.
enum class Editor {
    TextBox,     // one line of text (multiLine: several lines)
    ComboBox,    // drop-down list whose text part can be typed in
    MaskEdBox,   // a number, with a display format shown while the box has not the focus
    CheckBox,    // ticked when the field is true (non-zero)
    DTPicker,    // a date
};

// One field's input control and its label. The control's objectName is the field name,
// which is how the template binds it to the record. The Tab key follows the places: down
// each column, the columns left to right, the window's own fields before each page's; a
// box whose label ends in "(Auto)" is filled by the database and is no stop of it.
struct FieldSpec {
    QString name = {};                  // the field name = the control's name
    Editor kind = Editor::TextBox;
    Twips control = {};                 // place of the control
    QString label = {};                 // label caption; empty: the field name
    Twips labelAt = {};                 // place of the label; null: left 100, 100 below the control's top, 2015 x 255
    bool visible = true;           // false hides the control and its label
    QString format = {};                // MaskEdBox: display format ("#,##0"); DTPicker: display format (empty: short date)
    QString items = {};                 // ComboBox: the list's items, separated by "|"
    bool multiLine = false;        // TextBox only
    bool password = false;         // TextBox only: typed characters show as bullets; the box is
                                   // write-only (never refilled from the record when left)
    QString text = {};                  // CheckBox: its caption
    QString container = {};             // name of the widget that holds the control (a tab page the
                                   // screen builds in DesignForm); empty: the screen itself
    bool shownOnly = false;        // TextBox, MaskEdBox, DTPicker: shown, never typed (a figure
                                   // the record works out)
};

struct DetailSpec {
    QString formName = {};              // "frm" + table
    QString className = {};             // the library class ("AbsenTipe"), created as "Rekamor." + className
    QString caption = {};               // window caption (the table name)
    QString keyProperty = {};           // the record's property by which Refresh reloads it
    QString keyWithProperty = {};       // a key of two columns: the second one's property
    QString module = {};                // module named in error boxes; empty: className
    int width = 7470, height = 5490;
    std::vector<FieldSpec> fields = {};
};

// The screen's answer to the grid's FetchColumnSetup for one field. Unset optionals keep
// the grid's defaults.
struct ColumnSpec {
    QString field = {};                          // the field name the grid passes in
    QString caption = {};                        // empty: the field name
    std::optional<int> controlType = {};         // 0 text, 1 combo, 2 masked, 3 check, 4 date, 5 time
    std::optional<QString> comboMaskList = {};   // combo items "a|b", mask, or date display format
    int alignment = 0;                      // 0 left, 1 centre, 2 right
    bool hidden = false;
    bool autoNumber = false;
    std::optional<int> colWidth = {};            // twips
};

struct ListSpec {
    QString formName = {};              // "frm" + table + "List", also the key at the toolbar router
    QString className = {};             // the library class ("AbsenTipe")
    QString caption = {};               // "Record list of " + table
    QString keyProperty = {};           // the list item's property that opens the detail screen
    QString keyWithProperty = {};       // a key of two columns: the second one's property
    QString shownKey = {};              // the column the clerk knows a row by where the key is a
                                        // number the library gives (a period's code): the
                                        // Delete question names the rows by it; empty: the key
    QString module = {};                // module named in error boxes; empty: className + "List"
    int width = 7560, height = 5190;
    bool allowAddNew = false;      // the grid shows a blank row for a new record
    bool allowUpdate = false;      // the grid edits cells
    std::vector<ColumnSpec> columns = {};
    QStringList findOptions = {};       // column names offered in Find ("Search by " + name)
    std::function<DetailScreen*()> newDetail = {};   // a new, unshown detail screen of the table
    // The key as Load wants it, from the item's key property (numeric keys); none: as read.
    std::function<variant::Variant(const variant::Variant&)> keyConvert = {};
};

} // namespace screens
