/*
 * Everything here is fixed, from the clock to the locale and time zone, so tests can compare
 * against literal texts. snapshot() builds on account() and item(), which number their ids and
 * names from the argument.
 */
#pragma once
// Snapshots for the widget content tests: accounts and items made to order.
#include <chrono>
#include <string>

#include "Surfaces/WidgetSnapshot.h"
#include "core/SnapshotEntry.h"
#include "core/WidgetWording.h"

namespace corvane::widgettest {

using namespace std::chrono_literals;

// Wednesday 4 March 2026, 14:00 UTC.
inline const Date kNow = std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 14h;

// Pads n to the 12 digits of the last group; n must not be negative, as a minus sign would break
// the format.
inline Uuid accountID(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", n);
    return *Uuid::parse(text);
}

inline WidgetSnapshot::Account account(int n, std::int64_t unread, std::int64_t colorIndex = 0) {
    return {accountID(n), "Account " + std::to_string(n), colorIndex, unread};
}

inline WidgetSnapshot::Item item(int uid, Date date = kNow - 1h, std::optional<std::string> subject = "Subject",
                                 std::int64_t colorIndex = 0) {
    return {accountID(1), "INBOX", static_cast<std::uint32_t>(uid), "Sender " + std::to_string(uid), std::move(subject),
            date, colorIndex};
}

inline WidgetSnapshot snapshot(std::int64_t total, int accounts, int items) {
    WidgetSnapshot s;
    s.totalUnread = total;
    // Odd accounts get one unread message and even ones none; the total isn't derived from them.
    for (int i = 1; i <= accounts; ++i) s.accounts.push_back(account(i, i % 2));
    for (int i = 1; i <= items; ++i) s.items.push_back(item(i));
    return s;
}

inline const WidgetWording& wording() {
    // Built on the first call and then shared by later ones.
    static const WidgetWording w("en_GB", "UTC");
    return w;
}

}  // namespace corvane::widgettest
