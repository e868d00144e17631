#pragma once
// A private D-Bus daemon for one test, through GLib's GTestDBus. At the first one a process starts,
// GLib forks a watcher without exec, which ends the daemons should the test program die and then
// leaves through exit(): that runs the exit handlers the program had at the fork, and once Qt had
// used a bus by then, Qt DBus's handler waits there for its thread, which the fork did not copy,
// so the watcher outlived the program for good. Here the watcher leaves before those handlers.
#include <gio/gio.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace corvane::test {

class PrivateTestBus {
public:
    // With the D-Bus service files of `serviceFolder` startable on it, when given.
    explicit PrivateTestBus(const std::string& serviceFolder = {}) : bus_(g_test_dbus_new(G_TEST_DBUS_NONE)) {
        if (!serviceFolder.empty()) g_test_dbus_add_service_dir(bus_, serviceFolder.c_str());
        leaveForkedCopiesBeforeTheirExitHandlers();
        g_test_dbus_up(bus_);
    }
    ~PrivateTestBus() {
        g_test_dbus_down(bus_);
        g_object_unref(bus_);
    }
    PrivateTestBus(const PrivateTestBus&) = delete;
    PrivateTestBus& operator=(const PrivateTestBus&) = delete;

    std::string address() const { return g_test_dbus_get_bus_address(bus_); }

private:
    // Registered before the first bus, so before GLib's fork, and after every handler the program
    // had by then: the last registered runs first, and in a forked copy it ends the copy at once.
    static void leaveForkedCopiesBeforeTheirExitHandlers() {
        static const pid_t program = ::getpid();
        static std::once_flag registered;
        std::call_once(registered, [] {
            std::atexit([] {
                if (::getpid() != program) ::_exit(0);
            });
        });
    }

    GTestDBus* bus_;
};

}  // namespace corvane::test
