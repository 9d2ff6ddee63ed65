#pragma once

#include <functional>
#include <string>

namespace brindlemark {

// Where an error report goes: the program shows a message box, tests record it.
using ErrorReporter = std::function<void(const std::string& text)>;

// The support address every error report asks the user to write to.
inline constexpr const char* SupportAddress = "support@tallowick.com";

// The source text of a trapped procedure: "in Pelloran11/7/2013.Form1.listTask ".
std::string trapSource(const std::string& form, const std::string& procedure);

// The text of the "Application Error" box: the description, the procedure's
// source text with the failing statement number, an empty line and the
// request to mail a screenshot.
std::string errorReportText(const std::string& description, const std::string& source, int line);

// Runs a procedure's numbered statements one at a time. A statement that
// fails is reported and execution carries on with the next statement, so a
// single bad record never stops the rest of a procedure.
class ErrorTrap {
public:
    ErrorTrap(std::string source, ErrorReporter reporter);

    // One statement; its effects before the failure stay.
    void step(int line, const std::function<void()>& statement);

    // The condition of an if-statement. A condition that fails counts as
    // true: execution goes on into the then-branch.
    bool test(int line, const std::function<bool()>& condition);

    int failures() const { return failures_; }

private:
    void report(const char* description);

    std::string source_;
    ErrorReporter reporter_;
    int line_ = 0;
    int failures_ = 0;
};

}  // namespace brindlemark
