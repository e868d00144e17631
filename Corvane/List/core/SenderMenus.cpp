/*
 * Builds a sender's two submenus and carries out the actions they hold. An action is either a
 * fixed word or a prefix followed by a raw value, which `perform` splits again to find the tab or
 * decision. Its result tells the caller whether the action was handled here, so that other
 * handlers can be tried after a false.
 */
#include "List/core/SenderMenus.h"

#include "MailStore/core/MailStore.h"
#include "Organize/InboxTab.h"
#include "Triage/ScreenerBook.h"

namespace corvane {

namespace {

std::string senderName(const MailAddress& sender) { return sender.name ? *sender.name : sender.email; }

std::string_view screenerVerb(ScreenerDecision decision) {
    switch (decision) {
    case ScreenerDecision::allowed: return "Allow";
    case ScreenerDecision::blocked: return "Block";
    case ScreenerDecision::promotions: return "Always Promotions";
    }
    return {};
}

ListMenuEntry heading(std::string title) { return {.title = std::move(title), .enabled = false, .heading = true}; }

// Shared by the builders and `perform`, so both sides stay in step. "domainTab:" does not begin
// with "tab:", so the order in which the prefixes are tested doesn't matter.
constexpr std::string_view senderTab = "tab:";
constexpr std::string_view domainTab = "domainTab:";
constexpr std::string_view decide = "screener:";

}  // namespace

std::vector<ListMenuEntry> SenderMenus::moveToTab(const MailAddress& sender) {
    std::vector<ListMenuEntry> menu;
    // Lists the same tabs twice, once for the address and once for its domain. A tab with raw
    // value "x" gives "tab:x" and then "domainTab:x".
    for (const auto& [title, prefix] : {std::pair{"Mail from " + senderName(sender), senderTab},
                                        std::pair{"Everyone at " + sender.domain(), domainTab}}) {
        menu.push_back(heading(title));
        for (const auto tab : InboxTab::allCases())
            menu.push_back({.action = std::string(prefix) + std::string(tab.rawValue()), .title = std::string(tab.title())});
    }
    menu.push_back({});
    menu.push_back({.action = "tabReset", .title = "Reset to Automatic"});
    return menu;
}

std::vector<ListMenuEntry> SenderMenus::screener(const MailAddress& sender, const ScreenerBook& book) {
    std::vector<ListMenuEntry> menu;
    for (const auto decision : ScreenerDecision::allCases())
        menu.push_back({.action = std::string(decide) + std::string(decision.rawValue()),
                        .title = std::string(screenerVerb(decision)) + " " + senderName(sender)});
    // "Forget Decision" is offered only while the book holds a decision for this address.
    if (book.decision(sender.email)) {
        menu.push_back({});
        menu.push_back({.action = "screenerForget", .title = "Forget Decision"});
    }
    return menu;
}

bool SenderMenus::perform(MailStore& store, const MailAddress& sender, std::string_view action) {
    if (action == "tabReset") {
        // An empty tab takes the place of a chosen one, and false limits the call to this sender.
        store.setTab(std::nullopt, sender, false);
        return true;
    }
    if (action == "screenerForget") {
        store.decideScreener(std::nullopt, sender);
        return true;
    }
    for (const auto prefix : {senderTab, domainTab}) {
        if (!action.starts_with(prefix)) continue;
        const auto tab = InboxTab::fromRawValue(action.substr(prefix.size()));
        // A known prefix with an unknown raw value changes nothing and counts as not handled.
        if (!tab) return false;
        store.setTab(*tab, sender, prefix == domainTab);
        return true;
    }
    if (action.starts_with(decide)) {
        const auto decision = ScreenerDecision::fromRawValue(action.substr(decide.size()));
        if (!decision) return false;
        store.decideScreener(*decision, sender);
        return true;
    }
    return false;
}

}  // namespace corvane
