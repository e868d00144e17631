#pragma once
// Keeps who wrote and what was written out of new-mail notifications when the user asks for
// private notifications, or while the app is locked with the lock switched on. Every
// notification's texts pass through content() just before posting.
#include <cstddef>
#include <cstdint>
#include <string>

namespace corvane {

struct AppLockSettings;

namespace NotificationPrivacy {

struct Content {
    std::string title;
    std::string subtitle;
    std::string body;

    friend bool operator==(const Content&, const Content&) = default;
};

// The composed texts may be shown: private notifications off, and the app not locked (a locked
// flag counts only with the lock switched on).
bool showsContents(const AppLockSettings& settings, bool isLocked);

// The content unchanged when it may be shown; otherwise "Corvane", no subtitle, and "New message"
// or "<n> new messages" for two or more.
Content content(const Content& composed, const AppLockSettings& settings, bool isLocked, std::int64_t count);

}  // namespace NotificationPrivacy
}  // namespace corvane

template <>
struct std::hash<corvane::NotificationPrivacy::Content> {
    std::size_t operator()(const corvane::NotificationPrivacy::Content& content) const noexcept;
};
