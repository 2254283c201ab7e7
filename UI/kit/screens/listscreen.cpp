#include "kit/screens/listscreen.h"

#include "ListWindow.h"
#include "ZIDUDDataSource.h"
#include "ado/connection.h"
#include "automation/dispatch.h"
#include "automation/factory.h"
#include "kit/grid/DataEditGrid.h"
#include "kit/captionbar/captionbar.h"
#include "kit/screens/detailscreen.h"
#include "kit/toolbar/commandkeys.h"
#include "kit/toolbar/findsubtools.h"
#include "kit/base/drawing.h"
#include "kit/base/frame.h"
#include "kit/base/library.h"
#include "kit/find/frmFind.h"
#include "ui/msgbox.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QTableView>

#include <algorithm>

using variant::Variant;

namespace {

// The object a late-bound call answered, or nullptr for no object.
std::shared_ptr<automation::Dispatch> ObjectOf(const Variant& v)
{
    return v.isObject() ? v.toObject() : nullptr;
}

} // namespace

ListScreen::ListScreen(const screens::ListSpec& decl, QWidget* parent)
    : ScreenBase(parent), m_decl(decl)
{
    CaptionBar1->ApplyListScreenSettings();
    Design(decl.formName, decl.caption, decl.width, decl.height);
    DataEditGrid1 = new DataEditGrid(this);
    DataEditGrid1->setObjectName(QStringLiteral("DataEditGrid1"));
    DataEditGrid1->setAllowAddNew(decl.allowAddNew);
    DataEditGrid1->setAllowUpdate(decl.allowUpdate);
    connect(DataEditGrid1, &DataEditGrid::FetchColumnSetup, this,
            [this](QString& ColName, int32_t& ControlType, QString& ComboMaskList, int32_t& Alignment,
                   bool& Hidden, bool& AutoNumber, int16_t& ColWidth) {
                Step([&] {
                    DataEditGrid1_FetchColumnSetup(ColName, ControlType, ComboMaskList, Alignment,
                                                   Hidden, AutoNumber, ColWidth);
                });
            });
    connect(DataEditGrid1, &DataEditGrid::Dirty, this, [this] { SetEditMode(true); });
    // Enter on a row opens its record as Form does.
    connect(DataEditGrid1, &DataEditGrid::OpenRecord, this, [this] {
        if (m_EnableAttributes & tbForm)
            ShowFormView();
    });
    auto* deleteKey = new QShortcut(commandkeys::KeyOf(QStringLiteral("Delete")), this);
    deleteKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteKey, &QShortcut::activated, this, &ListScreen::DeleteByKey);
    // Escape drops the marked deletions and the grid's changes, as Cancel does; a cell
    // being edited takes its own Escape first.
    HoldCancelKey();
}

ListScreen::~ListScreen() = default;

QString ListScreen::ModuleName() const
{
    return m_decl.module.isEmpty() ? m_decl.className + QStringLiteral("List") : m_decl.module;
}

std::shared_ptr<automation::Dispatch> ListScreen::NewObject() const
{
    return automation::CreateObject(QStringLiteral("Rekamor.") + m_decl.className);
}

void ListScreen::FormLoad()
{
    Step([&] { AttachToToolbar(m_decl.formName); });
    Step([&] { LoadRecords(); });
    Step([&] { SetBorderStyle(DataEditGrid1->hwnd(), 0); });
    Step([&] { ShowCaption(); });
    Step([&] { InitFindSubTools(); });
}

void ListScreen::InitFindSubTools()
{
    m_FindSubTools = std::make_unique<cFindSubTools>();
    for (const QString& column : m_decl.findOptions)
        m_FindSubTools->Add(column, QStringLiteral("Search by ") + column);
}

void ListScreen::BindList(const QString& clause)
{
    m_Obj = NewObject();
    // Every list screen reads its table as its rows are shown, so that it opens, and
    // holds, what it shows whatever the years behind it.
    auto* record = dynamic_cast<rekamor::BusinessBase*>(m_Obj.get());
    std::shared_ptr<rekamor::ListWindow> window = record ? rekamor::ListWindow::Open(*record, clause) : nullptr;
    m_ListObject = window;
    // A list the library could not load goes to the grid as no list; the grid says so.
    m_List = window;
    DataEditGrid1->DataSource(m_List);
}

