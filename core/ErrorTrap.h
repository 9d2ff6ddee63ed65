#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace brindlemark {

// Where an error report goes: the program shows a message box, tests record it.
using ErrorReporter = std::function<void(const std::string& text)>;

// A report lists at most this many failed statements, so that its box
// fits on a screen and appears at once however many records were bad.
inline constexpr std::size_t MostFailuresListed = 20;

// The line that stands for the failed statements a report leaves out,
// given how many; the window's words in the window's language.
using UnlistedLine = std::function<std::string(std::size_t count)>;

// The support address every error report asks the user to write to.
inline constexpr const char* SupportAddress = "support@tallowick.com";

// The source text of a trapped procedure: "in Pelloran11/7/2013.Form1.listTask ".
std::string trapSource(const std::string& form, const std::string& procedure);

// The text of the "Application Error" box: the description, the procedure's
// source text with the failing statement number, an empty line and the
// request to mail a screenshot.
std::string errorReportText(const std::string& description, const std::string& source, int line);

// One failed statement of a procedure run.
struct TrapFailure {
    std::string description;
    int line = 0;
};

// The text of one report for every statement that failed in one run, in
// order: each description with its line, then, when `unlisted` more
// failed, the line saying so, then the request once. One failure gives
// exactly the single-statement text.
std::string errorReportText(const std::vector<TrapFailure>& failures, const std::string& source,
    std::size_t unlisted = 0, const UnlistedLine& unlistedLine = {});

// Runs a procedure's numbered statements one at a time. A statement that
// fails is recorded and execution carries on with the next statement, so a
// single bad record never stops the rest of a procedure. The run's
// failures are reported together, once, when the trap ends: a list with
// many bad records is one box for the user, not one per statement, and it
// lists the first MostFailuresListed of them.
class ErrorTrap {
public:
    ErrorTrap(std::string source, ErrorReporter reporter, UnlistedLine unlistedLine = {});
    ~ErrorTrap();
    ErrorTrap(ErrorTrap&& other) noexcept;
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    ErrorTrap& operator=(ErrorTrap&&) = delete;

    // One statement; its effects before the failure stay.
    void step(int line, const std::function<void()>& statement);

    // The condition of an if-statement. A condition that fails counts as
    // true: execution goes on into the then-branch.
    bool test(int line, const std::function<bool()>& condition);

    int failures() const { return failures_; }

    // Reports what failed so far now, rather than when the trap ends.
    void flush();

private:
    void record(const char* description);

    std::string source_;
    ErrorReporter reporter_;
    UnlistedLine unlistedLine_;
    int line_ = 0;
    int failures_ = 0;
    std::vector<TrapFailure> pending_;
    std::size_t unlisted_ = 0;
};

}  // namespace brindlemark
