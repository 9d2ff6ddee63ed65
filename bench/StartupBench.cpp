// Launch to first visible window, for Brindlemark against a bare Qt window
// of the same size and title, on the X display in DISPLAY.
//
// Each run starts every case once, in an order that turns with the run, so
// a slow moment of the machine falls on every case alike; the figures that
// matter are the ratios of medians measured in the same run. A window
// counts as shown once the X server reports it viewable: the bench listens
// for the map itself and also looks over the top-level windows every 10 ms.
// It counts as painted once a row across its middle is no longer the black
// of the root window (the display must be started with -br), which is when
// the first frame is on the screen.
//
//   startup_bench --program PATH --bare PATH [--runs N] [--sizes 1800,32767] [--baseline PATH]
//
// A baseline, an earlier build of the program, is timed on the same stores
// as the program, so what a change gained is measured in the same run.
//   startup_bench --make-store HOME TASKS   (the same store, kept, for a profiler)
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/BenchWorld.h"
#include "core/SqliteSettingsStore.h"

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

namespace {

constexpr int PollMs = 10;
constexpr int GiveUpMs = 20000;

struct Case {
    std::string name;
    std::string program;
    fs::path home;  // XDG_DATA_HOME and XDG_CONFIG_HOME live under it
    std::vector<double> ms;
    std::vector<double> paintedMs;
    std::vector<double> rssMb;
    std::vector<double> imagePlugins;
    std::vector<double> cpuMs;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The store a user with `tasks` tasks in the first of three categories has.
// Nothing at all (a first start) for a negative count.
void makeStore(const fs::path& home, int tasks)
{
    fs::create_directories(home / "config");
    fs::create_directories(home / "data");
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    if (tasks < 0)
        return;
    brindlemark::SqliteSettingsStore store(
        home / "data" / brindlemark::SettingsApplication / "settings.sqlite3", brindlemark::SettingsSection);
    store.SaveSetting("Tree Nodes", "Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^");
    store.SaveSetting("Date Format", "M/d/yyyy");
    if (tasks > 0)
        store.SaveSetting("1_Root_1", benchworld::categoryOf(tasks));
}

double rssMbOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// Processor time of every thread of the process so far: unlike the time
// to the window, it hardly moves with what else the machine is doing.
double cpuMsOf(pid_t pid)
{
    double ns = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream stat(task.path() / "schedstat");
        double onCpu = 0;
        if (stat >> onCpu)
            ns += onCpu;
    }
    return ns / 1e6;
}

// Image-format plug-ins the process has loaded: each costs a library or more.
double imagePluginsOf(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> seen;
    std::string line;
    while (std::getline(maps, line)) {
        const auto at = line.find("/imageformats/");
        if (at != std::string::npos && std::find(seen.begin(), seen.end(), line.substr(at)) == seen.end())
            seen.push_back(line.substr(at));
    }
    return static_cast<double>(seen.size());
}

class XServer {
public:
    XServer()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "startup_bench: no X display (DISPLAY=%s)\n", std::getenv("DISPLAY"));
            std::exit(2);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        wmName_ = atom("_NET_WM_NAME");
        wmPid_ = atom("_NET_WM_PID");
        xcb_flush(connection_);
    }
    ~XServer() { xcb_disconnect(connection_); }

    // Waits until `pid` has a viewable top-level window; nothing when it
    // ends or takes longer than GiveUpMs.
    xcb_window_t waitForWindow(pid_t pid, Steady::time_point start)
    {
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
                std::free(event);
                if (mapped && isOurs(window, pid))
                    return window;
            }
            if (const xcb_window_t window = anyViewable(pid))
                return window;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::fprintf(stderr, "startup_bench: the program ended (%s %d) before it showed a window\n",
                    WIFSIGNALED(status) ? "signal" : "exit code", WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
                return 0;
            }
            if (Steady::now() - start > std::chrono::milliseconds(GiveUpMs))
                return 0;
            ::poll(&fd, 1, PollMs);
        }
    }

    // Waits until the row across the middle of the window holds anything
    // but black; false when that takes longer than GiveUpMs.
    bool waitForPaint(xcb_window_t window, Steady::time_point start)
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (!geometry)
            return false;
        const uint16_t width = geometry->width;
        const int16_t middle = static_cast<int16_t>(geometry->height / 2);
        std::free(geometry);
        while (Steady::now() - start < std::chrono::milliseconds(GiveUpMs)) {
            xcb_get_image_reply_t* image = xcb_get_image_reply(connection_,
                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, middle, width, 1, ~0u), nullptr);
            bool painted = false;
            if (image) {
                const uint8_t* bytes = xcb_get_image_data(image);
                const int length = xcb_get_image_data_length(image);
                painted = std::any_of(bytes, bytes + length, [](uint8_t b) { return b != 0; });
                std::free(image);
            }
            if (painted)
                return true;
            ::usleep(1000);
        }
        return false;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    xcb_window_t anyViewable(pid_t pid)
    {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (!tree)
            return 0;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        xcb_window_t found = 0;
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
            found = isOurs(children[i], pid) ? children[i] : 0;
        std::free(tree);
        return found;
    }

    // A viewable window of the process whose title starts with the
    // program's name: the main window, not a helper window of the toolkit.
    bool isOurs(xcb_window_t window, pid_t pid)
    {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable)
            return false;
        xcb_get_property_reply_t* owner = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, wmPid_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const bool sameProcess = owner && xcb_get_property_value_length(owner) == 4
            && *static_cast<uint32_t*>(xcb_get_property_value(owner)) == static_cast<uint32_t>(pid);
        std::free(owner);
        if (!sameProcess)
            return false;
        xcb_get_property_reply_t* title = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, wmName_, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
        const std::string text = title ? std::string(static_cast<const char*>(xcb_get_property_value(title)),
                                             static_cast<std::size_t>(xcb_get_property_value_length(title)))
                                       : std::string();
        std::free(title);
        return text.rfind("Brindlemark", 0) == 0;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t wmName_ = XCB_ATOM_NONE;
    xcb_atom_t wmPid_ = XCB_ATOM_NONE;
};

