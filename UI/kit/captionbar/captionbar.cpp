/*
 * Paints the caption band of a screen. The setters store a value and call changed, which repaints;
 * paintEvent lets Compose draw the whole band into an image and copies it to the widget. The two
 * Apply methods set height, border, colours and fonts together and call changed at the end.
 */
#include "kit/captionbar/captionbar.h"

#include "kit/base/drawing.h"
#include "kit/base/errors.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

QFont Tahoma(double points)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

} // namespace

CaptionBar::CaptionBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CaptionBar1"));
    m_SubCaptionFont = font();
    // The copied image covers the whole widget, so Qt need not clear the background before each
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CaptionBar::changed()
{
    // repaint draws at once, where update would wait for the event loop; a hidden band just keeps
    // the new value until it is shown.
    repaint();
}

void CaptionBar::SetBorder(int32_t v) { m_Border = v; changed(); }
void CaptionBar::SetBackColor(uint32_t v) { m_BackColor = v; changed(); }
void CaptionBar::SetCaptionBackColor(uint32_t v) { m_CaptionBackColor = v; changed(); }
void CaptionBar::SetForeColor(uint32_t v) { m_ForeColor = v; changed(); }
void CaptionBar::SetPicture(const QIcon& v) { m_Picture = v; changed(); }
void CaptionBar::SetCaption(const QString& v) { m_Caption = v; changed(); }
void CaptionBar::SetSubCaption(const QString& v) { m_SubCaption = v; changed(); }
// The caption is drawn in the widget's own font; only the sub-caption's font has a member.
void CaptionBar::SetFont(const QFont& v) { setFont(v); changed(); }
void CaptionBar::SetSubCaptionFont(const QFont& v) { m_SubCaptionFont = v; changed(); }
void CaptionBar::SetSubCaptionForeColor(uint32_t v) { m_SubCaptionForeColor = v; changed(); }

void CaptionBar::applyScreenSettings(int height, int32_t border)
{
    setFixedHeight(height);
    m_Border = border;
    m_ForeColor = 0x80000005;
    setFont(Tahoma(10.5));
    m_SubCaptionFont = Tahoma(8.25);
}

void CaptionBar::ApplyDetailScreenSettings()
{
    applyScreenSettings(30, 4);
    changed();
}

void CaptionBar::ApplyListScreenSettings()
{
    applyScreenSettings(29, 3);
    // Blue is the highest of the three bytes, so this is red 255, green 192, blue 128.
    m_SubCaptionForeColor = 0x0080C0FF;
    changed();
}

QImage CaptionBar::Compose() const
{
    const int W = width();
    const int H = height();
    // At least 1 by 1, since a painter cannot begin on an image without size.
    QImage image(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    QPainter dc(&image);
    const int B = m_Border;

    // margin, raised frame, inner area
    FillSolidRect(&dc, 0, 0, W, H, m_BackColor);
    Draw3DRect(&dc, QRect(0, 0, W, H), 0x80000014, 0x80000010);
    // With height 30 and border 4 the inner area is 22 pixels high, rows 4 to 25.
    FillSolidRect(&dc, B, B, W - 2 * B, H - 2 * B, m_CaptionBackColor);

    // caption: from x = B + 6, y = B + 3, as wide as the text, clipped to the band
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(m_Caption);
    const QRect C(B + 6, B + 3, w, H - B - (B + 3));
    dc.save();
    dc.setFont(font());
    dc.setPen(OleColorToQColor(m_ForeColor));
    dc.setClipRect(C);
    dc.drawText(C, Qt::AlignLeft | Qt::AlignTop, m_Caption);
    dc.restore();

    if (!m_SubCaption.isEmpty()) {
        // The second point is the last pixel inside, hence the -1. With width 300, height 30,
        // border 4 and a caption 100 wide, the sub-caption gets x 115 to 295 and y 7 to 23. A
        // caption that fills the band leaves no width, and the sub-caption is left out.
        const QRect S(QPoint(B + 6 + w + 5, B + 3), QPoint(W - B - 1, H - B - 2 - 1));
        if (S.width() > 0 && S.height() > 0) {
            dc.save();
            dc.setFont(m_SubCaptionFont);
            dc.setPen(OleColorToQColor(m_SubCaptionForeColor));
            dc.setClipRect(S);
            dc.drawText(S, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, m_SubCaption);
            dc.restore();
        }
    }

    // the icon, its right edge on the band's right edge, at most H - 2 high
    if (!m_Picture.isNull()) {
        const QSize own = m_Picture.actualSize(QSize(32, 32));
        if (own.isValid() && !own.isEmpty()) {
            const int iw = own.width();
            // In a band 30 high a 32 by 32 icon is drawn 28 high from row 1, with its width kept.
            const int ih = std::min(own.height(), H - 2);
            if (ih > 0) {
                const QPixmap pm = m_Picture.pixmap(own);
                dc.drawPixmap(QRect(W - iw, 1, iw, ih), pm);
            }
        }
    }
    return image;
}

void CaptionBar::paintEvent(QPaintEvent*)
{
    // Qt does not support exceptions passing through its event handling, so a failure has to end
    // here, in the error box.
    try {
        const QImage image = Compose();
        QPainter p(this);
        p.drawImage(0, 0, image);
    } catch (...) {
        const CaughtError e = ErrorOf(std::current_exception());
        ReportError(e.number, e.description, QStringLiteral("UserControl_Paint"), QStringLiteral("CaptionBar"));
    }
}
