#pragma once
// MenuTree: the menu pane of the main window: a tree of keyed nodes, a small close
// button in its top-right corner and a splitter strip along its right edge with which
// the user drags the pane wider or narrower. It knows nothing of the menu's content: the
// host fills the tree through MenuTreeView and reacts to NodeClick and CloseClick.

#include <QTreeWidget>
#include <QWidget>

class ImageList;
class QToolButton;

// TreeView: the tree view of the pane: nodes carry a key (unique, compared with case), a caption
// and an image key from the image list assigned to the tree.
class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);

    // Appends a node as the last child of the node under relativeKey (a root node when
    // relativeKey is empty). A key already in the tree raises 35602 "Key is not unique in
    // collection", an unknown parent 35601 "Element not found".
    QTreeWidgetItem* AddNode(const QString& relativeKey, const QString& key, const QString& text,
                             const QString& imageKey);
    // The node under a key (exact case), nullptr when none.
    QTreeWidgetItem* Node(const QString& key) const;
    static QString NodeKey(const QTreeWidgetItem* node);
    static QString NodeImage(const QTreeWidgetItem* node);
    static void SetBold(QTreeWidgetItem* node, bool bold);
    static bool IsBold(const QTreeWidgetItem* node);
    // Every node, in the tree's order (parents before their children).
    QList<QTreeWidgetItem*> Nodes() const;
    int NodeCount() const { return int(m_nodes.size()); }
    // The width, in pixels, at which the tree shows every caption whole, whichever nodes
    // are expanded (frame and vertical scroll bar included).
    int CaptionsWidth() const;

    void SetImageList(const ImageList* images) { m_images = images; }
    const ImageList* Images() const { return m_images; }

    // Whether the current node is marked as the focused tree marks it (the highlight
    // colour); without the focus it is marked in light grey.
    bool HasFocusMark() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowFocus(bool focused);
    QHash<QString, QTreeWidgetItem*> m_nodes;
    const ImageList* m_images = nullptr;
};

class MenuTree : public QWidget {
    Q_OBJECT
public:
    explicit MenuTree(QWidget* parent = nullptr);

    // The tree itself, through which the host adds and reads nodes.
    TreeView* MenuTreeView() const { return tvMenus; }
    // The pane's width, in pixels, at which its tree shows every caption whole.
    int CaptionsWidth() const;

    QToolButton* CloseButton() const { return cmdClose; }
    QWidget* Splitter() const { return imgSplitter; }
    QWidget* DragBar() const { return picSplitter; }

signals:
    void CloseClick();
    void NodeClick(QTreeWidgetItem* Node);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void splitterDown(int x);
    void splitterMove(int x);
    void splitterUp();

    TreeView* tvMenus;
    QToolButton* cmdClose;
    QWidget* imgSplitter;
    QWidget* picSplitter;
    int m_dragStart = 0;     // twips
    bool m_moving = false;
};
