// Listing a full category against merely splitting its stored value, in
// one run, so the figure that matters is the ratio between the two.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "core/MemorySettingsStore.h"
#include "core/TaskListFormat.h"
#include "ui/controls/ListView.h"
#include "ui/main/Form1.h"

using namespace brindlemark;

namespace {

class NoPrompts : public Prompts {
public:
    void errorReport(const QString&) override { ++reports; }
    void message(const QString&, const QString&) override {}
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    int runModal(QDialog&) override { return 0; }
    bool ask(const QString&, const QString&, const QString&, const QString&) override { return true; }
    int reports = 0;
};

// Never draws the home page, so a benchmark run never opens a browser.
class NoDraw : public RandomDraw {
public:
    void randomize(double) override {}
    double next() override { return 0.0; }
};

class NoLauncher : public UrlLauncher {
public:
    void open(const QUrl&) override {}
};

// 32,767 tasks of about 100 bytes of text each (separators aside), every
// third one with a due date.
std::string fullCategory()
{
    std::vector<TaskRecord> records;
    for (int i = 0; i < MaxTasksPerCategory; ++i)
        records.push_back({"Task " + std::to_string(100000 + i) + ": ring the plumber about the kitchen tap",
            "Medium", "General", i % 3 == 0 ? "12/" + std::to_string(1 + i % 28) + "/2026" : "",
            "ask for Tuesday morning", i % 2 ? "Done" : ""});
    return joinTaskList(records);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
