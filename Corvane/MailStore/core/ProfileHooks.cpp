/*
 * Fills the slots of MailStore::navigationHooks() with lambdas that work on whichever store they
 * are handed. They capture nothing and look the profile book up at each call, so a renamed or
 * newly selected profile shows in the next call without another install(). Profiles leave here as
 * SearchProfile copies, and a choice comes back through ProfileCenter::select.
 */
#include "MailStore/core/ProfileHooks.h"

#include <memory>

#include <unicode/calendar.h>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "Organize/UnifiedFolderResolver.h"

namespace corvane::ProfileHooks {

namespace {

// The id travels as text, and the selectProfile hook parses it back into a Uuid.
SearchProfile searchProfileOf(const MailProfile& profile) {
    return {profile.id.string(), profile.displayName(), profile.accountIDs, profile.symbol};
}

}  // namespace

void install() {
    // Bound by reference, so the assignments below reach the store's own hooks.
    auto& hooks = MailStore::navigationHooks();
    hooks.profiles = [](MailStore& store) {
        std::vector<SearchProfile> list;
        for (const auto& profile : store.profileCenter().book().profiles) list.push_back(searchProfileOf(profile));
        return list;
    };
    hooks.selectedProfile = [](MailStore& store) -> std::optional<SearchProfile> {
        // Points to a profile held elsewhere, so it is copied before the hook returns.
        const MailProfile* profile = store.profileCenter().book().selectedProfile();
        if (profile == nullptr) return std::nullopt;
        return searchProfileOf(*profile);
    };
    hooks.selectProfile = [](MailStore& store, std::optional<SearchProfile> profile) {
        // No profile and an id that doesn't parse both become nullopt, which selects All.
        const std::optional<Uuid> id = profile ? Uuid::parse(profile->id) : std::nullopt;
        store.profileCenter().select(id);
    };
    // The sidebar's order: the inbox, the unified folders it shows, then the favourites; a pin
    // whose folder is gone leaves no gap.
    hooks.sidebarTargets = [](MailStore& store) {
        std::vector<MailboxRef> targets;
        // Without an inbox nothing is added, so the list may start with a unified folder.
        if (auto inbox = store.mailbox(GoToDestination::inbox)) targets.push_back(std::move(*inbox));
        const auto available = UnifiedFolderResolver::availableFolders(store.mailboxes(), store.visibleAccountIDs());
        for (const UnifiedFolder folder : store.profileCenter().book().unifiedFolders(available))
            targets.push_back(MailStore::unifiedFolderRef(folder));
        for (const auto& item : store.favoriteItems()) {
            if (std::holds_alternative<FavoriteItem::ToReply>(item.value)) {
                targets.push_back(MailStore::toReply());
            } else if (const auto* smart = std::get_if<SmartMailbox>(&item.value)) {
                targets.push_back(MailStore::smartMailboxRef(smart->id));
            } else if (const auto* pin = std::get_if<FolderPin>(&item.value)) {
                // The account comes from the pin, the path from the mailbox found for it.
                if (const auto mailbox = store.mailbox(*pin)) targets.push_back(MailboxRef{pin->accountID, mailbox->path});
            }
        }
        return targets;
    };
    hooks.target = [](MailStore& store, GoToDestination destination) -> std::optional<MailboxRef> {
        // Snoozed is answered with the unified folder, without a mailbox lookup.
        if (destination == GoToDestination::snoozed) return MailStore::unifiedFolderRef(UnifiedFolder::snoozed);
        return store.mailbox(destination);
    };
    // Quiet hours are wall-clock times of the person's own calendar.
    hooks.allowsNotifications = [](MailStore& store, const Uuid& account, Date now) {
        // ICU functions return at once when handed a failing status, so it must start as
        // U_ZERO_ERROR.
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
        // Quiet hours can't be judged without a calendar, so the notice is let through.
        if (U_FAILURE(status)) return true;
        return store.profileCenter().book().allowsNotifications(account, now, *calendar);
    };
}

}  // namespace corvane::ProfileHooks
