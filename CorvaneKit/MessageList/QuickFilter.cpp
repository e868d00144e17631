/*
 * Decides which conversations a quick filter shows and how many each filter would show. Both apply
 * and counts rest on the test of a single message, which a conversation passes as soon as one of
 * its messages does. The filter's text form serves storage and JSON, with the two differing in how
 * they treat unknown text.
 */
#include "MessageList/QuickFilter.h"

#include <algorithm>
#include <array>
#include <string>

namespace corvane {

namespace {

// fromRawValue, allCases and counts all go through this table, so a new case missing here could be
// written but not read back, and would get no count.
constexpr std::array<QuickFilter, 5> kQuickFilterCases{QuickFilter::all, QuickFilter::unread, QuickFilter::flagged,
                                            QuickFilter::attachments, QuickFilter::vips};

}  // namespace

// These texts are the stored form: after changing one, a value saved earlier falls back to all in
// fromStoredValue and fails in the JSON reader.
std::string_view QuickFilter::rawValue() const {
    switch (value_) {
        case all: return "all";
        case unread: return "unread";
        case flagged: return "flagged";
        case attachments: return "attachments";
        case vips: return "vips";
    }
    return "all";
}

std::optional<QuickFilter> QuickFilter::fromRawValue(std::string_view text) {
    for (const QuickFilter filter : kQuickFilterCases)
        if (filter.rawValue() == text) return filter;
    return std::nullopt;
}

// Lenient where the JSON reader is strict: absent or unknown text gives all instead of an error.
QuickFilter QuickFilter::fromStoredValue(std::optional<std::string_view> text) {
    if (!text) return all;
    return fromRawValue(*text).value_or(all);
}

std::span<const QuickFilter> QuickFilter::allCases() { return kQuickFilterCases; }

std::string_view QuickFilter::title() const {
    switch (value_) {
        case all: return "All";
        case unread: return "Unread";
        case flagged: return "Flagged";
        case attachments: return "Attachments";
        case vips: return "VIPs";
    }
    return "All";
}

std::string_view QuickFilter::symbolName() const {
    switch (value_) {
        case all: return "tray.full";
        case unread: return "envelope.badge";
        case flagged: return "flag";
        case attachments: return "paperclip";
        case vips: return "star";
    }
    return "tray.full";
}

bool QuickFilter::matches(const MessageSummary& message, const VIPList& list) const {
    switch (value_) {
        case all: return true;
        case unread: return !message.isSeen();
        case flagged: return message.isFlagged();
        case attachments: return message.hasAttachments;
        case vips: return list.matches(message);
    }
    return true;
}

// A conversation without messages matches no filter here, not even all; apply and counts handle
// all themselves and include it.
bool QuickFilter::matches(const MessageThread& thread, const VIPList& list) const {
    return std::any_of(thread.messages.begin(), thread.messages.end(),
                       [&](const MessageSummary& message) { return matches(message, list); });
}

std::vector<MessageThread> QuickFilter::apply(const std::vector<MessageThread>& threads, const VIPList& list,
                                              std::optional<std::string_view> keeping) const {
    if (value_ == all) return threads;
    std::vector<MessageThread> kept;
    // A conversation containing the message named by `keeping` stays although it fails the filter:
    // under unread, one whose messages have all been seen remains listed while it is named. Input
    // order is kept.
    for (const MessageThread& thread : threads)
        if (matches(thread, list) || (keeping && thread.contains(*keeping))) kept.push_back(thread);
    return kept;
}

// Every filter gets an entry, even when its count is 0. The counts overlap: a conversation with an
// unread, flagged message adds 1 to all, unread and flagged alike, so they don't sum to the number
// of conversations.
std::map<QuickFilter, std::size_t> QuickFilter::counts(const std::vector<MessageThread>& threads, const VIPList& list) {
    std::map<QuickFilter, std::size_t> counts;
    for (const QuickFilter filter : kQuickFilterCases) {
        if (filter == all) {
            counts.emplace(filter, threads.size());
            continue;
        }
        counts.emplace(filter, static_cast<std::size_t>(std::count_if(
                                   threads.begin(), threads.end(),
                                   [&](const MessageThread& thread) { return filter.matches(thread, list); })));
    }
    return counts;
}

void JsonCodec<QuickFilter>::write(const JsonWriter& out, QuickFilter value) { out.string(value.rawValue()); }

JsonResult<QuickFilter> JsonCodec<QuickFilter>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto filter = QuickFilter::fromRawValue(*text)) return *filter;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
