/*
 * Serves the task rows to views as a flat table. A row holds either a view into the kept stored
 * text or cells already read; readRow turns the first into the second on first use. The public
 * calls take 1-based positions and go through unread, which only checks the range, or row, which
 * checks and reads. Each change tells views of itself unless a bulk pass is open. beginBulk and
 * endBulk nest and wrap the whole pass in a single model reset. data derives what is shown:
 * priorities and the done mark translated, due dates reformatted and a repeat mark appended.
 */
#include "ui/controls/TaskListModel.h"

#include <algorithm>
#include <cstdlib>

#include "core/AppError.h"
#include "core/QtStoredText.h"
#include "core/TaskListFormat.h"
#include "ui/seams/RegionalDate.h"

using namespace brindlemark;

int TaskListModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has children, so no row ever nests.
    return parent.isValid() ? 0 : count();
}

int TaskListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const
{
    // Columns beyond the record's fields show nothing, whatever headers were added.
    if (!index.isValid() || index.column() >= TaskFieldCount)
        return {};
    // Even a const paint call reads the row here, so the first time a row is drawn its record is
    // split.
    const Row& r = readRow(static_cast<std::size_t>(index.row()));
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const QString& stored = r.cells->texts[static_cast<std::size_t>(index.column())];
        if (index.column() == FieldPriority)
            return shownPriority(stored);
        if (index.column() == FieldDone)
            return shownDone(stored);
        // Without a stored-date format the due date is shown exactly as stored.
        if (index.column() == FieldDueDate && !dueDateFormat_.isEmpty())
            return RegionalDate::shownText(stored, dueDateFormat_);
        // The mark exists only in what is shown; cell() and record() return the text without it.
        if (index.column() == FieldTask && !r.rule.empty())
            return stored + QString::fromUtf8(RepeatMark);
        return stored;
    }
    // Answered for every column, so the whole row can be drawn as done.
    if (role == DoneRole)
        return r.cells->texts[FieldDone] == latin1(DoneMark);
    if (role == Qt::ForegroundRole && index.column() == FieldDueDate && r.dueDateColor.isValid())
        return r.dueDateColor;
    return {};
}

void TaskListModel::setDueDateFormat(const QString& format)
{
    dueDateFormat_ = format;
    // Only the due-date column and the display role are announced. An empty model announces
    // nothing, since count() − 1 would be no row.
    if (count() > 0)
        emit dataChanged(createIndex(0, FieldDueDate), createIndex(count() - 1, FieldDueDate), {Qt::DisplayRole});
}

QString TaskListModel::shownPriority(const QString& stored)
{
    // The names once more, for the translators' tools to find; the
    // assertion keeps them the stored ones.
    static constexpr std::array<std::string_view, PriorityNames.size()> shown{QT_TR_NOOP("Highest"),
        QT_TR_NOOP("High"), QT_TR_NOOP("Medium"), QT_TR_NOOP("Low"), QT_TR_NOOP("Lowest")};
    static_assert(shown == PriorityNames);
    // The match is exact and case-sensitive. A stored text that is none of the five, such as
    // "low", is returned untouched.
    for (const std::string_view priority : PriorityNames)
        if (stored == latin1(priority))
            return tr(priority.data());
    return stored;
}

QString TaskListModel::shownDone(const QString& stored)
{
    return stored == latin1(DoneMark) ? tr("Done") : stored;
}

QVariant TaskListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headers_.size())
        return headers_[section];
    return {};
}

void TaskListModel::addColumn(const QString& header)
{
    const int at = static_cast<int>(headers_.size());
    // New columns always go after the last one.
    beginInsertColumns({}, at, at);
    headers_.append(header);
    endInsertColumns();
}

