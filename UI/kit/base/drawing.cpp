/*
 * Turns OLE colour values into red, green and blue, paints rectangles and one-pixel frames in
 * them, and keeps the edge style of a widget. Draw3DRect paints through FillSolidRect, which gets
 * its colour from OleColorToQColor and so from TranslateColor. System colours are read from the
 * application's palette at each call, so a changed palette counts from the next painting on. The
 * edge bits are kept in a dynamic property of the widget itself.
 */
#include "kit/base/drawing.h"

#include <QApplication>
#include <QColor>
#include <QFrame>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace {
const char* const ExStyleProperty = "salvoraExStyle";
}

int32_t BorderStyleBits(const QWidget* hWnd)
{
    // A widget that was never given an edge has no such property; the empty value reads as 0,
    // which means no edge.
    return hWnd ? hWnd->property(ExStyleProperty).toInt() : 0;
}

void SetBorderStyle(QWidget* hWnd, int Style)
{
    if (!hWnd)
        return;
    // Starts from the stored bits, so edges add up: style 0 gives 0x20000, style 1 after it
    // 0x20200, and -1 then clears both.
    int32_t bits = BorderStyleBits(hWnd);
    switch (Style) {
    case -1:
        bits &= ~(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE);
        break;
    case 0:
        bits |= WS_EX_STATICEDGE;
        break;
    case 1:
        bits |= WS_EX_CLIENTEDGE;
        break;
    default:
        return;
    }
    hWnd->setProperty(ExStyleProperty, bits);
    // Only a QFrame has a frame to restyle; any other widget just carries the bits for
    // BorderStyleBits to read.
    if (auto* frame = qobject_cast<QFrame*>(hWnd)) {
        const bool stat = bits & WS_EX_STATICEDGE;
        const bool client = bits & WS_EX_CLIENTEDGE;
        if (stat && client) {
            frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        } else if (client) {
            frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        } else if (stat) {
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            // A Panel is as thick as the line width, so the thin edge needs it set to one pixel.
            frame->setLineWidth(1);
        } else {
            frame->setFrameStyle(QFrame::NoFrame);
        }
    }
    hWnd->update();
}

namespace {

// The system colours by index, from the application's palette.
QColor SystemColour(int index, bool* known)
{
    const QPalette p = QApplication::palette();
    *known = true;
    // Index 25 and those above 30 have no entry; known tells the caller so, apart from the colour
    // returned.
    switch (index) {
    case 0: return p.color(QPalette::Window);                       // scroll bar
    case 1: return p.color(QPalette::Dark);                         // desktop
    case 2: case 27: return p.color(QPalette::Highlight);           // active caption
    case 3: case 28: return p.color(QPalette::Mid);                 // inactive caption
    case 4: return p.color(QPalette::Window);                       // menu
    case 5: return p.color(QPalette::Base);                         // window background
    case 6: return p.color(QPalette::Shadow);                       // window frame
    case 7: return p.color(QPalette::WindowText);                   // menu text
    case 8: return p.color(QPalette::Text);                         // window text
    case 9: return p.color(QPalette::HighlightedText);              // caption text
    case 10: case 11: return p.color(QPalette::Button);             // borders
    case 12: return p.color(QPalette::Mid);                         // application workspace
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);                      // button face
    case 16: return p.color(QPalette::Dark);                        // button shadow
    case 17: return p.color(QPalette::Disabled, QPalette::Text);    // grey text
    case 18: return p.color(QPalette::ButtonText);
    case 19: return p.color(QPalette::WindowText);                  // inactive caption text
    case 20: return p.color(QPalette::Light);                       // button highlight
    case 21: return p.color(QPalette::Shadow);                      // 3-D dark shadow
    case 22: return p.color(QPalette::Midlight);                    // 3-D light
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    case 26: return p.color(QPalette::Link);                        // hot light
    case 29: return p.color(QPalette::Highlight);                   // menu highlight
    case 30: return p.color(QPalette::Window);                      // menu bar
    default:
        *known = false;
        return QColor();
    }
}

} // namespace

int32_t TranslateColor(uint32_t OLEColor, int32_t)
{
    const uint32_t kind = OLEColor >> 24;
    // The top byte gives the kind. For 0x00 and 0x02 the low 24 bits already are the colour:
    // 0x020000FF gives 255, pure red.
    if (kind == 0x00 || kind == 0x02)
        return int32_t(OLEColor & 0xFFFFFF);
    // A system colour must have both middle bytes zero: 0x80000010 is index 16, while 0x80000110
    // falls through to -1.
    if (kind == 0x80 && (OLEColor & 0xFFFF00) == 0) {
        bool known = false;
        const QColor c = SystemColour(int(OLEColor & 0xFF), &known);
        if (known)
            return c.red() + 256 * c.green() + 65536 * c.blue();
    }
    return -1;
}

QColor OleColorToQColor(uint32_t OLEColor)
{
    const int32_t rgb = TranslateColor(OLEColor);
    // A real colour lies between 0 and 0xFFFFFF, so -1 cannot be mistaken for one.
    if (rgb == -1)
        return QColor();
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void FillSolidRect(QPainter* hDC, int x, int y, int cx, int cy, uint32_t clr)
{
    // A negative width or height runs from x + cx (or y + cy) up to x (or y), excluded.
    const QRect fill(std::min(x, x + cx), std::min(y, y + cy), std::abs(cx), std::abs(cy));
    // With x 100 and cx -1 the rectangle covers column 99 alone. A width or height of 0 paints
    // nothing.
    if (fill.isEmpty())
        return;
    hDC->fillRect(fill, OleColorToQColor(clr));
}

void Draw3DRect(QPainter* hDC, const QRect& rc, uint32_t clrTopLeft, uint32_t clrBottomRight)
{
    const int x = rc.left();
    const int y = rc.top();
    const int w = rc.width();
    const int h = rc.height();
    // The top and left strips stop one pixel short, which leaves the top right and bottom left
    // corners to the other colour. In a 10 by 5 rectangle at 0, 0 the top strip covers columns 0
    // to 8, and the right strip column 9 from row 0 to 4.
    FillSolidRect(hDC, x, y, w - 1, 1, clrTopLeft);
    FillSolidRect(hDC, x, y, 1, h - 1, clrTopLeft);
    FillSolidRect(hDC, x + w, y, -1, h, clrBottomRight);
    FillSolidRect(hDC, x, y + h, w, -1, clrBottomRight);
}
