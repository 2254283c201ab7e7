// DataEditGrid: the in-cell editors, how a change reaches the list, the keys in an
// editor and on the grid, the row pictures and the header double-click.
#include "kit/grid/DataEditGrid.h"

#include "kit/grid/GridShell.h"
#include "kit/screens/fieldcontrols.h"
#include "ui/msgbox.h"
#include "variant/amount.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolTip>

using rekamor::Variant;
using variant::VbError;

namespace {

const QString kArrow = QStringLiteral("-->");

// The part of a combo item that goes into the list: up to its first "-->".
QString comboValue(const QString& item)
{
    const int at = item.indexOf(kArrow);
    return at < 0 ? item : item.left(at);
}

bool typesText(const QKeyEvent* e)
{
    const QString t = e->text();
    if (t.isEmpty() || t == QLatin1String(" "))
        return false;
    for (const QChar ch : t)
        if (!ch.isPrint())
            return false;
    return true;
}

} // namespace

// ---- Preparing the editors at every binding ----------------------------------------

// One more instance of the combo editor, hidden, at the end of Combo1.
void DataEditGrid::newCombo()
{
    auto* box = new QComboBox(MSHFlexGrid1->viewport());
    box->setObjectName(QStringLiteral("Combo1"));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->hide();
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box] { comboEdited(box); });
    connect(box, &QComboBox::activated, this, [this, box](int index) { comboPicked(box, index); });
    Combo1.push_back(box);
}

// One more instance of the masked editor, hidden, at the end of MaskEdBox1.
void DataEditGrid::newMaskBox()
{
    auto* box = new QLineEdit(MSHFlexGrid1->viewport());
    box->setObjectName(QStringLiteral("MaskEdBox1"));
    box->hide();
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, [this, box] { maskEdited(box); });
    MaskEdBox1.push_back(box);
}

void DataEditGrid::ResetColumnState()
{
    m_Columns.clear();
    ResetMaskState();
    ResetComboState();
}

void DataEditGrid::ResetComboState()
{
    m_ComboCount = 1;
    while (Combo1.size() > 1) {
        dropEditor(Combo1.back());
        Combo1.pop_back();
    }
    if (Combo1.empty())
        newCombo();
    QSignalBlocker block(Combo1[0]);
    Combo1[0]->clear();
}

void DataEditGrid::LoadComboState(int32_t Col, const QString& ComboMaskList)
{
    try {
        if (m_ComboCount > 1)
            newCombo();
        const int16_t index = int16_t(m_ComboCount - 1);
        m_Columns.at(size_t(Col - 1)).EditorIndex = index;
        QComboBox* box = Combo1.at(size_t(index));
        QSignalBlocker block(box);
        box->clear();
        if (!ComboMaskList.isEmpty())
            box->addItems(ComboMaskList.split(QLatin1Char('|')));
        ++m_ComboCount;
    } catch (const std::exception& e) {
        grid::ReportGridError(5, QString::fromUtf8(e.what()), QStringLiteral("LoadComboState"));
    }
}

void DataEditGrid::ResetMaskState()
{
    m_MaskCount = 1;
    while (MaskEdBox1.size() > 1) {
        dropEditor(MaskEdBox1.back());
        MaskEdBox1.pop_back();
    }
    if (MaskEdBox1.empty())
        newMaskBox();
}

// The masked editors take no mask from the column: the hosts give a number's display
// pattern there, and the cells show and edit the value's plain text.
void DataEditGrid::LoadMaskState(int32_t Col, const QString& ComboMaskList)
{
    Q_UNUSED(ComboMaskList);
    m_SettingEditor = true;
    try {
        if (m_MaskCount > 1)
            newMaskBox();
        m_Columns.at(size_t(Col - 1)).EditorIndex = int16_t(m_MaskCount - 1);
        ++m_MaskCount;
    } catch (const std::exception& e) {
        grid::ReportGridError(5, QString::fromUtf8(e.what()), QStringLiteral("LoadMaskState"));
    }
    m_SettingEditor = false;
}

