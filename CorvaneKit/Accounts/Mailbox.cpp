/*
 * Turns the server's LIST entries into the ordered, role-tagged mailbox list that the app shows.
 * Each entry first gets a role from its own name and attributes; fromListings() then fills the
 * roles still free by folder name, which needs the whole list, and sorts last because the order
 * depends on the roles. The name matching, the sort keys, the title and the depth all rest on
 * components(), which decodes the raw path anew on each call.
 */
#include "Accounts/Mailbox.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "Accounts/ModifiedUTF7.h"
#include "Support/ControlCharacters.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// The role an attribute announces, or nullopt (the attribute already lower-cased).
std::optional<SpecialUse> roleOfAttribute(std::string_view attribute) {
    // Attributes that carry no role, such as "\HasNoChildren", fall through to nullopt, and the
    // caller then keeps the role it already had. No attribute here gives the inbox role; for a
    // listing that comes from the name alone.
    if (attribute == "\\sent") return SpecialUse::sent;
    if (attribute == "\\drafts") return SpecialUse::drafts;
    if (attribute == "\\trash") return SpecialUse::trash;
    if (attribute == "\\archive") return SpecialUse::archive;
    if (attribute == "\\junk" || attribute == "\\spam") return SpecialUse::junk;
    if (attribute == "\\all" || attribute == "\\allmail") return SpecialUse::all;
    if (attribute == "\\flagged" || attribute == "\\starred") return SpecialUse::flagged;
    return std::nullopt;
}

// The span doesn't own its names: it points at the constant arrays below, which live as long as
// the program.
struct NameFallback {
    SpecialUse role;
    std::span<const std::string_view> names;
};

// Names in these lists must be lower-case, because they are compared with lower-cased folder
// names. No name stands in two lists, so a folder can match one role at most.
constexpr std::array<std::string_view, 4> kSentNames{"sent", "sent messages", "sent items", "sent mail"};
constexpr std::array<std::string_view, 2> kDraftsNames{"drafts", "draft"};
constexpr std::array<std::string_view, 4> kTrashNames{"trash", "deleted messages", "deleted items", "bin"};
constexpr std::array<std::string_view, 2> kArchiveNames{"archive", "archives"};
constexpr std::array<std::string_view, 4> kJunkNames{"junk", "spam", "junk e-mail", "junk email"};

// Servers that announce no special-use attributes still name their folders in a few common
// ways; in this order, a role nobody has yet goes to the first unroled folder so named.
const std::array<NameFallback, 5> kNameFallbacks{{
    {SpecialUse::sent, kSentNames},
    {SpecialUse::drafts, kDraftsNames},
    {SpecialUse::trash, kTrashNames},
    {SpecialUse::archive, kArchiveNames},
    {SpecialUse::junk, kJunkNames},
}};

// Without attributes, "Sent" followed by "Sent Items" gives the sent role to "Sent" and leaves the
// other with none. If some other folder already holds the role through "\Sent", neither gets it.
void applyNameFallbacks(std::vector<Mailbox>& mailboxes) {
    std::vector<std::string> lastNames;
    lastNames.reserve(mailboxes.size());
    // Matching the last component lets "INBOX.Sent" with delimiter "." count as "sent". Entry i
    // belongs to mailboxes[i], so the loops below may change roles but must not reorder the
    // mailboxes. back() relies on components() returning at least one piece.
    for (const Mailbox& mailbox : mailboxes) lastNames.push_back(text::lowercased(mailbox.components().back()));

    for (const NameFallback& fallback : kNameFallbacks) {
        const bool taken = std::any_of(mailboxes.begin(), mailboxes.end(),
                                       [&](const Mailbox& m) { return m.specialUse == fallback.role; });
        if (taken) continue;
        for (std::size_t i = 0; i < mailboxes.size(); ++i) {
            // A role from the name "INBOX" or an attribute is never overwritten by a guess from
            // the folder name.
            if (mailboxes[i].specialUse) continue;
            if (std::find(fallback.names.begin(), fallback.names.end(), lastNames[i]) != fallback.names.end()) {
                mailboxes[i].specialUse = fallback.role;
                break;
            }
        }
    }
}

// "a//b" split at "/" gives "a", "" and "b", and an empty text gives one empty piece, so the
// result is never empty. The separator must not be empty: find() would match at `start` for ever
// without moving on.
std::vector<std::string> split(const std::string& text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string::npos) break;
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

// Takes the role as given and derives nothing, even for the path "INBOX".
Mailbox::Mailbox(std::string path, std::optional<std::string> delimiter, std::vector<std::string> attributes,
                 std::optional<SpecialUse> specialUse, std::int64_t unreadCount, std::int64_t totalCount)
    : path(std::move(path)),
      delimiter(std::move(delimiter)),
      attributes(std::move(attributes)),
      specialUse(specialUse),
      unreadCount(unreadCount),
      totalCount(totalCount) {}

Mailbox::Mailbox(const MailboxListing& listing)
    : path(listing.rawName), delimiter(listing.delimiter), attributes(listing.attributes) {
    // The whole path has to match, in any letter case, so "INBOX/Work" gets no inbox role here.
    if (text::uppercased(path) == "INBOX") specialUse = SpecialUse::inbox;
    // A later matching attribute wins, over the inbox name too.
    for (const std::string& attribute : attributes)
        if (const auto role = roleOfAttribute(text::lowercased(attribute))) specialUse = role;
}

