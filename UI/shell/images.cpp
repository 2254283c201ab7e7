/*
 * Makes the main window's toolbar and menu pictures in code, so that no image files are needed. A
 * drawing function paints on a 16 by 16 unit grid, Drawn turns the result into an icon, and
 * MainImageList files each icon under a text key. One picture comes from the current widget style
 * instead. Pixmaps and styles need the application object, so it must exist before these functions
 * are called. ProgramIcon uses the same grid at twice the size.
 */
#include "shell/images.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <functional>

namespace {

// Gives the drawing function a cleared, antialiased pixmap and scales its 16-unit grid to the size
// asked: for 32 the factor is 2, so a point at 15.5 lands on pixel 31. Outlines mostly lie on half
// units because a pen one unit wide centred on 1.5 fills exactly one pixel column and stays sharp.
QIcon Drawn(const std::function<void(QPainter&)>& draw, int size = 16)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (size != 16)
        p.scale(size / 16.0, size / 16.0);
    draw(p);
    // Painting has to end before the pixmap is copied into the icon.
    p.end();
    return QIcon(pm);
}

// The picture is taken from the style in force at the call, so a later change of style does not
// reach an icon already made.
QIcon Standard(QStyle::StandardPixmap sp)
{
    return QApplication::style()->standardIcon(sp);
}

// A sheet of paper with a folded corner.
void Sheet(QPainter& p, const QColor& fill)
{
    // The slanted side from (10.5, 1.5) to (13.5, 4.5) cuts the corner off; the two lines drawn
    // last close the fold. The painter keeps the grey pen, so callers set their own before adding
    // marks.
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10.5, 1.5);
    page.lineTo(13.5, 4.5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(fill);
    p.drawPath(page);
    p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
    p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
}

// Both the "Open" and the "Menu" pictures use this with the same yellow, so a change here alters
// the two alike.
void Folder(QPainter& p, const QColor& fill)
{
    p.setPen(QPen(QColor(120, 90, 20), 1));
    p.setBrush(fill);
    QPainterPath path;
    path.moveTo(1.5, 3.5);
    path.lineTo(6.5, 3.5);
    path.lineTo(8, 5);
    path.lineTo(14.5, 5);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    p.drawPath(path);
}

} // namespace

ImageList MainImageList()
{
    ImageList images;
    images.Add(QStringLiteral("New"), Drawn([](QPainter& p) {
        Sheet(p, Qt::white);
        p.setPen(QPen(QColor(230, 160, 0), 1.5));
        p.drawLine(QPointF(11, 8), QPointF(11, 14));
        p.drawLine(QPointF(8, 11), QPointF(14, 11));
    }));
    images.Add(QStringLiteral("Main"), Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(40, 60, 120), 1));
        p.setBrush(QColor(230, 236, 250));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(90, 120, 190));
        p.drawRect(QRectF(1.5, 2.5, 4, 11));
        p.setPen(QPen(QColor(40, 60, 120), 1));
        // Gives three text lines, at 5.5, 8.5 and 11.5, to the right of the pane.
        for (int y = 5; y <= 11; y += 3)
            p.drawLine(QPointF(7.5, y + 0.5), QPointF(12.5, y + 0.5));
    }));
    images.Add(QStringLiteral("DeleteRow"), Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(80, 80, 80), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 4.5, 13, 7));
        p.setPen(QPen(QColor(200, 30, 30), 2));
        p.drawLine(QPointF(5, 6), QPointF(11, 10));
        p.drawLine(QPointF(11, 6), QPointF(5, 10));
    }));
    images.Add(QStringLiteral("Help"), Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(30, 60, 140), 1));
        p.setBrush(QColor(70, 120, 210));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        QFont f;
        // Sized in pixels rather than points, so that the sign fits the disc whatever the screen's
        // resolution.
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    }));
    images.Add(QStringLiteral("Open"), Drawn([](QPainter& p) { Folder(p, QColor(250, 215, 100)); }));
    images.Add(QStringLiteral("Refresh"), Standard(QStyle::SP_BrowserReload));
    images.Add(QStringLiteral("Form"), Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(245, 245, 245));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(QColor(70, 110, 190));
        p.drawRect(QRectF(1.5, 1.5, 13, 3));
        p.setBrush(Qt::white);
        // Two rows, at y = 7 and 11: the boxes span 5.5 to 8.5 and 9.5 to 12.5, so they do not
        // overlap.
        for (int y = 7; y <= 11; y += 4) {
            p.drawLine(QPointF(3.5, y + 0.5), QPointF(6, y + 0.5));
            p.drawRect(QRectF(7.5, y - 1.5, 5, 3));
        }
    }));
    images.Add(QStringLiteral("Find"), Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(50, 50, 50), 1.5));
        p.setBrush(QColor(200, 225, 250));
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.setPen(QPen(QColor(120, 70, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
        // The handle starts about 4.9 units from the lens centre, within the rim's stroke, so no
        // gap shows between them.
        p.drawLine(QPointF(10, 10), QPointF(14, 14));
    }));
    images.Add(QStringLiteral("Cancel"), Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(30, 90, 160), 2, Qt::SolidLine, Qt::RoundCap));
        // drawPath would fill even an open path as if it were closed, so the arrow must have no
        // brush. Its curve bulges to x = 14, three quarters of the way to the control points at
        // 15, which keeps the thick stroke inside the grid.
        p.setBrush(Qt::NoBrush);
        QPainterPath arrow;
        arrow.moveTo(4, 6);
        arrow.lineTo(11, 6);
        arrow.cubicTo(15, 6, 15, 13, 11, 13);
        arrow.lineTo(6, 13);
        p.drawPath(arrow);
        p.drawLine(QPointF(4, 6), QPointF(7, 3));
        p.drawLine(QPointF(4, 6), QPointF(7, 9));
    }));
    images.Add(QStringLiteral("Close"), Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(240, 240, 240));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(QColor(190, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    }));
    images.Add(QStringLiteral("Print"), Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        // Painted back to front: the printer's body covers the lower edge of this sheet, and the
        // second sheet is laid over the body.
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(170, 170, 170));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.setPen(QColor(40, 170, 40));
        p.drawPoint(QPointF(12.5, 8.5));
    }));
    images.Add(QStringLiteral("Delete"), Drawn([](QPainter& p) {
        Sheet(p, Qt::white);
        p.setPen(QPen(QColor(200, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 7), QPointF(11, 12));
        p.drawLine(QPointF(11, 7), QPointF(6, 12));
    }));
    images.Add(QStringLiteral("Save"), Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(30, 40, 80), 1));
        p.setBrush(QColor(60, 90, 170));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1, 1);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
    }));
    images.Add(QStringLiteral("Menus"), Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(40, 70, 40), 1));
        p.setBrush(QColor(90, 160, 90));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        p.setPen(QPen(Qt::white, 1.5));
        for (int y = 5; y <= 11; y += 3)
            p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
    }));
    images.Add(QStringLiteral("Menu"), Drawn([](QPainter& p) { Folder(p, QColor(250, 215, 100)); }));
    return images;
}

QIcon ProgramIcon()
{
    // Drawn in the same 16 units and doubled by the size given last, so the letter's 12-pixel font
    // comes out 24 pixels high.
    return Drawn(
        [](QPainter& p) {
            p.setPen(QPen(QColor(30, 50, 100), 1));
            p.setBrush(QColor(218, 172, 78));
            p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
            p.setPen(QPen(QColor(30, 50, 100), 1.6));
            QFont f;
            f.setPixelSize(12);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("S"));
        },
        32);
}
