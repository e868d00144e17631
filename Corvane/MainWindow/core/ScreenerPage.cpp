/*
 * Builds the Screener page in one pass over the senders waiting in the store, making a card for
 * each. The subtitle is set before the check for screening being off, so it carries the count even
 * when the page has no cards.
 */
#include "MainWindow/core/ScreenerPage.h"

#include <fmt/format.h>

#include "MailStore/core/MailStore.h"
#include "MainWindow/core/OutboxPage.h"
#include "Triage/Screener.h"

namespace corvane {

ScreenerPage ScreenerPage::make(const MailStore& store) {
    ScreenerPage page;
    const auto waiting = store.screenerWaiting();
    page.subtitle = OutboxPage::subtitle(waiting.size());
    // Returns with the body still at its default, Body::off.
    if (!store.books().screenerBook.isEnabled()) return page;
    page.body = waiting.empty() ? Body::nobody : Body::waiting;
    const auto& selected = store.selectedMessageID();
    for (const auto& pending : waiting) {
        Card card;
        card.id = pending.id();
        card.sender = pending.sender;
        card.displayName = pending.sender.name ? *pending.sender.name : pending.sender.email;
        // The ring colour comes from the account of the sender's first waiting message; with no
        // messages or no known account the card has none.
        if (!pending.messages.empty())
            if (const auto account = store.account(pending.messages.front()))
                card.ringIndex = store.colorIndex(account->id);
        // Goes through all the messages, not just those that get a line, so the card is marked
        // selected even when the selected message is the fourth.
        for (const auto& message : pending.messages) {
            const bool isSelected = selected && *selected == message.id();
            card.selected = card.selected || isSelected;
            if (card.lines.size() < kShownMessages)
                card.lines.push_back({message.id(),
                                      message.subject.empty() ? "(no subject)" : message.subject,
                                      message.subject, message.date, isSelected});
        }
        // Five messages give three lines and "and 2 more". The test also keeps the unsigned
        // subtraction from wrapping below zero.
        if (pending.messages.size() > kShownMessages)
            card.moreText = fmt::format("and {} more", pending.messages.size() - kShownMessages);
        card.accessibleName =
            fmt::format("{}, {} messages waiting", card.displayName, pending.messages.size());
        page.cards.push_back(std::move(card));
    }
    return page;
}

}  // namespace corvane
