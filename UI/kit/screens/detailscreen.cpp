#include "kit/screens/detailscreen.h"

#include "FieldWords.h"
#include "Globals.h"
#include "ZIDUDDataSource.h"
#include "automation/dispatch.h"
#include "kit/captionbar/captionbar.h"
#include "kit/screens/fieldcontrols.h"
#include "kit/screens/listscreen.h"
#include "kit/base/errors.h"
#include "kit/base/guid.h"
#include "kit/base/library.h"
#include "ui/msgbox.h"
#include "ui/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QAbstractSpinBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <tuple>

using variant::Variant;

namespace {

const char* const ControlProperty = "salvoraFieldControl";

QFont LabelFont()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    return f;
}

QString TextOf(const Variant& value)
{
    return value.toString();
}

// A value as its amount box reads it back: its text, or, where that reads as no amount or
// another one (E-notation, "123.456" read as grouped by thousands), the amount plainly.
QString AmountBoxText(const Variant& value)
{
    const QString text = TextOf(value);
    if (!value.isNumericType() || value.type() == Variant::Type::Boolean)
        return text;
    const double amount = value.toDouble();
    const std::optional<double> read = variant::ReadAmount(text);
    if (read && std::fabs(*read - amount) <= 1e-6 * std::max(1.0, std::fabs(amount)))
        return text;
    return variant::AmountText(amount);
}

// A box the database fills (a counter key): its label says "(Auto)".
bool IsAutomatic(const screens::FieldSpec& field)
{
    return field.label.endsWith(QLatin1String("(Auto)"));
}

// A box read only takes no key: it is no stop of the Tab key and a click does not put the
// cursor in it, so nothing is typed there to be dropped. It takes keys again once it may be
// typed in (the focus policy it had is kept in the property).
const char* const TypingPolicy = "salvoraTypingPolicy";

bool IsReadOnly(const QWidget* control)
{
    if (auto* box = qobject_cast<const QLineEdit*>(control))
        return box->isReadOnly();
    if (auto* box = qobject_cast<const QAbstractSpinBox*>(control))
        return box->isReadOnly();
    if (auto* box = qobject_cast<const QPlainTextEdit*>(control))
        return box->isReadOnly();
    return false;
}

void FollowReadOnly(QWidget* control)
{
    QList<QWidget*> parts = control->findChildren<QWidget*>();
    parts.prepend(control);
    const bool readOnly = IsReadOnly(control);
    for (QWidget* part : parts) {
        if (!part->property(TypingPolicy).isValid()) {
            if (!readOnly)
                continue;
            part->setProperty(TypingPolicy, int(part->focusPolicy()));
        }
        part->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::FocusPolicy(part->property(TypingPolicy).toInt()));
    }
}

// A field as its label names it, the one name the screen's words give it ("(Auto)" left out);
// a field the screen does not show, by its own name.
QString LabelOf(const screens::DetailSpec& decl, const QString& field)
{
    for (const screens::FieldSpec& shown : decl.fields) {
        if (StripSpecialChars(Variant(shown.name)).compare(StripSpecialChars(Variant(field)), Qt::CaseInsensitive) != 0)
            continue;
        QString label = shown.label.isEmpty() ? shown.name : shown.label;
        if (label.endsWith(QLatin1String("(Auto)")))
            label.chop(6);
        return label.trimmed();
    }
    return field;
}

// Controls whose left edges lie closer than this stand in one column (twips).
const int ColumnSlack = 600;

} // namespace

DetailScreen::DetailScreen(const screens::DetailSpec& decl, QWidget* parent)
    : ScreenBase(parent), m_decl(decl)
{
    CaptionBar1->ApplyDetailScreenSettings();
    Design(decl.formName, decl.caption, decl.width, decl.height);
}

DetailScreen::~DetailScreen() = default;

QString DetailScreen::ModuleName() const
{
    return m_decl.module.isEmpty() ? m_decl.className : m_decl.module;
}

void DetailScreen::FormLoad()
{
    Step([&] { DesignForm(); });
    BuildFields();
    AttachToToolbar(CreateGUID());
    Step([&] { ShowCaption(); });
    Step([&] { AfterFormLoad(); });
    // Escape goes back to the values last stored, as Cancel does.
    HoldCancelKey();
}

