// A task command against undoing it, on a category of 1,000 tasks and on a
// full one of 32,767, with the durable SQLite write included both ways, so
// the figure that matters is the ratio between the two in one run. Each
// runs on a category never synced (second argument 0) and on a synced one,
// whose UIDs are written with it (1).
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

// One window over a store on disk with one category of `tasks` tasks,
// with their UIDs when `synced`.
struct Window : DiskWorld<> {
    explicit Window(const benchmark::State& state)
    {
        const auto tasks = static_cast<int>(state.range(0));
        store.SaveSetting("Tree Nodes", "Big;1_Root_1;^");
        store.SaveSetting("1_Root_1", categoryOf(tasks));
        if (state.range(1))
            store.SaveSetting("1_Root_1 UIDs", uidsOf(tasks));
        form = std::make_unique<Form1>(context);
        form->Form_Load();
        list = form->findChild<ListView*>(QStringLiteral("ListView1"));
    }

    std::unique_ptr<Form1> form;
    ListView* list = nullptr;
};

// Delete Task on the first row, then its undo: one is timed, the other
// puts the category back for the next round.
void BM_DeleteTask(benchmark::State& state)
{
    Window w(state);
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
    Window w(state);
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
    Window w(state);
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
    std::vector<int64_t> counts;
    if (chosen.isEmpty())
        counts = {1000, MaxTasksPerCategory};
    for (const QByteArray& size : chosen.split(','))
        if (!size.isEmpty())
            counts.push_back(size.toInt());
    b->ArgsProduct({counts, {0, 1}});
}

}  // namespace

BENCHMARK(BM_DeleteTask)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoDeleteTask)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoDeleteTask)->Apply(sizes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
