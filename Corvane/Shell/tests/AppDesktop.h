#pragma once
// The real app as a desktop runs it, for the window tests: launched through a shell that notes
// the session bus, the app's process id and, once the app has ended, its exit status; with a tray
// on the session bus when asked; and the desktop's gestures: a click on the tray icon or its menu,
// a window's close button, a second launch.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Support/Uuid.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {

class AppDesktop {
public:
    struct Launch {
        // A tray (tray_host) owns its name on the session bus before the app starts.
        bool tray = false;
        // A notice service (the desktop fixture's recorder) owns its name on the session bus before
        // the app starts, writing each notice it is shown to $HOME/notices.log as a JSON line.
        bool notices = false;
        // A keyring on the session's bus holding this password for this account id, as a
        // person's would.
        std::optional<std::pair<std::string, std::string>> password;
        // Evolution Data Server (tests/fixtures/eds) on the session bus before the app starts, with
        // the vCards and iCalendar files the test put in $HOME/eds-seed/ (*.vcf, *.ics) added to
        // its built-in address book and calendar; stopped once the app has ended.
        bool eds = false;
        // The session bus can start the app by its service file, as `make links` installs it, and
        // the session (its bus and services) stays once the app has ended, until the test ends.
        bool activatable = false;
    };

    static viewtest::ViewTestSession::Options options(viewtest::ViewTestSession::Display display,
                                                      const std::string& name) {
        return options(display, name, Launch());
    }
    static viewtest::ViewTestSession::Options options(viewtest::ViewTestSession::Display display,
                                                      const std::string& name, const Launch& launch) {
        viewtest::ViewTestSession::Options o;
        o.program = "/bin/sh";
        std::string script = "printf %s \"$DBUS_SESSION_BUS_ADDRESS\" > \"$HOME/bus\" || exit 1\n";
        if (launch.tray) {
            script += "\"$TRAY_HOST\" \"$HOME/tray-ready\" &\n"
                      "i=0; while [ ! -e \"$HOME/tray-ready\" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n";
        }
        if (launch.notices) {
            script += "\"$NOTICE_RECORDER\" \"$DBUS_SESSION_BUS_ADDRESS\" \"$HOME/notices.log\" &\n"
                      "gdbus wait --session --timeout 20 org.freedesktop.Notifications || exit 1\n";
        }
        if (launch.password) {
            script += "eval \"$(printf %s \"$KEYRING_UNLOCK\" | gnome-keyring-daemon --unlock --components=secrets)\" "
                      ">/dev/null || exit 1\n"
                      "printf %s \"$ACCOUNT_PASSWORD\" | secret-tool store --label=Corvane service app.tandrel.corvane "
                      "account \"$ACCOUNT_ID\" || exit 1\n"
                      "unset ACCOUNT_PASSWORD\n";
        }
        if (launch.eds) {
            script += "bash \"$EDS_FIXTURE/start\" \"$HOME/eds.env\" \"$DBUS_SESSION_BUS_ADDRESS\" || exit 1\n"
                      "for f in \"$HOME\"/eds-seed/*.vcf; do [ ! -e \"$f\" ] || \"$EDS_SEED\" contact \"$f\" || exit 1; done\n"
                      "for f in \"$HOME\"/eds-seed/*.ics; do [ ! -e \"$f\" ] || \"$EDS_SEED\" event \"$f\" || exit 1; done\n";
        }
        // Not exec: the shell stays the app's parent, to note how it ended (128 + n: signal n).
        script += "\"$0\" \"$@\" & echo $! > \"$HOME/pid\"\n"
                  "wait $!; status=$?\n";
        if (launch.eds) script += "bash \"$EDS_FIXTURE/stop\" \"$HOME/eds.env\"\n";
        script += "echo $status > \"$HOME/status.part\"; mv \"$HOME/status.part\" \"$HOME/status\"\n";
        if (launch.activatable) script += "while :; do sleep 1; done\n";
        o.arguments = {"-c", script, CORVANE_APP_PROGRAM};
        o.display = display;
        o.recordedSchemes = {"corvane", "https"};
        o.environment = {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}, {"TZ", "UTC"},
                         {"TRAY_HOST", CORVANE_TRAY_HOST},
                         {"NOTICE_RECORDER", CORVANE_NOTICE_RECORDER},
                         {"EDS_FIXTURE", CORVANE_EDS_FIXTURE_DIR},
                         {"EDS_SEED", CORVANE_EDS_SEED},
                         // The tests run as root in their container, where the web engine's
                         // renderer sandbox refuses to start.
                         {"QTWEBENGINE_DISABLE_SANDBOX", "1"}};
        if (launch.password) {
            o.environment.insert(o.environment.end(), {{"KEYRING_UNLOCK", Uuid::random().string()},
                                                       {"ACCOUNT_ID", launch.password->first},
                                                       {"ACCOUNT_PASSWORD", launch.password->second}});
        }
        o.outputDirectory = std::filesystem::path(CORVANE_VIEWTEST_OUTPUT) / "app" / name;
        return o;
    }

    explicit AppDesktop(viewtest::ViewTestSession& session) : session_(session) {}

    // Launch::activatable: the build's service file in the session's own service folder, before
    // the session starts.
    static void installServiceFile(const viewtest::ViewTestSession& session) {
        const auto folder = session.dataHome() / "dbus-1" / "services";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(CORVANE_APP_SERVICE_FILE, folder / "app.tandrel.corvane.service",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The process id of whoever owns `name` on the session's bus now; none when nobody does.
    std::optional<pid_t> busNameOwner(const std::string& name) const {
        const auto answer = onSession("gdbus call --session --dest org.freedesktop.DBus --object-path "
                                      "/org/freedesktop/DBus --method org.freedesktop.DBus.GetConnectionUnixProcessID '" +
                                      name + "'");
        if (!answer) return std::nullopt;
        // "(uint32 1234,)"
        const auto digits = answer->find_first_of("0123456789", answer->find(' '));
        if (digits == std::string::npos) return std::nullopt;
        return static_cast<pid_t>(std::stol(answer->substr(digits)));
    }

    // The app's process id, once the shell has started it; 0 before.
    pid_t pid() const {
        std::ifstream file(session_.home() / "pid");
        pid_t pid = 0;
        file >> pid;
        return pid;
    }

    // The app's exit status as the shell saw it once it ended (128 + n after signal n).
    std::optional<int> exitStatus() const {
        std::ifstream file(session_.home() / "status");
        int status = -1;
        if (!(file >> status)) return std::nullopt;
        return status;
    }

    // Runs `command` (a shell line) on the session's bus and display; its output, or none when it
    // failed.
    std::optional<std::string> onSession(const std::string& command) const {
        const std::string line = "DBUS_SESSION_BUS_ADDRESS='" + bus() + "' DISPLAY='" + session_.displayName() +
                                 "' " + command + " 2>&1";
        FILE* pipe = ::popen(line.c_str(), "r");
        if (!pipe) return std::nullopt;
        std::string output;
        std::array<char, 256> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
        if (::pclose(pipe) != 0) return std::nullopt;
        return output;
    }

    // Asks the tray for `method` of its test interface (Activate, ClickMenuItem, Items).
    std::optional<std::string> tray(const std::string& method, const std::string& argument = {}) const {
        return onSession("gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path "
                         "/StatusNotifierWatcher --method app.tandrel.corvane.TrayHost." +
                         method + (argument.empty() ? "" : " '" + argument + "'"));
    }

    // The close button of the shown window with this title, as a window manager offers it.
    bool closeWindow(const std::string& title) const {
        return onSession(std::string("'") + CORVANE_CLOSE_WINDOW + "' '" + title + "'").has_value();
    }

    // The window (an X window id, the probe's nativeId) moved as a person drags its title bar.
    bool moveWindow(unsigned long window, int x, int y) const {
        return onSession("xdotool windowmove " + std::to_string(window) + " " + std::to_string(x) + " " +
                         std::to_string(y))
            .has_value();
    }
    // Its maximise button, as a window manager offers it.
    bool maximizeWindow(unsigned long window) const {
        return onSession(std::string("'") + CORVANE_WINDOW_STATE + "' maximize " + std::to_string(window)).has_value();
    }
    // The same button again: the window back to this frame.
    bool restoreWindow(unsigned long window, int x, int y, int width, int height) const {
        return onSession(std::string("'") + CORVANE_WINDOW_STATE + "' restore " + std::to_string(window) + " " +
                         std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                         std::to_string(height))
            .has_value();
    }
    // Whether the window asks the window manager to show it maximised; none when it can't be read.
    std::optional<bool> windowMaximized(unsigned long window) const {
        const auto answer = onSession(std::string("'") + CORVANE_WINDOW_STATE + "' query " + std::to_string(window));
        if (!answer) return std::nullopt;
        return answer->starts_with("maximized");
    }

    // Listens, as a window manager does, for the first window that asks for the person's
    // attention within `seconds`; returns once it listens. The answer is that window's X id (the
    // probe's nativeId), or none when no window asked.
    std::future<std::optional<unsigned long>> watchAttention(int seconds) const {
        const auto ready = session_.home() / "attention-listening";
        std::filesystem::remove(ready);
        auto asked = std::async(std::launch::async, [this, ready, seconds]() -> std::optional<unsigned long> {
            const auto answer = onSession(std::string("'") + CORVANE_WINDOW_STATE + "' attention '" + ready.string() +
                                          "' " + std::to_string(seconds));
            if (!answer || answer->empty()) return std::nullopt;
            return std::stoul(*answer);
        });
        for (int i = 0; i < 200 && !std::filesystem::exists(ready); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return asked;
    }

    // Hands the links in `urlsFile` (one a line) to the running app over its bus interface, as any
    // program on the session bus may; false when the call failed.
    bool openOverBus(const std::filesystem::path& urlsFile) const {
        return onSession(std::string("'") + CORVANE_OPEN_LINKS + "' '" + urlsFile.string() + "'").has_value();
    }

    // What a person sees on the X display, as <output>/<name>.png; false when it couldn't be taken.
    bool screenshot(const std::string& name) const {
        return onSession("import -window root '" + (session_.logFile().parent_path() / (name + ".png")).string() + "'").has_value();
    }

    // Runs the app again on the session's bus, with no window system of its own; its exit status.
    int secondLaunch(const std::vector<std::string>& arguments) const {
        const std::string address = bus();
        const pid_t child = ::fork();
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // not left running by a test that dies meanwhile
            ::setenv("HOME", session_.home().c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", session_.configHome().c_str(), 1);
            ::setenv("XDG_DATA_HOME", session_.dataHome().c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", session_.runtimeDirectory().c_str(), 1);
            ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::unsetenv("CORVANE_VIEWTEST_SOCKET");
            std::vector<char*> argv{const_cast<char*>(CORVANE_APP_PROGRAM)};
            for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = -1;
        for (int i = 0; i < 400; ++i) {
            if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -2;
    }

    // What the notice recorder was shown (Launch::notices), one JSON object per line.
    std::vector<std::string> noticeLines() const {
        std::ifstream file(session_.home() / "notices.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }

private:
    std::string bus() const {
        std::ifstream file(session_.home() / "bus");
        return std::string((std::istreambuf_iterator<char>(file)), {});
    }

    viewtest::ViewTestSession& session_;
};

}  // namespace corvane::testing
