#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ErrorTrap.h"
#include "core/Int16.h"
#include "core/TaskListFormat.h"
#include "shell/SingleInstance.h"
#include "ui/seams/AppContext.h"

class QLabel;
class QMenu;
class QUndoStack;
class QTreeWidgetItem;
class DueReminders;
class FindWindow;
class Form2;
class History;
class ListView;
struct MainActions;
class MousePointer;
class PushButton;
class ScratchPad;
class SkinFramework;
class Splash;
class StoreSession;
class SyncControl;
class WindowSync;
namespace brindlemark {
struct StoredTaskList;
enum class SortKey;
}
class cSysTray;
class TreeView;

// The main window: the category tree, the selected category's task list,
// the scratch pad and the command buttons. The tree and the list are the
// working copy of the data; every change the store should keep is written
// through updateRegistry (tasks) or the closing step (the tree).
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(AppContext& context, QWidget* parent = nullptr);
    ~Form1() override;

    // The load step, run once before the window is first shown.
    void Form_Load();

    void loadTree();
    void tvFolders_NodeClick(QTreeWidgetItem* node);
    void listTask();
    void updateRegistry();
    void ListView1_ItemClick(int index);
    void Form_QueryUnload();

    // The task commands (Form1TaskCommands.cpp).
    void PushButton8_Click();  // Add Task
    void PushButton1_Click();  // Edit Task
    void PushButton9_Click();  // Delete  Task
    void ListView1_KeyDown(int keyCode, Qt::KeyboardModifiers shift);
    void PushButton5_Click();  // Move Up
    void PushButton6_Click();  // Move Down
    void PushButton7_Click();  // Clear All Tasks
    // Space on a task: marks it done, or not done again, as one step; a
    // repeating task marked done moves on to its next day, as in Edit Task.
    void toggleDone();

    // Category commands: Add To Do Category, Add To Do Subcategory and
    // Delete Selected Category (or Sub).
    void PushButton2_Click();
    void PushButton3_Click();
    void PushButton4_Click();

    // Minimising hides the window in the notification area; releasing a
    // mouse button over the icon brings it back.
    void Form_Resize();
    void cSysTray1_MouseUp(qint16 Button, qint32 Id);

    // The store could not be written at start: nothing is changed or
    // stored this run.
    bool readOnly() const;
    // Changes the store could not take yet (busy, or a full disk); they
    // are tried again on a timer and at closing.
    bool hasPendingChanges() const;
    void retryPending();

    // The history of this run's changes (History): every command that
    // changes tasks or categories can be undone and redone, the stored
    // value put back byte for byte.
    QUndoStack* undoStack() const;
    void undo();
    void redo();

    // The one way the screen comes back in step with the store after a
    // change the window did not make itself (an undo, sync, an import,
    // another program's change): the tree and the date format read again
    // where `keys` name them (every key: an empty list), and the category
    // `select` selected and listed as stored now, with its row `row`
    // selected where there is one (0: the list's first).
    void showStoreAsItIsNow(const std::vector<std::string>& keys, const std::string& select, int row = 0);

    // Enables each command where it can act, for the context menus and
    // the shortcuts (Form1Actions.cpp).
    void updateCommands();

    // Due reminders (DueReminders): at start and when the date changes,
    // the icon says how many open tasks are due today and overdue, unless
    // "Reminders" is "0".
    void checkReminders();
    void cSysTray1_BalloonClick(qint32 Id);

    // Adds the tasks of an iCalendar or CSV file, asking before a file with
    // problems is taken in part; a second start hands its --import here
    // and learns through `tell` how it went, before the window says so.
    void importFile(const QString& path, const std::function<void(ImportOutcome)>& tell = {});

    // The Find window (Form1Find.cpp): Ctrl+F, and the reminder's click
    // listing the tasks due.
    void openFind();
    void openDueTasks();
    // All tasks to a file, and a file's tasks in, chosen through the boxes.
    void exportFile();
    void chooseImportFile();

    // Sync with a CalDAV collection (WindowSync; the set-up dialog in
    // Form1Sync.cpp).
    void openSync();
    void syncNow();
    SyncControl* syncControl() const;

    // Organising a list (Form1OrganiseCommands.cpp). Move to Category takes
    // the selected task to the end of another category's list, both lists
    // written together; Hide Done Tasks keeps the rows stored and only hides
    // them; Sort Tasks reorders the stored list as one step.
    void moveTaskToCategory(const std::string& categoryKey);
    void openMoveToCategory();
    // F1: what this Brindlemark is and where it keeps its data.
    void showAbout();
    void setHideDone(bool hide);
    bool hidesDone() const { return hideDone_; }
    void sortTaskList(brindlemark::SortKey key);

    // The id the next category key takes.
    brindlemark::Int16 nextNodeId() const { return NextNodeId; }
    // The splash loaded by the load step; hidden again after its wait.
    const Splash* splashWindow() const { return splash.get(); }

