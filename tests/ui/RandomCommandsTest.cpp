// The window's commands in random orders, against a plain model of the
// categories and their tasks. From a seed, a sequence of commands runs
// offscreen through the seams, every question getting a random answer;
// after every step the store must hold what the model says, every UIDs and
// Repeats key must fit its list, a question answered with Escape or the
// close box must have changed nothing, and undo and redo must walk the
// same states back and forth. A failing sequence is cut down to the
// shortest one that still fails, and printed with its seed.
//
// BRINDLEMARK_RANDOM_SEQUENCES and BRINDLEMARK_RANDOM_STEPS make a longer
// run (bench/random_commands.sh); BRINDLEMARK_RANDOM_SEED starts elsewhere.
#include <QAction>
#include <QCollator>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "core/TaskListEdit.h"
#include "core/TaskListFormat.h"
#include "core/TaskRepeats.h"
#include "core/TaskUids.h"
#include "core/TreeNodesFormat.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/Widgets.h"

using namespace brindlemark;

namespace {

using Store = std::map<std::string, std::string>;

// How a question or a dialog is answered.
enum class Answer { Button, Enter, Escape, Close };

// One step of a sequence; what it acts on is counted among what is there
// when it runs, so a step stays meaningful in a shorter sequence.
struct Command {
    enum Kind {
        Add, Edit, MarkDone, Delete, MoveUp, MoveDown, ClearAll, AddCategory, AddSubcategory, DeleteCategory,
        Select, MoveToCategory, Sort, HideDone, RepeatDaily, RepeatNone, Import, Undo, Redo, KindCount
    } kind;
    int pick = 0;     // the row or category acted on, modulo how many there are
    int target = 0;   // Move to Category's destination, modulo
    Answer answer = Answer::Button;
    int name = 0;     // the number in a new task's or category's name
};

const char* kindName(Command::Kind kind)
{
    static const char* const names[] = {"Add", "Edit", "MarkDone", "Delete", "MoveUp", "MoveDown", "ClearAll",
        "AddCategory", "AddSubcategory", "DeleteCategory", "Select", "MoveToCategory", "Sort", "HideDone",
        "RepeatDaily", "RepeatNone", "Import", "Undo", "Redo"};
    return names[kind];
}

const char* answerName(Answer answer)
{
    static const char* const names[] = {"button", "Enter", "Escape", "close"};
    return names[static_cast<int>(answer)];
}

std::string describe(const Command& c)
{
    std::ostringstream out;
    out << kindName(c.kind) << "(pick " << c.pick << ", target " << c.target << ", " << answerName(c.answer)
        << ", name " << c.name << ")";
    return out.str();
}

// The model: each category's tasks by its name, the tree as names, and
// whether done tasks are hidden. A task's text is unique, so its UID is
// known by its text.
struct Task {
    std::string text;
    bool done = false;
    std::string rule;
    bool dated = false;  // given a due date: a repeating task marked done
    bool operator==(const Task&) const = default;
};
struct Category {
    std::string name;
    std::string parent;  // empty at the top
    std::vector<Task> tasks;
    bool synced = false;  // its list keeps UIDs
    std::string key;      // learned from the store once it has one
    bool operator==(const Category&) const = default;
};
struct Model {
    std::vector<Category> tree;      // in the tree's order
    std::vector<Category> deleted;   // lists that stay stored without a category
    std::string shown;               // the name of the category on show
    bool hideDone = false;
    bool operator==(const Model&) const = default;

    Category* find(const std::string& name)
    {
        for (Category& c : tree)
            if (c.name == name)
                return &c;
        return nullptr;
    }
    // The category on show; one without tasks when none is.
    Category& shownCategory()
    {
        static Category none;
        none = {};
        Category* category = find(shown);
        return category ? *category : none;
    }
    // The rows shown, as 0-based indexes into the tasks.
    std::vector<std::size_t> visible()
    {
        std::vector<std::size_t> rows;
        const std::vector<Task>& tasks = shownCategory().tasks;
        for (std::size_t i = 0; i < tasks.size(); ++i)
            if (!hideDone || !tasks[i].done)
                rows.push_back(i);
        return rows;
    }
};

// The store without what a task command keeps beside its step: the view's
// own setting and the date format, kept once a date is written.
Store tasksOf(Store store)
{
    store.erase("Hide Done");
    store.erase("Date Format");
    return store;
}

struct Failure {
    std::size_t step;
    std::string what;
};

// Runs one sequence against a fresh window and store; the first broken
// promise ends it.
class Run : public Form1Test {
public:
    void TestBody() override {}

