#pragma once

#include <memory>

#include "core/TaskListFormat.h"
#include "tests/ui/TestSupport.h"
#include "ui/controls/ListView.h"
#include "ui/controls/TreeView.h"
#include "ui/main/Form1.h"
#include "tests/ui/Widgets.h"

// A stored task list of tasks with these texts and the editor's defaults.
inline std::string storedTasks(std::initializer_list<const char*> texts)
{
    std::vector<brindlemark::TaskRecord> records;
    for (const char* text : texts)
        records.push_back({text, "Medium", "General", "", "", ""});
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

    FakeWorld world;
    std::unique_ptr<Form1> form;
};
