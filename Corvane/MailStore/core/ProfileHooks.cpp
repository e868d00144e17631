#include "MailStore/core/ProfileHooks.h"

#include <memory>

#include <unicode/calendar.h>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"

namespace corvane::ProfileHooks {

namespace {

SearchProfile searchProfileOf(const MailProfile& profile) {
    return {profile.id.string(), profile.displayName(), profile.accountIDs, profile.symbol};
}

}  // namespace

void install() {
    auto& hooks = MailStore::navigationHooks();
    hooks.profiles = [](MailStore& store) {
        std::vector<SearchProfile> list;
        for (const auto& profile : store.profileCenter().book().profiles) list.push_back(searchProfileOf(profile));
        return list;
    };
    hooks.selectedProfile = [](MailStore& store) -> std::optional<SearchProfile> {
        const MailProfile* profile = store.profileCenter().book().selectedProfile();
        if (profile == nullptr) return std::nullopt;
        return searchProfileOf(*profile);
    };
    hooks.selectProfile = [](MailStore& store, std::optional<SearchProfile> profile) {
        const std::optional<Uuid> id = profile ? Uuid::parse(profile->id) : std::nullopt;
        store.profileCenter().select(id);
    };
    // Quiet hours are wall-clock times of the person's own calendar.
    hooks.allowsNotifications = [](MailStore& store, const Uuid& account, Date now) {
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
        if (U_FAILURE(status)) return true;
        return store.profileCenter().book().allowsNotifications(account, now, *calendar);
    };
}

}  // namespace corvane::ProfileHooks
