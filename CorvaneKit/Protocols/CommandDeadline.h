#pragma once
// How long one IMAP command may take in all. The transport's read time-out ends a wait in which
// nothing comes at all; this ends a server that keeps a command going by sending a byte now and
// then, which no read time-out ever notices. Bytes that move either way buy more time, so an
// answer (or an upload) that keeps to bytesPerSecond is never cut, however large it is.
#include <cstddef>
#include <optional>

#include "Support/Clock.h"

namespace corvane {

class CommandDeadline {
public:
    // Every command may take this long, whatever it moves.
    static constexpr double baseSeconds = 120;
    // One more second for every this many bytes sent or received.
    static constexpr double bytesPerSecond = 16384;

    explicit CommandDeadline(Clock& clock) : clock_(clock) {}

    // A command starts (or the next one of a batch is answered): its time runs from now.
    void begin();
    // The waits that follow are the caller's own (IDLE): no deadline until the next begin().
    void end();
    // Bytes that went either way while the command ran.
    void moved(std::size_t bytes);
    // A limit no command's time runs past, whatever it moves, until cleared: the sign-in's one
    // deadline, from the connect to the end of the sign-in.
    void limitTo(std::optional<Clock::TimePoint> until) { until_ = until; }
    // Seconds left before the deadline (0 once it has passed); nothing while none runs.
    std::optional<double> remaining() const;
    bool passed() const;

private:
    Clock& clock_;
    std::optional<Clock::TimePoint> start_;
    double allowance_ = baseSeconds;
    std::optional<Clock::TimePoint> until_;
};

}  // namespace corvane
