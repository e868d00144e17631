/*
 * Keeps a bounded, newest-first list of activity entries and exports it as tab-separated text. The
 * order comes from where entries are put: the constructor sorts by date once, and insert() then
 * adds at the front. Lookups and filters walk the list from newest to oldest, so a repeated id
 * resolves to its newest position.
 */
#include "MCP/MCPActivityLog.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace corvane {

namespace {
void appendField(std::string& out, std::string_view field) {
    for (const char c : field) out += c == '\t' ? ' ' : c;
}
}  // namespace

MCPActivityLog::MCPActivityLog(std::vector<MCPActivityEntry> entries) : entries_(std::move(entries)) {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const MCPActivityEntry& a, const MCPActivityEntry& b) { return a.date > b.date; });
    // Cutting the tail drops the oldest entries only because the sort has already run.
    if (entries_.size() > maxEntries) entries_.resize(maxEntries);
}

void MCPActivityLog::insert(MCPActivityEntry entry) {
    // Dates are not compared here, so an entry with an earlier date still becomes the first one.
    entries_.insert(entries_.begin(), std::move(entry));
    if (entries_.size() > maxEntries) entries_.resize(maxEntries);
}

void MCPActivityLog::markUndone(const Uuid& id) {
    const auto found = std::ranges::find(entries_, id, &MCPActivityEntry::id);
    // Moving the outcome away from done also makes canUndo() false, so the same change is not
    // offered for undo again.
    if (found != entries_.end()) found->outcome = MCPActivityEntry::Outcome::undone;
}

const MCPActivityEntry* MCPActivityLog::entry(const Uuid& id) const {
    const auto found = std::ranges::find(entries_, id, &MCPActivityEntry::id);
    // Points into the vector: a later insert() or removeAll() invalidates it.
    return found == entries_.end() ? nullptr : &*found;
}

std::vector<MCPActivityEntry> MCPActivityLog::changes() const {
    std::vector<MCPActivityEntry> out;
    std::ranges::copy_if(entries_, std::back_inserter(out), [](const MCPActivityEntry& e) {
        return e.outcome != MCPActivityEntry::Outcome::read;
    });
    return out;
}

std::vector<MCPActivityEntry> MCPActivityLog::refusals() const {
    std::vector<MCPActivityEntry> out;
    std::ranges::copy_if(entries_, std::back_inserter(out), [](const MCPActivityEntry& e) {
        return e.outcome == MCPActivityEntry::Outcome::denied;
    });
    return out;
}

std::string MCPActivityLog::tsvExport() const {
    // The seven column names must stay in the order in which the loop appends the fields.
    std::string out = "date\tapp\tidentity\ttool\tscope\toutcome\tsummary";
    for (const MCPActivityEntry& e : entries_) {
        out += '\n';
        appendField(out, iso8601::format(e.date));
        out += '\t';
        appendField(out, e.client);
        out += '\t';
        appendField(out, e.clientKey ? std::string_view(*e.clientKey) : "-");
        out += '\t';
        appendField(out, e.tool);
        out += '\t';
        appendField(out, e.scope ? e.scope->rawValue() : "-");
        out += '\t';
        appendField(out, outcomeWord(e.outcome));
        out += '\t';
        appendField(out, e.summary);
    }
    return out;
}

void JsonCodec<MCPActivityLog>::write(const JsonWriter& out, const MCPActivityLog& log) {
    out.object().set("entries", log.entries_);
}

JsonResult<MCPActivityLog> JsonCodec<MCPActivityLog>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    MCPActivityLog log;
    // Fills the list directly, past the constructor. A file with 700 entries therefore keeps 700
    // until the next insert(), which cuts the 701 to 500.
    o.required("entries", log.entries_);
    return o.result(std::move(log));
}

}  // namespace corvane
