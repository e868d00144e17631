#pragma once
// One desktop notice as the helper and the app post it. A later request with the same
// identifier replaces the earlier notice instead of adding a second one.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

struct NotificationRequest {
    std::string identifier;
    std::string title;
    std::string subtitle;
    std::string body;
    // nullopt: silent; "default": the desktop's default notice sound; else a sound by name.
    std::optional<std::string> sound;
    // Notices of one account group together.
    std::string threadIdentifier;
    // The app link (a "corvane:" URL) activating the notice opens; nullopt: none.
    std::optional<std::string> link;
    // Buttons beside the click, as (action key, label), in order.
    std::vector<std::pair<std::string, std::string>> actions;
    // The key of one of `actions` that takes a typed reply where the notice service offers a
    // reply field; elsewhere it stays an ordinary button.
    std::optional<std::string> replyAction;

    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

}  // namespace corvane
