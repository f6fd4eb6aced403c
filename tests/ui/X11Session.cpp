// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/X11Session.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

// POSIX leaves the declaration of environ to the program; spawn hands it on so that children
// inherit this environment.
extern char** environ;

namespace sonavik::test {

namespace {

// Starts a program found through PATH and returns its pid, or -1. The arguments are taken by value
// because argv needs writable pointers that stay valid until the call returns.
pid_t spawn(std::vector<std::string> args, const posix_spawn_file_actions_t* actions = nullptr)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // The argument array has to end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

void end(pid_t pid)
{
    // Needed for more than a failed start: kill with 0 or -1 would signal a whole group of
    // processes. The wait afterwards reaps the child, so no zombie is left.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// The whole output of a short command, or "" when it fails.
std::string outputOf(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>/dev/null").c_str(), "r"), ::pclose);
    if (!pipe)
        return {};
    std::string output;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, n);
    return output;
}

// Tests the condition before the deadline, so it is tried at least once, even with a limit of 0.
bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

X11Session::X11Session()
{
    // DISPLAY changes only when both programs run. It must be set before the QApplication is
    // built, and the X tools started later inherit it.
    if (startServer() && startWindowManager())
        ::setenv("DISPLAY", m_display.c_str(), 1);
}

X11Session::~X11Session()
{
    // The window manager goes first, as it is a client of the server.
    end(m_windowManager);
    end(m_server);
}

// Xvfb picks a free display itself and writes its number to the pipe.
bool X11Session::startServer()
{
    int fds[2];
    if (::pipe(fds) != 0) {
        m_whyNot = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps only the writing end, whose number it gets as an argument. The parent closes
    // its own copy after the start, so the read below sees the end of the pipe if Xvfb dies.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    m_server = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                     &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string number;
    pollfd readable{fds[0], POLLIN, 0};
    char c = 0;
    // Stops at the newline, at the end of the pipe or after 10 s of silence; "99\n" becomes
    // display ":99".
    while (::poll(&readable, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (m_server <= 0 || number.empty()) {
        m_whyNot = "Xvfb did not start";
        return false;
    }
    m_display = ":" + number;
    return true;
}

bool X11Session::startWindowManager()
{
    // DISPLAY is passed through env because this process has not set its own yet.
    m_windowManager = spawn({"env", "DISPLAY=" + m_display, "openbox"});
    // A running window manager sets this property on the root window, so its presence shows that
    // openbox is ready, not merely started.
    const std::string check = "DISPLAY=" + m_display + " xprop -root _NET_SUPPORTING_WM_CHECK";
    if (m_windowManager <= 0 ||
        !waitFor([&] { return outputOf(check).find("window id") != std::string::npos; }, std::chrono::seconds(10))) {
        m_whyNot = "openbox did not start (or xprop is missing)";
        return false;
    }
    return true;
}

std::optional<FramePosition> framePosition(unsigned long id)
{
    const std::string window = std::to_string(id);
    const std::string info = outputOf("xwininfo -id " + window);
    const std::string extents = outputOf("xprop -id " + window + " _NET_FRAME_EXTENTS");
    std::smatch x, y, frame;
    if (info.find("IsViewable") == std::string::npos ||
        !std::regex_search(info, x, std::regex("Absolute upper-left X: +(-?\\d+)")) ||
        !std::regex_search(info, y, std::regex("Absolute upper-left Y: +(-?\\d+)")) ||
        !std::regex_search(extents, frame, std::regex("= (\\d+), (\\d+), (\\d+), (\\d+)")))
        return std::nullopt;
    // The extents come as left, right, top, bottom. A window at (210, 140) with extents 1, 1, 20,
    // 5 has its frame at (209, 120).
    return FramePosition{std::stoi(x[1]) - std::stoi(frame[1]), std::stoi(y[1]) - std::stoi(frame[3])};
}

} // namespace sonavik::test
