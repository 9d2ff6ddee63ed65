#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <array>
#include <string>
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

    QString text(int index) const { return cell(index, 0); }
    void setText(int index, const QString& text) { setCell(index, 0, text); }
    QString subItem(int index, int sub) const { return cell(index, sub); }
    void setSubItem(int index, int sub, const QString& text) { setCell(index, sub, text); }

    // What a stored priority or done mark is shown as: the five priorities
    // and "Done" in the user's language, anything else as it is stored.
    static QString shownPriority(const QString& stored);
    static QString shownDone(const QString& stored);

    // A whole row as the stored format holds it.
    brindlemark::TaskRecord record(int index) const;
    void setRecord(int index, const brindlemark::TaskRecord& record);

    // Fields a stored record had after the sixth: not shown, but kept with
    // the row so writing the list back never drops them.
    const std::vector<std::string>& extraFields(int index) const { return row(index).extraFields; }
    void setExtraFields(int index, std::vector<std::string> fields) { row(index).extraFields = std::move(fields); }

    // The row's identity (UID) in a list that keeps them; empty for a row
    // not given one. Held by the row, so moving or removing a row takes its
    // identity with it.
    const std::string& uid(int index) const { return row(index).uid; }
    void setUid(int index, std::string uid) { row(index).uid = std::move(uid); }

    // An invalid colour is the list's own text colour.
    QColor dueDateColor(int index) const;
    void setDueDateColor(int index, const QColor& color);

    // Many rows at once: views are told once, at the end.
    void beginBulk();
    void endBulk();

private:
    struct Row {
        std::array<QString, brindlemark::TaskFieldCount> cells;
        int subItems = 0;  // how many sub-items have been written
        QColor dueDateColor;
        std::vector<std::string> extraFields;
        std::string uid;
    };

    Row& row(int index);
    const Row& row(int index) const;
    QString cell(int index, int cell) const;
    void setCell(int index, int cell, const QString& text);

    std::vector<Row> rows_;
    QStringList headers_;
    int bulkDepth_ = 0;
};
