#include "kit/base/frame.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
std::function<ScreenFrame*()>& Source()
{
    static std::function<ScreenFrame*()> source;
    return source;
}
} // namespace

ScreenFrame* MainFrame()
{
    return Source() ? Source()() : nullptr;
}

void SetMainFrameSource(std::function<ScreenFrame*()> source)
{
    Source() = std::move(source);
}

bool BehindAnother(const QWidget* form)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    return sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub;
}
