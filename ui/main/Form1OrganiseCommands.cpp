// Commands that organise a category's list without changing its tasks:
// Move to Category, Hide Done Tasks and Sort Tasks. Each whole-list change
// is worked out on the stored values (core/TaskListEdit.h), written in one
// guarded write with the lists' UIDs and Repeats, and left as one step of
// the history; sync sees it as every other stored change.
#include <QAction>
#include <QCollator>
#include <QLabel>
#include <QMenu>

#include "core/AppError.h"
#include "core/TaskListEdit.h"
#include "core/TaskRepeats.h"
#include "core/TaskUids.h"
#include "ui/controls/ListView.h"
#include "ui/controls/TreeView.h"
#include "ui/main/Form1.h"
#include "ui/seams/WindowKit.h"
#include "ui/session/History.h"
#include "ui/session/MainActions.h"
#include "ui/session/StoreSession.h"

using namespace brindlemark;

namespace {

// "1" while done tasks are hidden; absent, every task is shown.
constexpr const char* HideDoneKey = "Hide Done";

bool doneRow(const TaskListModel& rows, int row)
{
    if (const auto stored = rows.storedRecord(row))
        return isDoneRecord(*stored);
    return rows.subItem(row, FieldDone) == QLatin1String(DoneMark.data(), static_cast<qsizetype>(DoneMark.size()));
}

}  // namespace

void Form1::createOrganiseCommands()
{
    const MainActions& a = *actions_;
    // The list's menu holds an entry that opens the chooser, not the chooser
    // as a submenu, since a submenu's entry cannot show its key.
    moveMenu_ = new QMenu(tr("Move to Category"), this);
    moveMenu_->setObjectName(QStringLiteral("moveToCategoryMenu"));
    listMenu_->addAction(a.moveToCategory);
    // The tree's categories as they are when the menu opens, subcategories
    // indented below their parents; the category on show is no choice.
    connect(moveMenu_, &QMenu::aboutToShow, this, [this] {
        moveMenu_->clear();
        const QString shown = qs(listedKey_);
        for (const auto& [node, depth] : tvFolders->shownOrder()) {
            const QString key = TreeView::key(node);
            QAction* choice = moveMenu_->addAction(QString(depth * 4, QLatin1Char(' ')) + menuText(TreeView::text(node)));
            choice->setEnabled(key != shown);
            connect(choice, &QAction::triggered, this, [this, key] { moveTaskToCategory(key.toStdString()); });
        }
    });
    connect(a.moveToCategory, &QAction::triggered, this, &Form1::openMoveToCategory);

    auto* sortMenu = new QMenu(tr("Sort Tasks"), listMenu_);
    sortMenu->setObjectName(QStringLiteral("sortTasksMenu"));
    const std::pair<QAction*, SortKey> sorts[] = {{a.sortDueDate, SortKey::DueDate}, {a.sortPriority, SortKey::Priority},
        {a.sortText, SortKey::Text}, {a.sortType, SortKey::Type}};
    for (const auto& [action, key] : sorts) {
        sortMenu->addAction(action);
        connect(action, &QAction::triggered, this, [this, key = key] { sortTaskList(key); });
    }
    a.sortTasks->setMenu(sortMenu);
    listMenu_->addAction(a.sortTasks);
    createRepeatCommands();

    connect(a.hideDone, &QAction::toggled, this, &Form1::setHideDone);
    listMenu_->addAction(a.hideDone);

    connect(tvFolders, &TreeView::taskDropped, this, [this](QTreeWidgetItem* node, int row) {
        if (row < 1 || row > ListView1->count())
            return;
        ListView1->select(row);
        moveTaskToCategory(TreeView::key(node).toStdString());
    });
    // Rows listed, added, changed or removed: done ones are hidden again.
    TaskListModel& rows = ListView1->rows();
    connect(&rows, &QAbstractItemModel::modelReset, this, &Form1::showHiddenRows);
    connect(&rows, &QAbstractItemModel::rowsInserted, this, &Form1::showHiddenRows);
    connect(&rows, &QAbstractItemModel::rowsRemoved, this, &Form1::showHiddenRows);
    connect(&rows, &QAbstractItemModel::dataChanged, this, &Form1::showHiddenRows);
}

