#pragma once
// The view probe's stall watch, as the benchmarks of the real app read it: the window's longest
// stall of its main loop since the last reset, in ms; `reset` starts the next span.
#include <nlohmann/json.hpp>

#include "viewtest/ViewTestSession.h"

namespace corvane::bench {

inline double longestStall(viewtest::ViewTestSession& session, bool reset) {
    nlohmann::json request{{"cmd", "stall"}};
    if (reset) request["reset"] = true;
    return session.request(request).value("longestMs", -1.0);
}

}  // namespace corvane::bench
