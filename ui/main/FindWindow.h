#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include "ui/session/TaskSearch.h"
#include "ui/seams/AppContext.h"

class QLabel;
class QLineEdit;
class QModelIndex;
class QTreeView;
class FoundTasksModel;

// The Find window: a tool window beside the main window that lists, as the
// user types, the tasks of every category whose text or notes hold the
// typed text, ignoring case and accents. It also lists the tasks due for
// the reminder. It reads the store; choosing a result is left to the main
// window through its signals.
class FindWindow : public QWidget {
    Q_OBJECT
public:
    // The most results listed at once; the status line counts the rest.
    static constexpr std::size_t MostListed = 500;

    explicit FindWindow(AppContext& context, QWidget* parent = nullptr);
    ~FindWindow() override;

    // Reads the store afresh, shows the window in front and puts the
    // cursor in the field, whose text is searched again.
    void open(const QString& dateFormat);
    // The same, listing the tasks not done that are due today or before
    // in the categories of the tree, with the field empty.
    void showDue(const QString& dateFormat);
    // While the window is open, reads the store afresh and lists again
    // what is listed: the main window calls it after storing a change, so
    // the rows chosen stay right.
    void refresh();

    // Where a window of `size`, which may shrink to `least`, goes beside
    // the main window's frame `main` on a screen whose free area is `screen`.
    static QRect placeBeside(const QRect& main, const QSize& size, const QSize& least, const QRect& screen);

signals:
    // A result in a category of the tree was chosen: its key and its row
    // as the main window lists it.
    void chosen(QString categoryKey, int row);
    // The user agreed to restore the deleted category of a chosen result.
    void restoreRequested(QString categoryKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild(const QString& dateFormat);
    void listResults();
    void listMatches(const TaskSearch::Results& results, const QString& status);
    void choose(const QModelIndex& index);
    void present();
    void placeBesideMainWindow();

    AppContext& ctx_;
    QLineEdit* findText_;
    QTreeView* findResults_;
    QLabel* findStatus_;
    FoundTasksModel* model_;
    TaskSearch search_;
    QString dateFormat_;
    // The due list stays until the user types.
    bool listingDue_ = false;
    // The store was read since the window last became active.
    bool readSinceActive_ = false;
};
