/*
 * Builds a side pane from a keyed tree, a close button and a splitter strip, and turns clicks and
 * keys into signals for the host. The tree keeps a hash from key to item beside the items
 * themselves, and shows its focus mark by swapping palette colours. The pane places its children
 * by hand, in twips, on every resize. A drag runs through the event filter: the press lifts a bar
 * into the host window, moves shift only that bar, and the release turns its position into the
 * pane's new width.
 */
#include "kit/menutree/menutree.h"

#include "kit/toolbar/imagelist.h"
#include "kit/base/drawing.h"
#include "ui/twips.h"
#include "variant/variant.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

const int KeyRole = Qt::UserRole;
const int ImageRole = Qt::UserRole + 1;

// Design sizes, twips.
const int StripWidth = 75;
const int CloseSize = 195;
const int RightMargin = 240;   // the drag bar stops this far short of the host's right edge

// A black X of 6 x 5 pixels on a transparent ground.
QIcon CloseGlyph()
{
    QPixmap pm(6, 5);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    for (int i = 0; i < 5; ++i) {
        p.drawPoint(i, i);
        p.drawPoint(i + 1, i);
        p.drawPoint(4 - i, i);
        p.drawPoint(5 - i, i);
    }
    return QIcon(pm);
}

} // namespace

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvMenus"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setIconSize(QSize(16, 16));
    setSortingEnabled(false);
    // captions are shown whole; a narrow pane scrolls sideways
    setTextElideMode(Qt::ElideNone);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    setFont(f);
    ShowFocus(false);
}

// The colours come from the application's palette, not the tree's own, where an earlier call may
// have left the grey. Both groups are set so that the mark looks the same whether or not the
// window is active.
void TreeView::ShowFocus(bool focused)
{
    // With the focus the current node is marked in the highlight colour, without it in
    // light grey: F6 and Enter act on the node the clerk sees marked.
    const QPalette base = QApplication::palette(this);
    QPalette p = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, focused ? base.color(QPalette::Active, QPalette::Highlight)
                                                       : QColor(218, 218, 218));
        p.setColor(group, QPalette::HighlightedText, focused ? base.color(QPalette::Active, QPalette::HighlightedText)
                                                             : base.color(QPalette::Active, QPalette::Text));
    }
    setPalette(p);
}

// Reads the palette instead of asking hasFocus(), so it stays true while a popup holds the focus
// and focusOutEvent() has left the colours alone.
bool TreeView::HasFocusMark() const
{
    return palette().color(QPalette::Active, QPalette::Highlight)
           == QApplication::palette(this).color(QPalette::Active, QPalette::Highlight);
}

void TreeView::focusInEvent(QFocusEvent* event)
{
    ShowFocus(true);
    QTreeWidget::focusInEvent(event);
}

void TreeView::focusOutEvent(QFocusEvent* event)
{
    // A menu or a popup over the tree leaves it the focus the clerk comes back to.
    if (event->reason() != Qt::PopupFocusReason)
        ShowFocus(false);
    QTreeWidget::focusOutEvent(event);
}

// Both checks run before the item is created, so a raised error leaves the tree and the hash as
// they were. An empty key skips the uniqueness check and the hash: several nodes may have none,
// but Node() cannot find them and NodeCount() does not count them.
QTreeWidgetItem* TreeView::AddNode(const QString& relativeKey, const QString& key, const QString& text,
                                   const QString& imageKey)
{
    if (!key.isEmpty() && m_nodes.contains(key))
        throw variant::VbError(35602, QStringLiteral("Key is not unique in collection"));
    QTreeWidgetItem* parent = nullptr;
    if (!relativeKey.isEmpty()) {
        parent = Node(relativeKey);
        if (!parent)
            throw variant::VbError(35601, QStringLiteral("Element not found"));
    }
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setToolTip(0, text);
    node->setData(0, KeyRole, key);
    node->setData(0, ImageRole, imageKey);
    // The icon is looked up now, so an image list assigned later does not reach nodes already
    // added; their image key stays readable through NodeImage().
    if (m_images && !imageKey.isEmpty())
        node->setIcon(0, m_images->Image(imageKey));
    if (!key.isEmpty())
        m_nodes.insert(key, node);
    return node;
}