void ListScreen::LoadRecords()
{
    try {
        m_EnableAttributes = Attributes();
        if (!PrintsList())
            m_EnableAttributes &= ~tbPrint;
        BindList(QString());
        SetEditMode(false);
    } catch (...) {
        ReportCaught(QStringLiteral("LoadRecords"), ModuleName());
    }
}

void ListScreen::SetEditMode(bool Dirty)
{
    if (Dirty) {
        m_EnableAttributes |= tbSave | tbCancel;
        m_EnableAttributes &= ~(tbRefresh | tbFind | tbForm);
    } else {
        m_EnableAttributes &= ~(tbSave | tbCancel);
        m_EnableAttributes |= tbRefresh | tbFind | tbForm;
    }
    RefreshToolbar();
}

void ListScreen::DataEditGrid1_FetchColumnSetup(QString& ColName, int32_t& ControlType,
                                                QString& ComboMaskList, int32_t& Alignment,
                                                bool& Hidden, bool& AutoNumber, int16_t& ColWidth)
{
    AnswerColumnSetup(m_decl.columns, ColName, ControlType, ComboMaskList, Alignment, Hidden, AutoNumber,
                      ColWidth);
}

void ListScreen::AnswerColumnSetup(const std::vector<screens::ColumnSpec>& columns, QString& ColName,
                                   int32_t& ControlType, QString& ComboMaskList, int32_t& Alignment,
                                   bool& Hidden, bool& AutoNumber, int16_t& ColWidth)
{
    const QString name = StripSpecialChars(Variant(ColName));
    for (const screens::ColumnSpec& col : columns) {
        if (col.field != name)
            continue;
        ColName = col.caption.isEmpty() ? col.field : col.caption;
        if (col.controlType)
            ControlType = *col.controlType;
        if (col.comboMaskList)
            ComboMaskList = *col.comboMaskList;
        Alignment = col.alignment;
        Hidden = col.hidden;
        AutoNumber = col.autoNumber;
        if (col.colWidth)
            ColWidth = int16_t(*col.colWidth);
        return;
    }
}

bool ListScreen::Save()
{
    if (IsBusy())
        return false;
    BusyScope busy(this);
    if (DataEditGrid1->TellRefusal())
        return false;
    const std::vector<Variant> current = RowKey(DataEditGrid1->Row());
    const bool ok = DataEditGrid1->Save();
    // A save that failed keeps the changes on screen (and the Save button), so that the
    // user can mend them or cancel; only a complete save shows the table as stored (the
    // grid reads the rows it shows again), the row the clerk was on still current.
    if (ok) {
        SetEditMode(false);
        ShowKey(current);
    }
    return ok;
}

bool ListScreen::SaveBeforeClose()
{
    bool saved = false;
    Step([&] { saved = DataEditGrid1->Save(); });
    return saved;
}

void ListScreen::delete_()
{
    if (IsBusy())
        return;
    DataEditGrid1->Delete();
}

void ListScreen::DeleteByKey()
{
    if (IsBusy() || !(m_EnableAttributes & tbDelete))
        return;
    const std::vector<int> rows = DataEditGrid1->SelectedRows();
    if (rows.empty())
        return;
    // The question names the rows it is about, so that Yes deletes no row the clerk did
    // not mean.
    constexpr size_t named = 10;
    QStringList names;
    for (size_t i = 0; i < rows.size() && i < named; ++i)
        names << RowName(rows[i]);
    if (rows.size() > named)
        names << QStringLiteral("dan %1 baris lain").arg(rows.size() - named);
    const QString question = QStringLiteral("Hapus %1 baris yang dipilih: %2?\r\n"
                                            "Penghapusan disimpan dengan Save (Ctrl+S) atau dibatalkan dengan Cancel.")
                                 .arg(rows.size())
                                 .arg(names.join(QStringLiteral(", ")));
    // No is the default: a second Enter or Del does not delete by itself. Yes deletes the
    // rows named, as the toolbar's Delete deletes the rows selected: whatever the box did to
    // the selection shown, the rows read before it are the selection while they are deleted.
    if (ui::MsgBox(question, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) != ui::vbYes)
        return;
    const DataEditGrid::HeldRows asked(*DataEditGrid1, rows);
    delete_();
}

