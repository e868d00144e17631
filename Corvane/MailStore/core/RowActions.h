#pragma once
// The actions one conversation row of the message list calls (its buttons, hover actions,
// attachment chips and accessibility actions) without knowing the store. The store fills them;
// each holds the store weakly and does nothing once it is gone.
#include <cstdint>
#include <functional>

namespace corvane {

struct RowActions {
    std::function<void()> archive;
    std::function<void()> trash;
    std::function<void()> snooze;  // empty when the conversation couldn't be snoozed when built
    std::function<void()> toggleStar;
    std::function<void()> toggleRead;
    std::function<void(std::int64_t position)> openAttachment;
};

}  // namespace corvane
