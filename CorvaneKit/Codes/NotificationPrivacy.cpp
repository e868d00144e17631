/*
 * Swaps a notification's texts for neutral ones when showsContents() forbids them, and hashes such
 * texts.
 */
#include "Codes/NotificationPrivacy.h"

#include <fmt/format.h>

#include "Codes/AppLockSettings.h"
#include "Support/HashCombine.h"

namespace corvane::NotificationPrivacy {

bool showsContents(const AppLockSettings& settings, bool isLocked) {
    return !(settings.privateNotifications || (isLocked && settings.isEnabled));
}

Content content(const Content& composed, const AppLockSettings& settings, bool isLocked, std::int64_t count) {
    if (showsContents(settings, isLocked)) return composed;
    // The count only shapes the wording: zero or a negative count gives "New message", just as one
    // does.
    return Content{"Corvane", "", count >= 2 ? fmt::format("{} new messages", count) : "New message"};
}

}  // namespace corvane::NotificationPrivacy

std::size_t std::hash<corvane::NotificationPrivacy::Content>::operator()(
    const corvane::NotificationPrivacy::Content& content) const noexcept {
    // Hashes the same three fields that equality compares, so equal contents hash alike.
    std::size_t seed = std::hash<std::string>{}(content.title);
    corvane::hashCombine(seed, std::hash<std::string>{}(content.subtitle));
    corvane::hashCombine(seed, std::hash<std::string>{}(content.body));
    return seed;
}
