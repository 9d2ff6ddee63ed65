#pragma once

// What every benchmark of the windows needs: boxes that never block, a
// home-page draw that never opens a browser, and a category of tasks.
#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <vector>

#include "core/SqliteSettingsStore.h"
#include "core/TaskListFormat.h"
#include "core/TaskUids.h"
#include "ui/seams/AppContext.h"
#include "ui/seams/Clock.h"
#include "ui/seams/Prompts.h"
#include "ui/seams/RandomDraw.h"
#include "ui/seams/UrlLauncher.h"

namespace benchworld {

class NoPrompts : public Prompts {
public:
    void errorReport(const QString&) override { ++reports; }
    void message(const QString&, const QString&) override {}
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    int runModal(QDialog&) override { return 0; }
    bool ask(const QString&, const QString&, const QString&, const QString&) override { return true; }
    QString chooseFile(const QString&, const QString&, bool) override { return {}; }
    int reports = 0;
};

// Never draws the home page, so a benchmark run never opens a browser.
class NoDraw : public RandomDraw {
public:
    void randomize(double) override {}
    double next() override { return 0.0; }
};

class NoLauncher : public UrlLauncher {
public:
    void open(const QUrl&) override {}
};

// A store on disk in a folder of its own, opened as the window opens its
// own: WAL, FULL sync, the window's busy timeout.
inline std::filesystem::path storeFile(const QTemporaryDir& folder, const char* name)
{
    return std::filesystem::path(folder.path().toStdString()) / name;
}

// A window's outside world over such a store; `P` answers the boxes.
template <typename P = NoPrompts>
struct DiskWorld {
    QTemporaryDir folder;
    brindlemark::SqliteSettingsStore store{storeFile(folder, "settings.sqlite3"), brindlemark::SettingsSection,
        brindlemark::SqliteSettingsStore::InteractiveBusyTimeoutMs};
    P prompts;
    SystemClock clock;
    NoDraw draw;
    NoLauncher launcher;
    AppContext context{store, prompts, clock, QString(), draw, launcher};
};

// Tasks of about 100 bytes of text each (separators aside), every third
// one with a due date.
inline std::string categoryOf(int tasks)
{
    using namespace brindlemark;
    std::vector<TaskRecord> records;
    for (int i = 0; i < tasks; ++i)
        records.push_back({"Task " + std::to_string(100000 + i) + ": ring the plumber about the kitchen tap",
            "Medium", "General", i % 3 == 0 ? "12/" + std::to_string(1 + i % 28) + "/2026" : "",
            "ask for Tuesday morning", i % 2 ? "Done" : ""});
    return joinTaskList(records);
}

// The UIDs of a synced category of `tasks` tasks, in step with it.
inline std::string uidsOf(int tasks)
{
    const brindlemark::UidRandom random = brindlemark::systemUidRandom();
    std::vector<std::string> uids;
    for (int i = 0; i < tasks; ++i)
        uids.push_back(brindlemark::freshUid(random));
    return brindlemark::joinUids(uids);
}

// Runs the registered benchmarks in an application without a display, with
// the generated due dates read as they are written (United States).
inline int runBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchworld
