/*
 * Reads and writes the task type names, stored as names each followed by ';'.
 */
#include "core/TaskTypes.h"

#include "core/StringSplit.h"

namespace brindlemark {

std::vector<std::string> readTaskTypes(std::string_view value)
{
    std::vector<std::string> types;
    // Empty pieces from the trailing ';' or from doubled separators are dropped. "A;;B;" reads as
    // A and B, which writeTaskTypes writes back as "A;B;".
    for (std::string& piece : splitAll(value, std::string_view(&TaskTypeSeparator, 1)))
        if (!piece.empty())
            types.push_back(std::move(piece));
    return types;
}

std::string writeTaskTypes(const std::vector<std::string>& types)
{
    std::string value;
    for (const std::string& type : types) {
        value += type;
        value += TaskTypeSeparator;
    }
    return value;
}

}  // namespace brindlemark