QWidget* DetailScreen::MakeControl(const screens::FieldSpec& field, QWidget* holder)
{
    using screens::Editor;
    QWidget* control = nullptr;
    switch (field.kind) {
    case Editor::TextBox:
        if (field.multiLine) {
            auto* box = new QPlainTextEdit(holder);
            box->setTabChangesFocus(true);   // Tab goes on to the next field
            connect(box, &QPlainTextEdit::textChanged, this, [this, box] { FieldChanged(box); });
            control = box;
        } else {
            auto* box = new QLineEdit(holder);
            if (field.password)
                box->setEchoMode(QLineEdit::Password);   // no copy, cut or drag either
            connect(box, &QLineEdit::textChanged, this, [this, box] { FieldChanged(box); });
            control = box;
        }
        break;
    case Editor::ComboBox: {
        auto* box = new QComboBox(holder);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        if (!field.items.isEmpty())
            box->addItems(field.items.split(QLatin1Char('|')));
        {
            const QSignalBlocker block(box);
            box->setEditText(QString());
        }
        connect(box, &QComboBox::editTextChanged, this, [this, box] { FieldChanged(box); });
        connect(box, &QComboBox::activated, this, [this, box] { FieldChanged(box); });
        control = box;
        break;
    }
    case Editor::MaskEdBox: {
        auto* box = new MaskEdBox(holder);
        box->SetFormat(field.format);
        connect(box, &MaskEdBox::Change, this, [this, box] { FieldChanged(box); });
        control = box;
        break;
    }
    case Editor::CheckBox: {
        auto* box = new QCheckBox(field.text, holder);
        connect(box, &QCheckBox::stateChanged, this, [this, box] { FieldChanged(box); });
        control = box;
        break;
    }
    case Editor::DTPicker: {
        auto* picker = new DTPicker(holder);
        picker->SetFormat(field.format);
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this, picker] { FieldChanged(picker); });
        control = picker;
        break;
    }
    }
    if (field.shownOnly) {
        if (auto* box = qobject_cast<QLineEdit*>(control))
            box->setReadOnly(true);
        else if (auto* picker = qobject_cast<QDateTimeEdit*>(control))
            picker->setReadOnly(true);
    }
    control->setObjectName(StripSpecialChars(Variant(field.name)));
    control->setProperty(ControlProperty, QVariant::fromValue(static_cast<QObject*>(control)));
    control->installEventFilter(this);
    for (QWidget* inner : control->findChildren<QWidget*>()) {
        inner->setProperty(ControlProperty, QVariant::fromValue(static_cast<QObject*>(control)));
        inner->installEventFilter(this);
    }
    FollowReadOnly(control);
    return control;
}

std::vector<size_t> DetailScreen::FocusOrder() const
{
    const auto& fields = m_decl.fields;
    // Where a field's holder stands: the window first, then the pages in the order of their
    // tabs, then any other holder in the order the fields name it.
    std::vector<int> holderRank(fields.size(), -1);
    QStringList others;
    for (size_t i = 0; i < fields.size(); ++i) {
        const QString& name = fields[i].container;
        if (name.isEmpty())
            continue;
        auto* page = findChild<QWidget*>(name);
        QTabWidget* strip = nullptr;
        for (QWidget* w = page ? page->parentWidget() : nullptr; w && !strip; w = w->parentWidget())
            strip = qobject_cast<QTabWidget*>(w);
        if (strip && strip->indexOf(page) >= 0) {
            holderRank[i] = strip->indexOf(page);
        } else {
            if (!others.contains(name))
                others << name;
            holderRank[i] = 1000 + int(others.indexOf(name));
        }
    }
    // Columns: the controls of one holder by their left edge, a new column where an edge
    // lies clearly right of the column's first one.
    std::vector<size_t> order(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::pair(holderRank[a], fields[a].control.left) < std::pair(holderRank[b], fields[b].control.left);
    });
    std::vector<int> column(fields.size(), 0);
    int col = 0;
    int start = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        if (k == 0 || holderRank[i] != holderRank[order[k - 1]] || fields[i].control.left - start >= ColumnSlack) {
            ++col;
            start = fields[i].control.left;
        }
        column[i] = col;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::tuple(column[a], fields[a].control.top, fields[a].control.left)
               < std::tuple(column[b], fields[b].control.top, fields[b].control.left);
    });
    return order;
}

