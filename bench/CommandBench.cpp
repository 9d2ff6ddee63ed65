// Every storing command of the main window against a bare SQLite write of
// the value it stored, on a category of 1,000 tasks and on a full one of
// 32,767, both in a store on disk with its durable write. The figure that
// matters is the ratio of the two p99s, measured round by round in one run,
// so a slow moment of the machine falls on both.
//
// BRINDLEMARK_BENCH_SIZES (comma-separated task counts) picks other sizes,
// BRINDLEMARK_BENCH_ROUNDS (or --rounds N) the rounds per command and size,
// --only TEXT the commands whose name holds TEXT (for a profile of one).
// The run fails when a command reported an error or did not store.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "core/SqliteSettingsStore.h"
#include "core/TaskListFormat.h"
#include "core/TreeNodesFormat.h"
#include "ui/controls/ListView.h"
#include "ui/controls/TreeView.h"
#include "ui/main/Form1.h"
#include "ui/seams/Clock.h"

using namespace brindlemark;
using namespace benchworld;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* BigKey = "1_Root_1";
// A second category, so deleting the big one leaves one to show.
constexpr const char* StoredTree = "Big;1_Root_1;^Other;1_Root_2;^";

// Answers the editor as a person would (the task text typed, then OK) and
// names every new category.
class CommandPrompts : public NoPrompts {
public:
    QString inputBox(const QString&, const QString&, const QString&) override { return QStringLiteral("Garden"); }
    int runModal(QDialog& dialog) override
    {
        auto* text = dialog.findChild<QLineEdit*>(QStringLiteral("Text1"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("PushButton5"));
        if (!text || !ok) {
            ++reports;  // an editor the bench cannot fill stores nothing worth timing
            return QDialog::Rejected;
        }
        text->setText(taskText);
        ok->click();
        return dialog.result();
    }
    QString taskText;
};

// One window over a store on disk holding a big category, and beside it a
// store of its own for the bare writes, set up the same way.
struct Window : DiskWorld<CommandPrompts> {
    explicit Window(int tasks)
        : bare(storeFile(folder, "bare.sqlite3"), SettingsSection, SqliteSettingsStore::InteractiveBusyTimeoutMs)
    {
        const std::string category = categoryOf(tasks);
        for (SqliteSettingsStore* s : {&store, &bare}) {
            s->SaveSetting(TreeNodesKey, StoredTree);
            s->SaveSetting(BigKey, category);
            // Kept with its due dates, as by every store that took one.
            s->SaveSetting("Date Format", "M/d/yyyy");
        }
        form = std::make_unique<Form1>(context);
        form->Form_Load();
        list = form->findChild<ListView*>(QStringLiteral("ListView1"));
        tree = form->findChild<TreeView*>(QStringLiteral("tvFolders"));
    }

    void selectBig()
    {
        TreeView::Node* node = tree->find(QString::fromLatin1(BigKey));
        if (tree->selectedItem() != node) {
            tree->select(node);
            form->tvFolders_NodeClick(node);
        }
    }

