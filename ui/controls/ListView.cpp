#include "ui/controls/ListView.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyledItemDelegate>

#include "core/AppError.h"
#include "ui/controls/PaneFocus.h"
#include "ui/seams/Twips.h"

namespace {

// A done task stays in its list, where it can be seen for what it is:
// struck through, in the text colour of what no longer asks for anything.
class DoneRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(TaskListModel::DoneRole).toBool())
            return;
        option->font.setStrikeOut(true);
        // Over every colour of its own, an overdue date's red too: a task
        // done is late no more.
        option->palette.setBrush(QPalette::Text, option->palette.brush(QPalette::Disabled, QPalette::Text));
    }
};

}  // namespace

ListView::ListView(QWidget* parent) : QTreeView(parent)
{
    markFocusBySelection(*this);
    setModel(&model_);
    setItemDelegate(new DoneRowDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Every row is one line high; the view then never measures rows one by
    // one, which keeps a list of tens of thousands of tasks quick.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setMinimumSectionSize(1);
    // Widths the program sets are no user's choice: only those that change
    // while the mouse holds the header are.
    header()->viewport()->installEventFilter(this);
    connect(header(), &QHeaderView::sectionResized, this, [this] { headerResized_ = headerResized_ || holdingHeader_; });
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex& index) { emit itemClick(index.row() + 1); });
    // A list just listed, or one that lost its selected row, has a row
    // selected for Edit and Delete to act on. A row added to the list
    // changes no selection: a first task added to an empty list stays
    // unselected, and the scratch pad keeps what it shows.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { keepARowSelected(1); });
    connect(&model_, &QAbstractItemModel::rowsRemoved, this,
        [this](const QModelIndex&, int first, int) { keepARowSelected(first + 1); });
}

void ListView::keepARowSelected(int index)
{
    if (count() > 0 && selectedIndex() == 0)
        select(std::min(index, count()));
}

void ListView::setColumnWidthTwips(int column, int widthTwips)
{
    // A column of one twip is there, holding its texts, but takes a pixel
    // so the user can still grab and widen it.
    setColumnWidth(column, std::max(1, twips(widthTwips)));
}

int ListView::selectedIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

int ListView::selectedRow() const
{
    const int row = selectedIndex();
    if (row == 0)
        throw brindlemark::errors::noSelection();
    return row;
}

void ListView::select(int index)
{
    model_.text(index);  // fails for a row that does not exist
    const QModelIndex at = model_.index(index - 1, 0);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::ensureVisible(int index)
{
    model_.text(index);
    scrollTo(model_.index(index - 1, 0));
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event->key(), event->modifiers());
    // Space marks the task done; the view would look for a row whose text
    // begins with a blank.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool ListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            holdingHeader_ = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            holdingHeader_ = false;
            if (std::exchange(headerResized_, false))
                emit columnsResized();
        }
    }
    return QTreeView::eventFilter(watched, event);
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    QTreeView::mousePressEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    pressedRow_ = event->button() == Qt::LeftButton && at.isValid() ? at.row() + 1 : 0;
    pressedAt_ = event->position().toPoint();
}

void ListView::mouseMoveEvent(QMouseEvent* event)
{
    if (pressedRow_ == 0 || !(event->buttons() & Qt::LeftButton)) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    if ((event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    const int row = std::exchange(pressedRow_, 0);
    auto* carried = new QMimeData;
    // The program's own process: a row of another running copy's list is
    // no row of ours.
    carried->setData(QLatin1String(RowMimeType),
        QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(row));
    auto* drag = new QDrag(this);
    drag->setMimeData(carried);
    drag->exec(Qt::MoveAction);
    // The drag took the button's release: the view is not selecting any more.
    setState(NoState);
}