QWidget* DataEditGrid::GetColumnEditor(int32_t Col)
{
    if (Col < 1 || Col > int32_t(m_Columns.size()))
        return nullptr;
    const ColumnSetup& col = m_Columns[size_t(Col - 1)];
    switch (col.ControlType) {
    case ctText: return Text1;
    case ctCombo: return col.EditorIndex < int(Combo1.size()) ? Combo1[size_t(col.EditorIndex)] : nullptr;
    case ctMask: return col.EditorIndex < int(MaskEdBox1.size()) ? MaskEdBox1[size_t(col.EditorIndex)] : nullptr;
    case ctCheck: return Check1;
    case ctDate:
        DTPicker1->setDisplayFormat(QStringLiteral("M/d/yyyy"));
        return DTPicker1;
    case ctTime:
        DTPicker1->setDisplayFormat(QStringLiteral("HH:mm"));
        return DTPicker1;
    default: return nullptr;
    }
}

// ---- Placing and showing the editor of the current cell ------------------------------

bool DataEditGrid::isEditable(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_Model->rows() || col >= m_Model->columns() || !m_AllowUpdate)
        return false;
    if (col >= int(m_Columns.size()))
        return false;
    const ColumnSetup& c = m_Columns[size_t(col)];
    return !c.Hidden && !c.AutoNumber;
}

void DataEditGrid::endSession()
{
    m_Edit = EditSession{};
    setRefused(false);
}

// Hides an editor; the focus it had goes back to the grid itself (not on to the next
// cell, as a hidden item-view child would send it).
void DataEditGrid::hideEditor(QWidget* editor)
{
    if (!editor || !editor->isVisible())
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == editor || editor->isAncestorOf(focus)))
        MSHFlexGrid1->setFocus(Qt::OtherFocusReason);
    editor->hide();
}

// Discards an extra editor instance of the previous binding.
void DataEditGrid::dropEditor(QWidget* editor)
{
    if (m_ActiveEditor == editor)
        m_ActiveEditor = nullptr;
    hideEditor(editor);
    editor->deleteLater();
}

void DataEditGrid::hideActiveEditor()
{
    hideEditor(m_ActiveEditor);
    endSession();
}

void DataEditGrid::MSHFlexGrid1_EnterCell()
{
    m_SettingEditor = true;
    endSession();
    const QModelIndex cur = MSHFlexGrid1->currentIndex();
    QWidget* editor = (m_Loading || !cur.isValid() || !isEditable(rowOf(cur), cur.column()))
                          ? nullptr
                          : GetColumnEditor(cur.column() + 1);
    if (m_ActiveEditor && m_ActiveEditor != editor)
        hideEditor(m_ActiveEditor);
    m_ActiveEditor = editor;
    if (!editor) {
        // A cell that cannot be edited shows no editor, and nothing can reach its record.
        m_SettingEditor = false;
        return;
    }
    const int r = rowOf(cur), c = cur.column();
    try {
        const QRect cell = MSHFlexGrid1->visualRect(cur);
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setGeometry(cell.left(), cell.top(), cell.width(), box->sizeHint().height());
        else
            editor->setGeometry(cell);

        const QString T = m_Model->text(r, c);
        if (editor == Check1) {
            bool on = false;
            try {
                on = Variant(T).toBool();
            } catch (const VbError&) {
                on = false;
            }
            QSignalBlocker block(Check1);
            Check1->setChecked(on);
        } else if (editor == DTPicker1) {
            // A cell holding no date (a text another tool stored) opens as an empty one, for
            // the clerk to type the date.
            variant::Date date = Variant(QStringLiteral("1/1/1900")).toDate();
            try {
                if (!T.isEmpty())
                    date = Variant(T).toDate();
            } catch (const VbError& e) {
                if (e.number() != variant::ErrTypeMismatch)
                    throw;
            }
            const QDateTime when = variant::DateTimeFromDate(date);
            QSignalBlocker block(DTPicker1);
            auto* box = qobject_cast<DateBox*>(DTPicker1);
            // An empty time cell holds no time: its box opens empty, and a time typed there is
            // a time of day alone, 12:00 noon as any other.
            if (box && T.isEmpty() && m_Columns.at(size_t(c)).ControlType == ctTime)
                box->SetNone();
            else if (box)
                box->SetValue(when);
            else
                DTPicker1->setDateTime(when);
        } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
            QSignalBlocker block(box);
            box->setCurrentIndex(-1);
            box->setEditText(T);
            box->lineEdit()->selectAll();
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(T);
            line->selectAll();
        }
        editor->setProperty("tag", T);

        m_Edit.active = true;
        m_Edit.row = r;
        m_Edit.col = c;
        m_Edit.originalText = T;
        const int32_t rec = m_Model->record(r);
        m_Edit.hadRecord = rec > 0 && m_DataSource;
        if (m_Edit.hadRecord)
            m_Edit.original = m_DataSource->GetData(c + 1, rec);
    } catch (const std::exception& e) {
        const auto* vb = dynamic_cast<const VbError*>(&e);
        m_SettingEditor = false;
        hideEditor(editor);
        m_ActiveEditor = nullptr;
        endSession();
        grid::ReportGridError(vb ? vb->number() : 5, vb ? vb->description() : QString::fromUtf8(e.what()),
                              QStringLiteral("MSHFlexGrid1_EnterCell"));
        return;
    }
    m_SettingEditor = false;
}

