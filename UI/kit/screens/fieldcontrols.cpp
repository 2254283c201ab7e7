#include "kit/screens/fieldcontrols.h"

#include "ui/msgbox.h"
#include "variant/variant.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace {
// The day of the value for no date.
const QDate kNoDay(1899, 12, 30);
} // namespace

MaskEdBox::MaskEdBox(QWidget* parent) : QLineEdit(parent)
{
    // A number box: a key that can be no part of a number (a letter) types nothing.
    static const QRegularExpression numberCharacters(QStringLiteral("[-+0-9.,\\s]*"));
    setValidator(new QRegularExpressionValidator(numberCharacters, this));
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (typed == m_text)
            return;
        m_text = typed;
        emit Change();
    });
    // Where the cursor is in the text as typed, kept while the box has the focus: the
    // screen may show the stored value before the box hears that the focus left.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        if (m_editing && hasFocus())
            m_cursor = now;
    });
}

void MaskEdBox::SetText(const QString& text)
{
    if (text == m_text && (hasFocus() ? QLineEdit::text() == text : QLineEdit::text() == FormattedText()))
        return;
    const bool changed = text != m_text;
    m_text = text;
    showView(hasFocus());
    if (changed)
        emit Change();
}

void MaskEdBox::SetFormat(const QString& format)
{
    m_format = format;
    showView(hasFocus());
}

QString MaskEdBox::FormattedText() const
{
    if (m_format.isEmpty() || m_text.isEmpty())
        return m_text;
    try {
        const variant::Variant v(m_text);
        if (!variant::IsNumeric(v))
            return m_text;
        return variant::Format(variant::Variant(v.toDouble()), m_format);
    } catch (const std::exception&) {
        return m_text;
    }
}

void MaskEdBox::showView(bool editing)
{
    const QSignalBlocker block(this);
    m_editing = editing;
    QLineEdit::setText(editing ? m_text : FormattedText());
}

void MaskEdBox::focusInEvent(QFocusEvent* event)
{
    showView(true);
    QLineEdit::focusInEvent(event);
    // The focus coming back to the window (or from a popup) finds the cursor where it was
    // left; a box entered anew has its number selected, ready to be typed over.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        setCursorPosition(m_cursor);
    else
        selectAll();
}

void MaskEdBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showView(false);
}

DateBox::DateBox(QWidget* parent) : QDateTimeEdit(parent)
{
    setMinimumDateTime(QDateTime(QDate(100, 1, 1), QTime(0, 0)));
    setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    // A date put in from outside (the record shown again) ends what was being typed.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_taking)
            endTyping();
    });
}

void DateBox::endTyping()
{
    m_typing = false;
    m_complete = false;
    m_typed.clear();
}

bool DateBox::takesTypedDates() const
{
    const QDateTimeEdit::Sections shown = displayedSections();
    return (shown & QDateTimeEdit::DateSections_Mask) && !(shown & QDateTimeEdit::TimeSections_Mask);
}

void DateBox::type(const QString& typed)
{
    m_typing = true;
    m_complete = false;
    m_typed = typed;
    lineEdit()->setText(m_typed);
    lineEdit()->setCursorPosition(int(m_typed.size()));
    // A whole date with its four-digit year takes effect at once.
    static const QRegularExpression whole(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = whole.match(m_typed);
    if (!m.hasMatch())
        return;
    const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!date.isValid() || date < minimumDate() || date > maximumDate())
        return;
    take(date);
    m_complete = true;
    lineEdit()->setText(m_typed);
    lineEdit()->setCursorPosition(int(m_typed.size()));
}

void DateBox::take(const QDate& date)
{
    // A date box holds days: a typed date is its day from midnight, whatever time of day
    // the value held (noon for no date, or a date stored with a time).
    const QDateTime day(date, QTime(0, 0));
    if (day == dateTime())
        return;
    m_taking = true;
    setDateTime(day);
    m_taking = false;
}

QDateTime DateBox::Value() const
{
    const QDateTime shown = dateTime();
    // A date box's value is its day at midnight; the value for no date stays as it is.
    if (!takesTypedDates() || shown.date() == kNoDay)
        return shown;
    return QDateTime(shown.date(), QTime(0, 0));
}

QString DateBox::textFromDateTime(const QDateTime& dateTime) const
{
    // The value for no date (on 30 December 1899) shows as an empty box.
    if (takesTypedDates() && dateTime.date() == kNoDay)
        return QString();
    return QDateTimeEdit::textFromDateTime(dateTime);
}

bool DateBox::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab go on to the next or previous field, not to the next part of the
    // date (the arrow keys move between the parts).
    if (takesTypedDates())
        return QWidget::focusNextPrevChild(next);
    return QDateTimeEdit::focusNextPrevChild(next);
}

bool DateBox::finishTyping()
{
    if (!m_typing)
        return true;
    const QString typed = m_typed.trimmed();
    endTyping();
    bool ok = typed.isEmpty();
    if (!ok) {
        try {
            const QDateTime read = variant::DateTimeFromDate(variant::Variant(typed).toDate());
            if (read.isValid() && read.date() >= minimumDate() && read.date() <= maximumDate()) {
                take(read.date());
                ok = true;
            }
        } catch (const std::exception&) {
        }
    }
    showDate();
    if (!ok)
        ui::MsgBox(QStringLiteral("Tanggal tidak valid: ") + typed
                       + QStringLiteral("\r\nKetik tanggal sebagai bulan/hari/tahun, misalnya 6/3/2024."),
                   ui::vbExclamation | ui::vbOKOnly);
    return ok;
}

void DateBox::showDate()
{
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (takesTypedDates() && plain) {
        if (text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('/'))) {
            // After a whole date, typing starts the next one.
            type((m_typing && !m_complete ? m_typed : QString()) + text);
            event->accept();
            return;
        }
        if (m_typing && event->key() == Qt::Key_Backspace) {
            type(m_typed.left(m_typed.size() - 1));
            event->accept();
            return;
        }
        if (m_typing && event->key() == Qt::Key_Escape) {
            endTyping();
            showDate();
            event->accept();
            return;
        }
    }
    if (m_typing && !finishTyping() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

bool DateBox::event(QEvent* event)
{
    // Escape drops what was typed, then does what it does in any box of the window (a
    // detail screen's Cancel).
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (m_typing) {
            endTyping();
            showDate();
        }
        event->ignore();
        return false;
    }
    return QDateTimeEdit::event(event);
}

void DateBox::focusInEvent(QFocusEvent* event)
{
    endTyping();
    // An empty box has no part of a date to select.
    if (lineEdit()->text().isEmpty())
        QAbstractSpinBox::focusInEvent(event);
    else
        QDateTimeEdit::focusInEvent(event);
}

void DateBox::focusOutEvent(QFocusEvent* event)
{
    finishTyping();
    QDateTimeEdit::focusOutEvent(event);
}

DTPicker::DTPicker(QWidget* parent) : DateBox(parent)
{
    setCalendarPopup(true);
    calendarWidget()->installEventFilter(this);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    SetFormat(QString());
}

bool DTPicker::eventFilter(QObject* watched, QEvent* event)
{
    // The value for no date (and a time alone) lies on 30 December 1899: a calendar there
    // helps nobody, so it opens on today's month.
    if (watched == calendarWidget() && event->type() == QEvent::Show && dateTime().date() <= QDate(1899, 12, 30)) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return DateBox::eventFilter(watched, event);
}

void DTPicker::SetFormat(const QString& displayFormat)
{
    // The short date form of the regional settings the programs assume (United States).
    setDisplayFormat(displayFormat.isEmpty() ? QStringLiteral("M/d/yyyy") : displayFormat);
}
