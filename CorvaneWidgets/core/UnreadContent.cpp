/*
 * Reduces a snapshot to a total, account dots and a spoken label; without accounts it stops after
 * the link and notice flag.
 */
#include "core/UnreadContent.h"

#include <algorithm>

#include "Surfaces/CorvaneLink.h"
#include "core/NoAccountsNotice.h"
#include "core/WidgetColors.h"
#include "core/WidgetWording.h"

namespace corvane {

UnreadContent UnreadContent::make(const WidgetSnapshot& snapshot, InkAppearance appearance,
                                  const WidgetWording& wording) {
    UnreadContent content;
    content.link = CorvaneLink::inbox().url().string();
    content.showsNotice = NoAccountsNotice::shows(snapshot);
    if (content.showsNotice) return content;
    content.count = wording.count(snapshot.totalUnread);
    // Only the dots are capped: ten accounts give eight dots, while the count still shows the
    // snapshot's whole total.
    const std::size_t shown = std::min(snapshot.accounts.size(), maximumDots);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& account = snapshot.accounts[i];
        content.dots.push_back({WidgetColors::accountColor(account.colorIndex, appearance), account.unread > 0});
    }
    // A total of zero is spoken as a phrase, though the visible count is still the formatted zero.
    content.accessibilityLabel =
        snapshot.totalUnread != 0 ? wording.unread(snapshot.totalUnread) : std::string("No unread mail");
    return content;
}

}  // namespace corvane
