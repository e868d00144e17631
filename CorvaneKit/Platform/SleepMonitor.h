#pragma once
// Tells when the machine is about to sleep and when it has woken. On Linux it listens to logind's
// PrepareForSleep signal on the system bus (true before sleeping, false after waking).
#include <functional>

namespace corvane {

class SleepMonitor {
public:
    virtual ~SleepMonitor() = default;

    // The handler gets true before the machine sleeps and false once it has woken. It runs on the
    // monitor's own thread, never on the caller's.
    using SleepHandler = std::function<void(bool goingToSleep)>;
    virtual void start(SleepHandler handler) = 0;
    // Stops watching; no handler call begins after it returns.
    virtual void cancel() = 0;
};

}  // namespace corvane
