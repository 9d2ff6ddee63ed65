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
BENCHMARK(BM_ListTask)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
