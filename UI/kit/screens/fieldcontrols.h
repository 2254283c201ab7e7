#pragma once
// The two input controls of the detail screens that Qt has no direct match for.

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QString>

// A text box with a display format: while it has the focus it shows and edits its text
// as typed; without the focus it shows the text through Format ("#,##0" shows 1234.5 as
// "1,235"). Text() is always the text as typed. Change is raised for every change of the
// text, typed or set, never for the switch between the two views.
class MaskEdBox : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdBox(QWidget* parent = nullptr);

    QString Text() const { return m_text; }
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
};

// A date picker: a date (and time of day) value shown in the short date form or in a
// given display format.
class DTPicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DTPicker(QWidget* parent = nullptr);
    void SetFormat(const QString& displayFormat);   // empty: the short date form
};
