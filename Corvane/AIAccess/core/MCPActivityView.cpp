/*
 * Turns the activity log into display rows. Each entry first passes the filter test, then gets its
 * symbol and alarm flag from its outcome, and its detail line is built from whichever parts exist.
 * Rows come out in the log's own order, and nothing is kept between calls.
 */
#include "AIAccess/core/MCPActivityView.h"

namespace corvane {

namespace {

struct OutcomeLook {
    const char* symbol;
    bool alarming;
};

OutcomeLook lookOf(MCPActivityEntry::Outcome outcome) {
    using O = MCPActivityEntry::Outcome;
    switch (outcome) {
    case O::read: return {"eye", false};
    case O::done: return {"checkmark.circle", false};
    case O::denied: return {"hand.raised", true};
    case O::failed: return {"exclamationmark.triangle", true};
    case O::cancelled: return {"xmark.circle", false};
    case O::undone: return {"arrow.uturn.backward.circle", false};
    }
    // Reached only for a value that no case names; it is then drawn like a read.
    return {"eye", false};
}

bool shownIn(const MCPActivityEntry& entry, MCPActivityView::Filter filter) {
    using O = MCPActivityEntry::Outcome;
    switch (filter) {
    // Denied, failed, cancelled and undone entries count as changes too; only reads are left out.
    case MCPActivityView::Filter::changes: return entry.outcome != O::read;
    case MCPActivityView::Filter::refusals: return entry.outcome == O::denied;
    case MCPActivityView::Filter::all: return true;
    }
    return true;
}

}  // namespace

std::string_view MCPActivityView::filterTitle(Filter filter) {
    switch (filter) {
    case Filter::changes: return "Changes";
    case Filter::refusals: return "Refusals";
    case Filter::all: return "Everything";
    }
    return "Everything";
}

std::vector<MCPActivityView::Row> MCPActivityView::rows(const MCPActivityLog& log, Filter filter,
                                                       const std::function<std::string(Date)>& formatDate) {
    std::vector<Row> rows;
    for (const auto& entry : log.entries()) {
        if (!shownIn(entry, filter)) continue;
        const OutcomeLook look = lookOf(entry.outcome);
        std::string detail = entry.client;
        // Empty parts add no separator, so a client "Notes" without a scope, trusted by path only
        // and dated "3 May" reads "Notes · unsigned · 3 May".
        const auto add = [&detail](std::string_view part) {
            if (part.empty()) return;
            if (!detail.empty()) detail += " \u00B7 ";
            detail += part;
        };
        if (entry.scope) add(entry.scope->title());
        // These words are the ones the host writes into the entry; another trust word, or none,
        // adds nothing to the line.
        if (entry.clientTrust == "pathOnly") add("unsigned");
        if (entry.clientTrust == "unidentified") add("unidentified");
        add(formatDate(entry.date));
        rows.push_back(Row{entry.id, look.symbol, look.alarming, std::string(outcomeWord(entry.outcome)), entry.summary,
                           entry.outcome == MCPActivityEntry::Outcome::undone, detail, entry.clientKey.value_or(""),
                           entry.canUndo(), entry.outcome == MCPActivityEntry::Outcome::undone});
    }
    return rows;
}

}  // namespace corvane