    std::optional<Failure> operator()(const std::vector<Command>& commands)
    {
        world.context.uidRandom = [n = std::uint64_t{0}]() mutable { return ++n; };
        world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^Home;1_Root_3;^");
        world.store.SaveSetting("Task Types", "General;Idea;Personal;Work;");
        world.store.SaveSetting("1_Root_1", taskList({editorTask("w1"), editorTask("w2", "", "", true), editorTask("w3")}));
        world.store.SaveSetting("1_Root_1 UIDs", "uw1;uw2;uw3");
        world.store.SaveSetting("1_Root_1 Repeats", "\nFREQ=WEEKLY\n");
        world.store.SaveSetting("2_Sublist_2", taskList({editorTask("c1")}));
        model_.tree = {{"Work", "", {{"w1", false, ""}, {"w2", true, "FREQ=WEEKLY"}, {"w3", false, ""}}, true, "1_Root_1"},
            {"Calls", "Work", {{"c1", false, ""}}, false, "2_Sublist_2"}, {"Home", "", {}, false, "1_Root_3"}};
        model_.shown = "Work";
        uids_ = {{"w1", "uw1"}, {"w2", "uw2"}, {"w3", "uw3"}};
        importFile_ = fileHolding(folder_, "import.csv",
            "Category,Task,Priority,Type,Due Date,Notes,Done\r\nWork,i1,Medium,General,,,\r\nImported,i2,Medium,General,,,Done\r\n");
        start();
        QCoreApplication::processEvents();  // the window is up
        if (auto broken = check())
            return Failure{0, "at start: " + *broken};
        history_ = {{model_, tasksOf(world.store.values())}};
        for (std::size_t i = 0; i < commands.size(); ++i)
            if (auto broken = step(commands[i]))
                return Failure{i + 1, *broken};
        return std::nullopt;
    }

private:
    // What the user sees of a modal box: the answers that keep everything
    // as it was are Escape and the close box, and Enter gives the default.
    static bool keeps(Answer answer) { return answer == Answer::Escape || answer == Answer::Close; }

    void answerEditor(const Command& c, const std::function<void(Form2&)>& fill)
    {
        world.prompts.onModal([c, fill](QDialog& dialog) {
            auto& editor = static_cast<Form2&>(dialog);
            // On screen, as the program shows it, so Enter reaches its default button.
            editor.show();
            fill(editor);
            if (c.answer == Answer::Button)
                PushButton5(editor)->click();
            else if (c.answer == Answer::Enter)
                QTest::keyClick(&editor, Qt::Key_Return);
            else if (c.answer == Answer::Escape)
                QTest::keyClick(&editor, Qt::Key_Escape);
            else
                editor.close();
        });
    }

