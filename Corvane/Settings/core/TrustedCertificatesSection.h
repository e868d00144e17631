#pragma once
// The Security pane's list of trusted server certificates: one row per pinned endpoint in
// ascending order, each with its fingerprint shortened to eight groups, or the explanation when
// nothing is trusted.
#include <map>
#include <string>
#include <vector>

namespace corvane {

struct TrustedCertificatesSection {
    struct Row {
        std::string endpoint;
        std::string shortFingerprint;  // the first eight groups and "…"
        std::string fingerprint;       // every group, for the help tag
        std::string removeLabel;       // "Stop trusting <endpoint>"
        friend bool operator==(const Row&, const Row&) = default;
    };

    static constexpr const char* emptyText =
        "None. When a server on this Mac or your network (like Proton Bridge) uses its own certificate, you "
        "can "
        "trust it after checking its fingerprint.";

    // Endpoint -> hexadecimal fingerprint, as the pin store publishes them.
    static std::vector<Row> rows(const std::map<std::string, std::string>& pins);
};

}  // namespace corvane
