/*
 * Builds the start-up dialog in its constructor: labels, a banner drawn in memory and one button,
 * placed by hand without a layout. Sizes come first, since the later positions are worked out from
 * width() and height(). The click runs accept(), which ends the modal loop; reject() is empty, so
 * Escape cannot. The frame, band and stripe are painted behind the child widgets on each repaint.
 */
#include "shell/frmsplash.h"

#include "kit/base/drawing.h"
#include "ui/twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

// The banner: 180 x 24 pixels.
QPixmap Banner()
{
    QPixmap pm(180, 24);
    // A new pixmap holds undefined pixels, so it is cleared first; otherwise the corners outside
    // the rounded shape would show them.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 180, 0);
    g.setColorAt(0, QColor(30, 50, 100));
    g.setColorAt(1, QColor(218, 172, 78));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, 180, 24), 4, 4);
    QFont f;
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 180, 24), Qt::AlignCenter, QStringLiteral("SALVORA  \u2022  PAYROLL"));
    return pm;
}

} // namespace

QString frmSplash::ProductCaption()
{
    return QStringLiteral("Salvora - Payroll and Time Attendance");
}

frmSplash::frmSplash(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool);
    setFixedSize(ui::TwipsToPixelsX(6735), ui::TwipsToPixelsY(4575));
    setModal(true);

    Label3 = new QLabel(QStringLiteral("Payroll System"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont big = Label3->font();
    big.setPointSize(24);
    big.setBold(true);
    Label3->setFont(big);
    Label3->setGeometry(24, 90, width() - 48, 50);

    Label2 = new QLabel(QStringLiteral("Sample Application"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(26, 142, width() - 48, 22);

    lblProductName = new QLabel(QStringLiteral("Product"), this);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    QFont product = lblProductName->font();
    product.setBold(true);
    lblProductName->setFont(product);
    lblProductName->setGeometry(26, 180, width() - 48, 22);

    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(Banner());
    Image3->setGeometry(24, height() - 24 - 20, 180, 24);

    // With a 449-pixel-wide window the button starts at x = 325, clear of the banner, which ends
    // at 204.
    Command1 = new QPushButton(QStringLiteral("&Continue"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command1->setGeometry(width() - 24 - 100, height() - 30 - 18, 100, 30);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    // Load
    lblProductName->setText(ProductCaption());

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSplash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Command1->setFocus();
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    QRect r = rect();
    // a 3-pixel frame and a 28-pixel band in the window-text colour, a gold stripe below
    // the band and a window-coloured body
    FillSolidRect(&dc, r.x(), r.y(), r.width(), r.height(), 0x80000008);
    // Each fill covers part of the one before, so the order matters: what this smaller rectangle
    // leaves uncovered remains as the frame and band.
    r.adjust(3, 3 + 25, -3, -3);
    FillSolidRect(&dc, r.x(), r.y(), r.width(), r.height(), 0x80000005);
    // The colour carries red in its lowest byte, so this is the same gold as QColor(218, 172, 78)
    // in the banner.
    FillSolidRect(&dc, r.x(), r.y(), r.width(), 15, 218 + 256 * 172 + 65536 * 78);
}