void DataEditGrid::MSHFlexGrid1_Click()
{
    if (m_Loading)
        return;
    MSHFlexGrid1_EnterCell();
    if (QWidget* editor = m_ActiveEditor) {
        editor->raise();
        editor->show();
        if (editor->isVisible())
            editor->setFocus(Qt::OtherFocusReason);
    }
}

// ---- Committing a change -------------------------------------------------------------

void DataEditGrid::setRefused(bool refused, const QString& why)
{
    if (m_Refused == refused && !refused)
        return;
    m_Refused = refused;
    m_RefusedWhy = refused ? why : QString();
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Check1, DTPicker1}) {
        w->setPalette(QPalette());
        w->setToolTip(QString());
    }
    for (QWidget* w : Combo1) {
        w->setPalette(QPalette());
        w->setToolTip(QString());
    }
    for (QWidget* w : MaskEdBox1) {
        w->setPalette(QPalette());
        w->setToolTip(QString());
    }
    if (refused && m_ActiveEditor) {
        // The editor keeps what was typed, in red, while the cell and the list keep the
        // list's value.
        QPalette pal = m_ActiveEditor->palette();
        pal.setColor(QPalette::Text, QColor(255, 0, 0));
        m_ActiveEditor->setPalette(pal);
        m_ActiveEditor->setToolTip(why);
        QApplication::beep();
    }
}

void DataEditGrid::commit(const Variant* value, const QString& text, const QString& refusal)
{
    if (m_Loading || !m_Edit.active || !m_DataSource)
        return;
    const int r = m_Edit.row, c = m_Edit.col;
    if (r < 0 || r >= m_Model->rows() || c < 0 || c >= m_Model->columns())
        return;
    if (!value) {
        // Nothing can be taken from the editor: the cell and the list keep what they held.
        refuseEdit(refusal.isEmpty() ? QStringLiteral("Nilai tidak valid.") : refusal);
        return;
    }
    int32_t rec = m_Model->record(r);
    bool appendedNow = false;
    if (rec == 0) {
        // The new-record row: its first change appends a record, and a new empty row
        // becomes the new-record row.
        rec = m_DataSource->GetRecordCount() + 1;
        m_Model->setRecord(r, rec);
        m_Model->appendEmptyRow();
        m_Model->setPicture(m_Model->rows() - 1, GridModel::PicNewRecord);
        appendedNow = true;
    }
    try {
        m_DataSource->SetData(c + 1, rec, *value);
    } catch (const std::exception& e) {
        if (appendedNow) {
            m_Model->removeLastRow();
            m_Model->setRecord(r, 0);
        }
        const auto* vb = dynamic_cast<const VbError*>(&e);
        refuseEdit(vb ? NumberCellWords(*vb, *value, text) : QString::fromUtf8(e.what()));
        return;
    }
    if (appendedNow)
        m_Edit.appended = true;
    m_Edit.committed = true;
    m_Model->setText(r, c, text);
    setRefused(false);
    emit Dirty();
}

// What a number cell's refusal says: an emptied cell or an amount beyond what the column
// holds in the clerk's words (as the amount reader refuses a text), never the runtime's
// "Type mismatch" or "Overflow"; any other refusal in the list's own words.
QString DataEditGrid::NumberCellWords(const VbError& e, const Variant& value, const QString& text) const
{
    const int c = m_Edit.col;
    if (c < 0 || c >= int(m_Columns.size()) || m_Columns[size_t(c)].ControlType != ctMask)
        return e.description();
    const QString field = m_Model->caption(c);
    if (e.number() == variant::ErrOverflow && value.isNumericType())
        return variant::AmountTooLarge(field, value.toDouble());
    if (e.number() == variant::ErrTypeMismatch && text.trimmed().isEmpty())
        return QStringLiteral("%1: kosong.\r\nKetik angkanya; 0 bila tidak ada.").arg(field);
    if (e.number() == variant::ErrTypeMismatch)
        return variant::AmountRefusal(field, text);
    return e.description();
}

