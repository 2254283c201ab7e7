/*
 * Converts between twips and pixels and places widgets by the result; whole pixels survive the
 * trip to twips and back.
 */
#include "ui/twips.h"

#include <QWidget>
#include <cmath>

namespace ui {

int TwipsToPixelsX(double twips) { return int(std::lround(twips / TwipsPerPixelX)); }
int TwipsToPixelsY(double twips) { return int(std::lround(twips / TwipsPerPixelY)); }
int PixelsToTwipsX(int pixels) { return pixels * TwipsPerPixelX; }
int PixelsToTwipsY(int pixels) { return pixels * TwipsPerPixelY; }

QRect TwipsRect(double left, double top, double width, double height)
{
    // Each value is rounded alone: left 7 and width 7 both give 0, though 14 gives 1.
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

void PlaceWidget(QWidget* widget, double left, double top, double width, double height)
{
    if (widget)
        widget->setGeometry(TwipsRect(left, top, width, height));
}

} // namespace ui
