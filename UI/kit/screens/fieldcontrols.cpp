#include "kit/screens/fieldcontrols.h"

#include "variant/variant.h"

#include <QSignalBlocker>

MaskEdBox::MaskEdBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (typed == m_text)
            return;
        m_text = typed;
        emit Change();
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
    QLineEdit::setText(editing ? m_text : FormattedText());
}

void MaskEdBox::focusInEvent(QFocusEvent* event)
{
    showView(true);
    QLineEdit::focusInEvent(event);
    selectAll();
}

void MaskEdBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showView(false);
}

DTPicker::DTPicker(QWidget* parent) : QDateTimeEdit(parent)
{
    setMinimumDateTime(QDateTime(QDate(100, 1, 1), QTime(0, 0)));
    setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    setCalendarPopup(true);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    SetFormat(QString());
}

void DTPicker::SetFormat(const QString& displayFormat)
{
    // The short date form of the regional settings the programs assume (United States).
    setDisplayFormat(displayFormat.isEmpty() ? QStringLiteral("M/d/yyyy") : displayFormat);
}
