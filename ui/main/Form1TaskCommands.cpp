// The task commands of the main window: they change the rows of the task
// list and store the selected category's list after every change.
#include <QScopeGuard>
#include <QTimer>

#include "core/AppError.h"
#include "core/QtStoredText.h"
#include "core/TaskListFormat.h"
#include "shell/Main.h"
#include "ui/controls/ListView.h"
#include "ui/controls/TreeView.h"
#include "ui/editor/Form2.h"
#include "ui/main/Form1.h"
#include "ui/seams/RegionalDate.h"
#include "ui/seams/WindowKit.h"
#include "ui/session/History.h"

using namespace brindlemark;

namespace {

// The key code of the Delete key.
constexpr int KeyDelete = Qt::Key_Delete;

}  // namespace

void Form1::DeleteWhenIdle::operator()(Form2* editor) const
{
    editor->deleteLater();
}

std::unique_ptr<Form2> Form1::newEditor(QWidget* parent)
{
    return std::make_unique<Form2>(
        ctx_, ListView1->rows(), [this] { return ListView1->selectedRow(); },
        [this](int row) { ListView1_ItemClick(row); }, parent);
}

Form1::Editor Form1::loadEditor()
{
    Editor editor;
    if (spareEditor_) {
        editor.reset(spareEditor_.release());
        editor->setParent(this, editor->windowFlags());
        // The screens may have changed since it was built.
        Main::CenterForm(*editor);
    } else {
        editor.reset(newEditor(this).release());
    }
    editor->setStoreValue([this](const std::string& key, const std::string& value) { storeValue(key, value); });
    editor->Form_Load();
    return editor;
}

void Form1::runEditor(Form2& editor)
{
    // While the editor writes into the rows, the history must not change them.
    editorOpen_ = true;
    const auto closed = qScopeGuard([this] { editorOpen_ = false; });
    ctx_.prompts.runModal(editor);
    // Built once this command is done and the window waits for the next.
    QTimer::singleShot(0, this, [this] {
        if (!spareEditor_) {
            spareEditor_ = newEditor(nullptr);
            spareEditor_->loadFixedParts();
        }
    });
}

void Form1::PushButton8_Click()
{
    // Without a category (an empty tree) there is no list to add to.
    if (refuseWhileReadOnly() || !tvFolders->selectedItem())
        return;
    // Rows are counted in 16 bits: one more task could never be stored and
    // listed back whole.
    if (ListView1->count() >= MaxTasksPerCategory) {
        ctx_.prompts.message(ProductName,
            tr("This category already holds %1 tasks, the most one category can hold.\n\n"
                           "Delete tasks or add the new one to another category.")
                .arg(MaxTasksPerCategory));
        return;
    }
    History::Recorder step(*history_, tr("Add Task"), History::taskListKeys(shownKey()));
    ErrorTrap t = trap("PushButton8_Click");
    Editor editor;
    const int rowsBefore = ListView1->count();
    t.step(100, [&] {
        editor = loadEditor();
        runEditor(*editor);
    });
    if (editor && editor->enteredDueDate())
        keepDateFormat();
    // An editor closed without a task added stores nothing: a category
    // never stored would otherwise be written empty, an undo step of
    // nothing the user did.
    t.step(102, [&] {
        if (ListView1->count() != rowsBefore)
            updateRegistry();
    });
}

void Form1::PushButton1_Click()
{
    if (refuseWhileReadOnly())
        return;
    ErrorTrap t = trap("PushButton1_Click");
    if (t.test(100, [&] { return ListView1->count() == 0; }))
        return;
    if (ListView1->selectedIndex() == 0)
        return;  // nothing to edit
    History::Recorder step(*history_, tr("Edit Task"), History::taskListKeys(shownKey()));
    const Editor editor = loadEditor();
    const TaskListModel& rows = ListView1->rows();
    const auto cell = [&](int field) { return rows.subItem(ListView1->selectedRow(), field); };
    const QString dueText = rows.subItem(ListView1->selectedIndex(), FieldDueDate);
    t.step(108, [&] { editor->setTaskText(cell(FieldTask)); });
    t.step(110, [&] { editor->setPriorityText(cell(FieldPriority)); });
    t.step(112, [&] { editor->setTypeText(cell(FieldType)); });
    if (t.test(114, [&] { return RegionalDate::fromTextIn(cell(FieldDueDate), dateFormat_).has_value(); })) {
        t.step(116, [&] { editor->setUseDueDate(true); });
        t.step(118, [&] {
            const QString text = cell(FieldDueDate);
            const std::optional<QDate> due = RegionalDate::fromTextIn(text, dateFormat_);
            if (!due)
                throw errors::typeMismatch(text.toStdString());
            editor->setDueDate(*due);
        });
    }
    t.step(120, [&] { editor->setNotes(cell(FieldNotes)); });
    if (t.test(122, [&] { return cell(FieldDone) == qs(DoneMark); }))
        t.step(124, [&] { editor->setDone(true); });
    editor->keepDueText(dueText);
    const int edited = ListView1->selectedIndex();
    const bool wasDone = cell(FieldDone) == latin1(DoneMark);
    t.step(126, [&] { editor->setWindowTitle(Form2::tr(Form2::EditCaption)); });
    t.step(128, [&] { runEditor(*editor); });
    if (editor->enteredDueDate())
        keepDateFormat();
    // A repeating task marked done moves on to its next day instead.
    const std::optional<QString> told = advanceRepeatingTask(edited, wasDone);
    t.step(130, [&] { updateRegistry(); });
    // Told once it is stored: a program ended while the box is up keeps it.
    if (told)
        t.step(132, [&] { tellOnceStored(*told); });
}

