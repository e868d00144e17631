#pragma once
// The draft of one compose window, as far as the store reads and writes it (the compose window
// owns the rest of the record).
#include <optional>
#include <string>
#include <vector>

#include "Accounts/ComposeFormat.h"
#include "Support/Uuid.h"

namespace corvane {

struct ComposeDraft {
    Uuid id;
    std::optional<Uuid> accountID;
    std::string to;
    std::string cc;
    std::string bcc;
    std::string subject;
    std::string body;
    std::optional<std::string> inReplyTo;
    std::vector<std::string> references;
    std::optional<std::string> messageID;
    std::optional<std::string> identityEmail;
    std::optional<ComposeFormat> format;

    friend bool operator==(const ComposeDraft&, const ComposeDraft&) = default;
};

}  // namespace corvane
