/*
 * Decides which mail tools an AI app may see and call, and keeps the user's choices behind that. A
 * call passes only if the server is on, the app is allowed, the tool is known and switched on, and
 * the app holds the tool's scope. Tool switches are shared by every app, while scopes belong to
 * one client record, so granting a scope also switches on its tools. Apps are matched by identity
 * for real decisions; a client known only by its own info can be recorded but is refused.
 * excludedAccounts is saved and hashed here but plays no part in these decisions.
 */
#include "MCP/MCPAccessPolicy.h"

#include <algorithm>
#include <utility>

#include "MCP/MCPTools.h"
#include "Support/HashCombine.h"
#include "Support/LinuxWording.h"
#include "Support/Text.h"

namespace corvane {

namespace {
using Kind = MCPAccessPolicy::Decision::Kind;

// Any access other than read counts as write, and so falls on the side that is off until switched
// on.
bool isReadTool(const MCPToolDefinition& tool) { return tool.access == MCPToolAccess::read; }

// Each set holds only the exceptions to a default: read tools are on unless listed, write tools
// off unless listed. With both sets empty, every read tool is on and every write tool off.
bool isSwitchedOn(const MCPAccessPolicy& policy, const MCPToolDefinition& tool) {
    return isReadTool(tool) ? !policy.disabledReadTools.contains(tool.name)
                            : policy.enabledWriteTools.contains(tool.name);
}

// Gives the first match, or null. The pointer leads into the vector, so adding or erasing a record
// can leave it dangling; use it before changing the list.
MCPClientRecord* findByKey(std::vector<MCPClientRecord>& clients, std::string_view key) {
    const auto found = std::ranges::find(clients, key, &MCPClientRecord::key);
    return found == clients.end() ? nullptr : &*found;
}

const MCPClientRecord* findByKey(const std::vector<MCPClientRecord>& clients, std::string_view key) {
    const auto found = std::ranges::find(clients, key, &MCPClientRecord::key);
    return found == clients.end() ? nullptr : &*found;
}

// The first record bound to an identity with this key (const or not, as the list is).
template <class Records>
auto findByIdentity(Records& clients, const MCPClientIdentity& identity) -> decltype(&clients.front()) {
    // Unidentified clients never match, whatever key they carry, so they can't pick up the
    // permissions of a stored record.
    if (identity.trust == MCPClientIdentity::Trust::unidentified) return nullptr;
    // Records made from client info alone have no identity and are passed over, even when their
    // own key is equal.
    const auto found = std::ranges::find_if(
        clients, [&](const MCPClientRecord& r) { return r.identity && r.identity->key == identity.key; });
    return found == clients.end() ? nullptr : &*found;
}

// The transparent comparator lets the sets be searched with a string_view without building a
// string. Duplicates in the list collapse into one entry.
template <class T>
std::set<T, std::less<>> toSet(const std::vector<T>& values) {
    return std::set<T, std::less<>>(values.begin(), values.end());
}
}  // namespace

std::string MCPAccessPolicy::Decision::message() const {
    switch (kind) {
        case Kind::allowed:
            return {};
        case Kind::serverOff:
            return LinuxWording::localized("Mail for AI apps is turned off in Corvane ▸ Settings ▸ AI.");
        case Kind::clientNotAllowed:
            return LinuxWording::localized(
                "This app isn't allowed to use Corvane. It can be allowed in Corvane ▸ Settings ▸ AI.");
        case Kind::toolOff:
            return LinuxWording::localized("This tool is turned off in Corvane ▸ Settings ▸ AI.");
        case Kind::unknownTool:
            return "Unknown tool.";
        // Neither decision() overload below returns this kind or rateLimited; only their wording
        // is kept here.
        case Kind::locked:
            return LinuxWording::localized(
                "Corvane is locked. Ask the person to unlock Corvane on their Mac.");
        case Kind::rateLimited:
            return "Too many requests. Try again in " + std::to_string(retryAfter) + " seconds.";
        case Kind::scopeNotGranted: {
            // Lowercased because the title stands in the middle of a sentence. A decision that
            // carries no scope is worded as the metadata one.
            const std::string title = text::lowercased(scope.value_or(MCPScope::readMetadata).title());
            return LinuxWording::localized("This app doesn't have permission to “" + title +
                                           "”. The person can grant it in Corvane ▸ Settings ▸ AI.");
        }
    }
    // Reached only if kind holds a value outside the enumeration.
    return {};
}

const MCPClientRecord* MCPAccessPolicy::record(const MCPClientIdentity& identity) const {
    return findByIdentity(clients, identity);
}

// Unknown means there is no record to go by; denied means there is one with its allowed flag off,
// set by a refusal or by the kill switch.
MCPAccessPolicy::ClientStatus MCPAccessPolicy::status(const MCPClientIdentity& identity) const {
    const MCPClientRecord* found = record(identity);
    if (found == nullptr) return ClientStatus::unknown;
    return found->allowed ? ClientStatus::allowed : ClientStatus::denied;
}

std::set<MCPScope> MCPAccessPolicy::grantedScopes(const MCPClientIdentity& identity) const {
    const MCPClientRecord* found = record(identity);
    // A refused record can still hold scopes, since deny() leaves them in place, so the flag must
    // be tested before they are handed out.
    if (found == nullptr || !found->allowed) return {};
    return found->scopes;
}

// The first failing test names the reason, so the order matters: an app that isn't allowed hears
// that whatever tool name it sends, and a tool that is off is reported as off even when its scope
// is missing too.
MCPAccessPolicy::Decision MCPAccessPolicy::decision(std::string_view tool, const MCPClientIdentity& client,
                                                    const std::optional<std::set<MCPScope>>& granted) const {
    if (!isEnabled) return Decision::of(Kind::serverOff);
    std::set<MCPScope> scopes;
    // Scopes passed in replace the stored record entirely, and the client's status isn't looked
    // at. An empty set is still a given set: it grants nothing, and a known, switched-on tool then
    // ends in scopeNotGranted.
    if (granted) {
        scopes = *granted;
    } else {
        if (status(client) != ClientStatus::allowed) return Decision::of(Kind::clientNotAllowed);
        scopes = grantedScopes(client);
    }
    const MCPToolDefinition* definition = MCPTools::definition(tool);
    if (definition == nullptr) return Decision::of(Kind::unknownTool);
    const std::optional<MCPScope> needed = MCPScope::forTool(tool);
    // A tool that has a definition but no scope can't be granted to anyone, so it is answered as
    // unknown.
    if (!needed) return Decision::of(Kind::unknownTool);
    if (!isSwitchedOn(*this, *definition)) return Decision::of(Kind::toolOff);
    if (scopes.contains(*needed)) return Decision::allowed();
    return Decision::scopeNotGranted(*needed);
}

std::vector<MCPToolDefinition> MCPAccessPolicy::visibleTools(
    const MCPClientIdentity& client, const std::optional<std::set<MCPScope>>& granted) const {
    if (!isEnabled) return {};
    // No separate status test is needed: grantedScopes() is empty for a client that is unknown or
    // denied, so nothing passes the loop. The tests match those of decision(), which keeps the
    // list in step with what a call would be allowed.
    const std::set<MCPScope> scopes = granted ? *granted : grantedScopes(client);
    std::vector<MCPToolDefinition> visible;
    for (const MCPToolDefinition& tool : MCPTools::all()) {
        const std::optional<MCPScope> needed = MCPScope::forTool(tool.name);
        if (needed && isSwitchedOn(*this, tool) && scopes.contains(*needed)) visible.push_back(tool);
    }
    return visible;
}

// Looks at the tool's own switch only, not at isEnabled or at any client; an unknown name is off.
bool MCPAccessPolicy::isToolEnabled(std::string_view tool) const {
    const MCPToolDefinition* definition = MCPTools::definition(tool);
    return definition != nullptr && isSwitchedOn(*this, *definition);
}

std::vector<MCPToolDefinition> MCPAccessPolicy::enabledTools() const {
    std::vector<MCPToolDefinition> enabled;
    // Unlike visibleTools(), this keeps tools without a scope and works while the server is off.
    for (const MCPToolDefinition& tool : MCPTools::all())
        if (isSwitchedOn(*this, tool)) enabled.push_back(tool);
    return enabled;
}

MCPAccessPolicy::ClientStatus MCPAccessPolicy::status(const MCPClientInfo& info) const {
    const MCPClientRecord* found = findByKey(clients, info.key());
    if (found == nullptr) return ClientStatus::unknown;
    return found->allowed ? ClientStatus::allowed : ClientStatus::denied;
}

// Client info is never enough to call a tool: the answer is a refusal even when status(info) says
// allowed.
MCPAccessPolicy::Decision MCPAccessPolicy::decision(std::string_view, const MCPClientInfo&) const {
    if (!isEnabled) return Decision::of(Kind::serverOff);
    return Decision::of(Kind::clientNotAllowed);
}

void MCPAccessPolicy::allow(const MCPClientIdentity& identity, const std::set<MCPScope>& scopes,
                            const std::optional<std::string>& reportedName, Date at) {
    // Runs before the identity test, so an unidentified client's approval switches the tools on
    // too. It leaves no record, so its scopes count only when passed to decision() as `granted`.
    for (const MCPScope scope : scopes) enableTools(scope);
    if (identity.trust == MCPClientIdentity::Trust::unidentified) return;
    if (MCPClientRecord* found = findByIdentity(clients, identity)) {
        found->allowed = true;
        // Replaces the earlier grant instead of adding to it: a client that held A and B and is
        // now allowed B keeps only B. Tools switched on for A stay on.
        found->scopes = scopes;
        found->displayName = identity.displayName;
        found->identity = identity;
        found->reportedName = reportedName;
        found->lastSeen = at;
        return;
    }
    // Drops a record with the same key that the identity search passed over, such as one made from
    // client info. Left in place it would come first in the list, and findByKey() would return it
    // instead of the new one.
    std::erase_if(clients, [&](const MCPClientRecord& r) { return r.key == identity.key; });
    clients.push_back(
        MCPClientRecord{identity.key, identity.displayName, true, at, at, identity, scopes, reportedName});
}

void MCPAccessPolicy::deny(const MCPClientIdentity& identity, const std::optional<std::string>& reportedName,
                           Date at) {
    if (identity.trust == MCPClientIdentity::Trust::unidentified) return;
    if (MCPClientRecord* found = findByIdentity(clients, identity)) {
        // Only the flag takes the access away; the scopes stay on the record but no longer count.
        found->allowed = false;
        found->reportedName = reportedName;
        found->lastSeen = at;
        return;
    }
    // Recording the refusal makes the status denied from now on instead of unknown.
    clients.push_back(
        MCPClientRecord{identity.key, identity.displayName, false, at, at, identity, {}, reportedName});
}

void MCPAccessPolicy::noteSeen(const MCPClientIdentity& identity,
                               const std::optional<std::string>& reportedName, Date at) {
    const auto found = std::ranges::find_if(
        clients, [&](const MCPClientRecord& r) { return r.identity && r.identity->key == identity.key; });
    // Being seen never creates a record.
    if (found == clients.end()) return;
    found->lastSeen = at;
    // A missing name clears the one stored earlier.
    found->reportedName = reportedName;
}

void MCPAccessPolicy::noteSeen(const MCPClientInfo& info, Date at) {
    if (MCPClientRecord* found = findByKey(clients, info.key())) found->lastSeen = at;
}

void MCPAccessPolicy::setDecision(const MCPClientInfo& info, bool allowed, Date at) {
    // The key may belong to a record that has an identity; changing its flag then also changes
    // what decision() answers for that identity.
    if (MCPClientRecord* found = findByKey(clients, info.key())) {
        found->allowed = allowed;
        found->displayName = info.displayName();
        found->lastSeen = at;
        // Fills in the default only when there is nothing to keep, so scopes chosen earlier
        // survive a refusal followed by an approval.
        if (allowed && found->scopes.empty()) found->scopes = MCPScope::defaultGrant();
        return;
    }
    // With no identity the record is invisible to the identity search, so it shows a choice but
    // opens no tool.
    clients.push_back(MCPClientRecord{
        info.key(), info.displayName(), allowed, at, at, std::nullopt, MCPScope::defaultGrant(), {}});
}

// The allowed flag isn't touched: a denied client can be given scopes, but they have no effect
// until it is allowed.
void MCPAccessPolicy::setScope(MCPScope scope, bool granted, std::string_view clientKey) {
    MCPClientRecord* found = findByKey(clients, clientKey);
    if (found == nullptr) return;
    if (granted) {
        found->scopes.insert(scope);
        enableTools(scope);
    } else {
        // The tool switches stay as they are, because other clients holding this scope depend on
        // them.
        found->scopes.erase(scope);
    }
}

void MCPAccessPolicy::enableTools(MCPScope scope) {
    for (const MCPToolDefinition& tool : MCPTools::all()) {
        // A tool without a scope compares unequal to every scope and is skipped.
        if (MCPScope::forTool(tool.name) != scope) continue;
        if (isReadTool(tool)) {
            if (const auto found = disabledReadTools.find(tool.name); found != disabledReadTools.end())
                disabledReadTools.erase(found);
        } else {
            enabledWriteTools.insert(tool.name);
        }
    }
}

// Turning a tool on removes a read tool from its set but adds a write tool to the other, and
// turning it off does the reverse. Unknown names are ignored, so none enter the sets this way.
void MCPAccessPolicy::setTool(std::string_view tool, bool enabled) {
    const MCPToolDefinition* definition = MCPTools::definition(tool);
    if (definition == nullptr) return;
    if (isReadTool(*definition)) {
        if (enabled) {
            // Found first and erased by iterator, since the lookup accepts a string_view where
            // erasing by key would want a string.
            if (const auto found = disabledReadTools.find(tool); found != disabledReadTools.end())
                disabledReadTools.erase(found);
        } else {
            disabledReadTools.insert(definition->name);
        }
    } else if (enabled) {
        enabledWriteTools.insert(definition->name);
    } else if (const auto found = enabledWriteTools.find(tool); found != enabledWriteTools.end()) {
        enabledWriteTools.erase(found);
    }
}

void MCPAccessPolicy::removeClient(std::string_view key) {
    // The client goes back to unknown, not denied, and the tools switched on for it stay on.
    std::erase_if(clients, [&](const MCPClientRecord& r) { return r.key == key; });
}

// Clearing each client's flag as well means that switching the server back on restores nobody;
// every app has to be allowed again. Scopes and tool switches are kept.
void MCPAccessPolicy::engageKillSwitch(Date at) {
    isEnabled = false;
    killSwitchEngagedAt = at;
    for (MCPClientRecord& r : clients) r.allowed = false;
}

// The sets are written in their sorted order, so equal sets give equal arrays. The key names must
// match those in read() below.
void JsonCodec<MCPAccessPolicy>::write(const JsonWriter& out, const MCPAccessPolicy& policy) {
    out.object()
        .set("isEnabled", policy.isEnabled)
        .set("enabledWriteTools",
             std::vector<std::string>(policy.enabledWriteTools.begin(), policy.enabledWriteTools.end()))
        .set("disabledReadTools",
             std::vector<std::string>(policy.disabledReadTools.begin(), policy.disabledReadTools.end()))
        .set("excludedAccounts",
             std::vector<Uuid>(policy.excludedAccounts.begin(), policy.excludedAccounts.end()))
        .set("clients", policy.clients)
        .set("killSwitchEngagedAt", policy.killSwitchEngagedAt);
}

JsonResult<MCPAccessPolicy> JsonCodec<MCPAccessPolicy>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    MCPAccessPolicy policy;
    std::vector<std::string> enabledWrite;
    std::vector<std::string> disabledRead;
    std::vector<Uuid> excluded;
    // All keys but the kill switch time must be present, so a new required key would turn away
    // policies saved before it.
    o.required("isEnabled", policy.isEnabled)
        .required("enabledWriteTools", enabledWrite)
        .required("disabledReadTools", disabledRead)
        .required("excludedAccounts", excluded)
        .required("clients", policy.clients)
        .optional("killSwitchEngagedAt", policy.killSwitchEngagedAt);
    // Names that match no tool are kept as read; they have no effect, as switches are only looked
    // up for defined tools.
    policy.enabledWriteTools = toSet(enabledWrite);
    policy.disabledReadTools = toSet(disabledRead);
    policy.excludedAccounts = std::set<Uuid>(excluded.begin(), excluded.end());
    return o.result(std::move(policy));
}

}  // namespace corvane

