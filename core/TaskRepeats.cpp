/*
 * Reads and writes the Repeats value kept beside a category's list: one rule per row, joined by
 * line breaks. repeatsInStep checks the value against the row count before splitting it.
 * appendedRepeats uses that check to decide whether appending rows keeps the key in step, creates
 * it, or leaves it alone.
 */
#include "core/TaskRepeats.h"

#include <algorithm>

#include "core/SideKeys.h"
#include "core/StringSplit.h"

namespace brindlemark {

std::string repeatsKey(std::string_view categoryKey)
{
    return sideKey(categoryKey, RepeatsKeySuffix);
}

std::optional<std::string> categoryKeyOfRepeats(std::string_view key)
{
    return categoryKeyOfSideKey(key, RepeatsKeySuffix);
}

std::optional<std::vector<std::string>> repeatsInStep(std::string_view value, std::size_t rowCount)
{
    // With no rows, only the empty value is in step.
    if (rowCount == 0)
        return value.empty() ? std::optional(std::vector<std::string>()) : std::nullopt;
    // n rows need exactly n-1 line breaks. "A\n\nB" is three rows, the middle one not repeating.
    if (static_cast<std::size_t>(std::count(value.begin(), value.end(), RepeatSeparator)) != rowCount - 1)
        return std::nullopt;
    // A carriage return is refused, so a value written with CRLF line ends counts as out of step.
    if (value.find('\r') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string> rules = splitAll(value, std::string_view(&RepeatSeparator, 1));
    // splitAll gives no piece for the empty text, which here is one row
    // that does not repeat.
    rules.resize(rowCount);
    return rules;
}

std::string joinRepeats(const std::vector<std::string>& rules)
{
    return joinAll(rules, std::string_view(&RepeatSeparator, 1));
}

std::optional<std::string> appendedRepeats(
    const std::optional<std::string>& stored, std::size_t rows, const std::vector<std::string>& added)
{
    std::optional<std::vector<std::string>> rules;
    if (stored)
        rules = repeatsInStep(*stored, rows);
    else if (std::any_of(added.begin(), added.end(), [](const std::string& rule) { return !rule.empty(); }))
        rules.emplace(rows);
    // stored comes back unchanged both for an out-of-step value and for an absent key with nothing
    // to add.
    if (!rules)
        return stored;
    rules->insert(rules->end(), added.begin(), added.end());
    return joinRepeats(*rules);
}

bool storableRule(std::string_view rule)
{
    return rule.find(RepeatSeparator) == std::string_view::npos && rule.find('\r') == std::string_view::npos;
}

}  // namespace brindlemark
