/*
 * Gives each snooze option its menu title, symbol name and hash. The two text getters share one
 * visitor, so both texts of an option sit in one place.
 */
#include "MessageList/SnoozeOption.h"

#include "Support/HashCombine.h"

namespace corvane {

namespace {

struct Texts {
    std::string_view title;
    std::string_view symbol;
};

// The visitor has no catch-all overload, so a new alternative in Value fails to compile until it
// gets texts. The views point at string literals and outlive the returned Texts.
Texts textsOf(const SnoozeOption::Value& value) {
    struct Visitor {
        Texts operator()(const SnoozeOption::LaterToday&) const { return {"Later Today", "clock"}; }
        Texts operator()(const SnoozeOption::Tonight&) const { return {"Tonight", "moon"}; }
        Texts operator()(const SnoozeOption::TomorrowMorning&) const {
            return {"Tomorrow Morning", "sunrise"};
        }
        Texts operator()(const SnoozeOption::NextWeek&) const { return {"Next Week", "calendar"}; }
        Texts operator()(const SnoozeOption::Custom&) const {
            return {"Custom\u2026", "calendar.badge.clock"};
        }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

std::string_view SnoozeOption::title() const { return textsOf(value).title; }

std::string_view SnoozeOption::symbolName() const { return textsOf(value).symbol; }

}  // namespace corvane

std::size_t std::hash<corvane::SnoozeOption>::operator()(const corvane::SnoozeOption& option) const noexcept {
    // The four fixed options hash to their variant index, 0 to 3; only a custom one mixes in its
    // date.
    std::size_t seed = option.value.index();
    if (const auto* custom = std::get_if<corvane::SnoozeOption::Custom>(&option.value))
        corvane::hashCombine(seed, std::hash<corvane::Date::rep>{}(custom->date.time_since_epoch().count()));
    return seed;
}
