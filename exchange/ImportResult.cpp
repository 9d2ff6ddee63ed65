/*
 * Fills a Said's %1 to %9 with its values, and turns lists of problems or notices into English
 * lines that name where each one lies in the file.
 */
#include "exchange/ImportResult.h"

namespace brindlemark {

std::string Said::in(std::string_view w) const
{
    std::string text;
    // Scans left to right. For example, "holds \"%1\"" with values {";"} gives "holds \";\"". A %2
    // with only one value, or a %0, is copied as it stands.
    for (std::size_t at = 0; at < w.size(); ++at) {
        // %1 to %9, as the translated words have them.
        if (w[at] == '%' && at + 1 < w.size() && w[at + 1] >= '1' && w[at + 1] <= '9') {
            const auto index = static_cast<std::size_t>(w[at + 1] - '1');
            if (index < values.size()) {
                text += values[index];
                // Skips the digit so that it is not copied after the value.
                ++at;
                continue;
            }
        }
        text += w[at];
    }
    return text;
}

bool Said::operator==(const Said& other) const
{
    // Compares the words' contents rather than their pointers, so the same sentence held in two
    // separate literals still counts as equal.
    return std::string_view(words) == std::string_view(other.words) && values == other.values;
}

namespace {

// One line per item, naming where it is: "Line 4: ...", "Component 2: ...",
// "The calendar: ...".
std::vector<std::string> linesOf(const std::vector<ImportProblem>& items, std::optional<ExchangeFormat> format)
{
    std::vector<std::string> lines;
    for (const ImportProblem& item : items) {
        std::string where;
        // A CSV item is always named by its line, even at position 0.
        if (format == ExchangeFormat::Csv)
            where = "Line " + std::to_string(item.position);
        else if (item.position > 0)
            where = "Component " + std::to_string(item.position);
        else
            where = "The calendar";
        // The task's own text is not used here; only the position names the item.
        lines.push_back(where + ": " + item.text.english() + ".");
    }
    return lines;
}

}  // namespace

std::vector<std::string> ImportResult::problemLines() const
{
    return linesOf(problems, format);
}

std::vector<std::string> ImportResult::noticeLines() const
{
    return linesOf(notices, format);
}

}  // namespace brindlemark
