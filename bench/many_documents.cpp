// Many documents at once, on the road a user waits on: real editor processes on
// a display of this program's own (Xvfb) under a window manager (openbox), the
// keys typed through the X server, each step timed until the window shows its
// result and the process is idle. For each count of small C files:
//
//   command line  the editor started with the N files named, until the last
//                 file's name is in the title and the process is idle;
//   hand-over     an editor already running with `singleInstance` set, and a
//                 second editor process started with the N files: until the
//                 second has ended and the first shows the last file, idle;
//   switch        Ctrl+F6 typed into the editor, until the title names the
//                 next document and the process is idle (per switch);
//   focus return  the main window given the focus back from another window,
//                 the CPU time the editor spends on it until idle;
//   Close All     Ctrl+Shift+F4, until no document is left and idle.
//
// Against: the command line for the hand-over (goal: at most 1.2 times it, and
// the time per document at the largest count at most 1.3 times that at the
// first), the same editor with 5 documents for a switch and a focus return
// (goal: within 1.2 times), and Geany 1.38 on the same files, run alternately
// with the editor (command line, Ctrl+PageDown, focus return, Close All; goal:
// the editor's command line at or below Geany's). Peak resident memory of both
// is printed beside.
//
// The program stops at its deadline and on SIGTERM, SIGINT or SIGHUP: every
// process it started (X server, window manager, editors, Geany) ends with it.
//
//   QUILLET_BENCH_COUNTS    document counts (default "200,1000,3000")
//   QUILLET_BENCH_RUNS      rounds at counts up to 1,000 (default 3; one above)
//   QUILLET_BENCH_SWITCHES  switches timed per round (default 10)
//   QUILLET_BENCH_PEER_MAX  largest count Geany is timed at (default 1000)
//   QUILLET_BENCH_DEADLINE  seconds before the program gives up (default 1800)
//   QUILLET_BENCH_PANES     "shown": the default panes shown; otherwise the
//                           settings as installed
//   QUILLET_BENCH_EDITOR    the editor executable (default: the one beside
//                           this program), to compare two builds
#include "BenchSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------
// Processes: every one started is ended with this program, also from a signal.

constexpr int kMaxChildren = 64;
volatile pid_t g_children[kMaxChildren];
volatile sig_atomic_t g_stopping = 0;
Clock::time_point g_deadline;

void EndChildren(int sig)
{
    for (int i = 0; i < kMaxChildren; ++i) {
        const pid_t pid = g_children[i];
        if (pid > 0)
            ::kill(-pid, sig);
    }
}

void OnStopSignal(int signal)
{
    g_stopping = 1;
    EndChildren(SIGKILL);
    static const char text[] = "\nbench_many_documents: stopped by a signal; every process it started was ended\n";
    ssize_t ignored = ::write(2, text, sizeof text - 1);
    (void)ignored;
    ::_exit(128 + signal);
}

void Remember(pid_t pid)
{
    for (int i = 0; i < kMaxChildren; ++i) {
        if (g_children[i] <= 0) {
            g_children[i] = pid;
            return;
        }
    }
}

void Forget(pid_t pid)
{
    for (int i = 0; i < kMaxChildren; ++i) {
        if (g_children[i] == pid)
            g_children[i] = 0;
    }
}

struct Stopped {
    std::string why;
};

// Throws once the deadline has passed: the run ends with what it has.
void CheckDeadline()
{
    if (Clock::now() > g_deadline)
        throw Stopped{"the deadline passed"};
}

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Starts `args` in a process group of its own, with `env` added ("NAME=value").
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {}, bool quiet = true)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        if (quiet) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid > 0) {
        ::setpgid(pid, pid);
        Remember(pid);
    }
    return pid;
}

