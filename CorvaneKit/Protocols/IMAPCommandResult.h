#pragma once
// What a successful IMAP command gives back: the untagged responses that arrived while it ran
// and the tagged completion's code and text.
#include <optional>
#include <string>
#include <vector>

#include "Protocols/UntaggedResponse.h"

namespace corvane {

struct IMAPCommandResult {
    std::vector<UntaggedResponse> untagged;  // in arrival order
    std::optional<std::string> code;         // the tagged response's bracketed code, as text
    std::string text;                        // the tagged response's text

    friend bool operator==(const IMAPCommandResult&, const IMAPCommandResult&) = default;
};

}  // namespace corvane
