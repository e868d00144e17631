#pragma once
// The single-key triage actions: what one key does to the selected message.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

// A small class around the case so that it carries its texts; compares and switches as the case.
class TriageAction {
public:
    enum Value : std::uint8_t {
        archive,
        snooze,
        reply,
        replyAll,
        star,
        next,
        previous,
        delete_,
        replyLater,
        setAside,
        toggleRead,
        undo,
        commandBar,
    };

    constexpr TriageAction(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }     // NOLINT: switch and compare as the case

    // The case name ("delete" for delete_).
    std::string_view rawValue() const;
    // Exactly one of the thirteen case names (case-sensitive); nullopt otherwise.
    static std::optional<TriageAction> fromRawValue(std::string_view text);
    // The thirteen cases in declaration order.
    static std::span<const TriageAction> allCases();

    // The menu title.
    std::string_view title() const;
    // The key shown for the action; the command bar's is its menu key as this platform writes it.
    std::string keyLabel() const;

private:
    Value value_;
};

}  // namespace corvane