std::size_t std::hash<corvane::MCPAccessPolicy>::operator()(
    const corvane::MCPAccessPolicy& policy) const noexcept {
    const std::hash<std::string> text;
    std::size_t seed = policy.isEnabled ? 1 : 0;
    for (const std::string& name : policy.enabledWriteTools) corvane::hashCombine(seed, text(name));
    // Marks where one set ends, so moving a name to the other set changes what is mixed in:
    // enabled {a} feeds a, 0x57, 0x52, while disabled {a} feeds 0x57, a, 0x52.
    corvane::hashCombine(seed, 0x57);
    for (const std::string& name : policy.disabledReadTools) corvane::hashCombine(seed, text(name));
    corvane::hashCombine(seed, 0x52);
    for (const corvane::Uuid& id : policy.excludedAccounts)
        corvane::hashCombine(seed, std::hash<corvane::Uuid>{}(id));
    // Client order counts here, while the sets above are walked sorted whatever order they were
    // filled in.
    for (const corvane::MCPClientRecord& r : policy.clients)
        corvane::hashCombine(seed, std::hash<corvane::MCPClientRecord>{}(r));
    if (policy.killSwitchEngagedAt)
        corvane::hashCombine(seed,
                             std::hash<long long>{}(policy.killSwitchEngagedAt->time_since_epoch().count()));
    return seed;
}
