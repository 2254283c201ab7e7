#pragma once
// The two input controls of the detail screens that Qt has no direct match for.

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QString>
#include <optional>

#include "variant/amount.h"
#include "variant/variant.h"

// A number box with a display format: it keeps every key typed, a text that is no amount
// held as typed so that it can be refused in words. While it has the focus it shows and
// edits its text as typed; without the focus it shows the amount read (ReadAmount) through its
// format, a fraction it holds shown too (AmountShown: "#,##0" shows 1234.5 as "1,234.50").
// Text() is always the text as typed, Value() the amount it holds, its fraction kept (a
// record whose column holds whole rupiah refuses it in words). Change is raised for every
// change of the text, typed or set, never for the switch between the two views.
class MaskEdBox : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdBox(QWidget* parent = nullptr);

    QString Text() const { return m_text; }
    // The amount the text holds (ReadAmount); nothing for a text that is no amount, the
    // empty text too.
    std::optional<variant::Variant> Value() const;
    // A box of a rate: it reads its text as a rate (ReadRate: "5%" is 0.05).
    void SetRate(bool rate) { m_rate = rate; }
    void SetText(const QString& text);
    QString Format() const { return m_format; }
    void SetFormat(const QString& format);
    // What the box shows without the focus.
    QString FormattedText() const;

signals:
    void Change();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showView(bool editing);
    QString m_text;
    QString m_format;
    bool m_editing = false;   // the box shows the text as typed
    bool m_rate = false;      // the box holds a rate (SetRate)
    int m_cursor = 0;         // where the cursor was in that text when the focus left
};

// A date box that takes a date typed as a whole, in the month/day/year form ("6/3/2024"
// is 3 June 2024; a two-digit year as the runtime reads it), however the box was entered:
// by Tab, by a click anywhere in it, or with all of it selected. The typed text shows as
// typed and becomes the date once it reads as one; what never reads as a date is refused
// with a message when the box is left, and the box shows its date again. A date box holds
// days: a date typed or picked is that day at midnight (Value), the value for no date
// stays as it is. Tab and Shift+Tab leave the box, the arrow keys move between the parts
// of the date, Escape drops what was typed and does what it does in any box of the window.
// The value for no date shows as an empty box. A box that shows a time alone takes a time
// typed the same way, in the 24-hour clock or the 12-hour one ("17:00", "5:00 PM" is
// 17:00 whichever clock the box shows), wherever its cursor was, and keeps its date; Tab
// leaves it too. The text is judged whole: every character typed goes into it, so a stray
// letter anywhere ("4:30 XM", "7:3O") makes it no time, and while it is none the box holds
// the value it held before the typing; no key ends the typing with the part before it read.
// A text refused, emptied or dropped by Escape leaves the box at the value it held before
// the typing. A box showing a date and a time keeps the usual editing by sections.
class DateBox : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    // Whether a typed text is being collected.
    bool Typing() const { return m_typing; }
    // The value to store: the date at midnight in a date box, the date and time as shown in
    // a box that shows a time, the value for no date as it is; invalid for no value (SetNone).
    QDateTime Value() const;
    // Ends a typed text: takes it when it is a date, else says so and shows the date held
    // again. False after the message.
    bool finishTyping();
    // Ends the typing in every date box of a window before a command reads their values:
    // false, the focus left in the box, when one refused its text.
    static bool FinishTypingIn(QWidget* window);
    // No value at all (a time nobody typed): the box shows empty and its Value is invalid
    // until a time or date is typed or put in. Delete on a box that shows a time alone
    // empties it too (the record says whether it may stay so).
    void SetNone();
    bool IsNone() const { return m_none; }
    // Puts a value in (the record shown): the box holds and shows it.
    void SetValue(const QDateTime& value);

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QString textFromDateTime(const QDateTime& dateTime) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool takesTypedDates() const;
    bool takesTypedTimes() const;
    bool takesTyping() const;
    bool typesPart(QChar c) const;
    void type(const QString& typed);
    void showTyped();
    void openCalendar();
    void take(const QDate& date);   // the date typed, the time of day kept
    void takeTime(const QTime& time);   // the time typed, the date kept
    void showDate();
    void endTyping();
    void restoreHeld();   // back to the value held when the typing began
    void noneAfterTyping();
    void takenAfterNone(const QDateTime& at);
    bool m_typing = false;
    bool m_complete = false;   // what was typed is a whole date, taken
    bool m_taking = false;     // the box takes a typed date (not one put in from outside)
    QString m_typed;
    QDateTime m_held;   // the value when the typing began
    bool m_none = false;       // no value (SetNone)
    bool m_heldNone = false;   // the box held no value when the typing began
};

// A date picker: a date (and time of day) value shown in the short date form or in a
// given display format. Its calendar opens on the month shown, or on today's month when
// the value is no date at all (a new record's).
class DTPicker : public DateBox {
    Q_OBJECT
public:
    explicit DTPicker(QWidget* parent = nullptr);
    void SetFormat(const QString& displayFormat);   // empty: the short date form

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
