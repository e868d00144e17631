#include "Triage/SendLaterOption.h"

#include "Support/HashCombine.h"

namespace corvane {

std::string_view SendLaterOption::title() const {
    struct Visitor {
        std::string_view operator()(const InOneHour&) const { return "In 1 Hour"; }
        std::string_view operator()(const TomorrowMorning&) const { return "Tomorrow Morning"; }
        std::string_view operator()(const TomorrowAfternoon&) const { return "Tomorrow Afternoon"; }
        std::string_view operator()(const MondayMorning&) const { return "Monday Morning"; }
        std::string_view operator()(const Custom&) const { return "Pick a Time\u2026"; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace corvane

std::size_t std::hash<corvane::SendLaterOption>::operator()(
    const corvane::SendLaterOption& option) const noexcept {
    std::size_t seed = option.value.index();
    if (const auto* custom = std::get_if<corvane::SendLaterOption::Custom>(&option.value))
        corvane::hashCombine(seed, std::hash<corvane::Date::rep>{}(custom->date.time_since_epoch().count()));
    return seed;
}
