// The Find window's search typed a letter at a time over 100,000 tasks in
// 200 categories, against one pass of memmem over the same stored bytes:
// each benchmark reports the median and the slowest keystroke, memmem's
// median for the same prefixes, and the ratio of the two medians, all
// measured in one run. BRINDLEMARK_BENCH_SIZES (comma-separated task
// counts) picks other sizes.
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "bench/BenchWorld.h"
#include "core/MemorySettingsStore.h"
#include "core/TreeNodesFormat.h"
#include "ui/main/FindWindow.h"
#include "ui/session/TaskSearch.h"
#include "ui/seams/Clock.h"

using namespace brindlemark;
using namespace benchworld;

namespace {

const QString DateFormat = QStringLiteral("M/d/yyyy");
const QDate Today(2026, 12, 10);

// Typical searches: a word in many tasks, one with an accent in the data,
// one found in notes, one task's number and a word in none.
const char* const Queries[] = {"kitchen", "cafe", "tuesday", "#104512", "xylophone"};

const char* const Verbs[] = {"Call", "Email", "Ring", "Visit", "Write to", "Pay", "Book", "Order", "Fix", "Plan"};
const char* const Objects[] = {"the plumber about the kitchen tap", "Anaïs about the café menu",
    "the bank about the invoice", "Zoë about the résumé", "the garage about the brakes",
    "the school about the trip", "mum about Sunday lunch", "the dentist for a check-up",
    "the electrician about the garden lights", "Renée about the crème brûlée recipe"};
const char* const Notes[] = {"ask for Tuesday morning", "bring the receipts", "", "CAFÉ opens at 8",
    "see the email from Jürgen", "call back after 5 pm", "", "keep the ticket"};

// `tasks` tasks of about 100 bytes of text each, spread over up to 200
// categories: 20 top-level ones with 9 subcategories each.
struct World {
    explicit World(int tasks)
    {
        const int categories = std::clamp(tasks, 1, 200);
        std::vector<NodeRecord> tree;
        for (int c = 0; c < categories; ++c) {
            const bool top = c % 10 == 0;
            const int id = c + 1;
            tree.push_back({"Category " + std::to_string(id), top ? rootKey(id) : sublistKey(2, id),
                top ? std::string() : rootKey(c - c % 10 + 1)});
        }
        store.SaveSetting(TreeNodesKey, writeTreeNodes(tree));
        unsigned draw = 12345;
        const auto next = [&draw](unsigned below) {
            draw = draw * 1103515245u + 12345u;
            return (draw >> 16) % below;
        };
        for (int c = 0; c < categories; ++c) {
            std::vector<TaskRecord> records;
            for (int i = c; i < tasks; i += categories) {
                records.push_back({std::string(Verbs[next(std::size(Verbs))]) + " " + Objects[next(std::size(Objects))]
                        + " #" + std::to_string(100000 + i),
                    "Medium", "General",
                    next(3) == 0 ? "12/" + std::to_string(1 + next(28)) + "/2026" : "", Notes[next(std::size(Notes))],
                    next(2) ? "Done" : ""});
            }
            const std::string value = joinTaskList(records);
            store.SaveSetting(tree[static_cast<std::size_t>(c)].key, value);
            raw += value;
        }
    }