// Waits for `pid` to end, at most `seconds`; its CPU time in `cpu`.
bool Reap(pid_t pid, double seconds, double* cpu = nullptr)
{
    const auto t0 = Clock::now();
    for (;;) {
        int status = 0;
        struct rusage usage{};
        const pid_t got = ::wait4(pid, &status, WNOHANG, &usage);
        if (got == pid) {
            Forget(pid);
            if (cpu)
                *cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            return true;
        }
        if (got < 0) {
            Forget(pid);
            return true;
        }
        if (Since(t0) > seconds)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Ends `pid` as a session end does (SIGTERM), then without asking.
void End(pid_t pid, double seconds = 120)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    if (!Reap(pid, seconds)) {
        ::kill(-pid, SIGKILL);
        Reap(pid, 10);
    }
}

// CPU time of the whole process so far (all its threads), in seconds.
double ProcessCpu(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// CPU time of the process's main thread (the window's thread), in seconds, to
// the nanosecond.
double MainThreadCpu(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat");
    unsigned long long ns = 0;
    in >> ns;
    return static_cast<double>(ns) / 1e9;
}

long PeakResidentMb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6) / 1024;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The display and its window manager

// A window that went away between being listed and being read is no fault.
int IgnoreXError(::Display*, XErrorEvent*) { return 0; }

class Display_ {
public:
    bool Start()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid < 0)
            return false;
        ::setpgid(pid, pid);
        Remember(pid);
        m_server = pid;
        std::string number;
        char c;
        struct pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 30000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty())
            return false;
        m_name = ":" + number;
        ::setenv("DISPLAY", m_name.c_str(), 1);
        m_display = XOpenDisplay(m_name.c_str());
        if (!m_display)
            return false;
        XSetErrorHandler(IgnoreXError);
        m_manager = Spawn({"openbox", "--sm-disable"});
        const auto t0 = Clock::now();
        while (!Managed()) {
            if (Since(t0) > 30)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    ~Display_() { Stop(); }
    // Lets go of the display, then ends the window manager and the X server.
    void Stop()
    {
        if (m_display) {
            if (m_other)
                XDestroyWindow(m_display, m_other);
            XCloseDisplay(m_display);
        }
        m_display = nullptr;
        m_other = 0;
        End(m_manager, 10);
        End(m_server, 10);
        m_manager = m_server = -1;
    }
    ::Display* X() const { return m_display; }

    bool Managed()
    {
        Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool ok = XGetWindowProperty(m_display, DefaultRootWindow(m_display), check, 0, 1, False, XA_WINDOW,
                                           &type, &format, &count, &after, &data) == Success &&
                        count == 1;
        if (data)
            XFree(data);
        return ok;
    }

    // The managed top-level windows of `pid`.
    std::vector<Window> WindowsOf(pid_t pid)
    {
        std::vector<Window> found;
        Atom list = XInternAtom(m_display, "_NET_CLIENT_LIST", False);
        Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), list, 0, 65536, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) != Success)
            return found;
        auto* windows = reinterpret_cast<Window*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            unsigned char* pidData = nullptr;
            unsigned long n = 0;
            if (XGetWindowProperty(m_display, windows[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n,
                                   &after, &pidData) == Success &&
                n == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(pidData)) == pid)
                found.push_back(windows[i]);
            if (pidData)
                XFree(pidData);
        }
        if (data)
            XFree(data);
        return found;
    }

    std::string Title(Window window)
    {
        Atom name = XInternAtom(m_display, "_NET_WM_NAME", False);
        Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(m_display, window, name, 0, 4096, False, utf8, &type, &format, &count, &after, &data) ==
                Success &&
            data)
            title.assign(reinterpret_cast<char*>(data), count);
        if (data)
            XFree(data);
        return title;
    }

    // The window of `pid` whose title ends in `suffix` or begins with `prefix`
    // (the application's name there); 0 when none is shown yet.
    Window MainWindow(pid_t pid, const std::string& appName)
    {
        for (Window w : WindowsOf(pid)) {
            if (Title(w).find(appName) != std::string::npos)
                return w;
        }
        return 0;
    }

    void Activate(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // from a pager: the window manager does as asked
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XFlush(m_display);
    }

    Window ActiveWindow()
    {
        Atom active = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window window = 0;
        if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), active, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            count == 1)
            window = *reinterpret_cast<Window*>(data);
        if (data)
            XFree(data);
        return window;
    }

    // A window of this program's own, to take the focus away.
    Window Other()
    {
        if (!m_other) {
            m_other = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 300, 200, 0, 0, 0);
            XStoreName(m_display, m_other, "other window");
            XMapWindow(m_display, m_other);
            XSync(m_display, False);
        }
        return m_other;
    }

    // A key with modifiers, typed through the X server to the focused window.
    void Key(KeySym key, const std::vector<KeySym>& modifiers)
    {
        for (KeySym m : modifiers)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, m), True, CurrentTime);
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), True, CurrentTime);
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), False, CurrentTime);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, *it), False, CurrentTime);
        XFlush(m_display);
    }

