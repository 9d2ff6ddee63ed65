#include "exchange/ImportResult.h"

namespace brindlemark {

namespace {

// One line per item, naming where it is: "Line 4: ...", "Component 2: ...",
// "The calendar: ...".
std::vector<std::string> linesOf(const std::vector<ImportProblem>& items, std::optional<ExchangeFormat> format)
{
    std::vector<std::string> lines;
    for (const ImportProblem& item : items) {
        std::string where;
        if (format == ExchangeFormat::Csv)
            where = "Line " + std::to_string(item.position);
        else if (item.position > 0)
            where = "Component " + std::to_string(item.position);
        else
            where = "The calendar";
        lines.push_back(where + ": " + item.text + ".");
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
