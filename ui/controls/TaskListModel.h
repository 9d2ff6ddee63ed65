#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/TaskListFormat.h"

// The rows of the task list: one cell per field of a task record (the row
// text and five sub-items), plus the colour of the due-date cell. Rows
// count from 1 as the list's users see them. A sub-item exists once it has
// been written, as on a report-mode list view; colouring a due-date cell
// that was never written fails.
class TaskListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TaskListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void addColumn(const QString& header);

    int count() const { return static_cast<int>(rows_.size()); }
    int append(const QString& text);
    void insert(int index, const QString& text);
    void remove(int index);
    void clear();
    // Puts a copy of row `from`, made of its six texts with every sub-item
    // written and no colour, in place of its neighbour `to` (the nearest
    // row shown, with hidden rows between), and the neighbour where the row was: what inserting the copy beside the
    // neighbour and removing the original come to. Views are told of two
    // changed rows only, so they need not lay out a long list again.
    void moveAsNewRow(int from, int to);

    QString text(int index) const { return cell(index, 0); }
    void setText(int index, const QString& text) { setCell(index, 0, text); }
    QString subItem(int index, int sub) const { return cell(index, sub); }
    void setSubItem(int index, int sub, const QString& text) { setCell(index, sub, text); }

    // The format the due dates are stored in; each is shown as the date
    // picker shows that day. Without one, due dates are shown as stored.
    void setDueDateFormat(const QString& format);

    // What a stored priority or done mark is shown as: the five priorities
    // and "Done" in the user's language, anything else as it is stored.
    static QString shownPriority(const QString& stored);
    static QString shownDone(const QString& stored);

    // A whole row as the stored format holds it.
    brindlemark::TaskRecord record(int index) const;
    void setRecord(int index, const brindlemark::TaskRecord& record);

    // Fields a stored record had after the sixth: not shown, but kept with
    // the row so writing the list back never drops them.
    const std::vector<std::string>& extraFields(int index) const { return row(index).cells->extraFields; }
    void setExtraFields(int index, std::vector<std::string> fields) { row(index).cells->extraFields = std::move(fields); }

    // The row's identity (UID) in a list that keeps them; empty for a row
    // not given one. Held by the row, so moving or removing a row takes its
    // identity with it.
    const std::string& uid(int index) const { return unread(index).uid; }
    void setUid(int index, std::string uid) { unread(index).uid = std::move(uid); }

    // How the row repeats (an RRULE value) in a list that keeps Repeats;
    // empty for a row that does not. Held by the row, as its UID is. A
    // repeating row shows a mark after its text, which is never stored.
    const std::string& rule(int index) const { return unread(index).rule; }
    void setRule(int index, std::string rule);
    static constexpr const char* RepeatMark = " \u21bb";

    // True for every cell of a row marked done, which the list draws struck
    // through and dimmed.
    static constexpr int DoneRole = Qt::UserRole + 1;

    // An invalid colour is the list's own text colour.
    QColor dueDateColor(int index) const;
    void setDueDateColor(int index, const QColor& color);

    // Many rows at once: views are told once, at the end.
    void beginBulk();
    void endBulk();

    // Rows listed from one stored task list keep their records as stored
    // and are read into cells only when something asks for one, so listing
    // a full category is one pass over its text. The rows refer to `text`,
    // which the model keeps until it is cleared; room is made for `records`.
    void keepStoredText(std::shared_ptr<const std::string> text, std::size_t records);
    // A row for a record of the kept text with all six fields and a due
    // date already read (its colour given) or empty (no colour).
    void appendStored(std::string_view record, const QColor& dueDateColor);
    // The record of a row as it was stored, while nothing has changed it.
    std::optional<std::string_view> storedRecord(int index) const;
    // The size of the text the rows were listed from.
    std::size_t storedBytes() const { return storedText_ ? storedText_->size() : 0; }

private:
    // A row's cells, once read.
    struct Cells {
        std::array<QString, brindlemark::TaskFieldCount> texts;
        int subItems = 0;  // how many sub-items have been written
        std::vector<std::string> extraFields;
    };
    // A row not yet read is a view of its stored record and little else, so
    // a full category costs little to list, keep, clear and delete from.
    struct Row {
        std::unique_ptr<Cells> cells;
        QColor dueDateColor;
        // Set while the cells have not been read from the stored record.
        std::optional<std::string_view> stored;
        std::string uid;
        std::string rule;
    };

    // The row with its cells read; rows are read the first time they are
    // asked for, from a const accessor as well.
    Row& readRow(std::size_t at) const;
    // The row as it is, read or not: for what is kept beside the record.
    Row& unread(int index) const;

    Row& row(int index);
    const Row& row(int index) const;
    QString cell(int index, int cell) const;
    void setCell(int index, int cell, const QString& text);

    // mutable: reading a row's stored record into cells changes no row.
    mutable std::vector<Row> rows_;
    std::shared_ptr<const std::string> storedText_;
    QStringList headers_;
    QString dueDateFormat_;
    int bulkDepth_ = 0;
};
