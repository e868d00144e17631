/*
 * Turns the scheduler's presets into menu entries and a chosen entry's action text back into a
 * snooze. The choices and picker functions each build a fresh scheduler from the store's clock,
 * and entries formats what choices returns. The moment travels inside the action text, so perform
 * needs no scheduler and snoozes until the time the menu showed, even if the clock has moved on
 * since.
 */
#include "List/core/SnoozeMenuItems.h"

#include <memory>

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/SnoozeTimeText.h"
#include "MessageList/SnoozeScheduler.h"
#include "Support/ShortTime.h"

namespace corvane {

namespace {

constexpr std::string_view snoozeAtAction = "snoozeAt:";
constexpr std::string_view snoozeCustomAction = "snoozeCustom";

// The list's scheduler: the user's calendar, the store's snooze clock, mornings at 8, evenings at
// 20 and "Later Today" three hours on.
std::optional<SnoozeScheduler> listSnoozeScheduler(const MailStore& store) {
    // Without a clock there are no presets: choices comes back empty, entries holds just the
    // divider and the custom entry, and picker gives nullopt.
    if (!store.snoozeClock) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    // ICU reports failure through the status rather than by throwing, so both it and the pointer
    // are checked before the calendar is dereferenced.
    if (U_FAILURE(status) || !calendar) return std::nullopt;
    return SnoozeScheduler(*calendar, store.snoozeClock, 8, 20, 3);
}

}  // namespace

std::vector<SnoozeMenuItems::Choice> SnoozeMenuItems::choices(const MailStore& store) {
    std::vector<Choice> list;
    const auto scheduler = listSnoozeScheduler(store);
    if (!scheduler) return list;
    // One reading of the clock for every title, so the times agree with each other.
    const auto now = store.snoozeClock();
    for (const auto& choice : scheduler->choices())
        list.push_back({std::string(choice.option.title()) + " (" + snoozeTimeText(choice.date, now) + ")",
                        choice.date});
    return list;
}

std::vector<ListMenuEntry> SnoozeMenuItems::entries(const MailStore& store) {
    std::vector<ListMenuEntry> menu;
    for (const auto& choice : choices(store)) {
        // Whole seconds since the epoch; any fraction is cut off. A preset at 1700000000 becomes
        // "snoozeAt:1700000000", which perform splits at the prefix again.
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(choice.date.time_since_epoch()).count();
        menu.push_back(
            {.action = std::string(snoozeAtAction) + std::to_string(seconds), .title = choice.title});
    }
    menu.push_back({});
    menu.push_back({.action = std::string(snoozeCustomAction), .title = "Custom\u2026"});
    return menu;
}

bool SnoozeMenuItems::perform(MailStore& store, const MessageThread& conversation, std::string_view action) {
    if (action == snoozeCustomAction) {
        // Nothing is snoozed yet: this only records the conversation as a request in the store.
        store.changeRequests([&](StoreRequests& requests) { requests.snoozeRequest = conversation; });
        return true;
    }
    if (!action.starts_with(snoozeAtAction)) return false;
    const std::string digits(action.substr(snoozeAtAction.size()));
    // A malformed moment still belongs to this menu, so it is consumed with true and snoozes
    // nothing. Digits only rules out signs and spaces, and 18 digits at most stay below the 64-bit
    // limit of about 9.2e18, so std::stoll cannot throw.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 18)
        return true;
    store.snoozeSelected(conversation, Date{} + std::chrono::seconds(std::stoll(digits)));
    return true;
}

std::optional<WhenPicker> SnoozeMenuItems::picker(const MailStore& store, std::function<void(Date)> onPick,
                                                  std::function<void()> onCancel) {
    const auto scheduler = listSnoozeScheduler(store);
    if (!scheduler) return std::nullopt;
    std::vector<WhenPreset> presets;
    for (const auto& choice : scheduler->choices())
        presets.push_back({std::string(choice.option.title()), std::string(choice.option.symbolName()),
                           choice.date, std::nullopt});
    WhenPicker::Options options;
    options.initial = scheduler->defaultCustomDate();
    options.onCancel = std::move(onCancel);
    // A moment that passed while the picker was open is not taken: the person picks again.
    options.onPick = [scheduler = *scheduler, onPick = std::move(onPick)](Date date) {
        // The lambda keeps its own copy of the scheduler because it outlives this function, and
        // asks it again at the moment of picking, not when the sheet opened.
        if (scheduler.date(SnoozeOption::custom(date))) onPick(date);
    };
    return WhenPicker(WhenParser(*scheduler, timeLocale()), std::move(presets), "Snooze",
                      std::move(options));
}

}  // namespace corvane
