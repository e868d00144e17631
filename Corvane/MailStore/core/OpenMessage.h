#pragma once
// One message as the reader shows it: loading, loaded (with the privacy shield's result) or failed.
// Its identity is its summary's id.
#include <memory>
#include <optional>
#include <string>

#include "Accounts/MessageSummary.h"

namespace corvane {

struct ParsedMessage;
struct PrivacyReport;

struct OpenMessage {
    MessageSummary summary;
    std::shared_ptr<const ParsedMessage> parsed;
    bool isLoading = false;
    std::optional<std::string> error;
    // The privacy shield's HTML, shared: its inline images are embedded in it, often megabytes of
    // them, and every copy of the open message (the reader's actions, a window, the read-ahead)
    // holds this one text.
    std::shared_ptr<const std::string> shieldedHTML;
    std::shared_ptr<const PrivacyReport> privacy;

    std::string id() const { return summary.id(); }

    static OpenMessage loading(MessageSummary summary) { return {std::move(summary), nullptr, true, {}, {}, nullptr}; }
    static OpenMessage failed(MessageSummary summary, std::string error) {
        return {std::move(summary), nullptr, false, std::move(error), {}, nullptr};
    }

    friend bool operator==(const OpenMessage&, const OpenMessage&) = default;
};

}  // namespace corvane
