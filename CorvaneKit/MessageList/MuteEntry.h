#pragma once
// One muted conversation: the id chosen when it was first muted and every message key known to
// belong to it (the set only grows, as replies are absorbed).
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "Support/Date.h"
#include "Support/Json.h"

namespace corvane {

class MuteEntry {
public:
    MuteEntry(std::string id, std::string subject, Date muted, std::set<std::string> messageIDs)
        : muted(muted), messageIDs(std::move(messageIDs)), id_(std::move(id)), subject_(std::move(subject)) {}

    // One of the conversation's message keys, chosen when it was first muted.
    const std::string& id() const { return id_; }
    // The conversation's subject when it was first muted.
    const std::string& subject() const { return subject_; }

    Date muted;                         // when it was first muted
    std::set<std::string> messageIDs;  // every message key known for the conversation

    friend bool operator==(const MuteEntry&, const MuteEntry&) = default;

private:
    std::string id_;
    std::string subject_;
};

// {"id", "messageIDs": [text, ...], "muted", "subject"}, all four required.
template <>
struct JsonCodec<MuteEntry> {
    static void write(const JsonWriter& out, const MuteEntry& value);
    static JsonResult<MuteEntry> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MuteEntry> {
    std::size_t operator()(const corvane::MuteEntry& value) const noexcept;
};