TaskListModel::Row& TaskListModel::readRow(std::size_t at) const
{
    Row& r = rows_[at];
    if (!r.cells) {
        r.cells = std::make_unique<Cells>();
        if (r.stored) {
            Cells& c = *r.cells;
            // Example: a record that splits into 8 fields fills all six texts, sets subItems to 5
            // and keeps the last 2 as extraFields. One with 3 fields fills texts 0–2 and sets
            // subItems to 2.
            const std::vector<std::string_view> fields = splitTaskFieldViews(*r.stored);
            for (std::size_t field = 0; field < fields.size() && field < c.texts.size(); ++field)
                c.texts[field] = qs(fields[field]);
            c.subItems = static_cast<int>(std::min(fields.size(), c.texts.size())) - 1;
            if (fields.size() > c.texts.size())
                c.extraFields.assign(fields.begin() + static_cast<std::ptrdiff_t>(c.texts.size()), fields.end());
            // Once read, the row no longer refers to the kept text, and storedRecord gives nothing
            // for it from then on, even if no cell was changed.
            r.stored.reset();
        }
    }
    return r;
}

TaskListModel::Row& TaskListModel::unread(int index) const
{
    // Positions run from 1 to count(); anything else throws before rows_ is indexed.
    if (index < 1 || index > count())
        throw errors::indexOutOfRange();
    return rows_[static_cast<std::size_t>(index - 1)];
}

TaskListModel::Row& TaskListModel::row(int index)
{
    // Called only for its range check, so readRow is never given a bad position.
    unread(index);
    return readRow(static_cast<std::size_t>(index - 1));
}

const TaskListModel::Row& TaskListModel::row(int index) const
{
    // The const overload reuses the reading one. rows_ is mutable, so reading a row from a const
    // call changes no visible state.
    return const_cast<TaskListModel*>(this)->row(index);
}

QString TaskListModel::cell(int index, int cell) const
{
    if (cell < 0 || cell >= TaskFieldCount)
        throw errors::indexOutOfRange();
    return row(index).cells->texts[static_cast<std::size_t>(cell)];
}

void TaskListModel::setCell(int index, int cell, const QString& text)
{
    if (cell < 0 || cell >= TaskFieldCount)
        throw errors::indexOutOfRange();
    Row& r = row(index);
    r.cells->texts[static_cast<std::size_t>(cell)] = text;
    // subItems keeps the highest cell ever written. Writing cell 4 makes every cell up to 4 count
    // as written for setDueDateColor.
    r.cells->subItems = std::max(r.cells->subItems, cell);
    if (!bulkDepth_) {
        // Done or not changes how the whole row is drawn.
        const int first = cell == FieldDone ? 0 : cell;
        // The notice runs from the first changed column to the cell that was written.
        emit dataChanged(createIndex(index - 1, first), createIndex(index - 1, cell));
    }
}

TaskRecord TaskListModel::record(int index) const
{
    const Row& r = row(index);
    TaskRecord out;
    for (std::size_t field = 0; field < out.size(); ++field)
        out[field] = r.cells->texts[field].toStdString();
    return out;
}

void TaskListModel::setRecord(int index, const TaskRecord& record)
{
    Row& r = row(index);
    for (std::size_t field = 0; field < record.size(); ++field)
        r.cells->texts[field] = QString::fromStdString(record[field]);
    // A whole record counts as every sub-item written, so its due date can then be coloured.
    r.cells->subItems = TaskFieldCount - 1;
    if (!bulkDepth_)
        emit dataChanged(createIndex(index - 1, 0), createIndex(index - 1, TaskFieldCount - 1));
}

int TaskListModel::append(const QString& text)
{
    // Inserting at count()+1 is how a row is appended; the result is the new row's position.
    insert(count() + 1, text);
    return count();
}

void TaskListModel::insert(int index, const QString& text)
{
    // count()+1 is allowed, and means after the last row.
    if (index < 1 || index > count() + 1)
        throw errors::indexOutOfRange();
    if (!bulkDepth_)
        beginInsertRows({}, index - 1, index - 1);
    Row r;
    // A new row starts read, with only its text set and subItems at 0, so its due date cannot be
    // coloured until that cell is written.
    r.cells = std::make_unique<Cells>();
    r.cells->texts[0] = text;
    rows_.insert(rows_.begin() + (index - 1), std::move(r));
    if (!bulkDepth_)
        endInsertRows();
}