QTreeWidgetItem* TreeView::Node(const QString& key) const
{
    return m_nodes.value(key);
}

QString TreeView::NodeKey(const QTreeWidgetItem* node)
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

QString TreeView::NodeImage(const QTreeWidgetItem* node)
{
    return node ? node->data(0, ImageRole).toString() : QString();
}

void TreeView::SetBold(QTreeWidgetItem* node, bool bold)
{
    QFont f = node->font(0);
    f.setBold(bold);
    node->setFont(0, f);
}

bool TreeView::IsBold(const QTreeWidgetItem* node)
{
    return node && node->font(0).bold();
}

// Takes the largest sum of indentation and the width the delegate asks for. With root decoration
// on and an indentation of 20 pixels, a grandchild of a root has depth 3, so its caption starts at
// 60.
int TreeView::CaptionsWidth() const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int widest = 0;
    for (QTreeWidgetItem* node : Nodes()) {
        int depth = rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* up = node->parent(); up; up = up->parent())
            ++depth;
        const QModelIndex index = indexFromItem(node);
        const int caption = itemDelegateForIndex(index)->sizeHint(option, index).width();
        widest = std::max(widest, depth * indentation() + caption);
    }
    return widest + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

QList<QTreeWidgetItem*> TreeView::Nodes() const
{
    QList<QTreeWidgetItem*> all;
    for (QTreeWidgetItemIterator it(const_cast<TreeView*>(this)); *it; ++it)
        all << *it;
    return all;
}

MenuTree::MenuTree(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mtMenus"));
    tvMenus = new TreeView(this);

    cmdClose = new QToolButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setIcon(CloseGlyph());
    cmdClose->setIconSize(QSize(6, 5));
    cmdClose->setAutoRaise(true);
    cmdClose->setFocusPolicy(Qt::NoFocus);
    cmdClose->setToolTip(QStringLiteral("Close"));

    imgSplitter = new QWidget(this);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    imgSplitter->setCursor(Qt::SplitHCursor);
    imgSplitter->installEventFilter(this);

    picSplitter = new QWidget(this);
    picSplitter->setObjectName(QStringLiteral("picSplitter"));
    picSplitter->setAutoFillBackground(true);
    QPalette pal = picSplitter->palette();
    pal.setColor(QPalette::Window, OleColorToQColor(0x80000006));
    picSplitter->setPalette(pal);
    picSplitter->hide();

    connect(cmdClose, &QToolButton::clicked, this, [this] { emit CloseClick(); });
    connect(tvMenus, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node, int) { emit NodeClick(node); });
    // Enter or Space on the current node opens it as a click does.
    tvMenus->installEventFilter(this);

    resize(ui::TwipsToPixelsX(4800), ui::TwipsToPixelsY(3600));
    // Qt holds back the resize event of a widget not yet shown, so the children are placed here
    // directly.
    Layout();
}

int MenuTree::CaptionsWidth() const
{
    // The tree is the pane's width less its margins and the splitter strip (see Layout);
    // a pixel more on each side for the rounding through twips.
    return tvMenus->CaptionsWidth() + ui::TwipsToPixelsX(80 + StripWidth) + 2;
}

void MenuTree::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

// For a pane of 4800 x 3600 the strip starts at 4725, the button at 4500, and the tree takes 60 to
// 4705 across and 285 to 3530 down. MenuTree::CaptionsWidth() adds the same 80 and StripWidth
// back, so the two must change together.
void MenuTree::Layout()
{
    // All in twips, as the pane was designed.
    const int W = ui::PixelsToTwipsX(width());
    const int H = ui::PixelsToTwipsY(height());
    const int stripW = StripWidth;
    ui::PlaceWidget(imgSplitter, W - stripW, 0, stripW, H);
    // During a drag the bar is the host window's child and its place is the drag's only result, so
    // a resize must not put it back.
    if (!m_moving)
        ui::PlaceWidget(picSplitter, W - stripW, 0, stripW, H);
    const int closeLeft = W - CloseSize - 30 - stripW;
    const int closeTop = 60;
    ui::PlaceWidget(cmdClose, closeLeft, closeTop, CloseSize, CloseSize);
    const int treeTop = closeTop + CloseSize + 30;
    const int treeW = W - 80 - stripW;
    const int treeH = H - (closeTop + CloseSize + 100);
    if (treeW > 0 && treeH > 0)
        ui::PlaceWidget(tvMenus, 60, treeTop, treeW, treeH);
    picSplitter->raise();
}

