/*
 * Flattens address-book contacts into named entries and a photo lookup. A contact without
 * addresses gives neither, and an unnamed one goes by its organization.
 */
#include "Kit/core/ContactsIndex.h"

#include "MIME/NormalizedAddress.h"

namespace corvane {

ContactsIndex ContactsIndex::build(const std::vector<DirectoryContact>& contacts) {
    ContactsIndex index;
    for (const auto& contact : contacts) {
        if (contact.emails.empty()) continue;
        index.entries.push_back({contact.fullName.empty() ? contact.organization : contact.fullName, contact.emails});
        if (!contact.hasPhoto) continue;
        // An address that can't be normalised gets no photo owner; try_emplace keeps an earlier
        // contact's claim.
        for (const auto& email : contact.emails)
            if (auto key = normalizedAddress(email)) index.photoOwners.try_emplace(std::move(*key), contact.id);
    }
    return index;
}

}  // namespace corvane
