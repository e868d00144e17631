#pragma once
// The conversation menu's two submenus about the sender of its latest message: which inbox tab
// the sender's (or the whole domain's) mail goes to, and the Screener's decision about the sender.
// Both act on the sender alone and leave the selection as it is.
#include <string_view>
#include <vector>

#include "List/core/ListMenuEntry.h"

namespace corvane {

class MailStore;
struct MailAddress;
struct ScreenerBook;

class SenderMenus {
public:
    // "Mail from <sender>" and "Everyone at <domain>", each with the four built-in tabs, then
    // "Reset to Automatic" (the address's own correction only).
    static std::vector<ListMenuEntry> moveToTab(const MailAddress& sender);
    // "Allow", "Block", "Always Promotions" with the sender; "Forget Decision" once one exists.
    static std::vector<ListMenuEntry> screener(const MailAddress& sender, const ScreenerBook& book);
    // Runs one of those entries' actions for the sender; false when `action` is none of them.
    static bool perform(MailStore& store, const MailAddress& sender, std::string_view action);
};

}  // namespace corvane
