#pragma once

#include <QHash>
#include <QTreeWidget>
#include <utility>
#include <vector>

// The category tree. Besides what is on screen it keeps the node
// collection in the order nodes were added, which is the order the tree is
// stored in; positions in it count from 1.
class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    using Node = QTreeWidgetItem;

    explicit TreeView(QWidget* parent = nullptr);

    int count() const { return static_cast<int>(nodes_.size()); }
    Node* item(int index) const;
    int indexOf(const Node* node) const;
    Node* find(const QString& key) const { return byKey_.value(key); }

    // A new top-level node after all others; a repeated key fails.
    Node* add(const QString& key, const QString& text);
    // A new last child of the node with relativeKey; a missing parent or a
    // repeated key fails.
    Node* addChild(const QString& relativeKey, const QString& key, const QString& text);
    // Removes the node at that position with its whole subtree.
    void remove(int index);
    // Removes every node, before the tree is built again from the store.
    void removeAll();

    // Every node as the tree shows it, each parent followed by its
    // children, with its depth (0 for a top-level node). The positions of
    // item() follow the order the nodes were added in instead.
    std::vector<std::pair<Node*, int>> shownOrder() const;

    static QString key(const Node* node);
    static QString text(const Node* node) { return node->text(0); }

    Node* selectedItem() const;
    void select(Node* node);
    void ensureVisible(Node* node);

signals:
    // The selection moved to a node, by either mouse button, a key or a
    // command, or the selected node was clicked again: either way the window
    // must show the node now selected, or a task command would store one
    // category's rows under another's key.
    void nodeClick(QTreeWidgetItem* node);
    // A task row of the list was dropped on a node.
    void taskDropped(QTreeWidgetItem* node, int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Node* append(Node* node, const QString& key, const QString& text);

    std::vector<Node*> nodes_;
    QHash<QString, Node*> byKey_;
    // Compared, never followed: the node may be gone by the release.
    const Node* selectedAtPress_ = nullptr;
};