void Form1::updateOrganiseCommands(int)
{
    moveMenu_->setEnabled(actions_->moveToCategory->isEnabled());
}

void Form1::readHideDone()
{
    try {
        hideDone_ = ctx_.store.read(HideDoneKey) == std::optional<std::string>("1");
    } catch (const AppError&) {
        hideDone_ = false;  // every task shown, as without the key
    }
    const QSignalBlocker quiet(actions_->hideDone);
    actions_->hideDone->setChecked(hideDone_);
}

void Form1::setHideDone(bool hide)
{
    if (hide == hideDone_)
        return;
    hideDone_ = hide;
    {
        const QSignalBlocker quiet(actions_->hideDone);
        actions_->hideDone->setChecked(hide);
    }
    showHiddenRows();
    updateCommands();
    ErrorTrap t = trap("setHideDone");
    t.step(100, [&] {
        session_->store({{HideDoneKey, hide ? std::optional<std::string>("1") : std::nullopt}});
    });
}

void Form1::showHiddenRows()
{
    // Without the key nothing is hidden and nothing here runs, so a list
    // of tens of thousands of rows is not read row by row.
    if (!hideDone_ && hiddenDone_ == 0)
        return;
    const TaskListModel& rows = ListView1->rows();
    int hidden = 0;
    for (int i = 1; i <= rows.count(); ++i) {
        const bool hide = hideDone_ && doneRow(rows, i);
        if (ListView1->isRowHidden(i - 1, QModelIndex()) != hide)
            ListView1->setRowHidden(i - 1, QModelIndex(), hide);
        hidden += hide ? 1 : 0;
    }
    hiddenDone_ = hidden;
    // Commands act on the rows shown: a hidden row is never the selected one.
    if (const int row = ListView1->selectedIndex(); row > 0 && ListView1->isRowHidden(row - 1, QModelIndex())) {
        int next = shownNeighbour(row, +1);
        if (next == 0)
            next = shownNeighbour(row, -1);
        if (next > 0) {
            ListView1->select(next);
        } else {
            ListView1->selectionModel()->clearSelection();
            ListView1->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
    }
    if (const TreeView::Node* node = tvFolders->selectedItem()) {
        Label1->setText(hidden > 0 ? tr("Task(s) for [%1] (%2 done hidden)").arg(TreeView::text(node)).arg(hidden)
                                   : tr("Task(s) for [%1]").arg(TreeView::text(node)));
        Label1->adjustSize();
    }
}

int Form1::shownNeighbour(int row, int step) const
{
    // With nothing hidden, as Move Up and Move Down always were: no look at
    // every row of a full category.
    if (hiddenDone_ == 0) {
        const int next = row + step;
        return row > 0 && next >= 1 && next <= ListView1->count() ? next : 0;
    }
    std::vector<bool> shown(static_cast<std::size_t>(ListView1->count()));
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i] = !ListView1->isRowHidden(static_cast<int>(i), QModelIndex());
    const std::optional<std::size_t> next = nearestShownRow(shown, static_cast<std::size_t>(row), step);
    return next ? static_cast<int>(*next) : 0;
}

bool Form1::confirmClearHidden()
{
    if (hiddenDone_ == 0)
        return true;
    // Cancel is the first answer, the one Escape, Enter and closing give.
    const bool cancelled = ctx_.prompts.ask(ProductName,
        tr("Clear All Tasks also deletes the %1 done task(s) that are hidden.\n\nDelete every task of this category?")
            .arg(hiddenDone_),
        tr("Cancel"), tr("Delete All"));
    return !cancelled;
}

StoredTaskList Form1::intendedList(const std::string& key)
{
    // What this window last read or wrote, which the write is guarded by;
    // a list it never read is read now and guarded from here on.
    const auto value = [&](const std::string& k) { return session_->guardedValue(k); };
    StoredTaskList list;
    list.list = value(key).value_or(std::string());
    list.uids = value(uidsKey(key));
    list.repeats = value(repeatsKey(key));
    return list;
}