    std::optional<std::string> step(const Command& c)
    {
        Form1& f = *form;
        const Store before = world.store.values();
        Model expected = model_;
        bool asked = false;  // a question or dialog was answered with c.answer
        std::vector<std::size_t> rows = expected.visible();
        std::vector<Task>& tasks = expected.shownCategory().tasks;
        const auto selectRow = [&](std::size_t row) { ListView1(f)->select(static_cast<int>(row) + 1); };
        const std::optional<std::size_t> row =
            rows.empty() ? std::nullopt : std::optional<std::size_t>(rows[static_cast<std::size_t>(c.pick) % rows.size()]);
        const std::string text = "t" + std::to_string(c.name);
        bool changes = true;  // whether the command is meant to leave a step
        switch (c.kind) {
        case Command::Add:
            asked = true;
            answerEditor(c, [text](Form2& editor) { Text1(editor)->setText(QString::fromStdString(text)); });
            f.PushButton8_Click();
            if (!keeps(c.answer))
                tasks.push_back({text, false, ""});
            break;
        case Command::Edit:
        case Command::MarkDone:
            if (!row)
                return std::nullopt;
            selectRow(*row);
            asked = true;
            if (c.kind == Command::Edit)
                answerEditor(c, [text](Form2& editor) { Text1(editor)->setText(QString::fromStdString(text)); });
            else
                answerEditor(c, [](Form2& editor) { Check3(editor)->setChecked(true); });
            f.PushButton1_Click();
            if (keeps(c.answer))
                break;
            // A repeating task marked done stays open; its due date moves on.
            // One done already is left as it is.
            changes = c.kind == Command::Edit || !tasks[*row].done;
            if (c.kind == Command::Edit)
                tasks[*row].text = text;
            else if (tasks[*row].rule.empty())
                tasks[*row].done = true;
            else if (!tasks[*row].done)
                tasks[*row].dated = true;
            if (!tasks[*row].rule.empty())
                world.prompts.messages.clear();
            break;
        case Command::Delete:
            if (!row)
                return std::nullopt;
            selectRow(*row);
            f.PushButton9_Click();
            tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(*row));
            break;
        case Command::MoveUp:
        case Command::MoveDown: {
            if (!row)
                return std::nullopt;
            selectRow(*row);
            const auto at = std::find(rows.begin(), rows.end(), *row);
            const bool up = c.kind == Command::MoveUp;
            if (up ? at == rows.begin() : at + 1 == rows.end())
                return std::nullopt;  // the command cannot act
            std::swap(tasks[*row], tasks[up ? *(at - 1) : *(at + 1)]);
            (up ? f.PushButton5_Click() : f.PushButton6_Click());
            break;
        }
        case Command::ClearAll: {
            if (tasks.empty())
                return std::nullopt;
            const bool hidden = rows.size() != tasks.size();
            // Only the button "Delete All" deletes: Enter gives the default,
            // Cancel, as do Escape and the close box.
            const bool deletes = !hidden || c.answer == Answer::Button;
            if (hidden) {
                asked = true;
                world.prompts.askAnswers.push_back(!deletes);  // the first answer is Cancel
            }
            f.PushButton7_Click();
            if (deletes)
                tasks.clear();
            break;
        }
        case Command::AddCategory:
        case Command::AddSubcategory: {
            asked = true;
            const std::string name = "k" + std::to_string(c.name);
            world.prompts.answerInput(keeps(c.answer) ? QString() : QString::fromStdString(name));
            (c.kind == Command::AddCategory ? f.PushButton2_Click() : f.PushButton3_Click());
            if (!keeps(c.answer)) {
                // The tree is stored in the order categories were made; a
                // subcategory goes under the category on show, and the new
                // one is shown.
                const std::string parent = c.kind == Command::AddCategory ? "" : expected.shown;
                expected.tree.push_back({name, parent, {}, false, ""});
                expected.shown = name;
            }
            break;
        }
        case Command::DeleteCategory: {
            // The category on show and everything below it; their lists stay.
            std::set<std::string> gone{expected.shown};
            for (const Category& x : expected.tree)
                if (gone.count(x.parent))
                    gone.insert(x.name);
            if (gone.size() == expected.tree.size())
                return std::nullopt;  // the last category is kept for the test to go on
            f.PushButton4_Click();
            for (auto it = expected.tree.begin(); it != expected.tree.end();)
                if (gone.count(it->name)) {
                    // A key taken again by a later category holds that one's
                    // list: the earlier deleted one is no longer found by it.
                    std::erase_if(expected.deleted, [&](const Category& x) { return x.key == it->key; });
                    expected.deleted.push_back(*it);
                    it = expected.tree.erase(it);
                } else {
                    ++it;
                }
            expected.shown = currentName(f);
            break;
        }
        case Command::Select: {
            const Category& x = expected.tree[static_cast<std::size_t>(c.pick) % expected.tree.size()];
            auto* node = tvFolders(f)->find(QString::fromStdString(keyOf(x.name)));
            tvFolders(f)->select(node);
            f.tvFolders_NodeClick(node);
            expected.shown = x.name;
            changes = false;
            break;
        }
        case Command::MoveToCategory: {
            if (!row || expected.tree.size() < 2)
                return std::nullopt;
            Category* to = &expected.tree[static_cast<std::size_t>(c.target) % expected.tree.size()];
            if (to->name == expected.shown)
                return std::nullopt;
            selectRow(*row);
            f.moveTaskToCategory(keyOf(to->name));
            Task moved = tasks[*row];
            tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(*row));
            // A list never synced that is empty takes the task's UID with
            // it and keeps UIDs from then on; one with tasks cannot.
            if (!to->synced && to->tasks.empty() && expected.shownCategory().synced)
                to->synced = true;
            to->tasks.push_back(moved);
            break;
        }
        case Command::Sort: {
            if (tasks.empty())
                return std::nullopt;
            f.sortTaskList(SortKey::Text);
            QCollator collator;
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            std::stable_sort(tasks.begin(), tasks.end(), [&](const Task& a, const Task& b) {
                return collator.compare(QString::fromStdString(a.text), QString::fromStdString(b.text)) < 0;
            });
            break;
        }
        case Command::HideDone:
            f.setHideDone(!expected.hideDone);
            expected.hideDone = !expected.hideDone;
            changes = false;
            break;
        case Command::RepeatDaily:
        case Command::RepeatNone: {
            if (!row)
                return std::nullopt;
            selectRow(*row);
            const std::string rule = c.kind == Command::RepeatDaily ? "FREQ=DAILY" : "";
            f.findChild<QAction*>(c.kind == Command::RepeatDaily ? "actRepeatDaily" : "actRepeatNone")->trigger();
            changes = tasks[*row].rule != rule;
            tasks[*row].rule = rule;
            break;
        }
        case Command::Import: {
            f.importFile(importFile_);
            world.prompts.messages.clear();
            for (const auto& [category, task, done] :
                {std::tuple{"Work", "i1", false}, std::tuple{"Imported", "i2", true}}) {
                Category* into = expected.find(category);
                if (!into) {
                    // A category the file names is made at the top level, last.
                    expected.tree.push_back({category, "", {}, false, ""});
                    into = &expected.tree.back();
                }
                // Already there: a task of the same six fields; its rule is
                // none of them.
                const bool there = std::any_of(into->tasks.begin(), into->tasks.end(),
                    [&](const Task& t) { return t.text == task && t.done == done && !t.dated; });
                if (!there)
                    into->tasks.push_back({task, done, ""});
            }
            changes = !(expected == model_);
            break;
        }
        case Command::Undo:
        case Command::Redo: {
            const bool undo = c.kind == Command::Undo;
            if (undo ? at_ == 0 : at_ + 1 == history_.size())
                return std::nullopt;
            (undo ? f.undo() : f.redo());
            QCoreApplication::processEvents();
            at_ = undo ? at_ - 1 : at_ + 1;
            const Store& walked = history_[at_].second;
            if (tasksOf(world.store.values()) != walked)
                return std::string(undo ? "undo" : "redo") + " did not put the store back byte for byte";
            // The step shows what it changed; which category that is, the
            // window says.
            Model back = history_[at_].first;
            back.hideDone = model_.hideDone;
            back.shown = currentName(f);
            model_ = back;
            return check();
        }
        case Command::KindCount:
            break;
        }
        if (!world.prompts.reports.empty())
            return "an error was reported: " + world.prompts.reports.front().toStdString();
        if (!world.prompts.messages.empty())
            return "a message was shown: " + world.prompts.messages.front().text.toStdString();
        if (asked && keeps(c.answer) && c.kind != Command::Import && world.store.values() != before) {
            std::string keys;
            for (const auto& [key, value] : world.store.values())
                if (!before.count(key) || before.at(key) != value)
                    keys += " [" + key + "]";
            for (const auto& [key, value] : before)
                if (!world.store.values().count(key))
                    keys += " [" + key + "] removed";
            return std::string(answerName(c.answer)) + " on the question changed the store:" + keys;
        }
        if (!changes && tasksOf(world.store.values()) != tasksOf(before)) {
            std::string keys;
            for (const auto& [key, value] : world.store.values())
                if (!before.count(key) || before.at(key) != value)
                    keys += " [" + key + "] = [" + value + "]";
            return std::string(kindName(c.kind)) + ", which changes no task, changed the store:" + keys;
        }
        model_ = expected;
        if (auto broken = check())
            return broken;
        if (changes && world.store.values() != before) {
            // A command that changed the store is the newest step: what
            // undo could still redo is gone.
            history_.resize(at_ + 1);
            history_.push_back({model_, tasksOf(world.store.values())});
            ++at_;
        }
        return std::nullopt;
    }

    std::string currentName(Form1& f)
    {
        const auto* node = tvFolders(f)->selectedItem();
        return node ? TreeView::text(node).toStdString() : std::string();
    }

    std::string keyOf(const std::string& name) { return model_.find(name)->key; }

    // The store against the model: the tree, every list with its rules,
    // and UIDs that fit their lists and stay with their tasks.
    std::optional<std::string> check()
    {
        const auto tree = readTreeNodes(world.stored("Tree Nodes")).nodes;
        std::map<std::string, std::string> nameOfKey;
        for (const NodeRecord& node : tree)
            nameOfKey[node.key] = node.text;
        if (tree.size() != model_.tree.size())
            return "the tree holds " + std::to_string(tree.size()) + " categories, the model "
                + std::to_string(model_.tree.size());
        for (std::size_t i = 0; i < tree.size(); ++i) {
            const std::string parent = tree[i].parentKey.empty() ? "" : nameOfKey[tree[i].parentKey];
            if (tree[i].text != model_.tree[i].name || parent != model_.tree[i].parent)
                return "the tree's category " + std::to_string(i + 1) + " is " + tree[i].text + " under [" + parent
                    + "], the model's " + model_.tree[i].name + " under [" + model_.tree[i].parent + "]";
            // A category keeps its key; a deleted one's list is found by it.
            if (model_.tree[i].key.empty())
                model_.tree[i].key = tree[i].key;
            else if (model_.tree[i].key != tree[i].key)
                return model_.tree[i].name + " has the key " + tree[i].key + ", not " + model_.tree[i].key;
        }
        if (currentName(*form) != model_.shown)
            return "the window shows " + currentName(*form) + ", the model " + model_.shown;
        std::set<std::string> uidsSeen;
        std::map<std::string, std::string> uidsNow;
        std::set<std::string> twice;
        for (const std::vector<Category>* categories : {&model_.tree, &model_.deleted})
            for (const Category& x : *categories) {
                const std::string& key = x.key;
                // The key of a category deleted before it held a task leaves
                // no trace in the store, and a category made later may take it.
                if (categories == &model_.deleted && nameOfKey.count(key))
                    continue;
                const std::string list = world.stored(key) == "<absent>" ? "" : world.stored(key);
                std::vector<Task> stored;
                for (const std::string& record : splitTaskRecords(list))
                    if (!record.empty()) {
                        const auto fields = splitTaskFields(record);
                        stored.push_back({fields.at(FieldTask), fields.at(FieldDone) == "Done", "",
                            !fields.at(FieldDueDate).empty()});
                    }
                const auto rules = world.store.read(repeatsKey(key));
                if (rules) {
                    const auto inStep = repeatsInStep(*rules, stored.size());
                    if (!inStep)
                        return x.name + "'s Repeats do not fit its " + std::to_string(stored.size()) + " rows";
                    for (std::size_t r = 0; r < stored.size(); ++r)
                        stored[r].rule = (*inStep)[r];
                }
                if (stored != x.tasks) {
                    std::string texts;
                    for (const Task& t : stored)
                        texts += t.text + (t.done ? "(done)" : "") + (t.dated ? "(dated)" : "") + (t.rule.empty() ? "" : "[" + t.rule + "]") + " ";
                    std::string model;
                    for (const Task& t : x.tasks)
                        model += t.text + (t.done ? "(done)" : "") + (t.dated ? "(dated)" : "") + (t.rule.empty() ? "" : "[" + t.rule + "]") + " ";
                    return x.name + " holds [" + texts + "], the model [" + model + "]";
                }
                const auto uids = world.store.read(uidsKey(key));
                if (!x.synced) {
                    if (uids && !uids->empty())
                        return x.name + ", never synced, has UIDs: " + *uids;
                    continue;
                }
                const auto inStep = uids ? uidsInStep(*uids, stored.size()) : std::nullopt;
                if (!inStep)
                    return x.name + "'s UIDs do not fit its " + std::to_string(stored.size()) + " rows";
                for (std::size_t r = 0; r < stored.size(); ++r) {
                    const std::string& uid = (*inStep)[r];
                    if (!uidsSeen.insert(uid).second)
                        return "the UID " + uid + " is used twice";
                    // An import adds a task whose fields changed again, under
                    // the same text: such a text says nothing of one task.
                    if (!uidsNow.emplace(stored[r].text, uid).second)
                        twice.insert(stored[r].text);
                }
            }
        for (const std::string& text : twice)
            uidsNow.erase(text);
        for (const auto& [text, uid] : uidsNow)
            if (const auto known = uids_.find(text); known != uids_.end() && known->second != uid)
                return text + "'s UID moved from " + known->second + " to " + uid;
        // A task new to a synced list has a fresh UID; a task gone takes
        // its UID with it.
        uids_ = uidsNow;
        return std::nullopt;
    }

    Model model_;
    std::map<std::string, std::string> uids_;  // by task text
    std::vector<std::pair<Model, Store>> history_;  // the states undo and redo walk
    std::size_t at_ = 0;
    QTemporaryDir folder_;
    QString importFile_;
};

