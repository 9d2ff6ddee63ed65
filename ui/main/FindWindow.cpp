/*
 * Lists tasks found in the store, either those whose text or notes match what the user types or
 * those due by today, in a tool window that sits beside the main window. Each rebuild reads the
 * store into a TaskSearch; listResults then asks it for matches in whichever mode is current, and
 * listMatches hands them to FoundTasksModel and sets the status line. Activating the window after
 * the user was away reads the store again, and the window is placed beside the main window only
 * when it first appears. Choosing a result emits chosen, or, for a task in a deleted category,
 * offers to restore that category.
 */
#include "ui/main/FindWindow.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/AppError.h"
#include "ui/seams/RegionalDate.h"
#include "ui/seams/WindowKit.h"

using namespace brindlemark;

// The results listed, one row each: Category, Task, Due Date, Done.
class FoundTasksModel : public QAbstractTableModel {
public:
    // ColumnCount is the number of columns, so it both answers columnCount and bounds the header
    // lookup.
    enum Column { CategoryColumn, TaskColumn, DueDateColumn, DoneColumn, ColumnCount };

    explicit FoundTasksModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Due dates are read in `dateFormat` and shown as the main window's list
    // shows them.
    void reset(std::vector<FoundTask> tasks, const QString& dateFormat)
    {
        // The begin/end pair around the swap makes attached views drop their old indexes and
        // current row before the vector changes.
        beginResetModel();
        tasks_ = std::move(tasks);
        dateFormat_ = dateFormat;
        endResetModel();
    }

    // The row is not checked: it must lie in 0..rowCount()-1.
    const FoundTask& at(int row) const { return tasks_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: only the invisible root has rows, so no row has children.
        return parent.isValid() ? 0 : static_cast<int>(tasks_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const FoundTask& task = at(index.row());
        // Tool tips repeat the cell text, so a clipped category path or task can still be read in
        // full.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            switch (index.column()) {
            case CategoryColumn:
                return task.categoryPath;
            case TaskColumn:
                return task.task;
            case DueDateColumn:
                return RegionalDate::shownText(task.dueDate, dateFormat_);
            case DoneColumn:
                // The Done column stays blank for tasks not done.
                return task.done ? QCoreApplication::translate("FindWindow", "Done") : QString();
            }
        }
        // Past-due dates are red, as in the main window's list.
        if (role == Qt::ForegroundRole && index.column() == DueDateColumn && task.pastDue)
            return QColor(Qt::red);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const headers[] = {QT_TRANSLATE_NOOP("FindWindow", "Category"), QT_TRANSLATE_NOOP("FindWindow", "Task"),
            QT_TRANSLATE_NOOP("FindWindow", "Due Date"), QT_TRANSLATE_NOOP("FindWindow", "Done")};
        // Sections outside the four columns get no heading rather than an out-of-range read of
        // headers.
        return section >= 0 && section < ColumnCount ? QCoreApplication::translate("FindWindow", headers[section]) : QVariant();
    }

private:
    std::vector<FoundTask> tasks_;
    QString dateFormat_;
};

namespace {

// Picks the status by count; with, say, 250 matches and 100 listed it reports "250 tasks found;
// the first 100 are listed."
QString foundStatus(const TaskSearch::Results& results)
{
    if (results.total == 0)
        return QCoreApplication::translate("FindWindow", "No task found.");
    if (results.total == 1)
        return QCoreApplication::translate("FindWindow", "1 task found.");
    // The total can exceed the listed rows when the search stopped at the listing limit.
    if (results.total > results.tasks.size())
        return QCoreApplication::translate("FindWindow", "%1 tasks found; the first %2 are listed.").arg(results.total).arg(results.tasks.size());
    return QCoreApplication::translate("FindWindow", "%1 tasks found.").arg(results.total);
}

// Same counting as foundStatus, worded for the due-today-or-overdue listing.
QString dueStatus(const TaskSearch::Results& results)
{
    if (results.total == 0)
        return QCoreApplication::translate("FindWindow", "No task is due.");
    if (results.total == 1)
        return QCoreApplication::translate("FindWindow", "1 task is due today or overdue.");
    if (results.total > results.tasks.size())
        return QCoreApplication::translate("FindWindow", "%1 tasks are due today or overdue; the first %2 are listed.")
            .arg(results.total)
            .arg(results.tasks.size());
    return QCoreApplication::translate("FindWindow", "%1 tasks are due today or overdue.").arg(results.total);
}

}  // namespace

