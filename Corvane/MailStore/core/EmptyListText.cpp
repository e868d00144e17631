/*
 * Turns the sidebar's selection into the symbol, title and message shown in an empty list. One
 * function answers for To Reply and the smart filters and falls back to a general wording; the
 * other answers for unified folders and gives none for anything else. Both only read the selection
 * and the layout.
 */
#include "MailStore/core/EmptyListText.h"

#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

EmptyListText EmptyListText::derivedList(MailStore& store) {
    const auto& selection = store.selectedMailbox();
    if (selection == MailStore::toReply())
        return {"arrowshape.turn.up.left", "Nothing Waiting on You",
                "Questions and requests from people show up here until you reply.", std::nullopt};
    EmptyListText text{"line.3.horizontal.decrease.circle", "No Matching Mail",
                       "Nothing in your Inboxes matches this filter right now.", std::nullopt};
    // Without a selection, or with one that carries no smart mailbox id, the general text is
    // returned with no filter to edit.
    if (const auto id = selection ? MailStore::smartMailboxID(*selection) : std::nullopt) {
        const auto& filters = store.organizer().layout.smartMailboxes;
        // The id must still be in the layout: a selection that outlived its filter keeps the text
        // but offers nothing to edit.
        if (std::any_of(filters.begin(), filters.end(),
                        [&](const SmartMailbox& filter) { return filter.id == *id; }))
            text.editFilter = id;
    }
    return text;
}

std::optional<EmptyListText> EmptyListText::unifiedFolder(const std::optional<MailboxRef>& selection) {
    const auto kind = selection ? MailStore::unifiedFolder(*selection) : std::nullopt;
    // No selection and a selection of another kind both end here.
    if (!kind) return std::nullopt;
    const std::string symbol(kind->symbol());
    const std::string everyAccount = "Mail from every account in this profile shows up here.";
    switch (*kind) {
    case UnifiedFolder::flagged:
        return EmptyListText{symbol, "Nothing flagged.", "Flag a message to keep it here, across every account.", {}};
    case UnifiedFolder::snoozed:
        return EmptyListText{symbol, "Nothing snoozed.",
                             "Snoozed conversations wait here and come back to the Inbox on time.", {}};
    case UnifiedFolder::drafts:
        return EmptyListText{symbol, "No drafts.", "Drafts from every account in this profile show up here.", {}};
    case UnifiedFolder::junk: return EmptyListText{symbol, "No junk.", everyAccount, {}};
    case UnifiedFolder::trash: return EmptyListText{symbol, "Trash is empty.", everyAccount, {}};
    case UnifiedFolder::sent:
    case UnifiedFolder::archive:
    case UnifiedFolder::allMail: return EmptyListText{symbol, "Nothing here yet.", everyAccount, {}};
    }
    // Reached only by a value outside the cases above.
    return std::nullopt;
}

}  // namespace corvane