private:
    pid_t m_server = -1;
    pid_t m_manager = -1;
    std::string m_name;
    ::Display* m_display = nullptr;
    Window m_other = 0;
};

// ---------------------------------------------------------------------------
// Waiting for a result and for the process to be idle

// Polls the main thread's CPU time: the process counts as idle once it has
// spent less than a fifth of each 10 ms slice for `quiet` seconds. Returns the time from `t0` to the end of the last
// busy slice or to the moment `done` held, whichever is later; -1 when `done`
// never held within `limit` seconds.
double UntilIdle(pid_t pid, Clock::time_point t0, const std::function<bool()>& done, double limit = 1800,
                 double quiet = 0.3)
{
    double lastCpu = MainThreadCpu(pid);
    Clock::time_point lastBusy = t0;
    Clock::time_point doneAt{};
    bool held = false;
    for (;;) {
        CheckDeadline();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = Clock::now();
        const double cpu = MainThreadCpu(pid);
        if (cpu - lastCpu > 0.002)
            lastBusy = now;
        lastCpu = cpu;
        if (!held && done()) {
            held = true;
            doneAt = now;
        }
        if (held && std::chrono::duration<double>(now - std::max(lastBusy, doneAt)).count() >= quiet)
            return std::chrono::duration<double>(std::max(lastBusy, doneAt) - t0).count();
        if (!held && std::chrono::duration<double>(now - t0).count() > limit)
            return -1;
        if (::kill(pid, 0) != 0)
            return -1;
    }
}

// ---------------------------------------------------------------------------
// The two programs

std::string ProgramDir()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? fs::path(std::string(buf, static_cast<size_t>(n))).parent_path().string() : ".";
}

// Whether `title` names `name` as one of its " - " separated parts.
bool TitleNames(const std::string& title, const std::string& name)
{
    size_t start = 0;
    for (;;) {
        const size_t end = title.find(" - ", start);
        if (title.substr(start, end == std::string::npos ? std::string::npos : end - start) == name)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 3;
    }
}

struct Program {
    std::string label;
    std::string appName;  // in the main window's title
    std::function<std::vector<std::string>(const std::vector<std::string>&)> command;
    KeySym nextKey;
    std::vector<KeySym> nextModifiers;
    KeySym closeAllKey;
    std::vector<KeySym> closeAllModifiers;
};

struct Running {
    pid_t pid = -1;
    Window window = 0;
};

struct Figures {
    std::vector<double> open, handOver, handCpu, openCpu, next, focusCpu, focusWall, closeAll;
    long peakMb = 0;
};

class Bench {
public:
    Bench(Display_& x, const fs::path& files) : m_x(x), m_files(files) {}

