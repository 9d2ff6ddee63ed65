/*
 * Runs numbered statements under a trap that records each thrown std::exception and lets the
 * procedure carry on. step and test set the current line before running their code, so record can
 * pair each description with its line. Failures go to a pending list that caps at
 * MostFailuresListed; the rest are only counted. flush, called at the latest by the destructor,
 * joins them into one report text and hands it to the reporter.
 */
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

std::string errorReportText(const std::vector<TrapFailure>& failures, const std::string& source,
    std::size_t unlisted, const UnlistedLine& unlistedLine)
{
    std::string text;
    for (const TrapFailure& failure : failures) {
        if (!text.empty())
            text += "\r\n";
        // Lines are joined with CR LF; for example, two failures give description, source "at line
        // N", then the next pair.
        text += failure.description + "\r\n" + source + "at line " + std::to_string(failure.line);
    }
    if (unlisted > 0)
        text += "\r\n" + (unlistedLine ? unlistedLine(unlisted) : "and " + std::to_string(unlisted) + " more");
    // The request follows a double CR, which forms the empty line before it.
    return text + "\r\r" + "Please email screenshot of this message to " + SupportAddress;
}

ErrorTrap::ErrorTrap(std::string source, ErrorReporter reporter, UnlistedLine unlistedLine)
    : source_(std::move(source)), reporter_(std::move(reporter)), unlistedLine_(std::move(unlistedLine))
{
}

ErrorTrap::ErrorTrap(ErrorTrap&& other) noexcept
    : source_(std::move(other.source_)),
      reporter_(std::move(other.reporter_)),
      unlistedLine_(std::move(other.unlistedLine_)),
      line_(other.line_),
      failures_(other.failures_),
      pending_(std::move(other.pending_)),
      unlisted_(other.unlisted_)
{
    // Empties the moved-from trap so its destructor's flush returns early and reports nothing
    // twice.
    other.reporter_ = nullptr;
    other.pending_.clear();
    other.unlisted_ = 0;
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
    // Clears the pending state before calling the reporter, so a reporter that throws cannot cause
    // the same failures to be reported again.
    failures.swap(pending_);
    const std::size_t unlisted = std::exchange(unlisted_, 0);
    if (reporter_)
        reporter_(errorReportText(failures, source_, unlisted, unlistedLine_));
}

void ErrorTrap::record(const char* description)
{
    ++failures_;
    // failures_ counts every failure. Past 20 listed, for example with 25 failures, 5 go to
    // unlisted_ and appear as one "and 5 more" line.
    if (pending_.size() < MostFailuresListed)
        pending_.push_back({description, line_});
    else
        ++unlisted_;
}

void ErrorTrap::step(int line, const std::function<void()>& statement)
{
    line_ = line;
    try {
        statement();
    } catch (const std::exception& e) {
        // Only exceptions derived from std::exception are recorded; any other kind leaves step.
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
