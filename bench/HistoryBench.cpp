// A task command against undoing it, on a category of 1,000 tasks and on a
// full one of 32,767, with the durable SQLite write included both ways, so
// the figure that matters is the ratio between the two in one run.
// BRINDLEMARK_BENCH_SIZES (comma-separated task counts) picks other sizes.
#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QUndoStack>
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "core/SqliteSettingsStore.h"
#include "ui/controls/ListView.h"
#include "ui/main/Form1.h"
#include "ui/seams/Clock.h"

using namespace brindlemark;
using namespace benchworld;

namespace {

// One window over a store on disk with one category of `tasks` tasks.
struct Window {
    explicit Window(int tasks)
        : store(std::filesystem::path(folder.path().toStdString()) / "settings.sqlite3", SettingsSection,
              SqliteSettingsStore::InteractiveBusyTimeoutMs)
    {
        store.SaveSetting("Tree Nodes", "Big;1_Root_1;^");
        store.SaveSetting("1_Root_1", categoryOf(tasks));
        form = std::make_unique<Form1>(context);
        form->Form_Load();
        list = form->findChild<ListView*>(QStringLiteral("ListView1"));
    }

    QTemporaryDir folder;
    SqliteSettingsStore store;
    NoPrompts prompts;
    SystemClock clock;
    NoDraw draw;
    NoLauncher launcher;
    AppContext context{store, prompts, clock, QString(), draw, launcher};
    std::unique_ptr<Form1> form;
    ListView* list = nullptr;
};

// Delete Task on the first row, then its undo: one is timed, the other
// puts the category back for the next round.
void BM_DeleteTask(benchmark::State& state)
{
    Window w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w.list->select(1);
        w.form->PushButton9_Click();
        state.PauseTiming();
        w.form->undo();
        state.ResumeTiming();
    }
    if (w.prompts.reports)
        state.SkipWithError("a store failed");
}

void BM_UndoDeleteTask(benchmark::State& state)
{
    Window w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        w.list->select(1);
        w.form->PushButton9_Click();
        state.ResumeTiming();
        w.form->undo();
    }
    if (w.prompts.reports || w.list->count() != state.range(0))
        state.SkipWithError("the undo did not put the category back");
}

void BM_RedoDeleteTask(benchmark::State& state)
{
    Window w(static_cast<int>(state.range(0)));
    w.list->select(1);
    w.form->PushButton9_Click();
    for (auto _ : state) {
        state.PauseTiming();
        w.form->undo();
        state.ResumeTiming();
        w.form->redo();
    }
    if (w.prompts.reports)
        state.SkipWithError("a store failed");
}

void sizes(benchmark::internal::Benchmark* b)
{
    const QByteArray chosen = qgetenv("BRINDLEMARK_BENCH_SIZES");
    if (chosen.isEmpty()) {
        b->Arg(1000)->Arg(MaxTasksPerCategory);
        return;
    }
    for (const QByteArray& size : chosen.split(','))
        b->Arg(size.toInt());
}

}  // namespace

BENCHMARK(BM_DeleteTask)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoDeleteTask)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoDeleteTask)->Apply(sizes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
