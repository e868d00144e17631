/*
 * Turns a queued item into the message to submit, checks its recipients, and carries it to JSON,
 * back from it and into a hash. The address fields stay text in the item and are parsed anew by
 * the methods that need addresses. Reading is strict about the fields but lenient about the
 * status: an unreadable one becomes a failed state instead of losing the item. The hash helpers at
 * the end pick an overload by type, so optionals, lists and plain values can nest.
 */
#include "Accounts/OutboxItem.h"

#include <chrono>
#include <utility>

#include "Support/HashCombine.h"

namespace corvane {

// The texts and lists are taken by value and moved into place, so a caller that passes temporaries
// pays for no deep copy. The fields without a parameter keep their absent defaults and have to be
// set afterwards.
OutboxItem::OutboxItem(Uuid id, Uuid accountID, std::string to, std::string cc, std::string bcc,
                       std::string subject, std::string body, std::optional<std::string> inReplyTo,
                       std::vector<std::string> references, std::string messageID,
                       std::vector<OutgoingAttachment> attachments, std::optional<std::string> replyMailbox,
                       std::optional<std::uint32_t> replyUID, bool archiveOriginal, bool savedAsDraft,
                       std::optional<std::int64_t> followUpDays, Date created, Date sendAt, bool isScheduled,
                       Status status, std::int64_t attempts)
    : id(id),
      accountID(accountID),
      to(std::move(to)),
      cc(std::move(cc)),
      bcc(std::move(bcc)),
      subject(std::move(subject)),
      body(std::move(body)),
      inReplyTo(std::move(inReplyTo)),
      references(std::move(references)),
      messageID(std::move(messageID)),
      attachments(std::move(attachments)),
      replyMailbox(std::move(replyMailbox)),
      replyUID(replyUID),
      archiveOriginal(archiveOriginal),
      savedAsDraft(savedAsDraft),
      followUpDays(followUpDays),
      created(created),
      sendAt(sendAt),
      isScheduled(isScheduled),
      status(std::move(status)),
      attempts(attempts) {}

std::optional<ComposeFormat> OutboxItem::composeFormat() const {
    if (!format) return std::nullopt;
    return ComposeFormat::fromRawValue(*format);
}

// Gathers the three typed lists only. envelopeBcc is not part of the result, so validationError()
// neither counts nor checks those addresses.
std::vector<MailAddress> OutboxItem::recipients() const {
    std::vector<MailAddress> all = MailAddress::parseList(to);
    for (const std::string* list : {&cc, &bcc}) {
        std::vector<MailAddress> more = MailAddress::parseList(*list);
        // more is discarded after each pass, so its addresses are moved out rather than copied.
        all.insert(all.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return all;
}

std::optional<std::string> OutboxItem::validationError() const {
    const std::vector<MailAddress> all = recipients();
    if (all.empty()) return std::string("Add at least one recipient.");
    // Goes through the addresses in to, cc, bcc order and stops at the first bad one, so the user
    // sees one problem at a time.
    for (const MailAddress& address : all)
        if (!MailAddress::looksValid(address.email))
            return "\u201C" + address.email + "\u201D doesn't look like an email address.";
    return std::nullopt;
}

OutgoingMessage OutboxItem::outgoingMessage(const MailAddress& from, Date date) const {
    OutgoingMessage message;
    // A chosen identity wins over the account's address that the caller passes in.
    message.from = fromAddress ? *fromAddress : from;
    // The lists are parsed separately here instead of through recipients(), because the message
    // keeps To, Cc and Bcc apart.
    message.to = MailAddress::parseList(to);
    message.cc = MailAddress::parseList(cc);
    message.bcc = MailAddress::parseList(bcc);
    message.subject = subject;
    message.body = body;
    message.inReplyTo = inReplyTo;
    message.references = references;
    // The date is the caller's moment of sending, not created or sendAt, while the message ID
    // below comes from the item and so is the same on a retry.
    message.date = date;
    message.messageID = messageID;
    message.attachments = attachments;
    message.htmlBody = htmlBody;
    // The message has plain lists here, so an absent list and an empty one come out the same.
    message.replyTo = replyTo.value_or(std::vector<MailAddress>{});
    message.envelopeBcc = envelopeBcc.value_or(std::vector<MailAddress>{});
    return message;
}

void JsonCodec<OutboxItem::Status>::write(const JsonWriter& out, const OutboxItem::Status& status) {
    if (std::holds_alternative<OutboxItem::Scheduled>(status)) {
        out.oneOf("scheduled");
    } else if (const auto* sending = std::get_if<OutboxItem::Sending>(&status)) {
        auto payload = out.oneOf("sending");
        // The mark is written only when set: a claim by the helper gives
        // {"sending":{"helper":true}}, one by the app stays {"sending":{}}.
        if (sending->byHelper) payload.set("helper", true);
    } else {
        // Takes whatever the branches above left over to be Failed. std::get throws for another
        // alternative, so a state added to the variant needs its own branch before this one.
        out.oneOf("failed").set("_0", std::get<OutboxItem::Failed>(status).reason);
    }
}

JsonResult<OutboxItem::Status> JsonCodec<OutboxItem::Status>::read(const JsonReader& in) {
    auto found = in.oneOf({"scheduled", "sending", "failed"});
    if (!found) return std::unexpected(std::move(found.error()));
    // The index is the position in the list of names given to oneOf, so that list and the case
    // numbers must change together.
    switch (found->index) {
        case 0:
            return OutboxItem::Status{OutboxItem::Scheduled{}};
        case 1: {
            // A mark that doesn't read leaves the claim to the app, as before the mark existed.
            OutboxItem::Sending sending;
            found->payload.ifPresent("helper", sending.byHelper);
            return OutboxItem::Status{sending};
        }
        default:
            break;
    }
    OutboxItem::Failed failed;
    found->payload.required("_0", failed.reason);
    // A missing reason is noted by the payload reader and becomes the error of this result, so a
    // failed state without a reason doesn't read as a status.
    return found->payload.result(OutboxItem::Status{std::move(failed)});
}

void JsonCodec<OutboxItem>::write(const JsonWriter& out, const OutboxItem& item) {
    out.object()
        .set("id", item.id)
        .set("accountID", item.accountID)
        .set("to", item.to)
        .set("cc", item.cc)
        .set("bcc", item.bcc)
        .set("subject", item.subject)
        .set("body", item.body)
        .set("inReplyTo", item.inReplyTo)
        .set("references", item.references)
        .set("messageID", item.messageID)
        .set("attachments", item.attachments)
        .set("replyMailbox", item.replyMailbox)
        .set("replyUID", item.replyUID)
        .set("archiveOriginal", item.archiveOriginal)
        .set("savedAsDraft", item.savedAsDraft)
        .set("followUpDays", item.followUpDays)
        .set("created", item.created)
        .set("sendAt", item.sendAt)
        .set("isScheduled", item.isScheduled)
        .set("status", item.status)
        .set("attempts", item.attempts)
        .set("retryNote", item.retryNote)
        .set("htmlBody", item.htmlBody)
        .set("fromAddress", item.fromAddress)
        .set("replyTo", item.replyTo)
        .set("envelopeBcc", item.envelopeBcc)
        .set("format", item.format)
        .set("composeSource", item.composeSource);
}

// Works in three stages: the plain fields, then the status by its own rules, then the two dates,
// whose defaults depend on what was read.
JsonResult<OutboxItem> JsonCodec<OutboxItem>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    OutboxItem item;
    // Held as optionals first so that a missing date can be told from a stored one when the
    // defaults are chosen below.
    std::optional<Date> created;
    std::optional<Date> sendAt;
    object.required("id", item.id)
        .required("accountID", item.accountID)
        .ifPresent("to", item.to)
        .ifPresent("cc", item.cc)
        .ifPresent("bcc", item.bcc)
        .ifPresent("subject", item.subject)
        .ifPresent("body", item.body)
        .optional("inReplyTo", item.inReplyTo)
        .ifPresent("references", item.references)
        .required("messageID", item.messageID)
        .ifPresent("attachments", item.attachments)
        .optional("replyMailbox", item.replyMailbox)
        .optional("replyUID", item.replyUID)
        .ifPresent("archiveOriginal", item.archiveOriginal)
        .ifPresent("savedAsDraft", item.savedAsDraft)
        .optional("followUpDays", item.followUpDays)
        .optional("created", created)
        .optional("sendAt", sendAt)
        .ifPresent("isScheduled", item.isScheduled)
        .ifPresent("attempts", item.attempts)
        .optional("retryNote", item.retryNote)
        .optional("htmlBody", item.htmlBody)
        .optional("fromAddress", item.fromAddress)
        .optional("replyTo", item.replyTo)
        .optional("envelopeBcc", item.envelopeBcc)
        .optional("format", item.format)
        .optional("composeSource", item.composeSource);
    // Leaves before the status is looked at: a bad field makes the whole item unreadable, and the
    // leniency below applies to the status alone.
    if (!object.ok()) return object.result(std::move(item));

    // Lenient: an unreadable status (null included) is the one sign of a newer writer, and such an
    // item must stay visible rather than vanish or go out on its own.
    if (const std::optional<JsonReader> status = in.member("status")) {
        auto read = status->read<OutboxItem::Status>();
        item.status =
            read ? std::move(*read)
                 : OutboxItem::Status{OutboxItem::Failed{std::string(OutboxItem::kNewerVersionReason)}};
    }
    // created has to be settled before sendAt, which falls back to it. An item with neither date
    // gets the moment of reading for both, while one with only created is due at that time.
    item.created = created.value_or(corvane::currentDate());
    item.sendAt = sendAt.value_or(item.created);
    return item;
}

}  // namespace corvane

namespace {

// Declared first so that each overload sees the others.
template <class T>
std::size_t hashOf(const T& value);
template <class T>
std::size_t hashOf(const std::optional<T>& value);
template <class T>
std::size_t hashOf(const std::vector<T>& values);
std::size_t hashOf(corvane::Date date);
std::size_t hashOf(const corvane::OutboxItem::Status& status);

// The fallback for types without an overload of their own; T needs a std::hash specialization.
// Optionals and vectors go to the more specialized templates, dates and statuses to the plain
// functions.
template <class T>
std::size_t hashOf(const T& value) {
    return std::hash<T>{}(value);
}

template <class T>
std::size_t hashOf(const std::optional<T>& value) {
    // An absent value gives 0; a present one is combined with 1, so that a value whose own hash is
    // 0, such as a false or zero field may have, isn't simply taken for absent.
    return value ? corvane::hashCombined(1, hashOf(*value)) : 0;
}

// Starts from the length and folds in the elements one by one. An optional list of addresses
// passes through the optional overload, then this one, then the fallback for each address.
template <class T>
std::size_t hashOf(const std::vector<T>& values) {
    std::size_t seed = values.size();
    for (const T& value : values) corvane::hashCombine(seed, hashOf(value));
    return seed;
}

std::size_t hashOf(corvane::Date date) {
    return std::hash<corvane::Date::rep>{}(date.time_since_epoch().count());
}

// The index is 0 for Scheduled, 1 for Sending and 2 for Failed, and Failed adds its reason.
// byHelper is not mixed in: two sending states that differ only there share a hash, and equality
// tells them apart.
std::size_t hashOf(const corvane::OutboxItem::Status& status) {
    const std::size_t seed = status.index();
    if (const auto* failed = std::get_if<corvane::OutboxItem::Failed>(&status))
        return corvane::hashCombined(seed, hashOf(failed->reason));
    return seed;
}

}  // namespace

// Takes in the mutable state too, such as status, attempts and retryNote. An item used as a key in
// an unordered container must therefore not change while it is stored there, or it can no longer
// be found.
std::size_t std::hash<corvane::OutboxItem>::operator()(const corvane::OutboxItem& item) const noexcept {
    using corvane::hashCombine;
    std::size_t seed = hashOf(item.id);
    hashCombine(seed, hashOf(item.accountID));
    hashCombine(seed, hashOf(item.to));
    hashCombine(seed, hashOf(item.cc));
    hashCombine(seed, hashOf(item.bcc));
    hashCombine(seed, hashOf(item.subject));
    hashCombine(seed, hashOf(item.body));
    hashCombine(seed, hashOf(item.inReplyTo));
    hashCombine(seed, hashOf(item.references));
    hashCombine(seed, hashOf(item.messageID));
    hashCombine(seed, hashOf(item.attachments));
    hashCombine(seed, hashOf(item.replyMailbox));
    hashCombine(seed, hashOf(item.replyUID));
    hashCombine(seed, hashOf(item.archiveOriginal));
    hashCombine(seed, hashOf(item.savedAsDraft));
    hashCombine(seed, hashOf(item.followUpDays));
    hashCombine(seed, hashOf(item.created));
    hashCombine(seed, hashOf(item.sendAt));
    hashCombine(seed, hashOf(item.isScheduled));
    hashCombine(seed, hashOf(item.status));
    hashCombine(seed, hashOf(item.attempts));
    hashCombine(seed, hashOf(item.htmlBody));
    hashCombine(seed, hashOf(item.fromAddress));
    hashCombine(seed, hashOf(item.replyTo));
    hashCombine(seed, hashOf(item.envelopeBcc));
    hashCombine(seed, hashOf(item.format));
    hashCombine(seed, hashOf(item.composeSource));
    hashCombine(seed, hashOf(item.retryNote));
    return seed;
}
