#pragma once

#include <QDialog>
#include <QDate>
#include <functional>
#include <optional>
#include <string>

#include "core/ErrorTrap.h"
#include "ui/seams/AppContext.h"

class DatePicker;
class MousePointer;
class PushButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TaskListModel;

// The task editor. Its caption is its mode: "Add Task" appends a row to the
// main window's task rows on OK, "Edit Task" rewrites the selected row. It
// never stores the task list itself (the command that opened it does); it
// stores the task types every time it closes, however it is closed.
class Form2 : public QDialog {
    Q_OBJECT
public:
    // The two captions, shown in the user's language.
    static constexpr const char* AddCaption = QT_TR_NOOP("Add Task");
    static constexpr const char* EditCaption = QT_TR_NOOP("Edit Task");

    // rows are the main window's task rows; selectedRow gives the selected
    // one and raises the no-selection error when none is; itemClick shows
    // a row's notes in the main window's scratch pad.
    Form2(AppContext& context, TaskListModel& rows, std::function<int()> selectedRow,
        std::function<void(int)> itemClick, QWidget* parent = nullptr);
    ~Form2() override;

    // The load step, run once before the editor is filled or shown.
    void Form_Load();
    // The part of the load step that reads neither the store nor the clock
    // (colours, icon, pointer, priorities): an editor built ahead of its
    // command runs it then, and the load step does not run it again.
    void loadFixedParts();

    void PushButton5_Click();  // OK
    void PushButton4_Click();  // Cancel
    void PushButton8_Click();  // Add Type
    void PushButton1_Click();  // Delete Type
    void Check2_Click();
    void DTPicker1_Change();
    void Form_QueryUnload();

    // A priority or type is chosen by its text. A text that is no entry of
    // the list (a type deleted since, an empty one) selects nothing; the
    // list then shows that text greyed and OK keeps it, so editing a task
    // never changes a field the user did not touch.
    void setPriorityText(const QString& text);
    void setTypeText(const QString& text);
    QString priorityText() const;
    QString typeText() const;

    // What Edit Task fills the editor with.
    void setTaskText(const QString& text);
    void setUseDueDate(bool use);
    void setDueDate(QDate date);
    void setNotes(const QString& notes);
    void setDone(bool done);
    // The due-date text the row holds now, after the fields are filled:
    // OK writes it back exactly as it stands unless the user changes the
    // due date. A text that is not a date is shown with a warning.
    void keepDueText(const QString& text);
    // Whether OK wrote a due date the user entered, not the text the row
    // held: only such a date is known to be in the store's format.
    bool enteredDueDate() const { return enteredDueDate_; }

    void done(int result) override;

    // How the task types are stored: the main window passes its own way of
    // storing, which keeps a change a busy store could not take; without
    // one they go straight to the store.
    using StoreValue = std::function<void(const std::string& key, const std::string& value)>;
    void setStoreValue(StoreValue store) { storeValue_ = std::move(store); }

private:
    brindlemark::ErrorTrap trap(const char* procedure);
    void fillTypes();
    // Writes priority, type, due date, done and notes into a row; the
    // statements are numbered from firstLine on.
    void writeRow(brindlemark::ErrorTrap& t, const std::function<int()>& row, int firstLine);
    QString separatorProblem() const;
    bool dueDateUntouched() const;

    QLabel* Label1[4];
    QLineEdit* Text1;
    QComboBox* Combo1;
    QComboBox* Combo2;
    PushButton* PushButton8;  // Add Type
    PushButton* PushButton1;  // Delete Type
    QCheckBox* Check2;
    QCheckBox* Check3;
    DatePicker* DTPicker1;
    QLabel* lblStatus;
    QPlainTextEdit* Text2;
    PushButton* PushButton5;  // OK
    PushButton* PushButton4;  // Cancel
    MousePointer* pointer;

    AppContext& ctx_;
    TaskListModel& rows_;
    std::function<int()> selectedRow_;
    std::function<void(int)> itemClick_;
    StoreValue storeValue_;
    QString keptPriority_;
    QString keptType_;
    // The due-date format of the store, and the row's due date as it was
    // when Edit Task filled the editor.
    QString dueFormat_;
    std::optional<QString> keptDueText_;
    bool keptUseDueDate_ = false;
    QDate keptDueDate_;
    bool enteredDueDate_ = false;
    // Types that could not be read must not be overwritten by the defaults.
    bool typesUnreadable_ = false;
    bool unloaded_ = false;
    bool fixedPartsLoaded_ = false;
};
