#pragma once
// What the message list says when a favourite holds no messages: the To Reply list, a smart
// filter or a unified folder. The list decides when it is empty; this picks the words.
#include <optional>
#include <string>

#include "Support/Uuid.h"

namespace corvane {

class MailStore;
struct MailboxRef;

struct EmptyListText {
    std::string symbol;
    std::string title;
    std::string message;
    std::optional<Uuid> editFilter;  // the smart filter an "Edit Filter…" button opens

    // For To Reply and the smart filters (any other selection reads as a filter without a button).
    static EmptyListText derivedList(MailStore& store);
    // For a unified folder; none for any other selection.
    static std::optional<EmptyListText> unifiedFolder(const std::optional<MailboxRef>& selection);

    friend bool operator==(const EmptyListText&, const EmptyListText&) = default;
};

}  // namespace corvane