QString ListScreen::RowName(int row) const
{
    // The column the clerk knows the row by, where the declaration names one and the row
    // holds it (a period's code).
    if (!m_decl.shownKey.isEmpty() && m_List) {
        for (int col = 1; col <= m_List->GetFieldCount(); ++col) {
            if (m_List->GetFieldName(col).compare(m_decl.shownKey, Qt::CaseInsensitive) != 0)
                continue;
            if (const QString shown = DataEditGrid1->TextMatrix(row, col).trimmed(); !shown.isEmpty())
                return shown;
            break;
        }
    }
    // Else the row's key; where the grid does not show the key (a number the library
    // gives), it goes by its name, with the first two cells the clerk sees ("id 4
    // (T20261201E004, E004)").
    QString key;
    try {
        const int32_t r = DataEditGrid1->RowData(row);
        auto item = r > 0 && m_ListObject ? ObjectOf(m_ListObject->Call(QStringLiteral("Item"), {Variant(r)})) : nullptr;
        if (!item)
            return QStringLiteral("(baris baru)");
        key = item->GetProperty(m_decl.keyProperty).toString();
        if (!m_decl.keyWithProperty.isEmpty())
            key += QStringLiteral(" / ") + item->GetProperty(m_decl.keyWithProperty).toString();
    } catch (...) {
        return QStringLiteral("baris %1").arg(row);
    }
    const auto keyColumn = std::find_if(m_decl.columns.begin(), m_decl.columns.end(), [this](const screens::ColumnSpec& c) {
        return c.field.compare(m_decl.keyProperty, Qt::CaseInsensitive) == 0;
    });
    if (keyColumn == m_decl.columns.end() || !keyColumn->hidden)
        return key;
    QStringList cells;
    for (int col = 1; col <= DataEditGrid1->FlexGrid()->model()->columnCount() && cells.size() < 2; ++col)
        if (!DataEditGrid1->FlexGrid()->isColumnHidden(col - 1))
            cells << DataEditGrid1->TextMatrix(row, col);
    key = m_decl.keyProperty + QLatin1Char(' ') + key;
    return cells.isEmpty() ? key : key + QStringLiteral(" (") + cells.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void ListScreen::RecordSaved(const QString& className, automation::Dispatch& record)
{
    // The lists are found before any shows the row: showing it may delete widgets (a grid's
    // editors) that a walk over every widget would still come to.
    std::vector<QPointer<ListScreen>> lists;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* list = qobject_cast<ListScreen*>(w); list && list->Spec().className == className)
            lists.emplace_back(list);
    for (const QPointer<ListScreen>& list : lists)
        if (list)
            list->ShowSaved(record);
}

void ListScreen::ShowSaved(automation::Dispatch& record)
{
    if (IsBusy() || HasUnsavedChanges())
        return;
    std::vector<Variant> key;
    try {
        key.push_back(record.GetProperty(m_decl.keyProperty));
        if (!m_decl.keyWithProperty.isEmpty())
            key.push_back(record.GetProperty(m_decl.keyWithProperty));
    } catch (...) {
        return;
    }
    {
        // The reload leaves the focus and the window in front where they were (a grid
        // that edits in place gives its cell the focus while it loads).
        QPointer<QWidget> focus = QApplication::focusWidget();
        ScreenFrame* frame = MainFrame();
        QPointer<QMdiSubWindow> front = frame ? frame->MdiArea()->activeSubWindow() : nullptr;
        BusyScope busy(this);
        LoadRecords();
        if (front && frame && frame->MdiArea()->activeSubWindow() != front)
            frame->MdiArea()->setActiveSubWindow(front);
        if (focus && QApplication::focusWidget() != focus)
            focus->setFocus(Qt::OtherFocusReason);
    }
    ShowKey(key);
}

std::vector<Variant> ListScreen::RowKey(int row) const
{
    std::vector<Variant> key;
    try {
        const int32_t r = DataEditGrid1->RowData(row);
        auto item = r > 0 && m_ListObject ? ObjectOf(m_ListObject->Call(QStringLiteral("Item"), {Variant(r)})) : nullptr;
        if (!item || (m_List && m_List->IsDeleted(r)))
            return {};
        key.push_back(item->GetProperty(m_decl.keyProperty));
        if (!m_decl.keyWithProperty.isEmpty())
            key.push_back(item->GetProperty(m_decl.keyWithProperty));
    } catch (...) {
        return {};
    }
    return key;
}

