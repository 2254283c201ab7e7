#pragma once
// The list screen template: a whole table in the editable grid DataEditGrid1 under a
// caption band. The screen opens the table as a list that reads its rows as they are shown
// (rekamor::ListWindow: the row count at once, a page of rows as it comes into view, so the
// open and the memory do not grow with the years the table holds), hands it to the grid,
// answers the grid's column questions from its declaration, lets the user delete rows and
// save the deletions (the grid then reads the rows it shows again, not the table), opens
// detail screens ("New", "Form") and searches through the Find drop-down (the engine
// selects the rows). A table's list screen is a ListSpec (screenspec.h); a screen with
// behaviour of its own derives and overrides.

#include "kit/screens/screenbase.h"
#include "kit/screens/screenspec.h"
#include "variant/variant.h"

#include <QString>
#include <memory>

class DataEditGrid;
class DetailScreen;
class cFindSubTools;
namespace automation { class Dispatch; }
namespace rekamor { class ZIDUDDataSource; }

class ListScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit ListScreen(const screens::ListSpec& decl, QWidget* parent = nullptr);
    ~ListScreen() override;

    const screens::ListSpec& Spec() const { return m_decl; }
    DataEditGrid* grid() const { return DataEditGrid1; }
    // The list the grid shows (nullptr when the library gave none).
    rekamor::ZIDUDDataSource* List() const { return m_List.get(); }

    // iForm
    cFindSubTools* FindSubTools() override { return m_FindSubTools.get(); }
    bool Save() override;
    void delete_() override;
    void AddNew() override;
    void Cancel() override;
    void Refresh() override;
    void Find(const QString& Key) override;
    void ShowFormView() override;
    int32_t Attributes() override { return ListScreenButtons; }

    // A declaration's answer to the grid's FetchColumnSetup for one column; a field it does
    // not name keeps the grid's defaults. Serves every grid that a screen declares.
    static void AnswerColumnSetup(const std::vector<screens::ColumnSpec>& columns, QString& ColName,
                                  int32_t& ControlType, QString& ComboMaskList, int32_t& Alignment,
                                  bool& Hidden, bool& AutoNumber, int16_t& ColWidth);

    // A detail screen saved a record of `className`: every open list of that class shows
    // the table as stored with the record's row current, found by the engine (a list
    // holding changes of its own keeps them and is left alone).
    static void RecordSaved(const QString& className, automation::Dispatch& record);

    // The WHERE clause by which Find selects the rows whose column holds the code typed, the
    // blanks around it and its case not counting; the text reaches the database only as a
    // quoted literal.
    static QString FindClause(const QString& column, const QString& text);

protected:
    // The grid's question about one column; the default answers from the declaration.
    virtual void DataEditGrid1_FetchColumnSetup(QString& ColName, int32_t& ControlType,
                                                QString& ComboMaskList, int32_t& Alignment,
                                                bool& Hidden, bool& AutoNumber, int16_t& ColWidth);
    // Creates the find options; the default adds the declaration's, "Search by " + column.
    virtual void InitFindSubTools();
    // Whether Print does something on the screen; a screen without a print command shows
    // the button disabled.
    virtual bool PrintsList() const { return false; }

    void LoadRecords();
    void SetEditMode(bool Dirty);
    // The Delete key on the grid: asks before it marks the selected rows as Delete does.
    void DeleteByKey();
    // How the Delete question names grid row `row` (1 = first data row).
    virtual QString RowName(int row) const;
    // Reloads and makes current the row of the record; see RecordSaved.
    void ShowSaved(automation::Dispatch& record);
    // The key of grid row `row`'s record (with its second key field, where it has one);
    // empty for the new-record row or a record marked deleted.
    std::vector<variant::Variant> RowKey(int row) const;
    // Makes current the row whose record holds `key`, where the list holds one.
    void ShowKey(const std::vector<variant::Variant>& key);
    void LoadFormView();
    // Binds the list that LoadList gives for a clause; true when the library gave one.
    void BindList(const QString& clause);
    // A new object of the screen's business class.
    std::shared_ptr<automation::Dispatch> NewObject() const;
    // Opens a new detail screen on a record.
    void OpenDetail(const std::shared_ptr<automation::Dispatch>& record);
    QString ModuleName() const;

    void FormLoad() override;
    bool SaveBeforeClose() override;
    bool OpensMaximized() const override { return true; }
    void resizeEvent(QResizeEvent* event) override;

    DataEditGrid* DataEditGrid1 = nullptr;
    std::shared_ptr<automation::Dispatch> m_Obj;
    std::shared_ptr<automation::Dispatch> m_ListObject;
    std::shared_ptr<rekamor::ZIDUDDataSource> m_List;
    std::unique_ptr<cFindSubTools> m_FindSubTools;

private:
    screens::ListSpec m_decl;
};
