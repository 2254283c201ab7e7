/*
 * Gives the forms their captions, code lists, window dragging and employee pickers. A picker is
 * kept in a pointer the caller holds: each request replaces the previous picker, then wires the
 * new one to its target field before showing it.
 */
#include "widgets.h"

#include "ado/recordset.h"
#include "common.h"
#include "errors.h"
#include "fields.h"
#include "selekta.h"

#include <QComboBox>
#include <QMouseEvent>

namespace pindalo {

QLabel* Caption(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    ui::PlaceWidget(l, left, top, width, height);
    return l;
}

void FillCodeList(QComboBox* box, const QString& sql)
{
    const QString all = QStringLiteral("<ALL>");
    // The box should arrive empty: nothing is cleared here, and index 0 below is this entry only
    // then.
    box->addItem(all, all);
    ado::Recordset rs;
    rs.Open(sql, Db(), ado::adOpenStatic, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        box->addItem(FieldText(rs[1].Value()), FieldText(rs[0].Value()));
    rs.Close();
    box->setCurrentIndex(0);
}

// The label is the parent, so the filter is destroyed with it.
DragByLabel::DragByLabel(QLabel* label) : QObject(label), m_label(label)
{
    label->setCursor(Qt::SizeAllCursor);
    label->installEventFilter(this);
}

bool DragByLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_label)
        return false;
    // Only a mouse event is one; every other kind passes by uncast.
    if (event->type() == QEvent::MouseButtonPress) {
        m_dragging = true;
        m_start = static_cast<QMouseEvent*>(event)->position().toPoint();
    } else if (event->type() == QEvent::MouseMove && m_dragging) {
        QWidget* window = m_label->window();
        // Positions are relative to the label, which moves along. Pressed at (10,5) and now at
        // (14,8), the window shifts by (4,3), putting the cursor back at (10,5); m_start therefore
        // stays unchanged.
        window->move(window->pos() + static_cast<QMouseEvent*>(event)->position().toPoint() - m_start);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_dragging = false;
    }
    // False lets the label still handle the event itself.
    return false;
}

Selekta* NewPicker(QObject* owner, Selekta*& holder, const QString& sql)
{
    // The holder must be null or point to a live picker; deleting that one also drops its
    // connections.
    delete holder;
    holder = new Selekta(owner);
    if (TerminalConnection())
        holder->ConnectionString = TerminalConnection()->ConnectionString();
    holder->SQL = sql;
    return holder;
}

void PickEmployeeInto(QObject* owner, Selekta*& holder, QLineEdit* target, const QString& sql)
{
    Selekta* picker = NewPicker(owner, holder, sql);
    // The anchor is matched by object name, so the target needs a distinct one.
    QObject::connect(picker, &Selekta::AfterListClose, owner, [picker, target](QWidget* anchor, const QHash<QString, QString>& values) {
        if (picker->Selected() && anchor && anchor->objectName() == target->objectName())
            target->setText(values.value(QStringLiteral("NIP")));
    });
    try {
        picker->ShowList(target, -1, -1);
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
}

} // namespace pindalo
