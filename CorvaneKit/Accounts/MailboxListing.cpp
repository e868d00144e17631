#include "Accounts/MailboxListing.h"

#include "Support/HashCombine.h"

std::size_t std::hash<corvane::MailboxListing>::operator()(const corvane::MailboxListing& listing) const noexcept {
    const std::hash<std::string> text;
    // The count first, so an attribute can't pass for the name; an absent delimiter hashes apart
    // from an empty one.
    std::size_t h = listing.attributes.size();
    for (const std::string& attribute : listing.attributes) corvane::hashCombine(h, text(attribute));
    corvane::hashCombine(h, listing.delimiter ? text(*listing.delimiter) + 1 : 0);
    corvane::hashCombine(h, text(listing.rawName));
    return h;
}
