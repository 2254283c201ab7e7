#include "kit/base/frame.h"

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
