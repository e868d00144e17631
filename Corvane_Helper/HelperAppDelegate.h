#pragma once
// The helper process's one application object: it makes the engine once the process has
// finished launching and keeps it for the life of the process.
#include <asio/io_context.hpp>

#include <functional>
#include <memory>

#include "HelperServices.h"

namespace corvane {

class HelperRunner;

class HelperAppDelegate {
public:
    // `makeServices` is called once, on the main thread, when launching has finished; the
    // delegate fills in `terminate` itself.
    HelperAppDelegate(asio::io_context& mainContext, std::function<HelperServices()> makeServices);
    ~HelperAppDelegate();
    HelperAppDelegate(const HelperAppDelegate&) = delete;
    HelperAppDelegate& operator=(const HelperAppDelegate&) = delete;

    // Creates the runner and starts it. Only on the thread that runs the main context: anywhere
    // else is a programming error and ends the process.
    void applicationDidFinishLaunching();
    // Stops the runner's loop and lets the main context run out.
    void terminate();

private:
    asio::io_context& context_;
    std::function<HelperServices()> makeServices_;
    std::shared_ptr<HelperRunner> runner_;
};

}  // namespace corvane