// One start: launch to first viewable window, then the process is ended.
bool measure(XServer& display, Case& c)
{
    const std::string data = (c.home / "data").string();
    const std::string config = (c.home / "config").string();
    const std::string runtime = (c.home / "runtime").string();
    const Steady::time_point start = Steady::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        execl(c.program.c_str(), c.program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const xcb_window_t window = display.waitForWindow(pid, start);
    const bool shown = window != 0;
    const double ms = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
    const double rss = shown ? rssMbOf(pid) : 0;
    const double plugins = shown ? imagePluginsOf(pid) : 0;
    const bool painted = shown && display.waitForPaint(window, start);
    const double paintedMs = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
    const double cpuMs = painted ? cpuMsOf(pid) : 0;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // A start after an ended one must not spend time taking over its lock.
    std::error_code ec;
    fs::remove(c.home / "data" / brindlemark::SettingsApplication / "settings.sqlite3.lock", ec);
    if (!painted) {
        std::fprintf(stderr, "startup_bench: %s %s\n", c.name.c_str(), shown ? "painted nothing" : "showed no window");
        return false;
    }
    c.ms.push_back(ms);
    c.paintedMs.push_back(paintedMs);
    c.rssMb.push_back(rss);
    c.imagePlugins.push_back(plugins);
    c.cpuMs.push_back(cpuMs);
    return true;
}

std::vector<int> sizesFrom(const std::string& text)
{
    std::vector<int> sizes;
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ','))
        sizes.push_back(std::stoi(piece));
    return sizes;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && std::string(argv[1]) == "--make-store") {
        makeStore(argv[2], std::atoi(argv[3]));
        std::printf("XDG_DATA_HOME=%s/data XDG_CONFIG_HOME=%s/config\n", argv[2], argv[2]);
        return 0;
    }
    std::string program;
    std::string bare;
    std::string baseline;
    int runs = 9;
    std::vector<int> sizes = {1800, brindlemark::MaxTasksPerCategory};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--program")
            program = argv[i + 1];
        else if (option == "--bare")
            bare = argv[i + 1];
        else if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--sizes")
            sizes = sizesFrom(argv[i + 1]);
        else if (option == "--baseline")
            baseline = argv[i + 1];
    }
    if (program.empty() || bare.empty()) {
        std::fprintf(stderr, "usage: startup_bench --program PATH --bare PATH [--runs N] [--sizes 1800,32767]\n");
        return 2;
    }

    char folderTemplate[] = "/tmp/brindlemark-startup-XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        std::perror("startup_bench: mkdtemp");
        return 2;
    }
    const fs::path folder = folderTemplate;
    std::vector<Case> cases;
    cases.push_back({"bare Qt window", bare, folder / "bare", {}, {}, {}, {}, {}});
    cases.push_back({"Brindlemark, first start", program, folder / "first", {}, {}, {}, {}, {}});
    cases.push_back({"Brindlemark, no tasks", program, folder / "empty", {}, {}, {}, {}, {}});
    makeStore(folder / "bare", -1);
    makeStore(folder / "first", -1);
    makeStore(folder / "empty", 0);
    for (const int size : sizes) {
        const fs::path home = folder / ("tasks-" + std::to_string(size));
        makeStore(home, size);
        cases.push_back({"Brindlemark, " + std::to_string(size) + " tasks", program, home, {}, {}, {}, {}, {}});
    }
    const std::size_t programCases = cases.size();
    if (!baseline.empty()) {
        const std::string name = fs::path(baseline).filename().string();
        cases.push_back({name + ", no tasks", baseline, folder / "empty", {}, {}, {}, {}, {}});
        for (const int size : sizes)
            cases.push_back({name + ", " + std::to_string(size) + " tasks", baseline,
                folder / ("tasks-" + std::to_string(size)), {}, {}, {}, {}, {}});
    }

    XServer display;
    bool ok = true;
    // One start of each first, untimed: the files are then in the page
    // cache for every case alike.
    for (Case& c : cases) {
        ok = measure(display, c) && ok;
        c = Case{c.name, c.program, c.home, {}, {}, {}, {}, {}};
    }
    for (int run = 0; run < runs && ok; ++run)
        for (std::size_t i = 0; i < cases.size() && ok; ++i)
            ok = measure(display, cases[(i + static_cast<std::size_t>(run)) % cases.size()]);
    fs::remove_all(folder);
    if (!ok)
        return 1;

    std::printf("%-30s %8s %8s %8s %8s %8s %8s %8s\n", "start (ms, RSS in MB)", "shown", "min", "max", "painted",
        "CPU", "RSS", "plug-ins");
    for (const Case& c : cases)
        std::printf("%-30s %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.0f\n", c.name.c_str(), median(c.ms),
            *std::min_element(c.ms.begin(), c.ms.end()), *std::max_element(c.ms.begin(), c.ms.end()),
            median(c.paintedMs), median(c.cpuMs), median(c.rssMb), median(c.imagePlugins));
    const Case& bareCase = cases[0];
    const Case& empty = cases[2];
    std::printf("\nratios of medians (%d runs; shown / painted / CPU):\n", runs);
    const auto ratios = [](const Case& a, const Case& b) {
        return std::to_string(median(a.ms) / median(b.ms)).substr(0, 4) + "x / "
            + std::to_string(median(a.paintedMs) / median(b.paintedMs)).substr(0, 4) + "x / "
            + std::to_string(median(a.cpuMs) / median(b.cpuMs)).substr(0, 4) + "x";
    };
    for (std::size_t i = 3; i < programCases; ++i)
        std::printf("  %-26s %s the bare window, %s no tasks; RSS %+.1f MB over the bare window\n", cases[i].name.c_str(),
            ratios(cases[i], bareCase).c_str(), ratios(cases[i], empty).c_str(),
            median(cases[i].rssMb) - median(bareCase.rssMb));
    for (std::size_t i = programCases; i < cases.size(); ++i)
        std::printf("  %-26s %s the bare window, %s the program; RSS %+.1f MB over the bare window\n",
            cases[i].name.c_str(), ratios(cases[i], bareCase).c_str(),
            ratios(cases[i], cases[i - programCases + 2]).c_str(), median(cases[i].rssMb) - median(bareCase.rssMb));
    return 0;
}
