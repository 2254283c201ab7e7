#include "kit/screens/fieldcontrols.h"

#include "ui/msgbox.h"
#include "variant/variant.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

#include <optional>
#include <utility>

namespace {
// The day of the value for no date.
const QDate kNoDay(1899, 12, 30);

// Ctrl+PgUp and Ctrl+PgDn are the window's (turning its pages), never a step of a date.
bool TurnsPages(const QKeyEvent* key)
{
    return (key->modifiers() & Qt::ControlModifier) && (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown);
}
// A time of day typed as hours and minutes, seconds when given, in the 24-hour clock or
// the 12-hour clock with AM or PM ("17:00", "5:00 PM", "8:30:15"), whatever clock the box
// shows; nothing for any other text.
std::optional<QTime> ReadTime(const QString& typed)
{
    static const QRegularExpression time(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm]?)?\\s*$"));
    const QRegularExpressionMatch m = time.match(typed);
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString half = m.captured(4).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (half.startsWith(QLatin1Char('P')) ? 12 : 0);
    }
    const QTime read(hour, minute, second);
    if (!read.isValid())
        return std::nullopt;
    return read;
}

// Whether a typed time has every part its box shows: hours, minutes, the seconds where
// shown and the half of the day where shown (a box of the 24-hour clock takes it too).
bool WholeTime(const QString& typed, QDateTimeEdit::Sections shown)
{
    const QStringList parts = typed.split(QLatin1Char(':'));
    const int wanted = (shown & QDateTimeEdit::SecondSection) ? 3 : 2;
    const bool half = typed.contains(QLatin1Char('m'), Qt::CaseInsensitive);
    const QString last = parts.back().trimmed().left(2);
    return parts.size() == wanted && last.size() == 2 && last[1].isDigit()
           && (!(shown & QDateTimeEdit::AmPmSection) || half);
}

} // namespace

MaskEdBox::MaskEdBox(QWidget* parent) : QLineEdit(parent)
{
    // Every key typed stays in the text: a letter is no part of an amount, and the text holding
    // it is refused in words (AmountRefusal), never read with the letter dropped.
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

std::optional<variant::Variant> MaskEdBox::Value() const
{
    if (const std::optional<double> amount = m_rate ? variant::ReadRate(m_text) : variant::ReadAmount(m_text))
        return variant::Variant(*amount);
    return std::nullopt;
}

QString MaskEdBox::FormattedText() const
{
    if (m_format.isEmpty() || m_text.isEmpty())
        return m_text;
    try {
        const std::optional<double> amount = m_rate ? variant::ReadRate(m_text) : variant::ReadAmount(m_text);
        if (!amount)
            return m_text;
        return variant::AmountShown(*amount, m_format);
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
    // A date put in from outside, or stepped by an arrow key, ends what was being typed and
    // is the box's value (an empty box holds it from then on).
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_taking)
            return;
        endTyping();
        if (std::exchange(m_none, false))
            showDate();
    });
}

void DateBox::SetNone()
{
    endTyping();
    m_none = true;
    // Under the empty box lies the day of the value for no date: a time typed there is a
    // time of day alone.
    {
        const QSignalBlocker quiet(this);
        setDateTime(QDateTime(kNoDay, QTime(0, 0)));
    }
    showDate();
}

void DateBox::SetValue(const QDateTime& value)
{
    const bool wasNone = std::exchange(m_none, false);
    if (value != dateTime())
        setDateTime(value);
    else if (wasNone)
        showDate();
}

void DateBox::noneAfterTyping()
{
    // The box that held no value before the typing holds none again; whoever follows the
    // box hears it.
    if (m_none)
        return;
    m_none = true;
    m_taking = true;
    emit dateTimeChanged(dateTime());
    m_taking = false;
}

void DateBox::takenAfterNone(const QDateTime& at)
{
    // A value typed into an empty box is the box's value even where it equals the value
    // hidden under it (a 12:00 typed): whoever follows the box hears it.
    if (!std::exchange(m_none, false))
        return;
    if (at == dateTime()) {
        m_taking = true;
        emit dateTimeChanged(at);
        m_taking = false;
    }
}