void Form1::PushButton9_Click()
{
    if (refuseWhileReadOnly())
        return;
    ErrorTrap t = trap("PushButton9_Click");
    if (t.test(106, [&] { return ListView1->count() == 0; }))
        return;
    if (ListView1->selectedIndex() == 0)
        return;  // nothing to delete
    History::Recorder step(*history_, tr("Delete Task"), History::taskListKeys(shownKey()));
    t.step(108, [&] { ListView1->remove(ListView1->selectedRow()); });
    t.step(110, [&] { updateRegistry(); });
}

void Form1::ListView1_KeyDown(int keyCode, Qt::KeyboardModifiers)
{
    // Enter or F2 on a row edits it, as a double click would elsewhere.
    if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter || keyCode == Qt::Key_F2) {
        PushButton1_Click();
        return;
    }
    if (keyCode == Qt::Key_Space) {
        toggleDone();
        return;
    }
    if (keyCode != KeyDelete)
        return;
    const int row = ListView1->selectedIndex();
    if (row == 0 || refuseWhileReadOnly())
        return;
    History::Recorder step(*history_, tr("Delete Task"), History::taskListKeys(shownKey()));
    ListView1->remove(row);
    // Stored like Delete Task, so the removed task does not come back.
    updateRegistry();
}

void Form1::toggleDone()
{
    if (refuseWhileReadOnly() || ListView1->selectedIndex() == 0)
        return;
    ErrorTrap t = trap("toggleDone");
    std::string shown;
    t.step(100, [&] { shown = shownKey(); });
    if (shown.empty())
        return;
    const int row = ListView1->selectedIndex();
    TaskListModel& rows = ListView1->rows();
    const bool wasDone = rows.subItem(row, FieldDone) == latin1(DoneMark);
    History::Recorder step(*history_, wasDone ? tr("Mark Not Done") : tr("Mark Done"), History::taskListKeys(shown));
    t.step(102, [&] { rows.setSubItem(row, FieldDone, wasDone ? QString() : QString(latin1(DoneMark))); });
    const std::optional<QString> told = advanceRepeatingTask(row, wasDone);
    t.step(104, [&] { updateRegistry(); });
    updateCommands();
    if (told)
        t.step(106, [&] { tellOnceStored(*told); });
}

void Form1::PushButton5_Click()
{
    if (refuseWhileReadOnly() || ListView1->selectedIndex() == 0)
        return;
    History::Recorder step(*history_, tr("Move Up"), History::taskListKeys(shownKey()));
    ErrorTrap t = trap("PushButton5_Click");
    int i = 0;
    int above = 0;
    t.step(100, [&] { i = ListView1->selectedRow(); });
    // Hidden done rows stay where they are: the row trades places with the
    // nearest one shown.
    if (t.test(102, [&] { return (above = shownNeighbour(i, -1)) > 0; }))
        moveSelectedRow(t, i, above);
    t.step(122, [&] { ListView1->setFocus(); });
}

void Form1::PushButton6_Click()
{
    if (refuseWhileReadOnly() || ListView1->selectedIndex() == 0)
        return;
    History::Recorder step(*history_, tr("Move Down"), History::taskListKeys(shownKey()));
    ErrorTrap t = trap("PushButton6_Click");
    int i = 0;
    int below = 0;
    t.step(100, [&] { i = ListView1->selectedRow(); });
    if (t.test(102, [&] { return (below = shownNeighbour(i, +1)) > 0; }))
        moveSelectedRow(t, i, below + 1);
    t.step(122, [&] { ListView1->setFocus(); });
}

// Statements 104 to 120 of Move Up and Move Down: a copy of the row at
// `from`, made from its six texts, is inserted at position `to`, the row
// itself removed, and its copy selected and scrolled to. The copy and the
// removal come to the copy trading places with the neighbour, so the list
// does that in one exchange; inserting and removing would make the view lay
// out every row of a long list twice.
void Form1::moveSelectedRow(ErrorTrap& t, int from, int to)
{
    const int landed = to <= from ? to : to - 1;
    t.step(104, [&] { ListView1->rows().moveAsNewRow(from, landed); });
    t.step(118, [&] { ListView1->select(landed); });
    t.step(120, [&] { ListView1->ensureVisible(landed); });
    // Kept at once, as every other change to the list is.
    updateRegistry();
}

void Form1::PushButton7_Click()
{
    if (refuseWhileReadOnly() || !confirmClearHidden())
        return;
    History::Recorder step(*history_, tr("Clear All Tasks"), History::taskListKeys(shownKey()));
    ErrorTrap t = trap("PushButton7_Click");
    t.step(106, [&] { ListView1->clear(); });
    t.step(108, [&] { updateRegistry(); });
}
