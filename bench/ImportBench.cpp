// Import time and memory against the file's size, for the two files that
// once took minutes or gigabytes:
//   - an iCalendar file whose one task has a DESCRIPTION of 1 to 8 MB on one
//     line, beside libical's own reading of the same text (whose time grows
//     with the square of the line's length) for the sizes where that ends
//     within seconds;
//   - a CSV file of 8 to 64 MB (the largest an import reads) in 400
//     categories.
// Each size reports the time of one import into a store held in memory,
// the peak memory of an import run in a child process beyond the child's
// own holding of the file's text ("extra_MB"), and that memory per byte of
// the file ("extra_per_byte"). Figures come from a Release build run by
// hand; BRINDLEMARK_BENCH_SIZES (comma-separated MB) picks other sizes.
#include <libical/ical.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/MemorySettingsStore.h"
#include "exchange/Exchange.h"

using namespace brindlemark;

namespace {

constexpr std::size_t MB = std::size_t{1} << 20;

std::vector<long> sizesOr(std::vector<long> sizes)
{
    if (const char* text = std::getenv("BRINDLEMARK_BENCH_SIZES")) {
        sizes.clear();
        std::stringstream in(text);
        for (std::string size; std::getline(in, size, ',');)
            sizes.push_back(std::stol(size));
    }
    return sizes;
}

// A calendar of one task whose notes are `bytes` long, on one line.
std::string longLineCalendar(std::size_t bytes)
{
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Bench//EN\r\nBEGIN:VTODO\r\nUID:1\r\n"
                       "DTSTAMP:20260101T000000Z\r\nSUMMARY:long notes\r\nDESCRIPTION:";
    for (std::size_t i = 0; i < bytes; ++i)
        text += static_cast<char>('a' + i % 26);
    return text + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

// A CSV file of about `bytes`, its rows spread over 400 categories in runs
// of 50, as an export of a large store would hold them.
std::string bigCsv(std::size_t bytes)
{
    std::string text = "Category,Task,Priority,Type,Due Date,Notes,Done\r\n";
    text.reserve(bytes + 200);
    for (std::size_t row = 0; text.size() < bytes; ++row) {
        const std::size_t category = (row / 50) % 400;
        text += "Area " + std::to_string(category / 20) + " \u203A Project " + std::to_string(category) + ",Task "
            + std::to_string(row) + " of the plan,High,Work,2027-01-" + std::to_string(10 + row % 18)
            + ",\"Notes, with a comma, about the step " + std::to_string(row) + "\",\r\n";
    }
    return text;
}

// The peak resident memory, in bytes, of a child process that runs `work`.
long peakOfChild(const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return usage.ru_maxrss * 1024L;
}

// What an import holds beyond the file's text: the peak of a child that
// imports less the peak of one that only reads the text through.
void reportMemory(benchmark::State& state, const std::string& text, const std::function<void()>& import)
{
    const long baseline = peakOfChild([&text] {
        std::size_t sum = 0;
        for (const char c : text)
            sum += static_cast<unsigned char>(c);
        benchmark::DoNotOptimize(sum);
    });
    const long peak = peakOfChild(import);
    const double extra = static_cast<double>(std::max(0L, peak - baseline));
    state.counters["file_MB"] = static_cast<double>(text.size()) / MB;
    state.counters["extra_MB"] = extra / MB;
    state.counters["extra_per_byte"] = extra / static_cast<double>(text.size());
}

void importInto(const std::string& text)
{
    MemorySettingsStore store;
    const ImportResult result = importFile(store, text, "M/d/yyyy", true);
    if (result.failure || result.tasksAdded == 0)
        std::abort();
}

void ICalendarLongLine(benchmark::State& state)
{
    const std::string text = longLineCalendar(static_cast<std::size_t>(state.range(0)) * MB - 64);
    for (auto _ : state)
        importInto(text);
    reportMemory(state, text, [&text] { importInto(text); });
}

void LibicalLongLine(benchmark::State& state)
{
    const std::string text = longLineCalendar(static_cast<std::size_t>(state.range(0)) * MB - 64);
    for (auto _ : state) {
        icalcomponent* calendar = icalparser_parse_string(text.c_str());
        benchmark::DoNotOptimize(calendar);
        icalcomponent_free(calendar);
    }
    state.counters["file_MB"] = static_cast<double>(text.size()) / MB;
}

void CsvBig(benchmark::State& state)
{
    const std::string text = bigCsv(static_cast<std::size_t>(state.range(0)) * MB - 200);
    for (auto _ : state)
        importInto(text);
    reportMemory(state, text, [&text] { importInto(text); });
}

}  // namespace

int main(int argc, char** argv)
{
    for (const long size : sizesOr({1, 2, 4, 8}))
        benchmark::RegisterBenchmark("ICalendarLongLine", ICalendarLongLine)->Arg(size)->Unit(benchmark::kMillisecond);
    for (const long size : sizesOr({1, 2}))
        benchmark::RegisterBenchmark("LibicalLongLine", LibicalLongLine)->Arg(size)->Unit(benchmark::kMillisecond);
    for (const long size : sizesOr({8, 16, 32, 64}))
        benchmark::RegisterBenchmark("CsvBig", CsvBig)->Arg(size)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
