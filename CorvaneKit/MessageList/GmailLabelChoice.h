#pragma once
// One row of the label picker: a decoded label name and how many of the selected messages carry
// it.
#include <cstddef>
#include <functional>
#include <string>

namespace corvane {

struct GmailLabelChoice {
    enum class State { all, some, none };

    std::string name;  // nested levels joined by "/"
    State state = State::none;

    const std::string& id() const { return name; }

    friend bool operator==(const GmailLabelChoice&, const GmailLabelChoice&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::GmailLabelChoice> {
    std::size_t operator()(const corvane::GmailLabelChoice& value) const noexcept;
};
