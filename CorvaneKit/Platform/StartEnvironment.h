#pragma once
// The environment the process was started with. A program may set variables for itself as it
// starts (the app's switches for Qt and its web engine); the programs it starts in turn get the
// environment it was given instead, as the person's session made it, and none of those.
#include <string>
#include <vector>

namespace corvane {

class StartEnvironment {
public:
    // Keeps the environment as it is now, once: call it before the process changes any variable.
    // The launch tokens a desktop hands the process for its own window (DESKTOP_STARTUP_ID,
    // XDG_ACTIVATION_TOKEN) are the process's to use up and are not kept.
    static void capture();

    // "NAME=value" entries, in the order the process was given them.
    static const std::vector<std::string>& variables();
    // The same as a null-terminated array for exec and posix_spawn; valid for the whole run.
    static char* const* block();

    // While one lives, the process's own environment is the start one: for the starters that
    // only hand on the process's environment, such as Qt's link opening. On the thread that
    // starts the program, around that start alone.
    class Presented {
    public:
        Presented();
        ~Presented();
        Presented(const Presented&) = delete;
        Presented& operator=(const Presented&) = delete;

    private:
        char** own_;
    };
};

}  // namespace corvane
