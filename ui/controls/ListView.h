#pragma once

#include <QTreeView>

#include "ui/controls/TaskListModel.h"

// The task list in report mode: one row per task, rows counted from 1.
// Row operations fail with an error when the position does not exist.
class ListView : public QTreeView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    TaskListModel& rows() { return model_; }
    const TaskListModel& rows() const { return model_; }

    void addColumn(const QString& header) { model_.addColumn(header); }
    void setColumnWidthTwips(int column, int widthTwips);

    int count() const { return model_.count(); }
    int add(const QString& text) { return model_.append(text); }
    void insert(int index, const QString& text) { model_.insert(index, text); }
    void remove(int index) { model_.remove(index); }
    void clear() { model_.clear(); }

    // The selected row's position, or 0 when none is selected. A list with
    // rows always has one selected: the first after the list is filled, a
    // new row added to a list without a selection, and after a removal the
    // row now in the removed one's place (or the new last row).
    int selectedIndex() const;
    // The same for commands that act on the selected row: raises the
    // no-selection error when there is none.
    int selectedRow() const;
    void select(int index);
    void ensureVisible(int index);

    // Fills many rows while the view waits; one refresh at the end.
    class Bulk {
    public:
        explicit Bulk(ListView& list) : model_(list.model_) { model_.beginBulk(); }
        ~Bulk() { model_.endBulk(); }
        Bulk(const Bulk&) = delete;
        Bulk& operator=(const Bulk&) = delete;

    private:
        TaskListModel& model_;
    };

    // What a dragged row carries: its position, for a drop in this program.
    static constexpr const char* RowMimeType = "application/x-brindlemark-task-row";

signals:
    void itemClick(int index);
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // The user dragged a column's edge (or double-clicked it) and let go.
    void columnsResized();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A row dragged with the left button goes where it is dropped (a
    // category of the tree); the drag never changes the selection.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepARowSelected(int index);

    TaskListModel model_;
    QPoint pressedAt_;
    int pressedRow_ = 0;
    // A column's edge is held with the mouse; it has moved since.
    bool holdingHeader_ = false;
    bool headerResized_ = false;
};