void ListScreen::ShowKey(const std::vector<Variant>& key)
{
    // The record's row, found by the engine in the list's order.
    auto* window = dynamic_cast<rekamor::ListWindow*>(m_ListObject.get());
    if (!window || key.empty())
        return;
    QStringList fields{m_decl.keyProperty};
    if (!m_decl.keyWithProperty.isEmpty())
        fields << m_decl.keyWithProperty;
    DataEditGrid1->ShowRow(window->PositionOf(fields, key));
}

void ListScreen::Cancel()
{
    if (IsBusy())
        return;
    bool drop = false;
    {
        BusyScope busy(this);
        drop = MayDropChanges();
    }
    if (drop)
        Refresh();
}

void ListScreen::Refresh()
{
    if (IsBusy())
        return;
    BusyScope busy(this);
    LoadRecords();
}

void ListScreen::OpenDetail(const std::shared_ptr<automation::Dispatch>& record)
{
    auto single = std::dynamic_pointer_cast<rekamor::ZIDUDDataSourceSingle>(record);
    if (!single || !m_decl.newDetail)
        throw variant::VbError::make(variant::ErrTypeMismatch);
    DetailScreen* screen = m_decl.newDetail();
    screen->Component(single);
    ShowScreen(screen);
}

void ListScreen::AddNew()
{
    if (IsBusy())
        return;
    OpenDetail(NewObject());
}

void ListScreen::LoadFormView()
{
    try {
        const int32_t r = DataEditGrid1->CurrentRecord();
        auto item = m_ListObject ? ObjectOf(m_ListObject->Call(QStringLiteral("Item"), {Variant(r)})) : nullptr;
        // A row that holds no record (every row of an empty list: a new site's codes) opens
        // nothing; New makes the first record.
        if (!item)
            return;
        Variant key = item->GetProperty(m_decl.keyProperty);
        if (m_decl.keyConvert)
            key = m_decl.keyConvert(key);
        auto record = NewObject();
        std::vector<Variant> loadArgs{key, Variant(true)};
        if (!m_decl.keyWithProperty.isEmpty())
            loadArgs.push_back(item->GetProperty(m_decl.keyWithProperty));
        record->Invoke(QStringLiteral("Load"), loadArgs);
        OpenDetail(record);
    } catch (...) {
        ReportCaught(QStringLiteral("LoadFormView"), ModuleName());
    }
}

void ListScreen::ShowFormView()
{
    if (IsBusy())
        return;
    LoadFormView();
}

// A code is read as the card screens read a NIP: the blanks around it do not count, nor its
// case (the engine's NOCASE, which the text columns' indexes are built with, so that the
// engine still finds the rows by an index).
QString ListScreen::FindClause(const QString& column, const QString& text)
{
    return QStringLiteral("WHERE a.[") + column + QStringLiteral("] = ") + ado::QuoteText(text.trimmed())
           + QStringLiteral(" COLLATE NOCASE");
}

void ListScreen::Find(const QString& Key)
{
    if (IsBusy())
        return;
    // Only the screen's own find options name a column; anything else selects nothing.
    bool offered = false;
    for (int32_t i = 1; m_FindSubTools && i <= m_FindSubTools->Count(); ++i)
        offered = offered || m_FindSubTools->Item(i).csKey == Key;
    if (!offered)
        return;
    const QString s = GetFindText();
    if (s.trimmed().isEmpty())
        return;
    BusyScope busy(this);
    BindList(FindClause(Key, s));
    SetEditMode(false);
}

void ListScreen::resizeEvent(QResizeEvent* event)
{
    ScreenBase::resizeEvent(event);
    CaptionBar1->setGeometry(0, CaptionBar1->y(), width(), CaptionBar1->height());
    const int h = height() - (CaptionBar1->y() + CaptionBar1->height());
    if (h >= 0)
        DataEditGrid1->setGeometry(0, height() - h, width(), h);
}
