#pragma once
// The snooze moments a list offers for a conversation: the scheduler's presets with their times
// ("Tonight (8:00 PM)"), as the conversation menu's "Snooze" submenu and the bulk panel show them,
// and the picker of the snooze sheets, which adds a typed or stepped moment.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Kit/core/WhenPicker.h"
#include "List/core/ListMenuEntry.h"
#include "Support/Date.h"

namespace corvane {

class MailStore;
struct MessageThread;

namespace SnoozeMenuItems {

struct Choice {
    std::string title;
    Date date{};
    friend bool operator==(const Choice&, const Choice&) = default;
};

// The presets at the store's snooze clock, in the scheduler's order; empty without a clock.
std::vector<Choice> choices(const MailStore& store);

// The submenu's entries: one per preset, a divider, and "Custom…".
std::vector<ListMenuEntry> entries(const MailStore& store);
// Runs a submenu entry for `conversation`; false when `action` is none of them.
bool perform(MailStore& store, const MessageThread& conversation, std::string_view action);

// The snooze sheet's picker: the presets with their symbols, "Snooze", and Cancel. A picked moment
// that is no longer in the future is ignored and the picker stays; `onPick` hears the others.
// nullopt without a clock or a calendar.
std::optional<WhenPicker> picker(const MailStore& store, std::function<void(Date)> onPick,
                                 std::function<void()> onCancel);

}  // namespace SnoozeMenuItems

}  // namespace corvane