    SqliteSettingsStore bare;
    std::unique_ptr<Form1> form;
    ListView* list = nullptr;
    TreeView* tree = nullptr;
};

// A command: the key it stores, an untimed step that selects what it acts
// on, and the command itself. Add Task on a full category only says that it
// is full, so it starts one task short of the size and stores a full one.
struct Command {
    const char* name;
    const char* key;
    std::function<void(Window&)> prepare;
    std::function<void(Window&)> run;
    bool startsOneShortWhenFull = false;
};

int middleRow(const Window& w)
{
    return (w.list->count() + 1) / 2;
}

std::vector<Command> commands()
{
    const auto middle = [](Window& w) {
        w.selectBig();
        w.list->select(middleRow(w));
    };
    const auto big = [](Window& w) { w.selectBig(); };
    return {
        {"Add Task", BigKey,
            [](Window& w) {
                w.selectBig();
                w.prompts.taskText = QStringLiteral("Task 999999: ring the plumber about the kitchen tap");
            },
            [](Window& w) { w.form->PushButton8_Click(); }, true},
        {"Edit Task", BigKey,
            [middle](Window& w) {
                middle(w);
                w.prompts.taskText = QStringLiteral("Task 999999: ring the plumber about the garden tap");
            },
            [](Window& w) { w.form->PushButton1_Click(); }},
        {"Delete Task", BigKey, middle, [](Window& w) { w.form->PushButton9_Click(); }},
        {"Delete key", BigKey, middle,
            [](Window& w) { w.form->ListView1_KeyDown(Qt::Key_Delete, Qt::NoModifier); }},
        {"Move Up", BigKey, middle, [](Window& w) { w.form->PushButton5_Click(); }},
        {"Move Down", BigKey, middle, [](Window& w) { w.form->PushButton6_Click(); }},
        {"Clear All Tasks", BigKey, big, [](Window& w) { w.form->PushButton7_Click(); }},
        {"Add Category", TreeNodesKey, big, [](Window& w) { w.form->PushButton2_Click(); }},
        {"Add Subcategory", TreeNodesKey, big, [](Window& w) { w.form->PushButton3_Click(); }},
        {"Delete Category", TreeNodesKey, big, [](Window& w) { w.form->PushButton4_Click(); }},
    };
}

// The nearest-rank percentile, in milliseconds.
double percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Row {
    std::string command;
    int tasks = 0;
    int rounds = 0;
    std::size_t bytes = 0;
    double commandP50 = 0, commandP99 = 0, bareP50 = 0, bareP99 = 0;
};

// Runs one command `rounds` times on a fresh window, each round from the
// same stored state: the command timed, not its undo nor the idle moment
// before it, then the bare write of the very value the command stored,
// after putting back the value it replaces, so both databases see the same
// writes in the same order.
// Returns nullopt, having said why, when a round failed.
std::optional<Row> measure(const Command& command, int size, int rounds)
{
    const int tasks = command.startsOneShortWhenFull && size >= MaxTasksPerCategory ? size - 1 : size;
    Window w(tasks);
    const std::string key = command.key;
    const std::optional<std::string> start = w.store.read(key);
    std::vector<double> timed;
    std::vector<double> bare;
    std::size_t bytes = 0;
    const auto fail = [&](int round, const char* why) {
        std::fprintf(stderr, "%s on %d tasks, round %d: %s\n", command.name, tasks, round, why);
        return std::nullopt;
    };
    for (int round = 1; round <= rounds; ++round) {
        command.prepare(w);
        // The window is idle between a person's commands; what it does
        // then is not part of the next one.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto commandStart = Clock::now();
        command.run(w);
        timed.push_back(msSince(commandStart));

        if (w.prompts.reports)
            return fail(round, "the command raised an error report");
        if (w.form->hasPendingChanges())
            return fail(round, "the store did not take the change");
        const std::optional<std::string> stored = w.store.read(key);
        if (!stored || stored == start)
            return fail(round, "nothing was stored");
        bytes = stored->size();

        if (start)
            w.bare.SaveSetting(key, *start);
        const auto bareStart = Clock::now();
        w.bare.SaveSetting(key, *stored);
        bare.push_back(msSince(bareStart));

        w.form->undo();
        if (w.prompts.reports || w.store.read(key) != start)
            return fail(round, "the undo did not put the stored value back");
    }
    return Row{command.name, tasks, rounds, bytes, percentile(timed, 0.5), percentile(timed, 0.99),
        percentile(bare, 0.5), percentile(bare, 0.99)};
}

std::vector<int> sizes()
{
    const QByteArray chosen = qgetenv("BRINDLEMARK_BENCH_SIZES");
    if (chosen.isEmpty())
        return {1000, MaxTasksPerCategory};
    std::vector<int> out;
    for (const QByteArray& size : chosen.split(','))
        out.push_back(size.toInt());
    return out;
}

// Enough rounds for a p99 that is not simply the slowest round. A round on
// a full category takes about a quarter of a second (the undo lists it
// again), so a hundred keep the whole run to a few minutes.
int roundsFor(int size, int chosen)
{
    if (chosen > 0)
        return chosen;
    return size <= 1000 ? 200 : 100;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The generated due dates are read as they are written (United States).
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);

    int chosenRounds = qEnvironmentVariableIntValue("BRINDLEMARK_BENCH_ROUNDS");
    std::string only;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            chosenRounds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[++i];
    }

    std::vector<Row> rows;
    bool failed = false;
    for (const int size : sizes()) {
        for (const Command& command : commands()) {
            if (!only.empty() && std::string(command.name).find(only) == std::string::npos)
                continue;
            if (const std::optional<Row> row = measure(command, size, roundsFor(size, chosenRounds)))
                rows.push_back(*row);
            else
                failed = true;
        }
    }

    std::printf("%-16s %6s %6s %9s %10s %10s %10s %10s %8s\n", "command", "tasks", "rounds", "bytes",
        "cmd p50", "cmd p99", "bare p50", "bare p99", "p99 x");
    for (const Row& r : rows) {
        const double ratio = r.bareP99 > 0 ? r.commandP99 / r.bareP99 : 0;
        std::printf("%-16s %6d %6d %9zu %8.2fms %8.2fms %8.2fms %8.2fms %7.2f%s\n", r.command.c_str(), r.tasks,
            r.rounds, r.bytes, r.commandP50, r.commandP99, r.bareP50, r.bareP99, ratio, ratio > 1.3 ? " !" : "");
    }
    std::printf("(cmd: the command with its durable write; bare: SaveSetting of the same value in a store of its "
                "own; ! over 1.3)\n");
    return failed ? 1 : 0;
}