int fromEnvironment(const char* name, int otherwise)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : otherwise;
}

std::vector<Command> randomSequence(std::mt19937& draw, int steps)
{
    std::vector<Command> commands;
    for (int i = 0; i < steps; ++i) {
        Command c;
        c.kind = static_cast<Command::Kind>(std::uniform_int_distribution<int>(0, Command::KindCount - 1)(draw));
        c.pick = std::uniform_int_distribution<int>(0, 99)(draw);
        c.target = std::uniform_int_distribution<int>(0, 99)(draw);
        c.answer = static_cast<Answer>(std::uniform_int_distribution<int>(0, 3)(draw));
        c.name = i + 1;
        commands.push_back(c);
    }
    return commands;
}

std::optional<Failure> runFresh(const std::vector<Command>& commands)
{
    Run run;
    return run(commands);
}

// The shortest sequence found that still fails: steps after the failing
// one go, then each step that the failure does not need.
std::vector<Command> shortest(std::vector<Command> commands, Failure& failure)
{
    commands.resize(failure.step);
    for (std::size_t i = 0; i < commands.size();) {
        std::vector<Command> without = commands;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
        if (auto again = runFresh(without)) {
            commands = without;
            commands.resize(again->step);
            failure = *again;
        } else {
            ++i;
        }
    }
    return commands;
}

}  // namespace

