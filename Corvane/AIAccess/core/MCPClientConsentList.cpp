/*
 * Builds the list of remembered apps from the host's policy and live connections, and applies the
 * person's changes to it. Reading goes from the policy's records, sorted, to one row each. Each
 * change takes a copy of the policy, edits the copy and hands it to the host's updatePolicy, which
 * saves it and tells the observers, so a change shows up when rows is called again.
 */
#include "AIAccess/core/MCPClientConsentList.h"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "AIAccess/core/MCPGrantRules.h"
#include "AIAccess/core/MCPHost.h"
#include "Support/Text.h"

namespace corvane {

namespace {

bool isConnected(const MCPHost& host, const std::string& key) {
    return std::ranges::any_of(host.liveClients(), [&key](const auto& live) {
        return text::lowercased(text::trimWhitespaceAndNewlines(live.second.name)) == key;
    });
}

// Equal apart from letter case.
bool sameIgnoringCase(std::string_view a, std::string_view b) { return text::lowercased(a) == text::lowercased(b); }

}  // namespace

// Tries the units from largest to smallest and takes the first that fits, cutting off the fraction
// towards zero. A date 90,000 seconds ago is over one day, so -90000 / 86400 = -1.04 becomes -1
// day, worded "yesterday" in English.
std::string MCPClientConsentList::relativeWords(Date date, Date now) {
    const double seconds = std::chrono::duration<double>(date - now).count();
    const double magnitude = std::fabs(seconds);
    const struct {
        double size;
        URelativeDateTimeUnit unit;
    } units[] = {{365.0 * 86400, UDAT_REL_UNIT_YEAR}, {30.0 * 86400, UDAT_REL_UNIT_MONTH},
                 {7.0 * 86400, UDAT_REL_UNIT_WEEK},   {86400, UDAT_REL_UNIT_DAY},
                 {3600, UDAT_REL_UNIT_HOUR},          {60, UDAT_REL_UNIT_MINUTE}};
    // Under a minute no unit fits and the amount stays in seconds; a negative amount lies in the
    // past.
    double amount = std::trunc(seconds);
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const auto& candidate : units) {
        if (magnitude >= candidate.size) {
            amount = std::trunc(seconds / candidate.size);
            unit = candidate.unit;
            break;
        }
    }
    // ICU reports failure through this status instead of throwing; if either step fails, the
    // result is an empty string.
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(icu::Locale::getDefault(), nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString words;
    if (U_SUCCESS(status)) formatter.format(amount, unit, words, status);
    std::string out;
    if (U_SUCCESS(status)) words.toUTF8String(out);
    return out;
}

std::vector<MCPClientConsentList::Row> MCPClientConsentList::rows(Date now) const {
    std::vector<const MCPClientRecord*> records;
    // Sorting pointers avoids copying the records; they hold only while the policy they point into
    // is not replaced.
    for (const auto& record : host_.policy().clients) records.push_back(&record);
    // The stable sort keeps apps with equal lastSeen in the policy's order, so rows do not swap
    // places between calls.
    std::ranges::stable_sort(records, [](const MCPClientRecord* a, const MCPClientRecord* b) { return a->lastSeen > b->lastSeen; });

    std::vector<Row> rows;
    for (const MCPClientRecord* record : records) {
        Row row;
        row.key = record->key;
        row.displayName = record->displayName;
        row.connected = isConnected(host_, record->key);
        row.nameOnly = record->isLegacy();
        row.allowed = record->allowed;
        row.hasSwitch = !row.nameOnly;
        // The order of these tests decides the wording: a name-only record says so even while
        // connected, and a connected app reads "Connected" even if its switch is off.
        if (row.nameOnly)
            row.status = nameOnlyStatus;
        else if (row.connected)
            row.status = "Connected";
        else if (record->allowed)
            row.status = "Last used " + relativeWords(record->lastSeen, now);
        else
            row.status = "Not allowed";
        // A record without an identity leaves the trust, path and scope details empty.
        if (record->identity) {
            const MCPClientIdentity& identity = *record->identity;
            row.unsignedBadge = identity.trust == MCPClientIdentity::Trust::pathOnly;
            row.trust = identity.trustDescription();
            row.path = identity.scriptPath && !identity.scriptPath->empty() ? *identity.scriptPath : identity.executablePath;
            if (record->reportedName && !sameIgnoringCase(*record->reportedName, record->displayName))
                row.callsItself = "Calls itself \u201c" + *record->reportedName + "\u201d";
            // Scopes the app does not hold are listed too, with granted false, so that they can be
            // switched on.
            for (const MCPScope scope : MCPScope::allCases())
                row.scopes.push_back({scope, std::string(scope.title()), std::string(scope.detail()),
                                      record->scopes.contains(scope), record->allowed});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void MCPClientConsentList::setAllowed(const std::string& key, bool allowed) {
    auto policy = host_.policy();
    const auto found = std::ranges::find(policy.clients, key, &MCPClientRecord::key);
    // An unknown key or a name-only record changes nothing, which matches the missing switch in
    // its row.
    if (found == policy.clients.end() || found->isLegacy()) return;
    policy.setDecision(MCPClientInfo{key, found->displayName, std::nullopt}, allowed, found->lastSeen);
    host_.updatePolicy(std::move(policy));
}

void MCPClientConsentList::setScope(const std::string& key, MCPScope scope, bool granted) {
    auto policy = host_.policy();
    // The session scopes are passed along so that tools in use by a connection with a temporary
    // grant keep their switches.
    MCPGrantRules::setScope(policy, scope, granted, key, host_.sessionScopes());
    host_.updatePolicy(std::move(policy));
}

void MCPClientConsentList::forget(const std::string& key) {
    auto policy = host_.policy();
    policy.removeClient(key);
    host_.updatePolicy(std::move(policy));
}

}  // namespace corvane
