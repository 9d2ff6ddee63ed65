/*
 * Checks the error report text and the trap that runs numbered statements. The trap goes on past
 * statements that throw and shows one report listing them when it is flushed or destroyed. Also
 * checks the 16-bit counter that raises overflow.
 */
#include <gtest/gtest.h>
#include <vector>

#include "core/ErrorTrap.h"
#include "core/Int16.h"

using namespace brindlemark;

namespace {

// Collects each report instead of showing it, so tests can count and compare them.
struct Recorder {
    std::vector<std::string> reports;
    ErrorReporter reporter()
    {
        return [this](const std::string& text) { reports.push_back(text); };
    }
};

}  // namespace

TEST(ErrorReport, TextLayout)
{
    // The message, CR LF, the source and line, then CR CR before the closing request.
    EXPECT_EQ(errorReportText("Subscript out of range", trapSource("Form1", "updateRegistry"), 108),
        "Subscript out of range\r\n"
        "in Pelloran11/7/2013.Form1.updateRegistry at line 108\r\r"
        "Please email screenshot of this message to support@tallowick.com");
}

TEST(ErrorReport, OneReportListsEveryFailedStatementInOrder)
{
    // Failures follow one another joined by CR LF; only the last one ends in CR CR.
    EXPECT_EQ(errorReportText({{"Subscript out of range", 116}, {"Type mismatch", 122}}, trapSource("Form1", "listTask")),
        "Subscript out of range\r\n"
        "in Pelloran11/7/2013.Form1.listTask at line 116\r\n"
        "Type mismatch\r\n"
        "in Pelloran11/7/2013.Form1.listTask at line 122\r\r"
        "Please email screenshot of this message to support@tallowick.com");
}

TEST(ErrorTrap, FailingStatementsAreReportedOnceWhenTheRunEndsAndTheNextOneRuns)
{
    Recorder recorder;
    std::vector<int> ran;
    {
        ErrorTrap trap(trapSource("Form1", "listTask"), recorder.reporter());
        trap.step(100, [&] { ran.push_back(100); });
        trap.step(102, [&] {
            ran.push_back(102);
            // The throw ends this statement, so -1 is never pushed, yet the trap goes on to 104
            // and 106.
            throw errors::indexOutOfRange();
            ran.push_back(-1);
        });
        trap.step(104, [&] { throw errors::noSelection(); });
        trap.step(106, [&] { ran.push_back(106); });
        EXPECT_EQ(trap.failures(), 2);
        EXPECT_TRUE(recorder.reports.empty());  // nothing shown while the procedure runs
    }

    // 102 ran up to its throw; 104 threw before pushing anything.
    EXPECT_EQ(ran, (std::vector<int>{100, 102, 106}));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0],
        errorReportText({{errors::indexOutOfRange().what(), 102}, {errors::noSelection().what(), 104}},
            trapSource("Form1", "listTask")));
}

TEST(ErrorTrap, ARunWithoutFailuresReportsNothingAndAMovedTrapReportsOnce)
{
    Recorder recorder;
    {
        ErrorTrap quiet("src ", recorder.reporter());
        quiet.step(100, [] {});
    }
    EXPECT_TRUE(recorder.reports.empty());

    {
        auto make = [&] {
            ErrorTrap trap("src ", recorder.reporter());
            trap.step(100, [] { throw errors::overflow(); });
            return trap;
        };
        // The trap built inside make is moved out. Only the moved-to trap reports at scope end, so
        // both failures land in one report.
        ErrorTrap moved = make();
        moved.step(102, [] { throw errors::overflow(); });
    }
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_NE(recorder.reports[0].find("at line 100\r\n"), std::string::npos);
    EXPECT_NE(recorder.reports[0].find("at line 102\r\r"), std::string::npos);
}

TEST(ErrorTrap, AFailingConditionEntersTheThenBranch)
{
    Recorder recorder;
    ErrorTrap trap("src ", recorder.reporter());
    // A condition that throws counts as true, so the then branch runs.
    EXPECT_TRUE(trap.test(120, [] () -> bool { throw errors::typeMismatch("x"); }));
    EXPECT_FALSE(trap.test(122, [] { return false; }));
    // flush reports at once, without waiting for destruction.
    trap.flush();
    EXPECT_EQ(recorder.reports.size(), 1u);
}

TEST(Int16, RaisesOverflowPastTheRange)
{
    Int16 n(32766);
    n.increment();
    EXPECT_EQ(n.value(), 32767);
    // At 32767, increment throws and keeps the value; out-of-range construction throws too.
    EXPECT_THROW(n.increment(), AppError);
    EXPECT_EQ(n.value(), 32767);
    EXPECT_THROW(Int16(40000), AppError);
    EXPECT_THROW(Int16(-32769), AppError);
}

TEST(ErrorTrap, AReportListsTheFirstTwentyFailuresAndCountsTheRest)
{
    Recorder recorder;
    {
        // The third argument words the line that counts the failures left out of the list.
        ErrorTrap trap("src ", recorder.reporter(), [](std::size_t n) { return std::to_string(n) + " not listed"; });
        // 25 failures, on the even lines from 100 to 148.
        for (int line = 100; line < 100 + 2 * 25; line += 2)
            trap.step(line, [] { throw errors::indexOutOfRange(); });
        EXPECT_EQ(trap.failures(), 25);
    }

    std::vector<TrapFailure> listed;
    for (int line = 100; line < 100 + 2 * 20; line += 2)
        listed.push_back({errors::indexOutOfRange().what(), line});
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0], errorReportText(listed, "src ", 5, [](std::size_t n) { return std::to_string(n) + " not listed"; }));
    EXPECT_NE(recorder.reports[0].find("at line 138\r\n5 not listed\r\r"), std::string::npos) << recorder.reports[0];
}
