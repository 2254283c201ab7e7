#pragma once
// Twips, the unit of the screens' layouts: 1440 per inch, so 15 per pixel at 96 dpi.

#include <QRect>

class QWidget;

namespace ui {

inline constexpr int TwipsPerPixelX = 15;
inline constexpr int TwipsPerPixelY = 15;

int TwipsToPixelsX(double twips);   // rounded to the nearest pixel
int TwipsToPixelsY(double twips);
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);

// A rectangle given in twips (left, top, width, height), in pixels.
QRect TwipsRect(double left, double top, double width, double height);
// Moves and sizes a widget from twips.
void PlaceWidget(QWidget* widget, double left, double top, double width, double height);

} // namespace ui
