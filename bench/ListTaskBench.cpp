// Listing a full category against merely splitting its stored value, in
// one run, so the figure that matters is the ratio between the two.
#include <QApplication>
#include <QLocale>
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "core/MemorySettingsStore.h"
#include "core/TaskListFormat.h"
#include "ui/controls/ListView.h"
#include "ui/main/Form1.h"

using namespace brindlemark;
using namespace benchworld;

namespace {

std::string fullCategory()
{
    return categoryOf(MaxTasksPerCategory);
}

const std::string& value()
{
    static const std::string v = fullCategory();
    return v;
}

void BM_SplitOnly(benchmark::State& state)
{
    std::size_t fields = 0;
    for (auto _ : state) {
        fields = 0;
        for (const std::string& record : splitTaskRecords(value()))
            fields += splitTaskFields(record).size();
        benchmark::DoNotOptimize(fields);
    }
    state.counters["value_bytes"] = static_cast<double>(value().size());
}

// Second argument 1: the category is synced, and its UIDs are read and
// checked with it.
void BM_ListTask(benchmark::State& state)
{
    MemorySettingsStore store;
    NoPrompts prompts;
    SystemClock clock;
    NoDraw draw;
    NoLauncher launcher;
    AppContext context{store, prompts, clock, QString(), draw, launcher};
    store.SaveSetting("Tree Nodes", "Big;1_Root_1;^");
    store.SaveSetting("1_Root_1", value());
    if (state.range(0))
        store.SaveSetting("1_Root_1 UIDs", uidsOf(MaxTasksPerCategory));
    Form1 form(context);
    form.Form_Load();
    form.show();
    for (auto _ : state) {
        form.listTask();
        QCoreApplication::processEvents();  // the view takes in the new rows
    }
    const auto* list = form.findChild<ListView*>(QStringLiteral("ListView1"));
    if (!list || list->count() != MaxTasksPerCategory || prompts.reports)
        state.SkipWithError("the category did not list in full");
}

}  // namespace

BENCHMARK(BM_SplitOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTask)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