void DateBox::restoreHeld()
{
    if (m_heldNone)
        noneAfterTyping();
    if (!m_held.isValid() || m_held == dateTime())
        return;
    m_taking = true;
    setDateTime(m_held);
    m_taking = false;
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

bool DateBox::takesTypedTimes() const
{
    const QDateTimeEdit::Sections shown = displayedSections();
    return (shown & QDateTimeEdit::TimeSections_Mask) && !(shown & QDateTimeEdit::DateSections_Mask);
}

bool DateBox::takesTyping() const
{
    return !isReadOnly() && (takesTypedDates() || takesTypedTimes());
}

// A character typed into this box: every printable one goes into the text typed, which
// is judged whole ("4:30 XM" is no time, never the 4:30 before its stray letter). A blank
// before anything was typed is no start of one.
bool DateBox::typesPart(QChar c) const
{
    return c.isPrint() && (m_typing || !c.isSpace());
}

void DateBox::showTyped()
{
    // The editor under the box must not read a part typed as a date of its own: it would
    // move a day the month lacks to the month's last ("2/31" to "2/28"). Neither its text
    // signal nor its check of the text runs.
    const QSignalBlocker block(lineEdit());
    const QValidator* check = lineEdit()->validator();
    lineEdit()->setValidator(nullptr);
    lineEdit()->setText(m_typed);
    lineEdit()->setCursorPosition(int(m_typed.size()));
    lineEdit()->setValidator(check);
}

void DateBox::type(const QString& typed)
{
    m_typing = true;
    m_complete = false;
    m_typed = typed;
    showTyped();
    if (takesTypedTimes()) {
        // A time takes effect as soon as it reads as one; a whole one ends the typing. While
        // the text is no time the box holds the time it held before the typing.
        const std::optional<QTime> read = ReadTime(m_typed);
        if (!read) {
            restoreHeld();
            return;
        }
        takeTime(*read);
        m_complete = WholeTime(m_typed, displayedSections());
        showTyped();
        return;
    }
    // A whole date with its four-digit year takes effect at once.
    static const QRegularExpression whole(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = whole.match(m_typed);
    const QDate date = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt()) : QDate();
    if (!date.isValid() || date < minimumDate() || date > maximumDate()) {
        restoreHeld();
        return;
    }
    take(date);
    m_complete = true;
    showTyped();
}

void DateBox::take(const QDate& date)
{
    // A date box holds days: a typed date is its day from midnight, whatever time of day
    // the value held (noon for no date, or a date stored with a time).
    const QDateTime day(date, QTime(0, 0));
    takenAfterNone(day);
    if (day == dateTime())
        return;
    m_taking = true;
    setDateTime(day);
    m_taking = false;
}

void DateBox::takeTime(const QTime& time)
{
    const QDateTime at(date(), time);
    takenAfterNone(at);
    if (at == dateTime())
        return;
    m_taking = true;
    setDateTime(at);
    m_taking = false;
}

QDateTime DateBox::Value() const
{
    if (m_none)
        return QDateTime();
    const QDateTime shown = dateTime();
    // A date box's value is its day at midnight; the value for no date stays as it is.
    if (!takesTypedDates() || shown.date() == kNoDay)
        return shown;
    return QDateTime(shown.date(), QTime(0, 0));
}

QString DateBox::textFromDateTime(const QDateTime& dateTime) const
{
    // No value, and the value for no date (on 30 December 1899) in a date box, show as an
    // empty box.
    if (m_none || (takesTypedDates() && dateTime.date() == kNoDay))
        return QString();
    return QDateTimeEdit::textFromDateTime(dateTime);
}

bool DateBox::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab go on to the next or previous field, not to the next part of the
    // date or time (the arrow keys move between the parts); a typed text that is no date
    // or time keeps the focus here to be mended.
    if (takesTyping())
        return !finishTyping() || QWidget::focusNextPrevChild(next);
    return QDateTimeEdit::focusNextPrevChild(next);
}

bool DateBox::finishTyping()
{
    if (!m_typing)
        return true;
    const QString typed = m_typed.trimmed();
    endTyping();
    bool ok = typed.isEmpty();
    if (takesTypedTimes()) {
        const std::optional<QTime> read = ReadTime(typed);
        if (read)
            takeTime(*read);
        else
            restoreHeld();   // a part read on the way (the "13:30" of "13:30 PM") is not kept
        showDate();
        if (!ok && !read)
            ui::MsgBox(QStringLiteral("Jam tidak valid: ") + typed
                           + QStringLiteral("\r\nKetik jam sebagai jam:menit, misalnya 17:00 atau 5:00 PM."),
                       ui::vbExclamation | ui::vbOKOnly);
        return ok || read;
    }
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
    if (!ok || typed.isEmpty())
        restoreHeld();
    showDate();
    if (!ok)
        ui::MsgBox(QStringLiteral("Tanggal tidak valid: ") + typed
                       + QStringLiteral("\r\nKetik tanggal sebagai bulan/hari/tahun, misalnya 6/3/2024."),
                   ui::vbExclamation | ui::vbOKOnly);
    return ok;
}

