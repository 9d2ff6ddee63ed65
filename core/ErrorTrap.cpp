#include "core/ErrorTrap.h"

#include <exception>
#include <utility>

namespace brindlemark {

std::string trapSource(const std::string& form, const std::string& procedure)
{
    return "in Pelloran11/7/2013." + form + "." + procedure + " ";
}

std::string errorReportText(const std::string& description, const std::string& source, int line)
{
    return description + "\r\n" + source + "at line " + std::to_string(line) + "\r\r"
        + "Please email screenshot of this message to " + SupportAddress;
}

ErrorTrap::ErrorTrap(std::string source, ErrorReporter reporter)
    : source_(std::move(source)), reporter_(std::move(reporter))
{
}

void ErrorTrap::report(const char* description)
{
    ++failures_;
    if (reporter_)
        reporter_(errorReportText(description, source_, line_));
}

void ErrorTrap::step(int line, const std::function<void()>& statement)
{
    line_ = line;
    try {
        statement();
    } catch (const std::exception& e) {
        report(e.what());
    }
}

bool ErrorTrap::test(int line, const std::function<bool()>& condition)
{
    line_ = line;
    try {
        return condition();
    } catch (const std::exception& e) {
        report(e.what());
        return true;
    }
}

}  // namespace brindlemark