// A text the list refuses is never half taken: the list gets back the value it held before
// this edit (what an earlier keystroke passed was only a part of what the clerk is typing;
// an item picked from a combo is whole and stays), and the cell shows it, while the editor
// keeps the typed text, marked, until the clerk types a value that reads or leaves it.
void DataEditGrid::refuseEdit(const QString& why)
{
    const int r = m_Edit.row, c = m_Edit.col;
    const int32_t rec = m_Model->record(r);
    const bool typedOnly = qobject_cast<QLineEdit*>(m_ActiveEditor) != nullptr;
    if (typedOnly && m_Edit.committed && rec > 0) {
        try {
            m_DataSource->SetData(c + 1, rec, m_Edit.hadRecord ? m_Edit.original : Variant());
        } catch (const std::exception&) {
        }
        m_Edit.committed = false;
    }
    m_Model->setText(r, c, m_Edit.hadRecord || !typedOnly ? listCellText(r, c) : QString());
    setRefused(true, why);
}

// A key that would leave a refused editor says why in a box and keeps the clerk in it, so
// no text that is not the value it shows is left behind in silence; Escape puts the cell
// back.
bool DataEditGrid::TellRefusal()
{
    if (!m_Refused || !m_Edit.active)
        return false;
    QWidget* editor = m_ActiveEditor;
    ui::MsgBox(m_RefusedWhy, ui::vbExclamation + ui::vbOKOnly);
    if (editor && editor->isVisible())
        editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void DataEditGrid::textEdited(const QString& text)
{
    if (m_SettingEditor || m_ActiveEditor != Text1)
        return;
    const Variant value(text == QLatin1String(".") ? QStringLiteral("0.") : text);
    commit(&value, text);
}

void DataEditGrid::maskEdited(QLineEdit* box)
{
    if (m_SettingEditor || m_ActiveEditor != box)
        return;
    // A number column takes an amount as a clerk writes it (ReadAmount), read whole: a text
    // that is no amount ("15O.000", "1e6", "OUT") is refused, and the cell and the list keep
    // the value from before the edit, never the last part of the text that read. A column
    // shown as a percent holds a rate, read as its form reads it (ReadRate: "5%" is 0.05).
    const bool rate = m_Columns.at(size_t(m_Edit.col)).ComboMaskList.contains(QLatin1Char('%'));
    if (box->text().trimmed().isEmpty()) {
        const Variant value(box->text());
        commit(&value, box->text());
    } else if (const std::optional<double> amount = rate ? variant::ReadRate(box->text()) : variant::ReadAmount(box->text())) {
        const Variant value(*amount);
        commit(&value, box->text());
    } else {
        commit(nullptr, box->text(), variant::AmountRefusal(m_Model->caption(m_Edit.col), box->text()));
    }
}

void DataEditGrid::comboEdited(QComboBox* box)
{
    if (m_SettingEditor || m_ActiveEditor != box)
        return;
    // Typed text is a value only when it is one of the items; a combo without items (a
    // column whose values are typed, such as an employee number) takes the text typed, for
    // its record to judge.
    const int index = box->findText(box->currentText(), Qt::MatchFixedString);
    if (index >= 0) {
        const Variant value(comboValue(box->itemText(index)));
        commit(&value, box->currentText());
    } else if (box->count() == 0) {
        const Variant value(box->currentText());
        commit(&value, box->currentText());
    } else {
        commit(nullptr, box->currentText(),
               QStringLiteral("%1: \"%2\" tidak ada dalam daftar.\r\nKetik atau pilih salah satu isi daftar.")
                   .arg(m_Model->caption(m_Edit.col), box->currentText().trimmed()));
    }
}

void DataEditGrid::comboPicked(QComboBox* box, int index)
{
    if (m_ActiveEditor != box || index < 0)
        return;
    const Variant value(comboValue(box->itemText(index)));
    commit(&value, box->currentText());
}

void DataEditGrid::checkClicked(bool checked)
{
    if (m_ActiveEditor != Check1)
        return;
    const Variant value(int16_t(checked ? 1 : 0));
    commit(&value, checked ? QStringLiteral("True") : QStringLiteral("False"));
}

void DataEditGrid::pickerChanged()
{
    if (m_ActiveEditor != DTPicker1)
        return;
    auto* box = qobject_cast<DateBox*>(DTPicker1);
    const Variant value(variant::DateFromDateTime(box ? box->Value() : DTPicker1->dateTime()));
    // The cell shows the value as its column shows a stored one: a time as a time.
    commit(&value, cellText(m_Columns.at(size_t(m_Edit.col)), value));
}

// Escape: the cell and the list get back what they held before the edit.
void DataEditGrid::cancelEdit()
{
    QWidget* editor = m_ActiveEditor;
    if (m_Edit.active && m_DataSource) {
        const int r = m_Edit.row, c = m_Edit.col;
        QString text = m_Edit.originalText;
        const int32_t rec = m_Model->record(r);
        if (m_Edit.appended) {
            // The record this edit appended is dropped (the list removes a new record
            // marked deleted when it saves), and the row is the new-record row again.
            try {
                m_DataSource->Delete(rec);
            } catch (const std::exception&) {
            }
            if (r == m_Model->rows() - 2 && m_Model->record(r + 1) == 0)
                m_Model->removeLastRow();
            m_Model->setRecord(r, 0);
            for (int k = 0; k < m_Model->columns(); ++k)
                m_Model->setText(r, k, QString());
            m_Model->setPicture(r, r == currentRow() ? GridModel::PicCurrentRow
                                                                            : GridModel::PicNewRecord);
        } else if (m_Edit.hadRecord && rec > 0) {
            try {
                m_DataSource->SetData(c + 1, rec, m_Edit.original);
            } catch (const std::exception&) {
                text = listCellText(r, c);
            }
        }
        m_Model->setText(r, c, text);
    }
    hideEditor(editor);
    endSession();
}

// ---- Keys ----------------------------------------------------------------------------

void DataEditGrid::moveCurrent(int row, int col)
{
    if (row >= 0 && row < m_Model->rows() && col >= 0 && col < m_Model->columns())
        setCurrent(row, col, m_Model->paged());
    MSHFlexGrid1_RowColChange();
    MSHFlexGrid1_Click();
}

// Tab and Shift+Tab: the next or previous cell the clerk sees, along the row and on to the
// next row; past the grid's last or first cell, and at once with Ctrl, the window's next or
// previous field. From an editor the next cell's editor opens, as after Enter. A grid that
// does not edit in place leaves the keys to the window.
bool DataEditGrid::tabKey(const QKeyEvent* e, bool inEditor)
{
    if (!m_AllowUpdate || (e->modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const bool next = e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier);
    // A date being typed is taken, or refused where it is, before the cursor moves on.
    if (auto* dates = qobject_cast<DateBox*>(DTPicker1); inEditor && m_ActiveEditor == DTPicker1 && dates
                                                          && !dates->finishTyping())
        return true;
    if (m_Loading)
        return true;
    const QModelIndex cur = MSHFlexGrid1->currentIndex();
    if ((e->modifiers() & Qt::ControlModifier) || !cur.isValid()) {
        leaveGrid(next);
        return true;
    }
    int row = rowOf(cur);
    int col = cur.column();
    const int columns = m_Model->columns();
    do {
        col += next ? 1 : -1;
        if (col < 0 || col >= columns) {
            row += next ? 1 : -1;
            col = next ? 0 : columns - 1;
        }
    } while (row >= 0 && row < m_Model->rows() && !isStop(col));
    if (row < 0 || row >= m_Model->rows()) {
        leaveGrid(next);
        return true;
    }
    if (inEditor) {
        hideActiveEditor();
        moveCurrent(row, col);
    } else {
        setCurrent(row, col);
    }
    return true;
}

// The focus goes on from the grid as Tab (or Shift+Tab) from outside its cells would take
// it; the editor open closes first, keeping what it passed to the list.
void DataEditGrid::leaveGrid(bool next)
{
    hideActiveEditor();
    focusNextPrevChild(next);
}

// Whether the screen (or window) holding the grid has a stop of the Tab key outside it:
// only then are Ctrl+Tab and Ctrl+Shift+Tab the grid's. A list whose grid is all of it
// leaves them to the window area, which goes to the next screen.
bool DataEditGrid::stopOutside() const
{
    const QWidget* scope = this;
    while (scope->parentWidget() && !scope->isWindow() && scope->windowType() != Qt::SubWindow)
        scope = scope->parentWidget();
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w != scope && scope->isAncestorOf(w) && !isAncestorOf(w) && w->isVisible() && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus))
            return true;
    return false;
}

