/*
 * Shows a list of lines with a pick button and a cancel button, and leaves the outcome in its
 * widgets for the caller to read once the dialog is hidden. Picking just hides the window with the
 * current row in place; the cancel button, Escape and the close box set the cancelled flag and
 * clear the row. The caller names the lines and fills the list before showing it.
 */
#include "kit/pick/frmPilihan.h"

#include "ui/twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

frmPilihan::frmPilihan(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPilihan"));
    setWindowTitle(QStringLiteral("P i l i h a n"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(ui::TwipsToPixelsX(4680), ui::TwipsToPixelsY(4185));

    Label1 = new QLabel(QStringLiteral("Pilih salah satu baris atau item dibawah ini kemudian tekan "
                                       "ENTER atau tekan tombol PILIH:"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    ui::PlaceWidget(Label1, 120, 150, 4245, 465);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setSortingEnabled(false);
    ui::PlaceWidget(List1, 60, 765, 3270, 3375);
    fitLabel();

    const char* captions[2] = {"&Pilih", "&Batal"};
    const int tops[2] = {825, 1455};
    for (int i = 0; i < 2; ++i) {
        cmdButtons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdButtons[i]->setObjectName(QStringLiteral("cmdButtons"));
        cmdButtons[i]->setProperty("Index", i);
        ui::PlaceWidget(cmdButtons[i], 3555, tops[i], 1005, 435);
        connect(cmdButtons[i], &QPushButton::clicked, this, [this, i] { cmdButtons_Click(i); });
    }
    cmdButtons[0]->setDefault(true);
    // A focused auto-default button takes over as the dialog's default; with this off, Enter stays
    // with Pilih.
    cmdButtons[1]->setAutoDefault(false);
    setTabOrder(List1, cmdButtons[0]);
    setTabOrder(cmdButtons[0], cmdButtons[1]);
    List1->setFocus();

    // Form_Load: 4800 x 4700 twips, first placed in the centre of the screen.
    resize(ui::TwipsToPixelsX(4800), ui::TwipsToPixelsY(4700));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Only the shortfall moves the list. At 15 twips to the pixel it starts with 31 pixels of room, so
// a text needing 40 lowers it by 9 and takes 9 from its height. The later call from Ask() measures
// from the lowered list, so no shift is made twice.
void frmPilihan::fitLabel()
{
    // The instruction shows whole in the font this platform has: where it needs more lines
    // than the list leaves it, the list starts lower and keeps its bottom.
    const int need = Label1->heightForWidth(Label1->width());
    const int room = List1->y() - ui::TwipsToPixelsY(150 + 150);
    if (need > room) {
        const int more = need - room;
        Label1->resize(Label1->width(), need);
        List1->setGeometry(List1->x(), List1->y() + more, List1->width(), std::max(0, List1->height() - more));
    }
}

void frmPilihan::Ask(const QString& what)
{
    if (what.isEmpty())
        return;
    setWindowTitle(QStringLiteral("P i l i h a n: ") + what);
    Label1->setText(QStringLiteral("Pilih %1 dari baris dibawah ini kemudian tekan ENTER atau tekan tombol PILIH:").arg(what));
    fitLabel();
}

void frmPilihan::cmdButtons_Click(int Index)
{
    if (Index == 1) {
        m_cancelled = true;
        List1->setCurrentRow(-1);
        List1->clearSelection();
    }
    hide();
}

// At the first size the list's width is 4800 - 1005 - 500 = 3295 twips, which from its left edge
// at 60 ends 200 short of the buttons at 3555.
void frmPilihan::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (isMinimized())
        return;
    // The list follows the window's width; the buttons keep their places.
    const int w = width() - cmdButtons[0]->width() - ui::TwipsToPixelsX(500);
    if (w > 0)
        List1->resize(w, List1->height());
}

void frmPilihan::closeEvent(QCloseEvent* event)
{
    m_cancelled = true;
    List1->setCurrentRow(-1);
    List1->clearSelection();
    QDialog::closeEvent(event);
}

// QDialog would answer Escape with reject(), which does not go through cmdButtons_Click(); taken
// here, it sets the flag and clears the row as Batal does.
void frmPilihan::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        cmdButtons_Click(1);
        return;
    }
    QDialog::keyPressEvent(event);
}