signals:
    // The window has closed, and with it the program: also a window hidden
    // in the notification area, which is no visible window whose closing
    // ends the program by itself.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    brindlemark::ErrorTrap trap(const char* procedure);
    std::string selectedKey() const;
    // The selected key, which task commands store the rows on show under.
    std::string shownKey() const;
    // The one way a command shows a node: selected, labelled and listed.
    void showNode(QTreeWidgetItem* node);
    void showCategory(const QString& text);
    void buildStoredTree(const std::string& value);
    // An editor ends its life once the window is idle again, so a command
    // does not wait for its controls to be taken apart.
    struct DeleteWhenIdle {
        void operator()(Form2* editor) const;
    };
    using Editor = std::unique_ptr<Form2, DeleteWhenIdle>;
    Editor loadEditor();
    void runEditor(Form2& editor);
    std::unique_ptr<Form2> newEditor(QWidget* parent);
    void storeTree(brindlemark::ErrorTrap& t, int firstLine);
    void storeFirstStartTree();
    bool refuseTreeSeparators(const QString& name);
    std::string unusedNodeKey(const std::function<std::string(int id)>& keyFor);
    void showSelectedCategory();
    void afterTreeChange(brindlemark::ErrorTrap& t, int firstLine);
    // Builds the tree again from the store, as it is now.
    void reloadTree();
    void readDateFormat();
    void askDateOrder();
    // What the load step leaves until the first frame is on the screen: the
    // notification-area icon, the due reminder and the day's backup.
    void afterLoad();

    // Storing (Form1Storing.cpp): the window's side of the store session,
    // which guards every value; what it says, the list with its UIDs, the
    // title and the closing with changes not yet stored.
    void checkStoreAtStart();
    bool refuseWhileReadOnly();
    void storeValue(const std::string& key, const std::string& value);
    void storeTaskList(const std::string& key, std::string value);
    void keepDateFormat();
    void storeChanged();
    void tellPending(const QString& reason, bool firstTime);
    void showConflict(const std::vector<std::string>& keys, const QString& lost);
    void tellNotText(const std::string& key, const std::optional<std::string>& keptUnder);
    void updateTitle();
    bool mayCloseWithPending();
    std::string selectedCategoryKey() const;

    // Sync (Form1Sync.cpp).
    void makeSync();

    // Shortcuts, context menus and accessible texts (Form1Actions.cpp).
    void createActions();
    // The notification-area icon's menu: Show, Add Task, Find, Sync Now, Quit.
    void createTrayMenu();
    bool syncIsSetUp() const;
    void describeForAssistiveTools();
    void moveFocusToNextPane();
    // The list's column widths as the user last dragged them ("Column
    // Widths"), read at start and kept when a drag ends.
    void restoreColumnWidths();
    void keepColumnWidths();

    // Organising (Form1OrganiseCommands.cpp, Form1RepeatCommands.cpp).
    void createOrganiseCommands();
    void updateOrganiseCommands(int row);
    void readHideDone();
    void createRepeatCommands();
    void listRepeats();
    std::optional<std::string> shownRepeats(const std::string& key);
    // Moves a repeating task marked done on to its next day; the day, or
    // nothing where the task stays as it is.
    std::optional<QString> advanceRepeatingTask(int row, bool wasDone);
    void tellOnceStored(const QString& text);
    void setRepeat(const std::string& rule);
    void chooseRepeatEvery();
    void showHiddenRows();
    bool confirmClearHidden();
    // The shown row next to `row` upwards (-1) or downwards (+1); 0 at the end.
    int shownNeighbour(int row, int step) const;
    brindlemark::StoredTaskList intendedList(const std::string& key);
    void storeLists(const std::vector<std::pair<std::string, brindlemark::StoredTaskList>>& lists);

    // Find, and files (Form1Find.cpp).
    FindWindow& findWindow();
    void showFound(const QString& categoryKey, int row);
    void restoreCategory(const QString& categoryKey);
    void moveSelectedRow(brindlemark::ErrorTrap& t, int from, int to);

    brindlemark::Int16 NextNodeId{1};

    TreeView* tvFolders;
    ListView* ListView1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    ScratchPad* Text1;
    PushButton* PushButton1;  // Edit Task
    PushButton* PushButton2;  // Add To Do Category
    PushButton* PushButton3;  // Add To Do Subcategory
    PushButton* PushButton4;  // Delete Selected Category (or Sub)
    PushButton* PushButton5;  // Move Up
    PushButton* PushButton6;  // Move Down
    PushButton* PushButton7;  // Clear All Tasks
    PushButton* PushButton8;  // Add Task
    PushButton* PushButton9;  // Delete  Task
    MousePointer* pointer;
    SkinFramework* SkinFramework1;
    cSysTray* cSysTray1;
    std::unique_ptr<Splash> splash;

    AppContext& ctx_;
    // The collaborators, children of the window.
    StoreSession* session_;
    History* history_;
    WindowSync* sync_;
    DueReminders* reminders_;
    std::unique_ptr<MainActions> actions_;
    bool afterLoadQueued_ = false;
    bool loadFinished_ = false;
    bool dateFormatKept_ = false;
    QString dateFormat_;
    bool editorOpen_ = false;
    // An editor no one has opened, built while the window was idle after
    // the last one closed, so the next Add Task or Edit Task need not wait
    // for its controls. It has no parent until a command takes it, so the
    // window's own controls are the only ones found under their names.
    std::unique_ptr<Form2> spareEditor_;
    // The rows on show keep their UIDs: the list's UIDs key was in step
    // with it when it was listed.
    bool listUids_ = false;
    // The category whose rows are on show.
    std::string listedKey_;
    QMenu* listMenu_;
    QMenu* treeMenu_;
    FindWindow* findWindow_ = nullptr;
    // A tree that could not be read must not be overwritten by the empty
    // one on screen.
    bool treeUnreadable_ = false;
    bool hideDone_ = false;
    int hiddenDone_ = 0;
    // The rows on show keep their rules: the list's Repeats key was in step
    // with it when it was listed, or a Repeat was chosen since.
    bool listRepeats_ = false;
    QMenu* moveMenu_ = nullptr;
    // The widths the columns were given, in twips; a column the user has
    // not dragged keeps its own, which a pixel cannot say exactly.
    brindlemark::ColumnWidths columnTwips_{};
    std::optional<std::string> columnWidthsKept_;
};
