#pragma once
// The queue of outgoing mail that the app and the background helper share, and the operations
// that move items through it. Pure: nothing here reads or writes the file, sends or reads the
// clock; every time is passed in. The caller saves after each change that must survive, and only
// the holder of the outbox owner lock claims items and writes the file (see OutboxStore).
//
// Outbox order: by sendAt, then created, a stable sort. Only upsert, reschedule and schedule
// sort; everything else keeps the order it finds, and reading the file does not sort.
// Operations by id act on the first item with it (remove: on every one); an unknown id changes
// nothing.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/OutboxItem.h"
#include "Accounts/PersistedFile.h"
#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct Outbox {
    // The reasons given to items still `sending` when the outbox changes hands: the app claimed
    // them, or the background helper did.
    static constexpr std::string_view kInterruptedReason =
        "Corvane quit while this was sending. It may or may not have gone out; check Sent before retrying.";
    static constexpr std::string_view kHelperInterruptedReason =
        "Corvane's background helper quit while this was sending. It may or may not have gone out; check Sent "
        "before retrying.";

    std::vector<OutboxItem> items;

    // Replaces every item with the new item's id by the new item, then sorts.
    void upsert(OutboxItem item);
    // Removes and returns the first item with the id when it is scheduled or failed; an item
    // being sent stays (its send goes on) and nothing is returned.
    std::optional<OutboxItem> takeBack(const Uuid& id);
    // Marks every due item (scheduled, sendAt at or before now) sending with one more attempt and
    // returns copies as claimed, in outbox order. With a test, only due items it accepts (asked
    // in their state before the claim) are claimed; `claim` is the sending state they get (the
    // background helper's claims say so).
    std::vector<OutboxItem> claimDue(Date now);
    std::vector<OutboxItem> claimDue(Date now, const std::function<bool(const OutboxItem&)>& where,
                                     OutboxItem::Sending claim = {});
    // Removes every item with the id, whatever its status.
    void remove(const Uuid& id);
    // Failed with the reason, retry note cleared; sendAt and attempts kept.
    void markFailed(const Uuid& id, std::string reason);
    // Scheduled at the time with the note (absent clears it), then sorted; attempts and
    // isScheduled kept.
    void reschedule(const Uuid& id, Date at, std::optional<std::string> retryNote);
    // Scheduled at the time, attempts 0, no note; not sorted. An item being sent is left alone:
    // resetting it would let a second sender claim a message that may be going out.
    void resetForRetry(const Uuid& id, Date at);
    // Unless the item is being sent: scheduled at the time by the user's choice (isScheduled),
    // attempts 0, no note; then sorted.
    void schedule(const Uuid& id, Date at);
    // Sets the retry note; an item that already has it is left as it is.
    void setRetryNote(const Uuid& id, std::optional<std::string> note);
    // Every item still sending becomes failed with kInterruptedReason, or kHelperInterruptedReason
    // for the helper's claims (note, sendAt and attempts kept). For whoever has just taken the
    // owner lock (OutboxStore::failInterruptedSends).
    void failInterruptedSends();

    // Copies of the due items, in outbox order; changes nothing.
    std::vector<OutboxItem> dueItems(Date now) const;
    // The earliest sendAt of the scheduled items; items sending or failed do not count.
    std::optional<Date> nextSendDate() const;
    // Copies of the items the user chose a time for or that are not waiting (sending, failed).
    std::vector<OutboxItem> heldItems() const;

    friend bool operator==(const Outbox&, const Outbox&) = default;
};

// {"items": [...]}; "items" required. Strict: any unreadable item fails the whole value.
template <>
struct JsonCodec<Outbox> {
    static void write(const JsonWriter& out, const Outbox& outbox);
    static JsonResult<Outbox> read(const JsonReader& in);
};

// How the outbox file is read: items that do not read are stepped over. Some read: a partial
// read (the store keeps a copy of the file); none read: the failure "No readable outbox items".
template <>
struct PersistedFile::TolerantJsonCodec<Outbox> {
    static PersistedFile::DecodeResult<Outbox> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::Outbox> {
    std::size_t operator()(const corvane::Outbox& outbox) const noexcept;
};
