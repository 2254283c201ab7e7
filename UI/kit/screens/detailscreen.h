#pragma once
// The detail screen template: one record of one table in labelled input controls, each
// control named like its field. The screen never names a column in its logic: it walks
// the record's fields by number, finds the control of each field's name and passes every
// edit back by that name. Save, Cancel and Refresh work on the record and on a CopyMe
// snapshot. A table's detail screen is a DetailSpec (screenspec.h); a screen with
// behaviour of its own derives from DetailScreen and overrides the hooks below.

#include "kit/screens/screenbase.h"
#include "kit/screens/screenspec.h"
#include "variant/variant.h"

#include <QString>
#include <map>
#include <memory>

class QComboBox;
class QLabel;
namespace rekamor { class ZIDUDDataSourceSingle; }

class DetailScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit DetailScreen(const screens::DetailSpec& decl, QWidget* parent = nullptr);
    ~DetailScreen() override;

    // Binds the record (an object of the screen's class) and shows it. Set once, right
    // after creating the screen and before showing it.
    void Component(std::shared_ptr<rekamor::ZIDUDDataSourceSingle> record);

    const screens::DetailSpec& Spec() const { return m_decl; }
    // The record shown (nullptr before Component).
    rekamor::ZIDUDDataSourceSingle* Record() const { return m_Obj.get(); }
    // The input control of a field, nullptr when the screen has none.
    QWidget* FieldControl(const QString& name) const;
    // The label of field number i (from 1, in the declaration's order).
    QLabel* Label(int index) const;
    // The first field in focus order that can take the focus (shown and enabled).
    QWidget* FirstField() const;

    // iForm
    cFindSubTools* FindSubTools() override { return nullptr; }
    bool Save() override;
    void delete_() override {}
    void AddNew() override {}
    void Cancel() override;
    void Refresh() override;
    void Find(const QString&) override {}
    void ShowFormView() override {}
    int32_t Attributes() override { return DetailScreenButtons; }

protected:
    // Builds what the declaration does not hold (tab pages named by FieldSpec::container,
    // extra controls); runs at load, before the fields' controls are made.
    virtual void DesignForm() {}
    // Runs at the end of the load step (filling combo lists from the library, say).
    virtual void AfterFormLoad() {}
    // Runs inside LoadRecords after the fields are filled, while changes are still
    // ignored (binding child grids to the record's child lists, say).
    virtual void LoadExtras() {}
    // Runs in Cancel after the record went back to the copy, before it is shown.
    virtual void CancelledTo() {}
    // Runs after the record took a value typed into field `name` (figures that follow from
    // it shown at once, say).
    virtual void FieldTaken(const QString& name) { (void)name; }
    // Before the record is saved, outside any transaction: a screen's question whose answer
    // the save takes; false saves nothing.
    virtual bool AskBeforeSave() { return true; }

    // Makes a combo box a lookup box: it takes a typed text that is one of its items in any
    // letter case (the record gets the item as the list writes it) or the empty text, and
    // refuses any other with a message that names the box, keeping the focus there.
    void MakeLookup(QComboBox* box);

    // The value of a field's control as the record takes it; the control shown as a value.
    static variant::Variant ControlValue(QWidget* control);
    // Puts a value into a control by its kind; false when the control refuses it.
    static bool ShowValue(QWidget* control, const variant::Variant& value);
    // A value the screen fills in for field `name` (copied from another record, or from the
    // cards): the box shows it and the record takes it, FieldTaken following. An amount is
    // taken as given, never as its box reads back what it shows (a box of whole rupiah shows
    // 1,428,575.714 as 1,428,576): only what the clerk types in it is his. Any other box
    // passes the value on as if typed (a lookup box's code as its list spells it).
    void FillField(const QString& name, const variant::Variant& value);

    void LoadRecords();
    void SetEditMode(bool Dirty);

    void FormLoad() override;
    bool SaveBeforeClose() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The fields' controls in the order the Tab key visits them.
    const std::vector<QWidget*>& FocusChain() const { return m_focusOrder; }
    // Whether a control is a stop of the Tab key, wherever it lies (on a page not shown).
    static bool IsTabStop(QWidget* control);
    std::shared_ptr<rekamor::ZIDUDDataSourceSingle> m_Obj;
    std::shared_ptr<rekamor::ZIDUDDataSourceSingle> m_Copy;
    bool m_Loading = false;

private:
    void BuildFields();
    static void LevelWithControl(QLabel* label, QWidget* control);
    QWidget* MakeControl(const screens::FieldSpec& field, QWidget* holder);
    void FieldChanged(QWidget* control);
    // Leaving a field's control; toAnotherField: the focus went on within the program's
    // window (not to a message box, a list popup or another program).
    void FieldLeft(QWidget* control, bool toAnotherField);
    // A lookup box's text as the record takes it; false when the text is none of its codes.
    bool LookupValue(QComboBox* box, QString& value) const;
    // Shows a refusal and gives the focus back to its control.
    void ShowRefusal(QWidget* control);
    // The fields in the order the Tab key visits them: the window's own fields, then each
    // page's; down each column, the columns left to right.
    std::vector<size_t> FocusOrder() const;
    void Reload();
    // Save and the close question's save: false, after the message, while a control holds
    // a value that its field refused; else the record's Save.
    bool SaveRecord();
    QString ModuleName() const;

    screens::DetailSpec m_decl;
    std::vector<QLabel*> lblLabels;
    // The controls whose typed value the record refused, with the refusal: the text stays
    // in the box as typed and the screen saves nothing until it is mended.
    struct Refusal {
        int number = 0;          // 0: a value that is none of a lookup box's codes
        QString description;
    };
    std::map<QWidget*, Refusal> m_refused;
    std::vector<QWidget*> m_focusOrder;   // the fields' controls in focus order
    std::vector<QComboBox*> m_lookups;
    bool m_refusalPending = false;
    int m_restoring = 0;
    bool m_focusGiven = false;
};