TEST(RandomCommandsTest, EveryOrderOfCommandsKeepsTheStoreAsTheModelSays)
{
    const int sequences = fromEnvironment("BRINDLEMARK_RANDOM_SEQUENCES", 12);
    const int steps = fromEnvironment("BRINDLEMARK_RANDOM_STEPS", 40);
    const unsigned firstSeed = static_cast<unsigned>(fromEnvironment("BRINDLEMARK_RANDOM_SEED", 1));
    const auto started = std::chrono::steady_clock::now();
    int failed = 0;
    for (int s = 0; s < sequences; ++s) {
        const unsigned seed = firstSeed + static_cast<unsigned>(s);
        std::mt19937 draw(seed);
        const std::vector<Command> commands = randomSequence(draw, steps);
        std::optional<Failure> failure = runFresh(commands);
        if (!failure)
            continue;
        ++failed;
        const std::vector<Command> cut = shortest(commands, *failure);
        std::ostringstream sequence;
        for (const Command& c : cut)
            sequence << "  " << describe(c) << "\n";
        ADD_FAILURE() << "seed " << seed << ": " << failure->what << "\nafter the shortest sequence that fails ("
                      << cut.size() << " of " << commands.size() << " steps):\n"
                      << sequence.str();
        if (failed == 3)
            break;  // enough to mend
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "random commands: " << sequences << " sequences of " << steps << " steps from seed " << firstSeed
              << " in " << seconds << " s, " << static_cast<int>(sequences * steps / seconds) << " commands/s\n";
}