    MemorySettingsStore store;
    std::string raw;  // every stored task list, one after the other
};

World& worldOf(int tasks)
{
    static std::map<int, std::unique_ptr<World>> worlds;
    auto& world = worlds[tasks];
    if (!world)
        world = std::make_unique<World>(tasks);
    return *world;
}

// Every occurrence of the needle, as bare bytes.
std::size_t memmemPass(const std::string& haystack, const std::string& needle)
{
    std::size_t count = 0;
    const char* at = haystack.data();
    const char* const end = haystack.data() + haystack.size();
    while (const void* hit = memmem(at, static_cast<std::size_t>(end - at), needle.data(), needle.size())) {
        ++count;
        at = static_cast<const char*>(hit) + 1;
    }
    return count;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Types the query a letter at a time, timing each keystroke, and reports
// the keystrokes against memmem over the stored bytes for the same texts.
void typeQuery(benchmark::State& state, const std::function<void(const QString&)>& keystroke)
{
    const World& world = worldOf(static_cast<int>(state.range(0)));
    const QString query = QString::fromUtf8(Queries[state.range(1)]);
    std::vector<double> keystrokes;
    std::vector<double> passes;
    std::size_t found = 0;
    for (auto _ : state) {
        for (qsizetype typed = 1; typed <= query.size(); ++typed) {
            const QString text = query.left(typed);
            keystrokes.push_back(millisecondsOf([&] { keystroke(text); }));
            const std::string bytes = text.toStdString();
            passes.push_back(millisecondsOf([&] { found += memmemPass(world.raw, bytes); }));
        }
    }
    benchmark::DoNotOptimize(found);
    const double keystrokeMedian = median(keystrokes);
    const double memmemMedian = median(passes);
    state.SetLabel(Queries[state.range(1)]);
    state.counters["keystroke_median_ms"] = keystrokeMedian;
    state.counters["keystroke_max_ms"] = *std::max_element(keystrokes.begin(), keystrokes.end());
    state.counters["memmem_median_ms"] = memmemMedian;
    state.counters["ratio"] = memmemMedian > 0 ? keystrokeMedian / memmemMedian : 0.0;
}

// The search alone: the first results that fill the window, every match
// counted.
void BM_SearchKeystroke(benchmark::State& state)
{
    const TaskSearch search(worldOf(static_cast<int>(state.range(0))).store, DateFormat);
    typeQuery(state, [&](const QString& text) {
        benchmark::DoNotOptimize(search.find(text, Today, FindWindow::MostListed));
    });
}

// The same through the window's field: search, the results' model and the
// status line.
void BM_WindowKeystroke(benchmark::State& state)
{
    World& world = worldOf(static_cast<int>(state.range(0)));
    NoPrompts prompts;
    SystemClock clock;
    NoDraw draw;
    NoLauncher launcher;
    AppContext context{world.store, prompts, clock, QString(), draw, launcher};
    FindWindow window(context);
    window.open(DateFormat);
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("findText"));
    typeQuery(state, [&](const QString& text) {
        field->setText(text);
        QCoreApplication::processEvents();
    });
}

// Reading every category and folding it, as opening the window does.
void BM_Build(benchmark::State& state)
{
    const World& world = worldOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TaskSearch(world.store, DateFormat));
}

// The reminder's list of tasks due.
void BM_DueList(benchmark::State& state)
{
    const TaskSearch search(worldOf(static_cast<int>(state.range(0))).store, DateFormat);
    for (auto _ : state)
        benchmark::DoNotOptimize(search.dueBy(Today, FindWindow::MostListed));
}

std::vector<std::int64_t> sizeList()
{
    const QByteArray chosen = qgetenv("BRINDLEMARK_BENCH_SIZES");
    if (chosen.isEmpty())
        return {100000};
    std::vector<std::int64_t> out;
    for (const QByteArray& size : chosen.split(','))
        out.push_back(size.toInt());
    return out;
}

void sizesAndQueries(benchmark::internal::Benchmark* b)
{
    std::vector<std::int64_t> queries;
    for (std::size_t q = 0; q < std::size(Queries); ++q)
        queries.push_back(static_cast<std::int64_t>(q));
    b->ArgsProduct({sizeList(), queries})->ArgNames({"tasks", "query"});
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (std::int64_t size : sizeList())
        b->Arg(size);
    b->ArgName("tasks");
}

}  // namespace

BENCHMARK(BM_SearchKeystroke)->Apply(sizesAndQueries)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WindowKeystroke)->Apply(sizesAndQueries)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Build)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueList)->Apply(sizes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
