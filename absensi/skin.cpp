#include "skin.h"

#include "ui/twips.h"
#include "variant/variant.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QPainter>
#include <QWidget>
#include <array>
#include <vector>

namespace pindalo {

namespace {

// A skin picture, from its file at its first use.
struct Skin {
    QString file;
    QPixmap picture;
};

std::array<Skin, 4>& skins()
{
    static std::array<Skin, 4> pictures;
    return pictures;
}

} // namespace

const QPixmap& SkinPicture(int index)
{
    Skin& skin = skins().at(size_t(index));
    if (!skin.file.isEmpty()) {
        skin.picture.load(skin.file);
        skin.file.clear();
    }
    return skin.picture;
}

void SetSkinPicture(int index, const QPixmap& picture) { skins().at(size_t(index)) = {QString(), picture}; }

void SetSkinPictureFile(int index, const QString& file) { skins().at(size_t(index)) = {file, QPixmap()}; }

QRegion RegionFromPicture(const QImage& image)
{
    if (image.isNull())
        return QRegion();
    // Read a line at a time as 32-bit colours (a picture of another format converted once),
    // and the region made of its runs at once: a window's picture has hundreds of thousands
    // of pixels and thousands of runs.
    const bool wide = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
        || image.format() == QImage::Format_RGB32;
    const QImage pixels = wide ? image : image.convertToFormat(QImage::Format_ARGB32);
    // (A colour without alpha reads as opaque.)
    const QRgb opaqueAlpha = pixels.format() == QImage::Format_RGB32 ? 0xff000000u : 0u;
    const int w = pixels.width();
    const int h = pixels.height();
    const QRgb clear = reinterpret_cast<const QRgb*>(pixels.constScanLine(0))[0] | opaqueAlpha;
    std::vector<QRect> runs;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int start = -1;
        for (int x = 0; x < w; ++x) {
            const bool opaque = (line[x] | opaqueAlpha) != clear;
            if (opaque && start < 0)
                start = x;
            else if (!opaque && start >= 0) {
                runs.emplace_back(start, y, x - start, 1);
                start = -1;
            }
        }
        if (start >= 0)
            runs.emplace_back(start, y, w - start, 1);
    }
    // The runs, row by row and left to right, are the banded rectangles a region is made of.
    QRegion region;
    region.setRects(runs.data(), int(runs.size()));
    return region;
}

void ApplyFormSkin(QWidget* form, const QPixmap& picture)
{
    auto* box = form->findChild<QLabel*>(QStringLiteral("picMainSkin"));
    if (!box)
        throw variant::VbError(730, QStringLiteral("Control 'picMainSkin' not found"));
    // A picture file that could not be read when its window first showed it: the form
    // keeps its own size and shape.
    if (picture.isNull())
        throw variant::VbError(481, QStringLiteral("Invalid picture"));
    box->setPixmap(picture);
    box->setFrameShape(QFrame::NoFrame);
    box->setGeometry(0, 0, picture.width(), picture.height());
    box->lower();
    form->setFixedSize(picture.width(), picture.height());
    const QRegion shape = RegionFromPicture(picture.toImage());
    if (shape.isEmpty())
        form->clearMask();
    else
        form->setMask(shape);
}

void AnimateClose(QWidget* form)
{
    const QRect screen = form->screen() ? form->screen()->geometry() : QRect(0, 0, 1280, 900);
    const int step = ui::TwipsToPixelsY(100);
    form->setMinimumSize(0, 0);
    form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    form->clearMask();
    const int startH = form->height();
    for (int i = 0; i < startH / 2; ++i) {
        const int h = std::max(1, form->height() - step);
        form->setGeometry(form->x(), (screen.height() - h) / 2, form->width(), h);
        QApplication::processEvents();
        if (h <= ui::TwipsToPixelsY(500))
            break;
    }
    form->resize(form->width(), ui::TwipsToPixelsY(30));
    const int startW = form->width();
    const int stepX = ui::TwipsToPixelsX(100);
    for (int i = 0; i < startW / 2; ++i) {
        const int w = std::max(1, form->width() - stepX);
        form->setGeometry((screen.width() - w) / 2, form->y(), w, form->height());
        QApplication::processEvents();
        if (w <= ui::TwipsToPixelsX(2000))
            break;
    }
    form->close();
}

void Draw3DFrame(QPainter& painter, const QWidget* form)
{
    const int w = form->width();
    const int h = form->height();
    painter.setPen(QColor(0xFF, 0xFF, 0xFF));
    painter.drawLine(0, 0, w, 0);
    painter.drawLine(0, 0, 0, h);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(w - 1, 0, w - 1, h);
    painter.drawLine(0, h - 1, w, h - 1);
}

} // namespace pindalo