void MenuTree::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    const int W = width();
    const int H = height();
    dc.fillRect(rect(), palette().color(QPalette::Window));
    // a sunken frame round the pane
    Draw3DRect(&dc, QRect(0, 0, W, H), 0x80000010, 0x80000014);
    // a double raised grip line beside the close button
    const int right = W - cmdClose->width() - 1 - imgSplitter->width() - 4;
    if (right > 3) {
        Draw3DRect(&dc, QRect(QPoint(3, 6), QPoint(right - 1, 8)), 0x80000014, 0x80000010);
        Draw3DRect(&dc, QRect(QPoint(3, 10), QPoint(right - 1, 12)), 0x80000014, 0x80000010);
    }
}

bool MenuTree::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tvMenus && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // Enter on the numeric pad carries KeypadModifier, which is masked out; with Ctrl, Alt or
        // Shift held the key goes on to the tree.
        if (opens && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // A held key opens the node once: its repeats are swallowed without a signal, as is
            // the key when no node is current.
            if (!key->isAutoRepeat())
                if (QTreeWidgetItem* node = tvMenus->currentItem())
                    emit NodeClick(node);
            return true;
        }
    }
    if (watched == imgSplitter) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            splitterDown(static_cast<QMouseEvent*>(event)->position().toPoint().x());
            return true;
        case QEvent::MouseMove:
            if (m_moving)
                splitterMove(static_cast<QMouseEvent*>(event)->position().toPoint().x());
            return true;
        case QEvent::MouseButtonRelease:
            if (m_moving)
                splitterUp();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MenuTree::splitterDown(int x)
{
    m_dragStart = ui::PixelsToTwipsX(x);
    m_moving = true;
    // The bar is drawn in the host window, so it can show outside the pane.
    QWidget* host = window();
    const QPoint inHost = mapTo(host, QPoint(0, 0));
    const QRect strip = imgSplitter->geometry();
    picSplitter->setParent(host);
    picSplitter->setGeometry(inHost.x() + strip.x(), inHost.y(), strip.width(), height());
    // setParent() hides the widget, so it has to be shown again under its new parent.
    picSplitter->show();
    picSplitter->raise();
}

// x is relative to the strip, which stays put while the bar moves. At 15 twips to the pixel, with
// the pane at 0, the strip at 4725, a press at 2 pixels and the pointer now at 100, the bar goes
// to 4725 + 1500 - 30 = 6195. Subtracting the press point keeps the bar from jumping on the first
// move.
void MenuTree::splitterMove(int x)
{
    QWidget* host = window();
    const int paneLeft = ui::PixelsToTwipsX(mapTo(host, QPoint(0, 0)).x());
    const int stripLeft = ui::PixelsToTwipsX(imgSplitter->x());
    const int pos = paneLeft + stripLeft + ui::PixelsToTwipsX(x) - m_dragStart;
    const int limit = ui::PixelsToTwipsX(host->frameGeometry().width()) - RightMargin;
    int left = pos;
    if (pos < paneLeft)
        left = paneLeft;
    else if (pos > limit)
        left = limit;
    picSplitter->move(ui::TwipsToPixelsX(left), picSplitter->y());
}

void MenuTree::splitterUp()
{
    picSplitter->hide();
    // Cleared before Layout(), which then lays the bar over the strip again even when the width
    // did not change.
    m_moving = false;
    QWidget* host = window();
    const int paneLeft = mapTo(host, QPoint(0, 0)).x();
    // Read while the bar is still the host's child, because setParent() below moves it to 0, 0. A
    // bar at 413 over a pane at 0 with a strip of 5 gives a width of 418; dragged fully left, the
    // pane keeps the strip's width, so it can be pulled open again.
    const int newWidth = std::max(picSplitter->x() - paneLeft + imgSplitter->width(), imgSplitter->width());
    picSplitter->setParent(this);
    if (newWidth != width()) {
        setFixedWidth(newWidth);
        resize(newWidth, height());
    }
    Layout();
}
