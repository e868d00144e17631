#include "Reading/core/NativeThreadRows.h"

#include <algorithm>

#include "MIME/ParsedMessage.h"
#include "Reading/core/ReaderThreadState.h"

namespace corvane {

bool NativeThreadRows::isLive(const std::string& id) const {
    return std::find(live_.begin(), live_.end(), id) != live_.end();
}

void NativeThreadRows::makeLive(const std::string& id) {
    std::erase(live_, id);
    live_.insert(live_.begin(), id);
    if (live_.size() > liveLimit) live_.resize(liveLimit);
}

void NativeThreadRows::syncLive(const std::vector<std::string>& threadIDs, const std::set<std::string>& expanded) {
    std::erase_if(live_, [&](const std::string& id) { return !expanded.contains(id); });
    for (auto it = threadIDs.rbegin(); it != threadIDs.rend() && live_.size() < liveLimit; ++it)
        if (expanded.contains(*it) && !isLive(*it)) live_.push_back(*it);
}

void NativeThreadRows::toggle(ReaderThreadState& state, const std::string& id, bool allHeld) {
    if (!allHeld) return state.toggleExpanded(id);
    if (state.isExpanded(id))
        state.collapseAll();
    else
        state.expandAll();
}

std::optional<std::size_t> NativeThreadRows::scrollTarget(const std::vector<OpenMessage>& thread) {
    if (thread.empty()) return std::nullopt;
    const auto unread = std::find_if(thread.begin(), thread.end(), [](const OpenMessage& m) { return !m.summary.isSeen(); });
    return unread == thread.end() ? thread.size() - 1 : std::size_t(unread - thread.begin());
}

NativeThreadRows::Row NativeThreadRows::row(const OpenMessage& message) {
    Row out;
    const auto& from = message.parsed ? message.parsed->from : message.summary.from;
    if (from.empty()) {
        out.sender = "(no sender)";
    } else {
        const auto& first = from.front();
        out.sender = first.shownName();
        out.senderEmail = first.email;
    }
    out.date = message.parsed && message.parsed->date ? *message.parsed->date : message.summary.date;
    out.unread = !message.summary.isSeen();
    out.starred = message.summary.isFlagged();
    return out;
}

std::string NativeThreadRows::accessibleLabel(const Row& row, const std::string& fullDate, const std::string& snippet) {
    std::string out;
    for (const auto& part : {row.sender, fullDate, snippet, std::string(row.unread ? "unread" : ""),
                             std::string(row.starred ? "starred" : "")}) {
        if (part.empty()) continue;
        if (!out.empty()) out += ", ";
        out += part;
    }
    return out;
}

NativeThreadRows::Body NativeThreadRows::body(const OpenMessage& message, std::optional<bool> isHTML, bool live,
                                              bool hasDocument) {
    if (message.error) return Body::error;
    if (!isHTML) return Body::loading;
    if (*isHTML) return live && hasDocument ? Body::formatted : Body::stripped;
    return Body::plain;
}

}  // namespace corvane