bool DataEditGrid::editorKeyPress(QKeyEvent* e)
{
    const QModelIndex cur = MSHFlexGrid1->currentIndex();
    const int R = rowOf(cur) + 1;   // grid rows count the caption row
    const int C = cur.column();
    const int gridRows = m_Model->rows() + 1;
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        if (TellRefusal())
            return true;
        break;
    default:
        break;
    }
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return tabKey(e, true);
    case Qt::Key_Escape:
        cancelEdit();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // On to the next cell the clerk can see; the last one opens again.
        hideActiveEditor();
        const int next = nextColumn(C, false);
        moveCurrent(R - 1, next < 0 ? C : next);
        return true;
    }
    case Qt::Key_Down:
        hideActiveEditor();
        moveCurrent(R, C);
        return true;
    case Qt::Key_Up:
        moveCurrent(R - 2, C);
        return true;
    case Qt::Key_PageDown:
        moveCurrent(R + 100 < gridRows ? R + 98 : R - 1, C);
        return true;
    case Qt::Key_PageUp:
        moveCurrent(R > 100 ? R - 100 : R - 1, C);
        return true;
    default:
        return false;
    }
}

// Typing on the grid itself: a key that types a character, and End, Home, Insert and
// Delete, open the cell's editor; the character typed is the editor's new text, written
// through the editor into the list. Enter opens the current row's record (the host's
// Form); Tab goes from cell to cell. Other keys are the grid's own (arrows, pages).
bool DataEditGrid::gridKeyPress(QKeyEvent* e)
{
    const bool types = typesText(e);
    const int key = e->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return tabKey(e, false);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)
        && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (!m_Loading)
            emit OpenRecord();
        return true;
    }
    // Ctrl+End and Ctrl+Home are the grid's own: the last and the first row.
    const bool toEnd = (key == Qt::Key_End || key == Qt::Key_Home) && (e->modifiers() & Qt::ControlModifier);
    if (m_Model->paged() && !m_Loading && pagedKey(e))
        return true;
    const bool opens = types || ((key == Qt::Key_End || key == Qt::Key_Home) && !toEnd) || key == Qt::Key_Insert
                       || key == Qt::Key_Delete;
    if (!opens)
        return false;
    if (m_Loading)
        return true;
    const QModelIndex cur = MSHFlexGrid1->currentIndex();
    if (!cur.isValid())
        return true;
    // A key that types a character starts the cell's editor with that character, on a cell
    // with text too (Escape brings the text back); End, Home, Insert and Delete open the
    // editor on the text as it is.
    const bool write = types && isEditable(rowOf(cur), cur.column());
    MSHFlexGrid1_Click();
    QWidget* editor = m_ActiveEditor;
    if (!editor)
        return true;
    const QString typed = e->text();
    if (editor == Text1) {
        if (write) {
            m_SettingEditor = true;
            Text1->setText(typed);
            m_SettingEditor = false;
            textEdited(typed);
        }
        Text1->setCursorPosition(Text1->text().size());
        Text1->deselect();
    } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
        if (write) {
            m_SettingEditor = true;
            box->setEditText(typed);
            m_SettingEditor = false;
            comboEdited(box);
        }
        box->lineEdit()->deselect();
        box->lineEdit()->setCursorPosition(box->currentText().size());
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        if (write) {
            m_SettingEditor = true;
            line->setText(typed);
            m_SettingEditor = false;
            maskEdited(line);
        }
        line->deselect();
        line->setCursorPosition(line->text().size());
    } else if (auto* dates = qobject_cast<DateBox*>(editor); dates && types) {
        // The key typed on the cell is the first of the date typed.
        QKeyEvent again(e->type(), e->key(), e->modifiers(), e->text());
        QCoreApplication::sendEvent(dates, &again);
    }
    return true;
}

