#pragma once
// The process from its entry to its exit: start-up, the single-instance check, the windows, the
// tray icon, links, and quitting through the store's quit preparation.
namespace corvane {

struct AppShell {
    static int run(int argc, char** argv);
};

}  // namespace corvane
