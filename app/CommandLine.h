#pragma once

#include <QCoreApplication>
#include <QString>
#include <cstdio>

// The texts the command line shows, in the user's language.
struct CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// How the command-line work ended.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;       // a sync, or its set-up, that did not finish
inline constexpr int ExitSomeLeftOut = 1;  // an import left out what it names
inline constexpr int ExitNothingDone = 2;

// A line for the person at the terminal, out at once even when the output
// goes to a pipe.
inline void say(std::FILE* to, const QString& text)
{
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
    std::fflush(to);
}