// The grid taking the focus shows where typing lands: its current cell, on a column the
// cursor stops on (the row's first one when it stood on another column or on none),
// scrolled into view.
void DataEditGrid::showCurrentCell()
{
    if (m_Loading || m_Model->rows() == 0)
        return;
    const QModelIndex cur = MSHFlexGrid1->currentIndex();
    const int row = cur.isValid() ? rowOf(cur) : std::max(m_LastRow, 0);
    int col = cur.column();
    if (!cur.isValid() || !isStop(cur.column())) {
        col = nextColumn(-1, true);
        if (col < 0)
            return;
    }
    setCurrent(std::min(row, m_Model->rows() - 1), col);
}

// A column the cursor stops on: one the grid shows, and in a grid that edits in place one
// the clerk can type in (an auto-numbered column is shown, never typed).
bool DataEditGrid::isStop(int col) const
{
    if (col < 0 || col >= m_Model->columns() || MSHFlexGrid1->isColumnHidden(col))
        return false;
    return !m_AllowUpdate || col >= int(m_Columns.size()) || !m_Columns[size_t(col)].AutoNumber;
}

// The first column right of `col` that the cursor stops on (`stopsOnly`), or that the grid
// shows; -1 when none.
int DataEditGrid::nextColumn(int col, bool stopsOnly) const
{
    for (int c = col + 1; c < m_Model->columns(); ++c)
        if (stopsOnly ? isStop(c) : !MSHFlexGrid1->isColumnHidden(c))
            return c;
    return -1;
}

