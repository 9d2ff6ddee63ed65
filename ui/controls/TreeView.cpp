/*
 * Adds to QTreeWidget a record of its nodes in add order, nodes_, whose positions count from 1,
 * and a lookup from key to node, byKey_. append, remove and removeAll keep the two in step. Each
 * node also carries its key under KeyRole, so key() can answer from a bare node. A change of
 * selection, or a click on the node already selected, emits nodeClick. A drop that carries a list
 * row from this same process emits taskDropped with the row.
 */
#include "ui/controls/TreeView.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <algorithm>

#include "core/AppError.h"
#include "ui/controls/ListView.h"
#include "ui/controls/PaneFocus.h"

using namespace brindlemark;

namespace {
// The role each node's key is stored under, in column 0.
constexpr int KeyRole = Qt::UserRole;
}

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    // Gives the selection its focus colours: the highlight while the tree has the keys, grey
    // otherwise.
    markFocusBySelection(*this);
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Whatever moves the selection (either mouse button, a key, a command)
    // lists the node now selected, so the rows on show are always those of
    // the selected node.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        // A cleared selection gives no node, and nothing is emitted.
        if (Node* node = selectedItem())
            emit nodeClick(node);
    });
    // Task rows dropped on a node; nothing else is taken.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // A click on the node already selected moves nothing, yet lists it again
    // from the store.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node, int) {
        // A click on another node was already announced by the selection change, so only a click
        // on the node selected at the press emits here. Clearing selectedAtPress_ makes the
        // comparison hold for that one press.
        if (node == selectedAtPress_)
            emit nodeClick(node);
        selectedAtPress_ = nullptr;
    });
}

void TreeView::mousePressEvent(QMouseEvent* event)
{
    // Taken before the base class moves the selection.
    selectedAtPress_ = selectedItem();
    // A click below the categories only takes the focus: the category on
    // show stays selected, or the task commands would find none to act in.
    if (!itemAt(event->position().toPoint())) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TreeView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the format is checked here; dragMoveEvent adds the need for a node under the pointer.
    if (event->mimeData()->hasFormat(QLatin1String(ListView::RowMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TreeView::dragMoveEvent(QDragMoveEvent* event)
{
    // Over empty space the drop is refused, so the pointer shows that nothing would be taken.
    if (event->mimeData()->hasFormat(QLatin1String(ListView::RowMimeType)) && itemAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TreeView::dropEvent(QDropEvent* event)
{
    Node* node = itemAt(event->position().toPoint());
    // The payload is read as "process id:row". For "4242:7" the row is 7, provided 4242 is this
    // process; a drag from another running copy carries another id and is ignored.
    const QList<QByteArray> parts = event->mimeData()->data(QLatin1String(ListView::RowMimeType)).split(':');
    bool isRow = false;
    // Any other number of parts leaves isRow false, and the drop is ignored.
    const int row = parts.size() == 2 ? parts[1].toInt(&isRow) : 0;
    if (!node || !isRow || parts[0].toLongLong() != QCoreApplication::applicationPid()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit taskDropped(node, row);
}

TreeView::Node* TreeView::item(int index) const
{
    if (index < 1 || index > count())
        throw errors::indexOutOfRange();
    return nodes_[static_cast<std::size_t>(index - 1)];
}

std::vector<std::pair<TreeView::Node*, int>> TreeView::shownOrder() const
{
    std::vector<std::pair<Node*, int>> order;
    order.reserve(nodes_.size());
    std::vector<std::pair<Node*, int>> pending;
    // Top-level nodes are pushed last first, so the first one pops first. Example: tops A and B,
    // with A holding A1 and A2, give A 0, A1 1, A2 1, B 0.
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        pending.emplace_back(topLevelItem(i), 0);
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        order.emplace_back(node, depth);
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.emplace_back(node->child(i), depth + 1);
    }
    return order;
}

int TreeView::indexOf(const Node* node) const
{
    // A linear search of the add-order list.
    const auto it = std::find(nodes_.begin(), nodes_.end(), node);
    if (it == nodes_.end())
        throw errors::indexOutOfRange();
    return static_cast<int>(it - nodes_.begin()) + 1;
}

QString TreeView::key(const Node* node)
{
    if (!node)
        throw errors::noSelection();
    return node->data(0, KeyRole).toString();
}

TreeView::Node* TreeView::append(Node* node, const QString& key, const QString& text)
{
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    nodes_.push_back(node);
    byKey_.insert(key, node);
    return node;
}

TreeView::Node* TreeView::add(const QString& key, const QString& text)
{
    // The key is checked before an item is made, so a repeated key leaves the tree unchanged.
    if (byKey_.contains(key))
        throw errors::keyNotUnique(key.toStdString());
    auto* node = new QTreeWidgetItem();
    addTopLevelItem(node);
    return append(node, key, text);
}

TreeView::Node* TreeView::addChild(const QString& relativeKey, const QString& key, const QString& text)
{
    Node* parent = find(relativeKey);
    if (!parent)
        throw errors::keyNotFound(relativeKey.toStdString());
    if (byKey_.contains(key))
        throw errors::keyNotUnique(key.toStdString());
    // Creating the item with its parent adds it as that parent's last child.
    return append(new QTreeWidgetItem(parent), key, text);
}

void TreeView::remove(int index)
{
    Node* doomed = item(index);
    // True for the doomed node and for anything beneath it, found by walking up the parents.
    const auto inSubtree = [doomed](const Node* node) {
        for (const Node* n = node; n; n = n->parent())
            if (n == doomed)
                return true;
        return false;
    };
    // Keys are read and dropped while the nodes still exist, since key() reads the item itself.
    for (Node* node : nodes_)
        if (inSubtree(node))
            byKey_.remove(key(node));
    nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), inSubtree), nodes_.end());
    // Deleting a QTreeWidgetItem takes it out of the tree and deletes its children with it.
    delete doomed;
}

void TreeView::removeAll()
{
    // The records are emptied before clear() deletes the items, so no stale pointer outlives them.
    nodes_.clear();
    byKey_.clear();
    clear();
}

TreeView::Node* TreeView::selectedItem() const
{
    const auto selected = selectedItems();
    // Single selection leaves at most one selected item.
    return selected.isEmpty() ? nullptr : selected.first();
}

void TreeView::select(Node* node)
{
    if (!node)
        throw errors::noSelection();
    // A change of selection fires itemSelectionChanged, so the node is then listed through
    // nodeClick, just as a click would list it.
    setCurrentItem(node);
    node->setSelected(true);
}

void TreeView::ensureVisible(Node* node)
{
    if (!node)
        throw errors::noSelection();
    // Every ancestor is opened first so the node is on show, then the view scrolls to it.
    for (Node* p = node->parent(); p; p = p->parent())
        p->setExpanded(true);
    scrollToItem(node);
}