void DetailScreen::BuildFields()
{
    // The controls are made in their focus order: a window that opens gives the focus to
    // the first of its focus chain, which follows the order in which widgets are made.
    const auto& fields = m_decl.fields;
    const std::vector<size_t> order = FocusOrder();

    lblLabels.assign(fields.size(), nullptr);
    QWidget* previous = nullptr;
    for (const size_t i : order) {
        const screens::FieldSpec& field = fields[i];
        QWidget* holder = this;
        if (!field.container.isEmpty())
            if (auto* c = findChild<QWidget*>(field.container))
                holder = c;

        auto* label = new QLabel(field.label.isEmpty() ? field.name : field.label, holder);
        label->setObjectName(QStringLiteral("lblLabels"));
        label->setProperty("Index", int(i) + 1);
        label->setFont(LabelFont());
        const screens::Twips at = field.labelAt.isNull()
            ? screens::Twips{100, field.control.top + 100, 2015, 255}
            : field.labelAt;
        ui::PlaceWidget(label, at.left, at.top, at.width, at.height);
        lblLabels[i] = label;

        QWidget* control = MakeControl(field, holder);
        ui::PlaceWidget(control, field.control.left, field.control.top, field.control.width,
                        field.control.height);
        LevelWithControl(label, control);
        if (!field.visible) {
            label->setVisible(false);
            control->setVisible(false);
        }
        // A box the database fills is no stop of the Tab key; a click still reaches it.
        if (IsAutomatic(field)) {
            control->setFocusPolicy(Qt::ClickFocus);
            for (QWidget* inner : control->findChildren<QWidget*>())
                if (inner->focusPolicy() != Qt::NoFocus)
                    inner->setFocusPolicy(Qt::ClickFocus);
        }
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
        m_focusOrder.push_back(control);
    }
}

void DetailScreen::LevelWithControl(QLabel* label, QWidget* control)
{
    // A label beside its box shows its text on the line of the box's text, whatever the
    // font's height: its middle goes to the middle of the box's first line.
    const int line = std::min(control->height(), ui::TwipsToPixelsY(330));
    const bool beside = label->y() < control->y() + control->height() && control->y() < label->y() + label->height();
    if (!beside)
        return;
    const int height = std::max(label->height(), label->fontMetrics().height());
    label->setGeometry(label->x(), control->y() + (line - height) / 2, label->width(), height);
}

bool DetailScreen::IsTabStop(QWidget* control)
{
    return !control->isHidden() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus);
}

QWidget* DetailScreen::FirstField() const
{
    for (QWidget* control : m_focusOrder)
        if (control->isVisibleTo(this) && IsTabStop(control))
            return control;
    return nullptr;
}