bool DateBox::FinishTypingIn(QWidget* window)
{
    for (DateBox* box : window->findChildren<DateBox*>())
        if (!box->finishTyping()) {
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
    return true;
}

void DateBox::showDate()
{
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void DateBox::openCalendar()
{
    // The calendar opens as a click on the box's arrow opens it.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    mousePressEvent(&press);
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // F4 and Alt+Down open the calendar (a box without one does nothing); they never step
    // the date shown.
    const bool alt = (event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier);
    if ((event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)
        || (alt && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up))) {
        event->accept();
        if (finishTyping() && calendarPopup() && !isReadOnly())
            openCalendar();
        return;
    }
    if (TurnsPages(event)) {
        event->ignore();
        return;
    }
    if (takesTyping() && plain) {
        if (text.size() == 1 && typesPart(text[0])) {
            // After a whole date or time, a digit starts the next one.
            const bool again = m_complete && text[0].isDigit();
            if (!m_typing || again) {
                m_held = dateTime();
                m_heldNone = m_none;
            }
            type((m_typing && !again ? m_typed : QString()) + text);
            event->accept();
            return;
        }
        if (m_typing && event->key() == Qt::Key_Backspace) {
            type(m_typed.left(m_typed.size() - 1));
            event->accept();
            return;
        }
        // Delete on a time box empties it: no time.
        if (!m_typing && takesTypedTimes() && event->key() == Qt::Key_Delete && !m_none) {
            SetNone();
            m_taking = true;
            emit dateTimeChanged(dateTime());
            m_taking = false;
            event->accept();
            return;
        }
        if (m_typing && event->key() == Qt::Key_Escape) {
            restoreHeld();
            endTyping();
            showDate();
            event->accept();
            return;
        }
    }
    // A modifier pressed alone (the Ctrl of Ctrl+S, say) ends nothing yet.
    static const QList<int> modifierKeys{Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt, Qt::Key_AltGr, Qt::Key_Meta};
    if (m_typing && modifierKeys.contains(event->key())) {
        event->accept();
        return;
    }
    if (m_typing && !finishTyping() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

bool DateBox::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && TurnsPages(static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return false;
    }
    // Escape drops what was typed, then does what it does in any box of the window (a
    // detail screen's Cancel).
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (m_typing) {
            restoreHeld();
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
    // A click elsewhere after a text that is no date brings the focus back here, as Tab
    // would have kept it.
    if (!finishTyping() && event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && isEnabled())
                setFocus(Qt::OtherFocusReason);
        });
    QDateTimeEdit::focusOutEvent(event);
}

DTPicker::DTPicker(QWidget* parent) : DateBox(parent)
{
    setCalendarPopup(true);
    calendarWidget()->installEventFilter(this);
    calendarWidget()->window()->installEventFilter(this);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    SetFormat(QString());
}

bool DTPicker::eventFilter(QObject* watched, QEvent* event)
{
    QCalendarWidget* calendar = calendarWidget();   // none while only a time is shown
    if (!calendar || (watched != calendar && watched != calendar->window()))
        return DateBox::eventFilter(watched, event);
    // Escape in the open calendar closes it, leaving the date: it is not the screen's Cancel.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    // The value for no date (and a time alone) lies on 30 December 1899: a calendar there
    // helps nobody, so it opens on today's month.
    if (watched == calendar && event->type() == QEvent::Show && dateTime().date() <= kNoDay) {
        const QDate today = QDate::currentDate();
        calendar->setCurrentPage(today.year(), today.month());
    }
    return DateBox::eventFilter(watched, event);
}

void DTPicker::SetFormat(const QString& displayFormat)
{
    // The short date form of the regional settings the programs assume (United States).
    setDisplayFormat(displayFormat.isEmpty() ? QStringLiteral("M/d/yyyy") : displayFormat);
}