bool DataEditGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        for (QShortcut* leave : m_LeaveKeys)
            leave->setEnabled(m_AllowUpdate && stopOutside());
    if (watched == MSHFlexGrid1) {
        if (event->type() == QEvent::KeyPress)
            return gridKeyPress(static_cast<QKeyEvent*>(event));
        // A click makes the clicked cell current itself; the focus coming back to the window
        // (a box closed) or from a popup finds the rows selected as it left them.
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool back = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
            if (reason != Qt::MouseFocusReason && !(back && isStop(MSHFlexGrid1->currentIndex().column())))
                showCurrentCell();
        }
        return QWidget::eventFilter(watched, event);
    }
    QWidget* editor = m_ActiveEditor;
    if (!editor)
        return QWidget::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    const bool ofEditor = w && (w == editor || editor->isAncestorOf(w));
    if (!ofEditor)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        return editorKeyPress(static_cast<QKeyEvent*>(event));
    // Escape in a cell being edited puts the cell back; the screen's own Escape waits.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // An editor hides itself when the focus goes elsewhere; nothing is committed or
        // put back.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* now = QApplication::focusWidget();
        const bool stays = now && (now == editor || editor->isAncestorOf(now));
        if (!stays && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            auto* box = qobject_cast<QComboBox*>(editor);
            if (!box || !box->view()->isVisible())
                hideActiveEditor();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Row pictures and the header double-click -------------------------------------------

void DataEditGrid::SetRowImage(int ImageIndex, int Row)
{
    m_Model->setPicture(Row, ImageIndex);
}

void DataEditGrid::MSHFlexGrid1_RowColChange()
{
    const QModelIndex cur = MSHFlexGrid1->currentIndex();
    if (!cur.isValid())
        return;
    const int row = rowOf(cur);
    if (m_LastRow >= 0 && m_LastRow < m_Model->rows() && m_LastRow != row) {
        const bool newRow = m_HasNewRow && m_LastRow == m_Model->rows() - 1 && m_Model->record(m_LastRow) == 0;
        SetRowImage(newRow ? GridModel::PicNewRecord : GridModel::PicNone, m_LastRow);
    }
    m_LastRow = row;
    m_LastCol = cur.column();
    SetRowImage(GridModel::PicCurrentRow, m_LastRow);
}

void DataEditGrid::MSHFlexGrid1_DblClick(int column)
{
    if (m_Loading || column < 0 || column >= m_Model->columns())
        return;
    hideActiveEditor();
    const int16_t c = int16_t(column + 1);
    if (c == m_SortCol) {
        if (m_SortType == 3)
            m_SortType = 1;
        else if (m_SortType == 9)
            m_SortAscending = !m_SortAscending;
        else
            ++m_SortType;
    } else {
        m_SortCol = c;
        const bool isDate = column < int(m_Columns.size()) && m_Columns[size_t(column)].ControlType == ctDate;
        if (isDate) {
            m_SortAscending = !m_SortAscending;
            m_SortType = 9;
        } else {
            m_SortType = 1;
            m_SortAscending = false;
        }
    }
    DoColumnSort();
}
