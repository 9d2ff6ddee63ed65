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
    return errorReportText(std::vector<TrapFailure>{{description, line}}, source);
}

std::string errorReportText(const std::vector<TrapFailure>& failures, const std::string& source)
{
    std::string text;
    for (const TrapFailure& failure : failures) {
        if (!text.empty())
            text += "\r\n";
        text += failure.description + "\r\n" + source + "at line " + std::to_string(failure.line);
    }
    return text + "\r\r" + "Please email screenshot of this message to " + SupportAddress;
}

ErrorTrap::ErrorTrap(std::string source, ErrorReporter reporter)
    : source_(std::move(source)), reporter_(std::move(reporter))
{
}

ErrorTrap::ErrorTrap(ErrorTrap&& other) noexcept
    : source_(std::move(other.source_)),
      reporter_(std::move(other.reporter_)),
      line_(other.line_),
      failures_(other.failures_),
      pending_(std::move(other.pending_))
{
    other.reporter_ = nullptr;
    other.pending_.clear();
}

ErrorTrap::~ErrorTrap()
{
    try {
        flush();
    } catch (...) {
        // A reporter that fails while the trap ends has nowhere to report to.
    }
}

void ErrorTrap::flush()
{
    if (pending_.empty())
        return;
    std::vector<TrapFailure> failures;
    failures.swap(pending_);
    if (reporter_)
        reporter_(errorReportText(failures, source_));
}

void ErrorTrap::record(const char* description)
{
    ++failures_;
    pending_.push_back({description, line_});
}

void ErrorTrap::step(int line, const std::function<void()>& statement)
{
    line_ = line;
    try {
        statement();
    } catch (const std::exception& e) {
        record(e.what());
    }
}

bool ErrorTrap::test(int line, const std::function<bool()>& condition)
{
    line_ = line;
    try {
        return condition();
    } catch (const std::exception& e) {
        record(e.what());
        return true;
    }
}

}  // namespace brindlemark
