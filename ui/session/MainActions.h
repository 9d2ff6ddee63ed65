#pragma once

#include <QCoreApplication>
#include <QList>

class QAction;
class QObject;
class QUndoStack;

// The main window's commands as actions, each under its own name: the
// object name tests and skins find it by, its text, its shortcut, and when
// it can act. The window connects them to its handlers and puts them in
// its menus; the undo and redo actions are left unconnected, as the window
// decides whether a key undoes a task or the text of a field.
struct MainActions {
    Q_DECLARE_TR_FUNCTIONS(MainActions)

public:
    // What the window shows, which decides the commands that can act.
    struct Shown {
        int rows = 0;           // tasks listed
        int row = 0;            // the selected task, from 1; 0 for none
        bool category = false;  // a category is selected
        bool writable = true;   // the store takes changes
        int categories = 0;     // categories in the tree
        // The nearest shown rows above and below the selected one, from 1;
        // 0 for none. Rows of hidden done tasks are passed over.
        int shownAbove = 0;
        int shownBelow = 0;
        // The selected task is marked done.
        bool rowDone = false;
    };

    // Makes every action as a child of `owner`, the undo and redo ones
    // following `history`.
    MainActions(QObject& owner, const QUndoStack& history);

    // Enables each command where it can act; undo and redo also need a
    // step to go to in `history`.
    void enableFor(const Shown& shown, const QUndoStack& history) const;

    // Those whose shortcut works anywhere in the window.
    QList<QAction*> windowShortcuts() const;

    QAction* addTask;
    QAction* editTask;
    QAction* deleteTask;
    QAction* moveUp;
    QAction* moveDown;
    QAction* clearAll;
    // Space on a task: done, or not done again; its text says which.
    QAction* markDone;
    QAction* addCategory;
    QAction* addSubcategory;
    QAction* deleteCategory;
    // Shift+Delete: deletes a category only where the categories are.
    QAction* deleteCategoryKey;
    QAction* find;
    QAction* exportFile;
    QAction* importFile;
    QAction* sync;
    // F1: the version, the licence and where the data and the README are.
    QAction* about;
    QAction* undo;
    QAction* redo;
    // F6: the focus to the next pane.
    QAction* nextPane;

    // Organising a list. Move to Category opens the window's menu of
    // categories; Sort Tasks and Repeat stand for submenus the window
    // gives them, holding the choices below.
    QAction* moveToCategory;
    QAction* sortTasks;
    QAction* sortDueDate;
    QAction* sortPriority;
    QAction* sortText;
    QAction* sortType;
    QAction* repeat;
    // One of these is checked, as the selected task repeats.
    QAction* repeatNone;
    QAction* repeatDaily;
    QAction* repeatWeekly;
    QAction* repeatMonthly;
    QAction* repeatYearly;
    QAction* repeatEvery;
    // A rule another program made that the choices cannot show: only named.
    QAction* repeatElsewhere;
    // Checkable: done tasks stay stored and are only hidden.
    QAction* hideDone;

    // The choices of Sort Tasks, and of Repeat with a rule of one unit,
    // in the order of their units.
    QList<QAction*> sortChoices() const;
    QList<QAction*> repeatChoices() const;
};
