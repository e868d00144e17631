#pragma once
// Sliding-window throttle of AI apps' tool calls (per client and scope) and approval prompts (per
// client). A plain value with no clock of its own: the caller passes the instant, so tests run in
// virtual time. Nothing is persisted; the kill switch empties it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "MCP/MCPScope.h"
#include "Support/Date.h"

namespace corvane {

class MCPRateLimiter {
public:
    struct Limit {
        std::int64_t count = 1;  // events allowed within the window, 1 or more
        double window = 0;       // seconds

        friend bool operator==(const Limit&, const Limit&) = default;
    };

    struct Allowed {
        friend bool operator==(const Allowed&, const Allowed&) = default;
    };
    struct Limited {
        double retryAfter = 1;  // whole seconds, at least 1
        friend bool operator==(const Limited&, const Limited&) = default;
    };
    using Outcome = std::variant<Allowed, Limited>;

    // 120/min metadata, 30/min bodies, 10 drafts per 10 min, 30/min organize, 5 sends per hour.
    static const std::map<MCPScope, Limit>& defaultLimits();
    // 3 approval prompts per 10 min.
    static constexpr Limit defaultPromptLimit{3, 600};

    MCPRateLimiter(std::map<MCPScope, Limit> limits, Limit promptLimit);

    // Key "<client>|<scope name>"; a scope without a limit is allowed and not counted.
    Outcome check(std::string_view client, MCPScope scope, Date now);
    // Key "<client>|prompt".
    Outcome checkPrompt(std::string_view client, Date now);
    // The sliding-window test; an allowed event is counted, a refused one is not.
    Outcome check(const std::string& key, const Limit& limit, Date now);
    // Forgets every count; the limits stay.
    void reset() { hits_.clear(); }

    const std::map<MCPScope, Limit>& limits() const { return limits_; }
    const Limit& promptLimit() const { return promptLimit_; }
    // Per key, the counted instants, oldest first.
    const std::map<std::string, std::vector<Date>, std::less<>>& hits() const { return hits_; }

    // Once this many keys are held, keys quiet for an hour are swept.
    static constexpr std::size_t sweepThreshold = 257;

private:
    std::map<MCPScope, Limit> limits_;
    Limit promptLimit_;
    std::map<std::string, std::vector<Date>, std::less<>> hits_;
};

}  // namespace corvane
