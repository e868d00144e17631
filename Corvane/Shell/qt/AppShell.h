#pragma once
// The process from its entry to its exit: start-up, the single-instance check, the windows, the
// tray icon, links, and quitting through the store's quit preparation.
#include <functional>

namespace corvane {

struct AppShell {
    // `afterApplication` runs once the Qt application exists (test builds start their probe).
    static int run(int argc, char** argv, const std::function<void()>& afterApplication = {});
};

}  // namespace corvane
