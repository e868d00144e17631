/*
 * Turns a widget snapshot into the finished texts, colours and link of the Accounts widget, so
 * that whatever draws it has nothing left to work out.
 */
#include "core/AccountsContent.h"

#include <algorithm>

#include "Surfaces/CorvaneLink.h"
#include "core/NoAccountsNotice.h"
#include "core/WidgetColors.h"
#include "core/WidgetWording.h"

namespace corvane {

AccountsContent AccountsContent::make(const WidgetSnapshot& snapshot, WidgetFamily family, InkAppearance appearance,
                                      const WidgetWording& wording) {
    AccountsContent content;
    content.link = CorvaneLink::inbox().url().string();
    content.showsNotice = NoAccountsNotice::shows(snapshot);
    // The link is already set at this point, so the notice carries it too, while the rows stay
    // empty.
    if (content.showsNotice) return content;
    // Keeps the first accounts in snapshot order: of seven, the medium family shows five and any
    // other four.
    const std::size_t shown = std::min(snapshot.accounts.size(), rowLimit(family));
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& account = snapshot.accounts[i];
        Row row;
        row.id = account.id.string();
        row.name = account.name;
        row.count = wording.count(account.unread);
        row.ringColor = WidgetColors::accountColor(account.colorIndex, appearance);
        row.countColor = account.unread > 0 ? WidgetColors::primaryText(appearance) : WidgetColors::secondaryText(appearance);
        row.accessibilityLabel = account.name + ", " + wording.unread(account.unread);
        content.rows.push_back(std::move(row));
    }
    return content;
}

}  // namespace corvane
