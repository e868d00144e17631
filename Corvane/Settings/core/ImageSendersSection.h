#pragma once
// The Privacy pane's "Always Load Images From" list: the senders whose remote images always load,
// sorted, each with a button that stops it. The list is the stored setting the reader keeps.
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct ImageSendersSection {
    static constexpr std::string_view key = "readerImageSenders";
    static constexpr const char* header = "Always Load Images From";
    static constexpr const char* footer =
        "Only for mail your provider verified as coming from these senders. Tracking pixels and tracking "
        "links "
        "are still removed.";
    static constexpr const char* emptyText =
        "No senders yet. Choose \u201CAlways Load from\u2026\u201D in the Load "
        "Images menu.";

    struct Row {
        std::string address;
        std::string removeHelp;   // "Stop loading images from <address> automatically"
        std::string removeLabel;  // "Remove <address>"
        friend bool operator==(const Row&, const Row&) = default;
    };

    // The stored list as rows, normalised and sorted.
    static std::vector<Row> rows(const std::vector<std::string>& stored);
    // The list to store once `address` no longer loads images: normalised, sorted, without it.
    static std::vector<std::string> removing(const std::vector<std::string>& stored,
                                             std::string_view address);
};

}  // namespace corvane