    std::vector<std::string> Files(size_t count)
    {
        fs::create_directories(m_files);
        std::vector<std::string> paths;
        for (size_t i = 0; i < count; ++i) {
            const fs::path path = m_files / ("m" + std::to_string(i) + ".c");
            if (!fs::exists(path)) {
                std::ofstream out(path);
                for (int k = 0; k < 4; ++k)
                    out << "/* file " << i << " */\n#include <stdio.h>\n\nstatic int value" << i << " = " << i
                        << ";\n\nint function" << i << "(int x)\n{\n    if (x > value" << i
                        << ")\n        return x - value" << i << ";\n    return x + " << i << ";\n}\n";
            }
            paths.push_back(path.string());
        }
        return paths;
    }

    // Started with `paths`: until the last one's name is in the title, idle.
    Running Open(const Program& program, const std::vector<std::string>& paths, double* seconds, double* cpu)
    {
        Running r;
        const std::string last = paths.empty() ? std::string() : fs::path(paths.back()).filename().string();
        const auto t0 = Clock::now();
        r.pid = Spawn(program.command(paths));
        *seconds = UntilIdle(r.pid, t0, [&] {
            r.window = m_x.MainWindow(r.pid, program.appName);
            return r.window && (last.empty() || TitleNames(m_x.Title(r.window), last));
        });
        if (cpu)
            *cpu = ProcessCpu(r.pid);
        return r;
    }

    // An editor running alone, then a second start naming `paths`: until the
    // second has ended and the first shows the last one, idle.
    Running HandOver(const Program& editor, const std::vector<std::string>& paths, double* seconds, double* cpu)
    {
        double ignored = 0;
        Running first = Open(editor, {}, &ignored, nullptr);
        if (ignored < 0)
            return first;
        const std::string last = fs::path(paths.back()).filename().string();
        const double cpuBefore = ProcessCpu(first.pid);
        const auto t0 = Clock::now();
        const pid_t second = Spawn(editor.command(paths));
        bool secondEnded = false;
        double secondCpu = 0;
        *seconds = UntilIdle(first.pid, t0, [&] {
            if (!secondEnded)
                secondEnded = Reap(second, 0, &secondCpu);
            return secondEnded && TitleNames(m_x.Title(first.window), last);
        });
        *cpu = ProcessCpu(first.pid) - cpuBefore + secondCpu;
        return first;
    }

    // Switches, focus returns and Close All on a running program with
    // `count` documents.
    void Use(const Program& program, Running& r, size_t switches, Figures& f)
    {
        if (r.window == 0)
            return;
        // The keys go to the program's window.
        m_x.Activate(r.window);
        UntilIdle(r.pid, Clock::now(), [&] { return m_x.ActiveWindow() == r.window; }, 30);
        std::vector<double> next;
        for (size_t i = 0; i < switches; ++i) {
            const std::string before = m_x.Title(r.window);
            const auto t0 = Clock::now();
            m_x.Key(program.nextKey, program.nextModifiers);
            // The caret blinks twice a second: the switch has ended at the first
            // pause longer than a blink's wait, not at the blink after it.
            const double s = UntilIdle(r.pid, t0, [&] { return m_x.Title(r.window) != before; }, 60, 0.15);
            if (s >= 0)
                next.push_back(s);
        }
        if (!next.empty())
            f.next.push_back(bench::Median(next));
        std::vector<double> focusCpu, focusWall;
        for (int i = 0; i < 3; ++i) {
            const Window other = m_x.Other();
            m_x.Activate(other);
            UntilIdle(r.pid, Clock::now(), [&] { return m_x.ActiveWindow() == other; }, 30);
            const double cpu0 = MainThreadCpu(r.pid);
            const auto t0 = Clock::now();
            m_x.Activate(r.window);
            const double s = UntilIdle(r.pid, t0, [&] { return m_x.ActiveWindow() == r.window; }, 30, 0.15);
            if (s >= 0) {
                focusWall.push_back(s);
                focusCpu.push_back(MainThreadCpu(r.pid) - cpu0);
            }
        }
        if (!focusCpu.empty()) {
            f.focusCpu.push_back(bench::Median(focusCpu));
            f.focusWall.push_back(bench::Median(focusWall));
        }
    }

