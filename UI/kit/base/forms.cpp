/*
 * Tells whether a window of a given name is loaded by searching all the application's widgets.
 */
#include "kit/base/forms.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

bool IsFormLoaded(const QWidget* form)
{
    return form && IsFormLoaded(form->objectName());
}

bool IsFormLoaded(const QString& formName)
{
    if (formName.isEmpty())
        return false;
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != formName)
            continue;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            // A window not yet shown counts as loaded; only one hidden by an explicit call does
            // not.
            if (!sub->isHidden() || !sub->testAttribute(Qt::WA_WState_ExplicitShowHide))
                return true;
        } else if (w->isWindow() && (!w->isHidden() || !w->testAttribute(Qt::WA_WState_ExplicitShowHide))) {
            return true;
        }
    }
    return false;
}