std::vector<Mailbox> Mailbox::fromListings(const std::vector<MailboxListing>& listings) {
    std::vector<Mailbox> mailboxes;
    mailboxes.reserve(listings.size());
    for (const MailboxListing& listing : listings) mailboxes.emplace_back(listing);
    // This has to run before sorting: the first match is meant in server order, and a role found
    // here can move a mailbox into the leading group.
    applyNameFallbacks(mailboxes);
    return sorted(std::move(mailboxes));
}

// Keys are compared component by component, so children directly follow their parent: "work",
// "work/x", "work-2". Comparing whole paths would put "work-2" between the first two, as "-" sorts
// before "/".
std::vector<Mailbox> Mailbox::sorted(std::vector<Mailbox> mailboxes) {
    struct Keyed {
        Mailbox mailbox;
        std::vector<std::string> key;  // lower-cased, normalised components
    };
    std::vector<Mailbox> top;
    std::vector<Keyed> rest;
    for (Mailbox& mailbox : mailboxes) {
        // Taken before either branch moves the mailbox away, since components() reads its path.
        std::vector<std::string> components = mailbox.components();
        // A nested folder with a role, such as "INBOX/Sent", stays among the others, next to its
        // siblings.
        if (mailbox.specialUse && components.size() == 1) {
            top.push_back(std::move(mailbox));
        } else {
            // Byte order of NFC UTF-8 is the code-point order of the canonically normalised texts.
            for (std::string& component : components) component = text::nfc(text::lowercased(component));
            rest.push_back({std::move(mailbox), std::move(components)});
        }
    }
    std::stable_sort(top.begin(), top.end(), [](const Mailbox& a, const Mailbox& b) {
        // The order of the enumerators in SpecialUse is the display order, so rearranging them
        // rearranges the list. Each mailbox in `top` has a role, which the dereference needs.
        return static_cast<int>(*a.specialUse) < static_cast<int>(*b.specialUse);
    });
    // "Work" and "work" have equal keys and keep the order in which they came in.
    std::stable_sort(rest.begin(), rest.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    std::vector<Mailbox> result = std::move(top);
    result.reserve(result.size() + rest.size());
    for (Keyed& keyed : rest) result.push_back(std::move(keyed.mailbox));
    return result;
}

std::string Mailbox::decodedPath() const { return ModifiedUTF7::decode(path); }

// Decodes first and splits afterwards: "Entw&APw-rfe/2024" with delimiter "/" gives "Entwürfe" and
// "2024". An empty delimiter is treated like an absent one, because split() can't take it. At
// least one component comes back, even for an empty path.
std::vector<std::string> Mailbox::components() const {
    std::string decoded = decodedPath();
    if (delimiter && !delimiter->empty()) return split(decoded, *delimiter);
    return {std::move(decoded)};
}

std::string Mailbox::displayName() const {
    // Goes by the role, not the path: an "INBOX" whose attributes gave it another role shows its
    // own name.
    if (specialUse == SpecialUse::inbox) return "Inbox";
    // A name from the server may hold line breaks and other controls; shown, they break the line.
    return replacingControlCharacters(components().back());
}

std::int64_t Mailbox::depth() const {
    const std::size_t count = components().size();
    return count == 0 ? 0 : static_cast<std::int64_t>(count) - 1;
}

// A mailbox without attributes is selectable.
bool Mailbox::isSelectable() const {
    return std::none_of(attributes.begin(), attributes.end(), [](const std::string& attribute) {
        const std::string lower = text::lowercased(attribute);
        return lower == "\\noselect" || lower == "\\nonexistent";
    });
}

void JsonCodec<Mailbox>::write(const JsonWriter& out, const Mailbox& value) {
    out.object()
        .set("path", value.path)
        .set("delimiter", value.delimiter)
        .set("attributes", value.attributes)
        .set("specialUse", value.specialUse)
        .set("unreadCount", value.unreadCount)
        .set("totalCount", value.totalCount);
}

// The role is read as stored and not derived again: one found by folder name depended on the whole
// list, so a single mailbox couldn't restore it.
JsonResult<Mailbox> JsonCodec<Mailbox>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    Mailbox value;
    o.required("path", value.path)
        .optional("delimiter", value.delimiter)
        .required("attributes", value.attributes)
        .optional("specialUse", value.specialUse)
        .required("unreadCount", value.unreadCount)
        .required("totalCount", value.totalCount);
    return o.result(std::move(value));
}

}  // namespace corvane

// Covers the same fields as operator==, counts included, so a mailbox used as a hash key must not
// have its counts updated in place.
std::size_t std::hash<corvane::Mailbox>::operator()(const corvane::Mailbox& value) const noexcept {
    std::size_t seed = std::hash<std::string>{}(value.path);
    auto mix = [&seed](std::size_t h) { corvane::hashCombine(seed, h); };
    mix(value.delimiter ? std::hash<std::string>{}(*value.delimiter) + 1 : 0);
    // The number of attributes goes in first, to mark where this variable-length part ends and the
    // role begins.
    mix(value.attributes.size());
    for (const std::string& attribute : value.attributes) mix(std::hash<std::string>{}(attribute));
    mix(value.specialUse ? std::hash<corvane::SpecialUse>{}(*value.specialUse) + 1 : 0);
    mix(std::hash<std::int64_t>{}(value.unreadCount));
    mix(std::hash<std::int64_t>{}(value.totalCount));
    return seed;
}
