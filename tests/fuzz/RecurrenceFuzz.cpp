// libFuzzer target for the next day of a repeating task. A rule comes from
// any file or server, and the window waits for its next day, so every rule
// must be answered at once (the run's -timeout catches one that is not)
// with a day after the one asked about, or nothing.
//
// An input is a rule, optionally after the series' start and the day asked
// about as "YYYYMMDD YYYYMMDD ".
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>

#include "exchange/Recurrence.h"

using namespace brindlemark;

namespace {

[[noreturn]] void mismatch(const char* what, const std::string& rule)
{
    std::fprintf(stderr, "RecurrenceFuzz: %s: %s\n", what, rule.c_str());
    __builtin_trap();
}

std::optional<CalendarDate> dayAt(std::string_view text)
{
    CalendarDate day{0, 0, 0};
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    day.year = std::stoi(std::string(text.substr(0, 4)));
    day.month = std::stoi(std::string(text.substr(4, 2)));
    day.day = std::stoi(std::string(text.substr(6, 2)));
    return day;
}

bool before(const CalendarDate& a, const CalendarDate& b)
{
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    CalendarDate start{2026, 12, 11};
    CalendarDate after = start;
    if (input.size() >= 18 && input[8] == ' ' && input[17] == ' ') {
        const auto first = dayAt(input.substr(0, 8));
        const auto second = dayAt(input.substr(9, 8));
        if (first && second) {
            start = *first;
            after = *second;
            input.remove_prefix(18);
        }
    }
    const std::string rule(input);
    const auto began = std::chrono::steady_clock::now();
    const std::optional<CalendarDate> next = nextOccurrence(rule, start, after);
    // The slowest rule so far is told, so the run names the worst it found.
    static double slowest = 0.01;
    if (const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        took > slowest) {
        slowest = took;
        std::string shown;
        for (const char c : rule) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            shown += c >= ' ' && c <= '~' ? std::string(1, c) : std::string(escaped);
        }
        std::fprintf(stderr, "RecurrenceFuzz: slowest so far %.3f s: %04d%02d%02d %04d%02d%02d %s\n", took,
            start.year, start.month, start.day, after.year, after.month, after.day, shown.c_str());
    }
    if (next && (!isValidDate(*next) || !before(after, *next)))
        mismatch("a next day that is not after the day asked about", rule);
    if (next && unfollowedRule(rule))
        mismatch("a next day for a rule that is not followed", rule);
    if (simpleRepeat(rule) && (!readableRule(rule) || unfollowedRule(rule)))
        mismatch("a rule of the menu that is not followed", rule);
    return 0;
}