FindWindow::FindWindow(AppContext& context, QWidget* parent) : QWidget(parent), ctx_(context)
{
    setObjectName(QStringLiteral("FindWindow"));
    // A tool window stays above the main window without blocking it.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QCoreApplication::translate("FindWindow", "Find"));
    setFont(windowFont());
    resize(640, 360);

    findText_ = new QLineEdit(this);
    findText_->setObjectName(QStringLiteral("findText"));
    findText_->setAccessibleName(QCoreApplication::translate("FindWindow", "Find"));
    findText_->setPlaceholderText(QCoreApplication::translate("FindWindow", "Text of a task or of its notes"));
    findText_->setClearButtonEnabled(true);

    model_ = new FoundTasksModel(this);
    findResults_ = new QTreeView(this);
    findResults_->setObjectName(QStringLiteral("findResults"));
    findResults_->setAccessibleName(QCoreApplication::translate("FindWindow", "Tasks found"));
    findResults_->setModel(model_);
    findResults_->setRootIsDecorated(false);
    findResults_->setUniformRowHeights(true);
    findResults_->setSelectionBehavior(QAbstractItemView::SelectRows);
    findResults_->setSelectionMode(QAbstractItemView::SingleSelection);
    findResults_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    findResults_->header()->setStretchLastSection(false);
    findResults_->header()->setSectionResizeMode(FoundTasksModel::TaskColumn, QHeaderView::Stretch);
    findResults_->setColumnWidth(FoundTasksModel::CategoryColumn, 180);
    findResults_->setColumnWidth(FoundTasksModel::DueDateColumn, 90);
    // As wide as "Done" in the user's language, as heading and as mark.
    const int doneText = findResults_->fontMetrics().horizontalAdvance(QCoreApplication::translate("FindWindow", "Done"))
        + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 2;
    findResults_->setColumnWidth(FoundTasksModel::DoneColumn,
        std::max({50, doneText, findResults_->header()->sectionSizeHint(FoundTasksModel::DoneColumn)}));

    findStatus_ = new QLabel(this);
    findStatus_->setObjectName(QStringLiteral("findStatus"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(findText_);
    layout->addWidget(findResults_);
    layout->addWidget(findStatus_);
    setTabChain({findText_, findResults_});

    // Any edit leaves the due listing and searches afresh, so the list always follows the field.
    connect(findText_, &QLineEdit::textChanged, this, [this] {
        listingDue_ = false;
        listResults();
    });
    connect(findResults_, &QAbstractItemView::doubleClicked, this, &FindWindow::choose);
    // Both the field and the list are filtered so Escape, Enter and the paging keys act the same
    // wherever the focus is.
    findText_->installEventFilter(this);
    findResults_->installEventFilter(this);
}

FindWindow::~FindWindow() = default;

// Reads the store, lists matches for whatever text is still in the field, and selects that text so
// typing replaces it.
void FindWindow::open(const QString& dateFormat)
{
    rebuild(dateFormat);
    listingDue_ = false;
    listResults();
    findText_->selectAll();
    present();
}

void FindWindow::showDue(const QString& dateFormat)
{
    rebuild(dateFormat);
    // The field is cleared before the mode is set: clearing fires textChanged, whose handler turns
    // the due listing off and lists once already.
    findText_->clear();
    listingDue_ = true;
    listResults();
    present();
}

// Re-reads with the date format of the last rebuild and lists again in the current mode.
void FindWindow::refresh()
{
    // Opening reads the store anyway; a closed window need not.
    if (!isVisible())
        return;
    rebuild(dateFormat_);
    listResults();
}

void FindWindow::rebuild(const QString& dateFormat)
{
    dateFormat_ = dateFormat;
    // Read while the user is here, or just before the window comes up.
    readSinceActive_ = isActiveWindow() || !isVisible();
    try {
        search_ = TaskSearch(ctx_.store, dateFormat);
    } catch (const AppError& e) {
        // A failed read leaves an empty search, so both modes list nothing until the next rebuild
        // succeeds.
        search_ = TaskSearch();
        reportStoreFailure(ctx_.prompts, QCoreApplication::translate("FindWindow", "The tasks could not be read, so none can be found."), e);
    }
}

void FindWindow::listResults()
{
    // Today comes from the context's clock, so past-due marks and the due listing follow that
    // clock rather than the system date.
    const QDate today = ctx_.clock.today();
    if (listingDue_) {
        const TaskSearch::Results due = search_.dueBy(today, MostListed);
        listMatches(due, dueStatus(due));
        return;
    }
    const QString text = findText_->text();
    // An empty field lists nothing and clears the status instead of matching every task.
    if (text.isEmpty()) {
        listMatches({}, QString());
        return;
    }
    const TaskSearch::Results found = search_.find(text, today, MostListed);
    listMatches(found, foundStatus(found));
}

void FindWindow::listMatches(const TaskSearch::Results& results, const QString& status)
{
    model_->reset(results.tasks, dateFormat_);
    findStatus_->setText(status);
    // Enter chooses the first result until the user picks another.
    if (model_->rowCount() > 0)
        findResults_->setCurrentIndex(model_->index(0, 0));
}

void FindWindow::present()
{
    // Only a window not yet showing is placed, so where the user moved it is kept while it stays
    // open.
    if (!isVisible())
        placeBesideMainWindow();
    show();
    raise();
    activateWindow();
    findText_->setFocus();
}

QRect FindWindow::placeBeside(const QRect& main, const QSize& size, const QSize& least, const QRect& screen)
{
    // Right of the main window, left of it, below it, above it: the first
    // side with room enough takes the window, narrowed or shortened to that
    // room down to the least size its controls take; with room on no side,
    // the place that hides the least of the main window.
    constexpr int Gap = 8;
    // Each room is the free span between the main window's edge and the screen's, less the gap.
    const int roomRight = screen.right() - main.right() - Gap;
    const int roomLeft = main.left() - Gap - screen.left();
    const int roomBelow = screen.bottom() - main.bottom() - Gap;
    const int roomAbove = main.top() - Gap - screen.top();
    // Shrinks a rectangle to fit the screen, then slides it fully onto the screen.
    const auto clampedInto = [&](QRect r) {
        r.setSize(r.size().boundedTo(screen.size()));
        r.moveLeft(std::clamp(r.left(), screen.left(), screen.right() + 1 - r.width()));
        r.moveTop(std::clamp(r.top(), screen.top(), screen.bottom() + 1 - r.height()));
        return r;
    };
    // The least size never exceeds the wanted one, so no side widens or heightens the window.
    const QSize smallest = least.boundedTo(size);
    // On a screen spanning 0..1919 with the main window's right edge at 1200, roomRight is 1919 -
    // 1200 - 8 = 711, so a 640-wide window keeps its width and starts at x = 1209.
    const int rightWidth = std::min(size.width(), std::max(roomRight, smallest.width()));
    const int leftWidth = std::min(size.width(), std::max(roomLeft, smallest.width()));
    const int belowHeight = std::min(size.height(), std::max(roomBelow, smallest.height()));
    const int aboveHeight = std::min(size.height(), std::max(roomAbove, smallest.height()));
    const QRect candidates[] = {
        clampedInto(QRect(main.right() + 1 + Gap, main.top(), rightWidth, size.height())),
        clampedInto(QRect(main.left() - Gap - leftWidth, main.top(), leftWidth, size.height())),
        clampedInto(QRect(main.left(), main.bottom() + 1 + Gap, size.width(), belowHeight)),
        clampedInto(QRect(main.left(), main.top() - Gap - aboveHeight, size.width(), aboveHeight)),
    };
    // The area of the main window a placement would cover; the products are taken in long long so
    // large rectangles do not overflow int.
    const auto hidden = [&](const QRect& r) {
        const QRect overlap = r.intersected(main);
        return overlap.isEmpty() ? 0LL : static_cast<long long>(overlap.width()) * overlap.height();
    };
    // Only a strictly smaller overlap replaces the best, so among equal placements the earlier
    // side wins, and a side with room, covering nothing, is kept.
    const QRect* best = &candidates[0];
    for (const QRect& candidate : candidates)
        if (hidden(candidate) < hidden(*best))
            best = &candidate;
    return *best;
}

void FindWindow::placeBesideMainWindow()
{
    // The main window is the top-level window of this one's parent; with no parent or a hidden
    // main window the window is left where it is.
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (!main || !main->isVisible())
        return;
    // The window manager frames this window as it frames the main one.
    const QRect mainFrame = main->frameGeometry();
    // The frame margins are measured on the main window and applied to this one, so placement
    // works in frame rectangles on both.
    const QMargins frame(main->geometry().left() - mainFrame.left(), main->geometry().top() - mainFrame.top(),
        mainFrame.right() - main->geometry().right(), mainFrame.bottom() - main->geometry().bottom());
    const QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    // A few results and the status line at least, however little room.
    const QSize least = QSize(320, 180).expandedTo(minimumSizeHint()).grownBy(frame);
    const QRect placed = placeBeside(mainFrame, size().grownBy(frame), least, screen->availableGeometry());
    // The placed rectangle includes the frame, so the client size drops the margins while the
    // frame's top-left is what move takes.
    resize(placed.size().shrunkBy(frame));
    move(placed.topLeft());
}

void FindWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Another program may have changed the store while the user was away.
    if (!isActiveWindow())
        readSinceActive_ = false;
    else if (!readSinceActive_)
        refresh();
}

void FindWindow::choose(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // A copy: answering the question below may let the list change.
    const FoundTask task = model_->at(index.row());
    if (!task.deletedCategory) {
        emit chosen(task.categoryKey, task.row);
        return;
    }
    const bool cancelled = ctx_.prompts.ask(QCoreApplication::translate("FindWindow", "Find"),
        // The category's made-up name is no phrase to put in a sentence: in
        // German it would need another case.
        QCoreApplication::translate("FindWindow", "This task is in a deleted category. Restore that category?"),
        QCoreApplication::translate("FindWindow", "Cancel"), QCoreApplication::translate("FindWindow", "Restore"));
    // Restore is requested only when the prompt does not report the Cancel answer.
    if (!cancelled)
        emit restoreRequested(task.categoryKey);
}

// Escape closes and Enter chooses the current result from either widget; the arrow and page keys
// are forwarded only from the field.
bool FindWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(findResults_->currentIndex());
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The field keeps the cursor while these move through the results.
        if (watched == findText_) {
            // Forwarded to the list so its current row moves while the caret stays in the field.
            QCoreApplication::sendEvent(findResults_, event);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Escape also closes when the focus is on a widget outside the filter.
void FindWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