void TaskListModel::remove(int index)
{
    // Validates the position, and reads the row as a side effect, before the views are told
    // anything.
    row(index);
    if (!bulkDepth_)
        beginRemoveRows({}, index - 1, index - 1);
    rows_.erase(rows_.begin() + (index - 1));
    if (!bulkDepth_)
        endRemoveRows();
}

void TaskListModel::moveAsNewRow(int from, int to)
{
    // from is checked by row() and to by unread(), both before anything moves.
    if (from == to)
        throw errors::indexOutOfRange();
    unread(to);
    const Row& source = row(from);
    Row copy;
    // The copy carries the texts, extra fields, UID and rule. dueDateColor is left default, which
    // is the list's own colour.
    copy.cells = std::make_unique<Cells>(*source.cells);
    copy.cells->subItems = TaskFieldCount - 1;
    copy.uid = source.uid;
    copy.rule = source.rule;
    // Example: from 3 and to 5. Row 5 goes into slot 3 and the copy into slot 5, and the notice
    // covers rows 3 to 5. For adjacent rows it covers just the two.
    rows_[static_cast<std::size_t>(from - 1)] = std::move(rows_[static_cast<std::size_t>(to - 1)]);
    rows_[static_cast<std::size_t>(to - 1)] = std::move(copy);
    if (!bulkDepth_)
        emit dataChanged(createIndex(std::min(from, to) - 1, 0), createIndex(std::max(from, to) - 1, TaskFieldCount - 1));
}

void TaskListModel::clear()
{
    if (!bulkDepth_)
        beginResetModel();
    rows_.clear();
    // The kept text is released only after the rows that view into it are gone.
    storedText_.reset();
    if (!bulkDepth_)
        endResetModel();
}

void TaskListModel::setRule(int index, std::string rule)
{
    // Uses unread so that setting a rule never reads the row's cells.
    Row& r = unread(index);
    if (r.rule == rule)
        return;
    r.rule = std::move(rule);
    if (!bulkDepth_)
        emit dataChanged(createIndex(index - 1, FieldTask), createIndex(index - 1, FieldTask));
}

QColor TaskListModel::dueDateColor(int index) const
{
    return row(index).dueDateColor;
}

void TaskListModel::setDueDateColor(int index, const QColor& color)
{
    Row& r = row(index);
    // A due-date cell that was never written cannot be coloured. Writing any cell at or past
    // FieldDueDate makes it count as written.
    if (r.cells->subItems < FieldDueDate)
        throw errors::indexOutOfRange();
    r.dueDateColor = color;
    if (!bulkDepth_) {
        const QModelIndex changed = createIndex(index - 1, FieldDueDate);
        emit dataChanged(changed, changed, {Qt::ForegroundRole});
    }
}

void TaskListModel::beginBulk()
{
    // Only the outermost begin and end reset the model; inner pairs only count.
    if (bulkDepth_++ == 0)
        beginResetModel();
}

void TaskListModel::endBulk()
{
    if (--bulkDepth_ == 0)
        endResetModel();
}

void TaskListModel::keepStoredText(std::shared_ptr<const std::string> text, std::size_t records)
{
    storedText_ = std::move(text);
    // Makes room for all the records at once, so appending them does not reallocate row by row.
    rows_.reserve(rows_.size() + records);
}

void TaskListModel::appendStored(std::string_view record, const QColor& dueDateColor)
{
    // The zero-based position of the row about to be appended.
    if (!bulkDepth_)
        beginInsertRows({}, count(), count());
    Row r;
    // The row holds only a view into the kept text; its cells stay null until readRow.
    r.stored = record;
    r.dueDateColor = dueDateColor;
    rows_.push_back(std::move(r));
    if (!bulkDepth_)
        endInsertRows();
}

std::optional<std::string_view> TaskListModel::storedRecord(int index) const
{
    return unread(index).stored;
}
