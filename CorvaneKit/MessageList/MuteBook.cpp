/*
 * Keeps mutes in two linked maps: the entries by mute id, and an index from each Message-ID key to
 * the id of the one mute that answers for it. Lookups turn a message into its keys and probe the
 * index; changes go through store() and release(), which keep both maps in step. Several entries
 * may hold the same key, but the index names just one of them. Only the entries and the schema
 * version are written out, and reading rebuilds the index by storing the entries again.
 */
#include "MessageList/MuteBook.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "Accounts/SnoozeBook.h"
#include "Support/HashCombine.h"

namespace corvane {

MuteBook::MuteBook(const std::vector<MuteEntry>& list) {
    // Storing one by one makes the list order count: a later entry replaces an earlier one with
    // its id and takes over any key they share.
    for (const MuteEntry& entry : list) store(entry);
}

// The order matters, as firstHit() stops at the first match: the message's own ID, then
// In-Reply-To, then References. Identifiers without a key are skipped, and repeated ones stay in
// the list.
std::vector<std::string> MuteBook::keys(const MessageSummary& message) {
    std::vector<std::string> out;
    auto add = [&out](std::string_view identifier) {
        if (auto key = SnoozeBook::keyFor(identifier)) out.push_back(std::move(*key));
    };
    if (message.messageID) add(*message.messageID);
    if (message.inReplyTo) add(*message.inReplyTo);
    if (message.references)
        for (const std::string_view reference : *message.references) add(reference);
    return out;
}

// The pointer leads into index_, so it must be used or copied before that index entry is erased or
// reassigned.
const std::string* MuteBook::firstHit(const MessageSummary& message) const {
    if (index_.empty()) return nullptr;
    for (const std::string& key : keys(message))
        if (const auto found = index_.find(key); found != index_.end()) return &found->second;
    return nullptr;
}

std::optional<std::string> MuteBook::muteID(const MessageSummary& message) const {
    if (const std::string* id = firstHit(message)) return *id;
    return std::nullopt;
}

bool MuteBook::isMuted(const MessageThread& thread) const {
    if (index_.empty()) return false;
    return std::any_of(thread.messages.begin(), thread.messages.end(),
                       [this](const MessageSummary& message) { return firstHit(message) != nullptr; });
}

std::vector<MuteEntry> MuteBook::sortedEntries() const {
    std::vector<MuteEntry> sorted;
    sorted.reserve(entries_.size());
    for (const auto& [id, entry] : entries_) sorted.push_back(entry);
    // UTF-8 byte order is code point order.
    std::sort(sorted.begin(), sorted.end(), [](const MuteEntry& a, const MuteEntry& b) {
        // Ids are unique among the entries, so this tie-break leaves no two equal and the order is
        // fully determined.
        if (a.muted != b.muted) return a.muted > b.muted;
        return a.id() > b.id();
    });
    return sorted;
}

// Extends the mute that already covers some message of the thread, the first one met, or else
// starts a new one. Returns false, changing nothing, when no message yields a key.
bool MuteBook::mute(const MessageThread& thread, Date at) {
    std::set<std::string> all;
    std::optional<std::string> id;
    for (const MessageSummary& message : thread.messages) {
        if (!id)
            if (const std::string* hit = firstHit(message)) id = *hit;
        for (std::string& key : keys(message)) all.insert(std::move(key));
    }
    if (all.empty()) return false;
    // The set is sorted, so a new mute is named by its smallest key: from b@x and a@x it takes
    // a@x, whatever the order of the messages.
    if (!id) id = *all.begin();

    const auto existing = entries_.find(*id);
    // An entry already under this id keeps its subject and date; `at` serves only a new one.
    MuteEntry entry = existing != entries_.end() ? existing->second : MuteEntry(*id, thread.subject(), at, {});
    entry.messageIDs.merge(all);
    store(entry);
    return true;
}

// Messages are taken in the order given and each addition counts at once. With a muted, b replying
// to a and then c replying only to b are both absorbed; were c met before b, this call would pass
// over it.
bool MuteBook::absorb(const std::vector<MessageSummary>& messages) {
    bool changed = false;
    for (const MessageSummary& message : messages) {
        const std::string* id = firstHit(message);
        if (!id) continue;
        const auto existing = entries_.find(*id);
        if (existing == entries_.end()) continue;
        // Only the message's own Message-ID: its References are whatever the sender wrote, and
        // taking them would let any sender mute other conversations by naming them.
        auto own = SnoozeBook::keyFor(message.messageID);
        if (!own || existing->second.messageIDs.contains(*own)) continue;
        // A full mute still covers messages that name one of its keys, but takes in no further
        // keys here.
        if (existing->second.messageIDs.size() >= maxKeysPerMute) continue;
        // Edited as a copy because store() compares the new entry with the one still held in
        // entries_.
        MuteEntry entry = existing->second;
        entry.messageIDs.insert(std::move(*own));
        store(entry);
        changed = true;
    }
    return changed;
}

void MuteBook::replace(const MuteEntry& entry) { store(entry); }

bool MuteBook::unmute(std::string_view id) {
    const auto found = entries_.find(std::string(id));
    if (found == entries_.end()) return false;
    // Moved out first because release() needs the id and keys after the erase. The erase must come
    // before release(), which searches the remaining entries for another holder and would
    // otherwise hand the keys back to this mute.
    const MuteEntry removed = std::move(found->second);
    entries_.erase(found);
    release(removed.id(), removed.messageIDs);
    return true;
}

bool MuteBook::unmute(const MessageThread& thread) {
    // Ids are copied out before anything is removed, since unmute() alters the index that
    // firstHit() points into. Each mute found goes as a whole, including keys it gathered from
    // other conversations.
    std::set<std::string> ids;
    for (const MessageSummary& message : thread.messages)
        if (const std::string* id = firstHit(message)) ids.insert(*id);
    bool removed = false;
    for (const std::string& id : ids) removed |= unmute(std::string_view(id));
    return removed;
}

std::pair<std::vector<MessageSummary>, std::vector<MessageSummary>> MuteBook::partition(
    const std::vector<MessageSummary>& messages) const {
    std::pair<std::vector<MessageSummary>, std::vector<MessageSummary>> split;
    if (index_.empty()) {  // built from the entries
        split.second = messages;
        return split;
    }
    for (const MessageSummary& message : messages)
        (firstHit(message) ? split.first : split.second).push_back(message);
    return split;
}

// Replacing keys {a, b} by {b, c} drops a, which release() erases or hands to another holder, and
// points b and c at this entry. The difference must be taken before the old entry is overwritten,
// and release() must run after it, so that it no longer finds the dropped keys here.
void MuteBook::store(const MuteEntry& entry) {
    // Keys of a replaced entry that the new one lacks must not keep pointing at it.
    std::set<std::string> dropped;
    if (const auto replaced = entries_.find(entry.id()); replaced != entries_.end())
        std::set_difference(replaced->second.messageIDs.begin(), replaced->second.messageIDs.end(),
                            entry.messageIDs.begin(), entry.messageIDs.end(), std::inserter(dropped, dropped.end()));
    entries_.insert_or_assign(entry.id(), entry);
    if (!dropped.empty()) release(entry.id(), dropped);
    // The latest store wins: a key that another mute also holds now points here, while the other
    // entry keeps it in its own set.
    for (const std::string& key : entry.messageIDs) index_[key] = entry.id();
}

// Expects entries_ to be already without these keys under `id`.
void MuteBook::release(const std::string& id, const std::set<std::string>& keys) {
    // A key this mute took over from another one goes back to a mute that still holds it, so
    // that mute keeps covering its messages; no key is left pointing at a mute that lacks it.
    std::set<std::string> orphans;
    for (const std::string& key : keys) {
        const auto pointer = index_.find(key);
        // A key that has since been taken over by another mute is left alone.
        if (pointer == index_.end() || pointer->second != id) continue;
        index_.erase(pointer);
        orphans.insert(key);
    }
    if (orphans.empty()) return;
    // If several mutes hold an orphaned key, the last one visited gets it.
    for (const auto& [otherID, other] : entries_)
        for (const std::string& key : other.messageIDs)
            if (orphans.contains(key)) index_[key] = otherID;
}

void JsonCodec<MuteBook>::write(const JsonWriter& out, const MuteBook& value) {
    out.object().set("entries", value.entries()).set("schemaVersion", value.schemaVersion());
}

JsonResult<MuteBook> JsonCodec<MuteBook>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    // These defaults stand when a field is absent: version 1 and an empty book.
    std::int64_t version = 1;
    std::map<std::string, MuteEntry> read;
    o.ifPresent("schemaVersion", version).ifPresent("entries", read);
    std::vector<MuteEntry> entries;
    entries.reserve(read.size());
    // The names in the stored object are dropped; the constructor files each entry under its own
    // id().
    for (auto& [name, entry] : read) entries.push_back(std::move(entry));
    MuteBook book(entries);
    book.schemaVersion_ = version;
    return o.result(std::move(book));
}

}  // namespace corvane

// Two books with the same entries can still point a shared key at different mutes, depending on
// the order of storing, so the index is hashed as well.
std::size_t std::hash<corvane::MuteBook>::operator()(const corvane::MuteBook& value) const noexcept {
    std::size_t seed = std::hash<std::int64_t>{}(value.schemaVersion());
    for (const auto& [id, entry] : value.entries()) corvane::hashCombine(seed, std::hash<corvane::MuteEntry>{}(entry));
    // The index has no order: its pairs are summed.
    std::size_t index = value.index().size();
    for (const auto& [key, id] : value.index())
        index += corvane::hashCombined(std::hash<std::string>{}(key), std::hash<std::string>{}(id));
    corvane::hashCombine(seed, index);
    return seed;
}
