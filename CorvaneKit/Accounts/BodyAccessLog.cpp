/*
 * Remembers when each cached message body was last opened, and drops entries as bodies or accounts
 * go away. Entries are keyed by the text token of a BodyKey, so each method turns its keys into
 * tokens before touching the map. The map has no lock of its own; callers sharing a log between
 * threads must serialise changes.
 */
#include "Accounts/BodyAccessLog.h"

#include <map>
#include <unordered_set>

#include "Support/HashCombine.h"

namespace corvane {

void BodyAccessLog::record(const BodyKey& key, Date at) { opened.insert_or_assign(key.token(), at); }

std::optional<Date> BodyAccessLog::lastOpened(const BodyKey& key) const {
    // One buffer per thread: an eviction asks once per cached body.
    thread_local std::string token;
    // The buffer keeps the previous token, and appendToken() adds to it. The result must equal
    // key.token(), under which record() stored the entry.
    token.clear();
    key.appendToken(token);
    const auto found = opened.find(token);
    if (found == opened.end()) return std::nullopt;
    return found->second;
}

void BodyAccessLog::forget(const std::vector<BodyKey>& keys) {
    for (const BodyKey& key : keys) opened.erase(key.token());
}

void BodyAccessLog::forgetAccount(const Uuid& account) {
    // Relies on tokens starting with the account's text and this separator, which ends the match
    // exactly at the account part.
    const std::string prefix = account.string() + '\x1F';
    std::erase_if(opened, [&prefix](const auto& entry) { return entry.first.starts_with(prefix); });
}

void BodyAccessLog::retain(const std::unordered_set<BodyKey>& keys) {
    // Entries hold tokens, not keys, so the set is converted once and then tested per entry. An
    // empty set clears the log.
    std::unordered_set<std::string> tokens;
    tokens.reserve(keys.size());
    for (const BodyKey& key : keys) tokens.insert(key.token());
    std::erase_if(opened, [&tokens](const auto& entry) { return !tokens.contains(entry.first); });
}

void JsonCodec<BodyAccessLog>::write(const JsonWriter& out, const BodyAccessLog& value) {
    // Written in key order, as every book is.
    const JsonObjectWriter top = out.object();
    const JsonWriter member = top.member("opened");
    JsonObjectWriter opened = member.object();
    for (const auto& [token, date] : value.opened) opened.set(token, date);
}

JsonResult<BodyAccessLog> JsonCodec<BodyAccessLog>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    BodyAccessLog log;
    auto opened = object.required<std::map<std::string, Date>>("opened");
    if (opened) {
        log.opened.reserve(opened->size());
        for (auto& [token, date] : *opened) log.opened.emplace(token, date);
    }
    // A missing or malformed "opened" isn't returned above; the object reader reports it here.
    return object.result(std::move(log));
}

}  // namespace corvane

std::size_t std::hash<corvane::BodyAccessLog>::operator()(const corvane::BodyAccessLog& log) const noexcept {
    // The same whatever order the entries are kept in.
    std::size_t sum = log.opened.size();
    for (const auto& [token, date] : log.opened) {
        std::size_t entry = std::hash<std::string>{}(token);
        // Binds each date to its token, so swapping the dates of two bodies changes the hash.
        corvane::hashCombine(entry, std::hash<std::int64_t>{}(date.time_since_epoch().count()));
        // Addition gives the same total in any order, which matters because equal unordered maps
        // may iterate differently; unsigned overflow simply wraps.
        sum += entry;
    }
    return sum;
}