void Form1::storeLists(const std::vector<std::pair<std::string, StoredTaskList>>& lists)
{
    StoreSession::Values values;
    for (const auto& [key, list] : lists) {
        values.emplace_back(key, list.list);
        values.emplace_back(uidsKey(key), list.uids);
        values.emplace_back(repeatsKey(key), list.repeats);
    }
    // One write: a task moved between two lists is stored whole or, while
    // the store refuses it, waits whole.
    session_->store(std::move(values));
}

void Form1::moveTaskToCategory(const std::string& categoryKey)
{
    if (refuseWhileReadOnly() || ListView1->selectedIndex() == 0)
        return;
    const std::string source = listedKey_;
    // Dropped on the category on show, the task stays where it is.
    if (source.empty() || source == categoryKey || !tvFolders->find(qs(categoryKey)) || source != selectedKey())
        return;
    std::vector<std::string> keys = History::taskListKeys(source);
    for (std::string& key : History::taskListKeys(categoryKey))
        keys.push_back(std::move(key));
    History::Recorder step(*history_, tr("Move to Category"), std::move(keys));
    ErrorTrap t = trap("moveTaskToCategory");
    const int row = ListView1->selectedIndex();
    bool full = false;
    t.step(100, [&] {
        const StoredTaskList to = intendedList(categoryKey);
        // Rows are counted in 16 bits: a full category could never list one more.
        full = listedRecords(to.list).size() >= static_cast<std::size_t>(MaxTasksPerCategory);
        if (full)
            return;
        const std::optional<MovedTask> moved =
            moveTask(intendedList(source), static_cast<std::size_t>(row), to, ctx_.uidRandom);
        if (!moved)
            throw errors::indexOutOfRange();
        storeLists({{source, moved->from}, {categoryKey, moved->to}});
    });
    if (full) {
        ctx_.prompts.message(ProductName,
            tr("\"%1\" already holds %2 tasks, the most one category can hold.")
                .arg(TreeView::text(tvFolders->find(qs(categoryKey))))
                .arg(MaxTasksPerCategory));
        return;
    }
    t.step(102, [&] { listTask(); });
    // The row now in the moved one's place, or the one above it, is selected.
    t.step(104, [&] {
        if (ListView1->count() == 0)
            return;
        int next = std::min(row, ListView1->count());
        if (ListView1->isRowHidden(next - 1, QModelIndex()))
            next = shownNeighbour(next, +1) ? shownNeighbour(next, +1) : shownNeighbour(next, -1);
        if (next > 0) {
            ListView1->select(next);
            ListView1->ensureVisible(next);
        }
    });
    t.step(106, [&] { ListView1->setFocus(); });
}

void Form1::openMoveToCategory()
{
    updateCommands();
    if (!moveMenu_->isEnabled())
        return;
    const int row = ListView1->selectedIndex();
    const QRect at = ListView1->visualRect(ListView1->rows().index(row - 1, 0));
    moveMenu_->popup(ListView1->viewport()->mapToGlobal(at.isValid() ? at.bottomLeft() : QPoint()));
}

void Form1::sortTaskList(SortKey key)
{
    if (refuseWhileReadOnly() || ListView1->count() == 0)
        return;
    ErrorTrap t = trap("sortTaskList");
    std::string shown;
    t.step(100, [&] { shown = shownKey(); });
    if (shown.empty())
        return;
    History::Recorder step(*history_, tr("Sort Tasks"), History::taskListKeys(shown));
    t.step(102, [&] {
        // The user's language's order, where "apple" and "Apple" sit together.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const auto inLanguage = [&collator](std::string_view a, std::string_view b) {
            return collator.compare(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())));
        };
        storeLists({{shown, sortTasks(intendedList(shown), key, dateFormat_.toStdString(), inLanguage)}});
    });
    t.step(104, [&] { listTask(); });
}
