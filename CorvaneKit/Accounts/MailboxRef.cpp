/*
 * Builds the fixed references of the virtual lists and carries references to JSON, back from it
 * and into hash tables. The virtual ones are function-local statics, built on first call and
 * handed out by const reference, so callers share one object instead of building the path again.
 */
#include "Accounts/MailboxRef.h"

#include "Support/HashCombine.h"

namespace corvane {

namespace {
MailboxRef virtualRef(std::string_view name) {
    // The count-and-character constructor makes a string of one U+001F; the name follows directly,
    // so "Outbox" gives a path of seven bytes.
    std::string path(1, '\x1F');
    path += name;
    return MailboxRef{MailboxRef::virtualAccountID(), std::move(path)};
}
}  // namespace

const Uuid& MailboxRef::virtualAccountID() {
    static const Uuid nil;
    return nil;
}

const MailboxRef& MailboxRef::allInboxes() {
    static const MailboxRef ref = virtualRef("AllInboxes");
    return ref;
}

const MailboxRef& MailboxRef::screener() {
    static const MailboxRef ref = virtualRef("Screener");
    return ref;
}

const MailboxRef& MailboxRef::blocked() {
    static const MailboxRef ref = virtualRef("Blocked");
    return ref;
}

const MailboxRef& MailboxRef::outbox() {
    static const MailboxRef ref = virtualRef("Outbox");
    return ref;
}

void JsonCodec<MailboxRef>::write(const JsonWriter& out, const MailboxRef& value) {
    out.object().set("accountID", value.accountID).set("path", value.path);
}

JsonResult<MailboxRef> JsonCodec<MailboxRef>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    MailboxRef value;
    o.required("accountID", value.accountID).required("path", value.path);
    return o.result(std::move(value));
}

}  // namespace corvane

// Covers the two fields the defaulted equality compares, so equal references hash alike.
std::size_t std::hash<corvane::MailboxRef>::operator()(const corvane::MailboxRef& value) const noexcept {
    std::size_t seed = std::hash<corvane::Uuid>{}(value.accountID);
    corvane::hashCombine(seed, std::hash<std::string>{}(value.path));
    return seed;
}