void DetailScreen::showEvent(QShowEvent* event)
{
    // A hidden field (an auto-number box, say) is never a stop of the Tab key.
    for (QWidget* control : m_focusOrder)
        if (control->isHidden()) {
            control->setFocusPolicy(Qt::NoFocus);
            for (QWidget* inner : control->findChildren<QWidget*>())
                inner->setFocusPolicy(Qt::NoFocus);
        }
    ScreenBase::showEvent(event);
    // The screen opens ready for typing in its first field.
    if (!m_focusGiven) {
        m_focusGiven = true;
        if (QWidget* first = FirstField())
            first->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* DetailScreen::FieldControl(const QString& name) const
{
    if (auto* exact = findChild<QWidget*>(name))
        return exact;
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

QLabel* DetailScreen::Label(int index) const
{
    if (index < 1 || index > int(lblLabels.size()))
        return nullptr;
    return lblLabels[size_t(index - 1)];
}

Variant DetailScreen::ControlValue(QWidget* control)
{
    if (auto* box = qobject_cast<MaskEdBox*>(control))
        return box->Value().value_or(Variant(box->Text()));
    if (auto* box = qobject_cast<QLineEdit*>(control))
        return Variant(box->text());
    if (auto* box = qobject_cast<QPlainTextEdit*>(control))
        return Variant(box->toPlainText());
    if (auto* box = qobject_cast<QComboBox*>(control))
        return Variant(box->currentText());
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return Variant(int16_t(box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0));
    if (auto* box = qobject_cast<DateBox*>(control))
        return box->IsNone() ? Variant::null() : Variant::fromDateTime(box->Value());
    if (auto* picker = qobject_cast<QDateTimeEdit*>(control))
        return Variant::fromDateTime(picker->dateTime());
    return Variant();
}

bool DetailScreen::ShowValue(QWidget* control, const Variant& value)
{
    try {
        if (qobject_cast<QLabel*>(control))
            return true;
        if (auto* box = qobject_cast<MaskEdBox*>(control)) {
            box->SetText(AmountBoxText(value));
        } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
            const QString text = TextOf(value);
            if (box->text() != text) {
                box->selectAll();
                box->insert(text);
                if (box->text() != text)   // a validator or length limit refused it
                    box->setText(text);
            }
        } else if (auto* box = qobject_cast<QPlainTextEdit*>(control)) {
            const QString text = TextOf(value);
            if (box->toPlainText() != text)
                box->setPlainText(text);
        } else if (auto* box = qobject_cast<QComboBox*>(control)) {
            const QString text = TextOf(value);
            if (box->isEditable()) {
                if (box->currentText() != text)
                    box->setEditText(text);
            } else {
                const int i = box->findText(text);
                if (i < 0)
                    return false;
                box->setCurrentIndex(i);
            }
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            const double v = std::fabs(value.toDouble());
            const Qt::CheckState state = v == 0 ? Qt::Unchecked : v == 1 ? Qt::Checked : Qt::PartiallyChecked;
            if (v != 0 && v != 1 && v != 2)
                return false;
            box->setCheckState(state);
        } else if (auto* box = qobject_cast<DateBox*>(control)) {
            // A time nobody gave shows as an empty box, never as a time.
            if (value.isNull() || value.isEmpty()) {
                box->SetNone();
                return true;
            }
            const QDateTime dt = variant::DateTimeFromDate(value.toDate());
            if (!dt.isValid())
                return false;
            box->SetValue(dt);
        } else if (auto* picker = qobject_cast<QDateTimeEdit*>(control)) {
            const QDateTime dt = variant::DateTimeFromDate(value.toDate());
            if (!dt.isValid())
                return false;
            if (picker->dateTime() != dt)
                picker->setDateTime(dt);
        } else {
            return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void DetailScreen::Component(std::shared_ptr<rekamor::ZIDUDDataSourceSingle> record)
{
    EnsureLoaded();
    BusyScope busy(this);
    m_Obj = std::move(record);
    m_Copy = m_Obj ? m_Obj->CopyMe() : nullptr;
    LoadRecords();
}

void DetailScreen::LoadRecords()
{
    m_Loading = true;
    m_refused.clear();
    int32_t n = 0;
    try {
        if (!m_Obj)
            throw variant::VbError::make(variant::ErrObjectVariableNotSet);
        n = m_Obj->GetFieldCount();
    } catch (...) {
        m_Loading = false;
        ReportCaught(QStringLiteral("LoadRecords"), ModuleName());
        return;
    }
    for (int32_t i = 1; i <= n; ++i) {
        try {
            const QString name = m_Obj->GetFieldName(i);
            QWidget* control = FieldControl(StripSpecialChars(Variant(name)));
            if (!control)
                continue;
            ShowValue(control, m_Obj->GetData(i));
        } catch (...) {
            // A field that cannot be shown is skipped.
        }
    }
    Step([&] { LoadExtras(); });
    m_EnableAttributes = Attributes();
    SetEditMode(false);
    m_Loading = false;
}

void DetailScreen::SetEditMode(bool Dirty)
{
    if (Dirty) {
        m_EnableAttributes |= tbSave | tbCancel;
        m_EnableAttributes &= ~tbRefresh;
    } else {
        m_EnableAttributes &= ~(tbSave | tbCancel);
        m_EnableAttributes |= tbRefresh;
    }
    RefreshToolbar();
}

void DetailScreen::MakeLookup(QComboBox* box)
{
    if (!box || std::find(m_lookups.begin(), m_lookups.end(), box) != m_lookups.end())
        return;
    m_lookups.push_back(box);
}

bool DetailScreen::LookupValue(QComboBox* box, QString& value) const
{
    const QString typed = box->currentText().trimmed();
    if (typed.isEmpty()) {
        value.clear();
        return true;
    }
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).compare(typed, Qt::CaseInsensitive) == 0) {
            value = box->itemText(i);
            return true;
        }
    }
    // The value the record holds already stays, listed or not.
    try {
        const QString held = m_Obj->GetDataByName(box->objectName()).toString();
        if (held == box->currentText()) {
            value = held;
            return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

void DetailScreen::ShowRefusal(QWidget* control)
{
    const auto it = m_refused.find(control);
    if (it == m_refused.end())
        return;
    if (it->second.number == 0)
        ui::MsgBox(it->second.description, ui::vbExclamation + ui::vbOKOnly);
    else
        ReportError(it->second.number,
                    it->second.description + QStringLiteral(": ") + control->objectName() + QStringLiteral(" = ")
                        + ControlValue(control).toString(),
                    QStringLiteral("Save"), ModuleName());
    control->setFocus(Qt::OtherFocusReason);
    if (auto* box = qobject_cast<QComboBox*>(control); box && box->lineEdit())
        box->lineEdit()->selectAll();
}

void DetailScreen::FieldChanged(QWidget* control)
{
    if (m_Loading || !m_Obj)
        return;
    const QString name = control->objectName();
    const QString label = LabelOf(m_decl, name);
    const rekamor::FieldLabels labels([this](const QString& field) { return LabelOf(m_decl, field); });
    try {
        if (auto* box = qobject_cast<QComboBox*>(control);
            box && std::find(m_lookups.begin(), m_lookups.end(), box) != m_lookups.end()) {
            QString value;
            if (!LookupValue(box, value)) {
                m_refused[control] = Refusal{
                    0, QStringLiteral("%1: kode \"%2\" tidak terdaftar.\r\n"
                                      "Ketik atau pilih salah satu kode dari daftar %1, atau kosongkan isinya.")
                           .arg(label, box->currentText().trimmed())};
                SetEditMode(true);
                return;
            }
            m_Obj->SetDataByName(name, Variant(value));
            m_refused.erase(control);
            FieldTaken(name);
            SetEditMode(true);
            return;
        }
        // An amount box holds an amount as a clerk writes it, or says in words what it takes.
        if (auto* box = qobject_cast<MaskEdBox*>(control); box && !box->Value()) {
            m_refused[control] = Refusal{0, variant::AmountRefusal(label, box->Text())};
            SetEditMode(true);
            return;
        }
        m_Obj->SetDataByName(name, ControlValue(control));
        m_refused.erase(control);
        FieldTaken(name);
    } catch (const variant::VbError& e) {
        // The record refuses the value (no number, out of range): the box keeps what was
        // typed, never a cut version of it, and Save refuses until it is mended; an amount
        // beyond what its column holds is said in words naming the box.
        auto* box = qobject_cast<MaskEdBox*>(control);
        if (box && e.number() == variant::ErrOverflow && box->Value())
            m_refused[control] = Refusal{0, variant::AmountTooLarge(label, box->Value()->toDouble())};
        else if (e.number() == rekamor::ErrSaveRefused)   // the record's own words (a fraction of whole rupiah)
            m_refused[control] = Refusal{0, e.description()};
        else
            m_refused[control] = Refusal{e.number(), e.description()};
    } catch (const std::exception& e) {
        m_refused[control] = Refusal{variant::ErrTypeMismatch, QString::fromUtf8(e.what())};
    }
    SetEditMode(true);
}

void DetailScreen::FillField(const QString& name, const Variant& value)
{
    QWidget* control = FieldControl(name);
    if (!control)
        return;
    if (!qobject_cast<MaskEdBox*>(control) || m_Loading || !m_Obj) {
        ShowValue(control, value);
        return;
    }
    m_Loading = true;
    ShowValue(control, value);
    m_Loading = false;
    try {
        m_Obj->SetDataByName(name, value);
        m_refused.erase(control);
        FieldTaken(name);
    } catch (const variant::VbError& e) {
        m_refused[control] = Refusal{e.number(), e.description()};
    }
    SetEditMode(true);
}

void DetailScreen::FieldLeft(QWidget* control, bool toAnotherField)
{
    if (!m_Obj || qobject_cast<QCheckBox*>(control))
        return;
    // A lookup box that holds none of its codes says so at once and keeps the focus; any
    // other refused value waits for Save.
    if (m_refused.count(control)) {
        // Said once the focus change under way has ended, never in the middle of it.
        if (toAnotherField && m_refused[control].number == 0 && !m_refusalPending) {
            m_refusalPending = true;
            QTimer::singleShot(0, control, [this, control] {
                m_refusalPending = false;
                ShowRefusal(control);
            });
        }
        return;
    }
    // A password box keeps what was typed: the record never gives a password back.
    if (auto* box = qobject_cast<QLineEdit*>(control); box && box->echoMode() != QLineEdit::Normal)
        return;
    try {
        ShowValue(control, m_Obj->GetDataByName(control->objectName()));
    } catch (const std::exception&) {
    }
}

bool DetailScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ReadOnlyChange) {
        auto* control = qobject_cast<QWidget*>(watched->property(ControlProperty).value<QObject*>());
        if (control && control == watched)
            FollowReadOnly(control);
    }
    if (event->type() == QEvent::FocusOut) {
        auto* control = qobject_cast<QWidget*>(watched->property(ControlProperty).value<QObject*>());
        // Focus moving between the parts of one control (a combo's text and its list) is
        // not leaving the field.
        QWidget* now = QApplication::focusWidget();
        const bool stillInside = control && now && (now == control || control->isAncestorOf(now));
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (control && !stillInside)
            FieldLeft(control, reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason);
    }
    return ScreenBase::eventFilter(watched, event);
}

bool DetailScreen::Save()
{
    if (IsBusy() || !m_Obj)
        return false;
    BusyScope busy(this);
    const bool ok = SaveRecord();
    if (ok) {
        Reload();
        m_Copy = m_Obj->CopyMe();
        // The lists of the table show the record as stored, its row current.
        if (auto* record = dynamic_cast<automation::Dispatch*>(m_Obj.get()))
            Step([&] { ListScreen::RecordSaved(m_decl.className, *record); });
    }
    return ok;
}

void DetailScreen::Cancel()
{
    if (IsBusy() || !m_Copy)
        return;
    BusyScope busy(this);
    if (!MayDropChanges())
        return;
    m_Obj = m_Copy->CopyMe();
    Step([&] { CancelledTo(); });
    LoadRecords();
}

void DetailScreen::Refresh()
{
    if (IsBusy() || !m_Obj)
        return;
    BusyScope busy(this);
    Reload();
    // What Cancel goes back to is what the database holds now, never the older values.
    m_Copy = m_Obj->CopyMe();
}

void DetailScreen::Reload()
{
    // The record reloads itself by its key property; a key that is not stored leaves it
    // cleared, and the cleared record is shown.
    if (auto* record = dynamic_cast<automation::Dispatch*>(m_Obj.get())) {
        std::vector<Variant> loadArgs{record->GetProperty(m_decl.keyProperty), Variant(true)};
        if (!m_decl.keyWithProperty.isEmpty())
            loadArgs.push_back(record->GetProperty(m_decl.keyWithProperty));
        record->Invoke(QStringLiteral("Load"), loadArgs);
    }
    LoadRecords();
}

bool DetailScreen::SaveBeforeClose()
{
    bool saved = false;
    Step([&] { saved = m_Obj ? SaveRecord() : true; });
    return saved;
}

bool DetailScreen::SaveRecord()
{
    // A date still being typed is taken first, or refused with the focus left in its box.
    if (!DateBox::FinishTypingIn(this))
        return false;
    if (!m_refused.empty()) {
        ShowRefusal(m_refused.begin()->first);
        return false;
    }
    rekamor::LastRefusedField().clear();
    if (!AskBeforeSave())
        return false;
    {
        const rekamor::FieldLabels labels([this](const QString& field) { return LabelOf(m_decl, field); });
        if (m_Obj->Save())
            return true;
    }
    // A save rule of the record refused it, or a field that must be filled is empty: the
    // field named takes the focus.
    const QString refused = rekamor::LastRefusedField();
    if (!refused.isEmpty())
        if (QWidget* control = FieldControl(StripSpecialChars(Variant(refused))))
            control->setFocus(Qt::OtherFocusReason);
    return false;
}

void DetailScreen::resizeEvent(QResizeEvent* event)
{
    ScreenBase::resizeEvent(event);
    if (!isMinimized())
        CaptionBar1->setGeometry(0, CaptionBar1->y(), width(), CaptionBar1->height());
}
