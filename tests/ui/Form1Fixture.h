#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <QUndoStack>
#include <map>
#include <memory>
#include <optional>

#include "core/TaskListFormat.h"
#include "tests/support/TaskLists.h"
#include "tests/ui/TestSupport.h"
#include "ui/controls/ListView.h"
#include "ui/controls/TreeView.h"
#include "ui/editor/Form2.h"
#include "ui/main/Form1.h"
#include "tests/ui/Widgets.h"

using brindlemark::testsupport::editorTask;
using brindlemark::testsupport::storedTasks;
using brindlemark::testsupport::taskList;

// A stored task list of rows given as the six texts a row shows.
inline std::string storedRows(const std::vector<QStringList>& rows)
{
    std::vector<brindlemark::TaskRecord> records;
    for (const QStringList& row : rows) {
        brindlemark::TaskRecord record;
        for (int i = 0; i < brindlemark::TaskFieldCount; ++i)
            record[static_cast<std::size_t>(i)] = row[i].toStdString();
        records.push_back(record);
    }
    return brindlemark::joinTaskList(records);
}

// A main window started against a fake world; the store can be filled
// before start().
class Form1Test : public testing::Test {
protected:
    Form1& start()
    {
        form = std::make_unique<Form1>(world.context);
        form->Form_Load();
        return *form;
    }

    // Closes the window the way the user does.
    void closeWindow() { form->close(); }

    // "text|key|parent key" for every node, in collection order.
    QStringList nodes() const
    {
        QStringList out;
        const TreeView& tree = *tvFolders(*form);
        for (int i = 1; i <= tree.count(); ++i) {
            const auto* node = tree.item(i);
            out << TreeView::text(node) + "|" + TreeView::key(node) + "|"
                    + (node->parent() ? TreeView::key(node->parent()) : QString());
        }
        return out;
    }

    // The six texts of every row.
    std::vector<QStringList> rows() const
    {
        std::vector<QStringList> out;
        const TaskListModel& model = ListView1(*form)->rows();
        for (int i = 1; i <= model.count(); ++i) {
            QStringList row;
            for (int cell = 0; cell < brindlemark::TaskFieldCount; ++cell)
                row << model.subItem(i, cell);
            out.push_back(row);
        }
        return out;
    }

    void select(const QString& key)
    {
        tvFolders(*form)->select(tvFolders(*form)->find(key));
    }

    // Adds a task through the editor, as the user does.
    void addTask(Form1& f, const QString& text, std::optional<QDate> due = std::nullopt)
    {
        world.prompts.onModal([text, due](QDialog& dialog) {
            auto& editor = static_cast<Form2&>(dialog);
            Text1(editor)->setText(text);
            if (due) {
                Check2(editor)->setChecked(true);
                DTPicker1(editor)->setValue(*due);
            }
            PushButton5(editor)->click();
        });
        PushButton8(f)->click();
    }

    // The window's one step, walked back, forward and back again: the store
    // is `before`, `after`, then `before` byte for byte.
    void expectOneStepWalked(const std::map<std::string, std::string>& before,
        const std::map<std::string, std::string>& after)
    {
        ASSERT_EQ(form->undoStack()->count(), 1);
        form->undo();
        EXPECT_EQ(world.store.values(), before);
        form->redo();
        EXPECT_EQ(world.store.values(), after);
        form->undo();
        EXPECT_EQ(world.store.values(), before);
    }

    // How many messages shown held this text.
    int messagesSaying(const QString& part) const
    {
        int n = 0;
        for (const auto& m : world.prompts.messages)
            n += m.text.contains(part) ? 1 : 0;
        return n;
    }

    FakeWorld world;
    std::unique_ptr<Form1> form;
};