    void CloseAll(const Program& program, Running& r, const std::vector<std::string>& paths, Figures& f)
    {
        if (r.window == 0 || paths.empty())
            return;
        m_x.Activate(r.window);
        UntilIdle(r.pid, Clock::now(), [&] { return m_x.ActiveWindow() == r.window; }, 30);
        const auto t0 = Clock::now();
        m_x.Key(program.closeAllKey, program.closeAllModifiers);
        const double s = UntilIdle(r.pid, t0, [&] {
            const std::string title = m_x.Title(r.window);
            for (const std::string& p : {paths.front(), paths.back()}) {
                if (TitleNames(title, fs::path(p).filename().string()))
                    return false;
            }
            return true;
        });
        if (s >= 0)
            f.closeAll.push_back(s);
    }

private:
    Display_& m_x;
    fs::path m_files;
};

void PrintSpread(const char* what, const std::vector<double>& v, double scale, const char* unit)
{
    if (v.empty()) {
        std::printf("  %-28s -\n", what);
        return;
    }
    const bench::Spread s = bench::Stats(v);
    std::printf("  %-28s min %9.1f median %9.1f max %9.1f %s\n", what, s.min * scale, s.median * scale,
                s.max * scale, unit);
}

double MedianOr(const std::vector<double>& v) { return v.empty() ? 0 : bench::Median(v); }

