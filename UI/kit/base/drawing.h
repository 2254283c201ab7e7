#pragma once
// Colours and edges as the painted controls and the screens give them: OLE colours (plain
// or a system colour), a window's edge style, filled rectangles and one-pixel 3-D frames.

#include <cstdint>

class QColor;
class QPainter;
class QRect;
class QWidget;

// The edge of a window: -1 none, 0 a thin static edge, 1 a sunken client edge; any
// other style changes nothing. Edges already set stay set (0 and 1 add to each other).
void SetBorderStyle(QWidget* hWnd, int Style);
inline constexpr int32_t WS_EX_STATICEDGE = 0x20000;
inline constexpr int32_t WS_EX_CLIENTEDGE = 0x200;
// The edge bits a window carries after SetBorderStyle.
int32_t BorderStyleBits(const QWidget* hWnd);

// Colours are red + 256 * green + 65536 * blue, or with the top bit set a system colour
// whose index is the low byte (0x80000008 window text, 0x80000005 window background ...).
// TranslateColor answers the plain colour, or -1 for a value that is not a colour.
int32_t TranslateColor(uint32_t OLEColor, int32_t hPal = 0);
// The same as a QColor (an invalid QColor for -1).
QColor OleColorToQColor(uint32_t OLEColor);

// Fills x, y, cx, cy (a negative cx or cy fills to the left of x or above y).
void FillSolidRect(QPainter* hDC, int x, int y, int cx, int cy, uint32_t clr);
// A one-pixel frame just inside the rectangle: top and left edges in clrTopLeft, right
// and bottom edges in clrBottomRight.
void Draw3DRect(QPainter* hDC, const QRect& rc, uint32_t clrTopLeft, uint32_t clrBottomRight);
