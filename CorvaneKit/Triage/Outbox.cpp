/*
 * Items wait in one vector, and their status decides which operations touch them: claimDue turns
 * waiting items into sending ones, and markFailed, reschedule or remove settles them afterwards.
 * Lookups go by id through firstWith. The vector may be out of order, because some changes do not
 * sort, so the searches for due items and for the next date look at every item. The JSON readers
 * at the end differ in how they treat damaged items: one is strict, the other keeps what it can.
 */
#include "Triage/Outbox.h"

#include <algorithm>
#include <utility>

#include "Support/HashCombine.h"

namespace corvane {

namespace {

void sortByDue(std::vector<OutboxItem>& items) {
    // Items equal in both times keep their relative places, so sorting again does not shuffle
    // them.
    std::stable_sort(items.begin(), items.end(), [](const OutboxItem& a, const OutboxItem& b) {
        if (a.sendAt != b.sendAt) return a.sendAt < b.sendAt;
        return a.created < b.created;
    });
}

// The pointer leads into the vector, so it must not be used after anything that sorts, adds or
// erases. The callers here sort last for that reason.
OutboxItem* firstWith(std::vector<OutboxItem>& items, const Uuid& id) {
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const OutboxItem& item) { return item.id == id; });
    return found == items.end() ? nullptr : &*found;
}

bool isDue(const OutboxItem& item, Date now) { return item.isWaiting() && item.sendAt <= now; }

}  // namespace

void Outbox::upsert(OutboxItem item) {
    // The id belongs to this function's own copy of the item, so it stays intact while remove
    // shifts the list.
    remove(item.id);
    items.push_back(std::move(item));
    sortByDue(items);
}

std::optional<OutboxItem> Outbox::takeBack(const Uuid& id) {
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const OutboxItem& item) { return item.id == id; });
    if (found == items.end() || found->isSending()) return std::nullopt;
    // Moved out before the erase, which would destroy the item.
    OutboxItem taken = std::move(*found);
    items.erase(found);
    return taken;
}

std::vector<OutboxItem> Outbox::claimDue(Date now) { return claimDue(now, {}); }

std::vector<OutboxItem> Outbox::claimDue(Date now, const std::function<bool(const OutboxItem&)>& where,
                                         OutboxItem::Sending claim) {
    std::vector<OutboxItem> claimed;
    for (OutboxItem& item : items) {
        // Passes over an item that isn't due instead of stopping there: after resetForRetry a due
        // item may stand behind a later one.
        if (!isDue(item, now)) continue;
        // An empty function counts as no test, which is how the one-argument overload claims
        // everything due.
        if (where && !where(item)) continue;
        item.status = claim;
        // Counted before the copy is made, so an item with 0 attempts is returned with 1, the same
        // as in the queue.
        ++item.attempts;
        claimed.push_back(item);
    }
    return claimed;
}

void Outbox::remove(const Uuid& id) {
    std::erase_if(items, [&](const OutboxItem& item) { return item.id == id; });
}

void Outbox::markFailed(const Uuid& id, std::string reason) {
    if (OutboxItem* item = firstWith(items, id)) {
        item->status = OutboxItem::Failed{std::move(reason)};
        item->retryNote.reset();
    }
}

void Outbox::reschedule(const Uuid& id, Date at, std::optional<std::string> retryNote) {
    OutboxItem* item = firstWith(items, id);
    if (!item) return;
    // There is no isSending check here, unlike in schedule and resetForRetry: this is how a
    // claimed item goes back to waiting, with its attempts still counted.
    item->status = OutboxItem::Scheduled{};
    item->sendAt = at;
    item->retryNote = std::move(retryNote);
    sortByDue(items);
}

void Outbox::resetForRetry(const Uuid& id, Date at) {
    OutboxItem* item = firstWith(items, id);
    if (!item || item->isSending()) return;
    item->status = OutboxItem::Scheduled{};
    item->sendAt = at;
    item->attempts = 0;
    item->retryNote.reset();
}

void Outbox::schedule(const Uuid& id, Date at) {
    OutboxItem* item = firstWith(items, id);
    if (!item || item->isSending()) return;
    item->status = OutboxItem::Scheduled{};
    item->sendAt = at;
    item->isScheduled = true;
    item->attempts = 0;
    item->retryNote.reset();
    sortByDue(items);
}

void Outbox::setRetryNote(const Uuid& id, std::optional<std::string> note) {
    OutboxItem* item = firstWith(items, id);
    if (item && item->retryNote != note) item->retryNote = std::move(note);
}

void Outbox::failInterruptedSends() {
    for (OutboxItem& item : items) {
        const auto* sending = std::get_if<OutboxItem::Sending>(&item.status);
        if (!sending) continue;
        // The new reason is built in full before the assignment replaces the status, which matters
        // because `sending` points into that status.
        item.status = OutboxItem::Failed{std::string(sending->byHelper ? kHelperInterruptedReason : kInterruptedReason)};
    }
}

std::vector<OutboxItem> Outbox::dueItems(Date now) const {
    std::vector<OutboxItem> due;
    for (const OutboxItem& item : items)
        if (isDue(item, now)) due.push_back(item);
    return due;
}

std::optional<Date> Outbox::nextSendDate() const {
    std::optional<Date> next;
    for (const OutboxItem& item : items)
        if (item.isWaiting() && (!next || item.sendAt < *next)) next = item.sendAt;
    return next;
}

std::vector<OutboxItem> Outbox::heldItems() const {
    std::vector<OutboxItem> held;
    // An ordinary item still waiting is left out; one with isScheduled set is included in every
    // status.
    for (const OutboxItem& item : items)
        if (item.isScheduled || !item.isWaiting()) held.push_back(item);
    return held;
}

void JsonCodec<Outbox>::write(const JsonWriter& out, const Outbox& outbox) {
    out.object().set("items", outbox.items);
}

JsonResult<Outbox> JsonCodec<Outbox>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    Outbox outbox;
    object.required("items", outbox.items);
    return object.result(std::move(outbox));
}

PersistedFile::DecodeResult<Outbox> PersistedFile::TolerantJsonCodec<Outbox>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    const std::optional<JsonReader> list = in.member("items");
    // An error the object reader already holds is reported before the missing key, so the caller
    // sees the first cause.
    if (!object.ok()) return std::unexpected(*object.firstError());
    if (!list) return std::unexpected(JsonError{"items", "missing required key"});
    // Asked only for its error: an "items" that is not an array fails here and is not mistaken for
    // a list without readable entries.
    if (auto size = list->arraySize(); !size) return std::unexpected(std::move(size.error()));

    auto entries = PersistedFile::readEntries<OutboxItem>(*list);
    if (entries) return Outbox{std::move(*entries)};
    // A partial read is passed on as an error that carries the readable items and the skipped
    // entries, so the caller can use the items and still know that the file was damaged.
    if (auto* partial =
            std::get_if<PersistedFile::PartialDecodeError<std::vector<OutboxItem>>>(&entries.error()))
        return std::unexpected(PersistedFile::PartialDecodeError<Outbox>{Outbox{std::move(partial->readable)},
                                                                         partial->skipped});
    return std::unexpected(JsonError{"", "No readable outbox items"});
}

}  // namespace corvane

std::size_t std::hash<corvane::Outbox>::operator()(const corvane::Outbox& outbox) const noexcept {
    // Starting from the count, an empty outbox hashes to 0.
    std::size_t seed = outbox.items.size();
    for (const corvane::OutboxItem& item : outbox.items)
        corvane::hashCombine(seed, std::hash<corvane::OutboxItem>{}(item));
    return seed;
}