void PrintRatio(const char* what, double a, double b, const char* goal)
{
    if (a > 0 && b > 0)
        std::printf("  ratio %-38s %.2f  (%s)\n", what, a / b, goal);
}

}  // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const long deadline = bench::EnvCount("QUILLET_BENCH_DEADLINE", 1800);
    g_deadline = Clock::now() + std::chrono::seconds(deadline);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGALRM})
        std::signal(sig, OnStopSignal);
    // A backstop should a wait not come back to look at the deadline.
    ::alarm(static_cast<unsigned>(deadline + 60));

    const fs::path home = fs::temp_directory_path() / ("quillet-bench-many-" + std::to_string(::getpid()));
    const fs::path files = fs::temp_directory_path() / "quillet-bench-many-files";
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    const fs::path config = home / ".config" / "Quillet Editor";
    fs::create_directories(config);
    const char* panes = std::getenv("QUILLET_BENCH_PANES");
    const bool panesShown = panes && std::string(panes) == "shown";
    {
        std::ofstream out(config / "settings.xml");
        out << "<settings>\n  <options><systemGeneral singleInstance=\"1\" saveLastOpenDocs=\"0\" openblankdoc=\"0\" />"
               "</options>\n";
        if (panesShown)
            out << "  <displays><view hideAllPanes=\"0\" /></displays>\n";
        out << "</settings>\n";
    }
    const std::vector<std::string> sandbox = {
        "HOME=" + home.string(),
        "XDG_CONFIG_HOME=" + (home / ".config").string(),
        "XDG_DATA_HOME=" + (home / ".local/share").string(),
        "XDG_STATE_HOME=" + (home / ".local/state").string(),
        "XDG_CACHE_HOME=" + (home / ".cache").string(),
        "XDG_RUNTIME_DIR=" + (home / "run").string(),
    };
    for (const std::string& e : sandbox)
        ::putenv(const_cast<char*>(e.c_str()));

    const char* editorEnv = std::getenv("QUILLET_BENCH_EDITOR");
    const std::string editorPath = editorEnv && *editorEnv ? std::string(editorEnv) : ProgramDir() + "/quillet_editor";
    const Program editor{"Quillet Editor",
                         "Quillet Editor",
                         [editorPath](const std::vector<std::string>& paths) {
                             std::vector<std::string> args{editorPath};
                             args.insert(args.end(), paths.begin(), paths.end());
                             return args;
                         },
                         XK_F6,
                         {XK_Control_L},
                         XK_F4,
                         {XK_Control_L, XK_Shift_L}};
    const fs::path geanyConfig = home / "geany";
    const Program geany{"Geany",
                        "Geany",
                        [geanyConfig](const std::vector<std::string>& paths) {
                            std::vector<std::string> args{"geany", "--new-instance", "--no-session", "--no-plugins",
                                                          "--config=" + geanyConfig.string()};
                            args.insert(args.end(), paths.begin(), paths.end());
                            return args;
                        },
                        XK_Page_Down,
                        {XK_Control_L},
                        XK_w,
                        {XK_Control_L, XK_Shift_L}};
    const bool haveGeany = std::system("command -v geany >/dev/null 2>&1") == 0;

    std::vector<size_t> counts;
    {
        const char* env = std::getenv("QUILLET_BENCH_COUNTS");
        std::stringstream list(env && *env ? env : "200,1000,3000");
        for (std::string item; std::getline(list, item, ',');)
            if (std::atol(item.c_str()) > 0)
                counts.push_back(static_cast<size_t>(std::atol(item.c_str())));
    }
    const int runsSmall = static_cast<int>(bench::EnvCount("QUILLET_BENCH_RUNS", 3));
    const size_t switches = static_cast<size_t>(bench::EnvCount("QUILLET_BENCH_SWITCHES", 10));
    const size_t peerMax = static_cast<size_t>(bench::EnvCount("QUILLET_BENCH_PEER_MAX", 1000));

    Display_ x;
    if (!x.Start()) {
        std::fprintf(stderr, "cannot start Xvfb and openbox\n");
        EndChildren(SIGKILL);
        return 1;
    }
    std::printf("Many documents: real processes under openbox (%s); Geany %s; deadline %ld s; load average at the "
                "start: ",
                panesShown ? "default panes shown" : "settings as installed",
                haveGeany ? "as the peer" : "not installed (no peer figures)", deadline);
    {
        std::ifstream load("/proc/loadavg");
        std::string a, b, c;
        load >> a >> b >> c;
        std::printf("%s %s %s\n", a.c_str(), b.c_str(), c.c_str());
    }

    Bench bench(x, files);
    int status = 0;
    try {
        // The floor of a switch and a focus return: five documents open.
        Figures five, fiveGeany;
        {
            const std::vector<std::string> paths = bench.Files(5);
            for (int r = 0; r < 3; ++r) {
                double s = 0;
                Running e = bench.Open(editor, paths, &s, nullptr);
                bench.Use(editor, e, switches, five);
                End(e.pid);
                if (haveGeany) {
                    Running g = bench.Open(geany, paths, &s, nullptr);
                    bench.Use(geany, g, switches, fiveGeany);
                    End(g.pid);
                }
            }
            std::printf("    5 docs\n");
            PrintSpread("editor switch (Ctrl+F6)", five.next, 1000, "ms");
            PrintSpread("editor focus return CPU", five.focusCpu, 1000, "ms");
            if (haveGeany) {
                PrintSpread("Geany switch (Ctrl+PageDown)", fiveGeany.next, 1000, "ms");
                PrintSpread("Geany focus return CPU", fiveGeany.focusCpu, 1000, "ms");
            }
        }
        double firstPerDoc = 0;
        for (size_t count : counts) {
            const std::vector<std::string> paths = bench.Files(count);
            const int runs = count > 1000 ? 1 : runsSmall;
            const bool withPeer = haveGeany && count <= peerMax;
            Figures ed, hand, peer;
            for (int r = 0; r < runs; ++r) {
                // Who goes first alternates between rounds.
                // The command line, the switches and focus returns, Close All.
                auto runProgram = [&](const Program& program, Figures& f) {
                    double s = 0, cpu = 0;
                    Running r = bench.Open(program, paths, &s, &cpu);
                    if (s < 0)
                        throw Stopped{program.label + " did not show the files"};
                    f.open.push_back(s);
                    f.openCpu.push_back(cpu);
                    f.peakMb = std::max(f.peakMb, PeakResidentMb(r.pid));
                    bench.Use(program, r, switches, f);
                    bench.CloseAll(program, r, paths, f);
                    End(r.pid, 600);
                };
                auto runEditor = [&] {
                    runProgram(editor, ed);
                    double s = 0, cpu = 0;
                    Running first = bench.HandOver(editor, paths, &s, &cpu);
                    if (s < 0)
                        throw Stopped{"the hand-over did not show the files"};
                    hand.handOver.push_back(s);
                    hand.handCpu.push_back(cpu);
                    End(first.pid, 600);
                };
                auto runPeer = [&] {
                    if (withPeer)
                        runProgram(geany, peer);
                };
                if (r % 2) {
                    runPeer();
                    runEditor();
                } else {
                    runEditor();
                    runPeer();
                }
            }
            std::printf("%5zu docs (%d round%s)\n", count, runs, runs > 1 ? "s" : "");
            PrintSpread("editor command line", ed.open, 1, "s");
            PrintSpread("editor command line CPU", ed.openCpu, 1, "s");
            PrintSpread("editor hand-over", hand.handOver, 1, "s");
            PrintSpread("editor hand-over CPU", hand.handCpu, 1, "s");
            PrintSpread("editor switch (Ctrl+F6)", ed.next, 1000, "ms");
            PrintSpread("editor focus return CPU", ed.focusCpu, 1000, "ms");
            PrintSpread("editor focus return wall", ed.focusWall, 1000, "ms");
            PrintSpread("editor Close All", ed.closeAll, 1, "s");
            std::printf("  editor peak resident memory       %ld MB\n", ed.peakMb);
            if (withPeer) {
                PrintSpread("Geany command line", peer.open, 1, "s");
                PrintSpread("Geany command line CPU", peer.openCpu, 1, "s");
                PrintSpread("Geany switch (Ctrl+PageDown)", peer.next, 1000, "ms");
                PrintSpread("Geany focus return CPU", peer.focusCpu, 1000, "ms");
                PrintSpread("Geany Close All", peer.closeAll, 1, "s");
                std::printf("  Geany peak resident memory        %ld MB\n", peer.peakMb);
            }
            const double perDoc = MedianOr(hand.handOver) / static_cast<double>(count);
            PrintRatio("hand-over / command line", MedianOr(hand.handOver), MedianOr(ed.open), "goal <= 1.2");
            PrintRatio("hand-over CPU / command line CPU", MedianOr(hand.handCpu), MedianOr(ed.openCpu),
                       "goal <= 1.2");
            if (firstPerDoc == 0)
                firstPerDoc = perDoc;
            else
                PrintRatio("hand-over per doc / at the first count", perDoc, firstPerDoc, "goal <= 1.3");
            PrintRatio("switch / with 5 docs", MedianOr(ed.next), MedianOr(five.next), "goal <= 1.2");
            PrintRatio("focus return CPU / with 5 docs", MedianOr(ed.focusCpu), MedianOr(five.focusCpu),
                       "goal <= 1.2");
            if (withPeer) {
                PrintRatio("command line / Geany", MedianOr(ed.open), MedianOr(peer.open), "goal <= 1.0");
                PrintRatio("command line CPU / Geany", MedianOr(ed.openCpu), MedianOr(peer.openCpu), "goal <= 1.0");
                PrintRatio("peak memory / Geany", static_cast<double>(ed.peakMb), static_cast<double>(peer.peakMb),
                           "goal <= 1.0");
                PrintRatio("switch / Geany", MedianOr(ed.next), MedianOr(peer.next), "goal <= 1.0");
                PrintRatio("focus return CPU / Geany", MedianOr(ed.focusCpu), MedianOr(peer.focusCpu),
                           "goal <= 1.0");
            }
        }
    } catch (const Stopped& stopped) {
        std::printf("stopped: %s\n", stopped.why.c_str());
        status = 2;
    }
    x.Stop();
    EndChildren(SIGKILL);
    std::error_code ec;
    fs::remove_all(home, ec);
    return status;
}
