/*
 * Holds the access policy, the activity log and the per-connection maps of clients, identities and
 * session grants, and uses them to decide on each admission and tool call. The listener's
 * callbacks and the connection delegates reach it through the main executor, so the maps are used
 * without locks. A connection is noted, admitted from a remembered decision or by asking the
 * person, then calls tools, and is forgotten when it closes. Policy changes are made on a copy and
 * go through updatePolicy, which saves, starts or stops the listener and tells the observers.
 */
#include "AIAccess/core/MCPHost.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <asio/post.hpp>

#include "AIAccess/core/MCPConnectionDelegate.h"
#include "AIAccess/core/MCPGrantRules.h"
#include "AIAccess/core/MCPPromptRequest.h"
#include "AIAccess/core/MCPPrompter.h"
#include "AIAccess/core/MCPSocketListener.h"
#include "AIAccess/core/MCPToolRunner.h"
#include "Accounts/LocalJSONStore.h"
#include "MCP/MCPTools.h"
#include "Support/Clock.h"
#include "Support/Text.h"

namespace corvane {

namespace {

using Outcome = MCPActivityEntry::Outcome;
using DecisionKind = MCPAccessPolicy::Decision::Kind;

std::string trustWord(MCPClientIdentity::Trust trust) {
    for (const auto& name : kMCPClientTrustNames)
        if (name.value == trust) return std::string(name.name);
    return "unidentified";
}

std::string toolTitle(std::string_view tool) {
    if (const auto* definition = MCPTools::definition(tool)) return definition->title;
    return std::string(tool);
}

std::string lowercasedName(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of non-ASCII text can be where char is signed.
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The digest of the identified program, from the identity's key ("exe:<sha256>:<path>", the
// launcher's for a launcher chain).
std::optional<std::string> programDigest(const MCPClientIdentity& identity) {
    constexpr std::string_view marker = "exe:";
    constexpr std::size_t length = 64;
    // The marker is searched for, not expected at the start, because a launcher's key has text
    // before it. For "exe:" at 0 the digest is characters 4 to 67, so a key shorter than 68 has
    // none.
    const auto at = identity.key.find(marker);
    if (at == std::string::npos || identity.key.size() < at + marker.size() + length) return std::nullopt;
    std::string digest = identity.key.substr(at + marker.size(), length);
    // Anything but lowercase hex gives no digest, so the prompt leaves the line out instead of
    // showing a doubtful value.
    if (digest.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
    return digest;
}

}  // namespace

struct MCPHost::Files {
    LocalJSONStore<MCPAccessPolicy> policy;
    LocalJSONStore<MCPActivityLog> activity;
};

// The host must be owned by a shared_ptr from the start, since weak_from_this and shared_from_this
// are used later.
std::shared_ptr<MCPHost> MCPHost::make(Ports ports) { return std::shared_ptr<MCPHost>(new MCPHost(std::move(ports))); }

MCPHost::MCPHost(Ports ports)
    : ports_(std::move(ports)),
      files_(std::make_unique<Files>(Files{
          LocalJSONStore<MCPAccessPolicy>(ports_.supportFolder / "mcp-access.json", ports_.files),
          LocalJSONStore<MCPActivityLog>(ports_.supportFolder / "mcp-activity.json", ports_.files)})),
      rateLimiter_(MCPRateLimiter::defaultLimits(), MCPRateLimiter::defaultPromptLimit) {
    // When a file cannot be loaded, the policy or log stays as it was default-constructed.
    if (auto loaded = files_->policy.load()) policy_ = std::move(*loaded);
    if (auto loaded = files_->activity.load()) activity_ = MCPActivityLog(loaded->entries());
}

MCPHost::~MCPHost() {
    if (listener_) listener_->stop();
}

void MCPHost::changed() const {
    for (const auto& observer : observers_) observer();
}

void MCPHost::savePolicy() const { files_->policy.saveAsync(policy_); }
void MCPHost::saveActivity() const { files_->activity.saveAsync(activity_); }

void MCPHost::startIfNeeded() {
    if (started_) return;
    started_ = true;
    syncListener();
}

// Brings the listener in line with policy_.isEnabled. It can be called repeatedly: a running
// listener is left alone, and switching off also drops the state of all connections.
void MCPHost::syncListener() {
    if (!policy_.isEnabled) {
        if (listener_) listener_->stop();
        listener_.reset();
        liveClients_.clear();
        liveIdentities_.clear();
        sessionGrants_.clear();
        listenerProblem_.reset();
        changed();
        return;
    }
    if (listener_) return;
    std::weak_ptr<MCPHost> weak = weak_from_this();
    const auto main = ports_.main;
    auto listener = MCPSocketListener::make(
        ports_.listener,
        MCPSocketListener::Options{
            .path = ports_.socketPath,
            .version = ports_.serverVersion,
            .makeDelegate =
                [weak, main](const Uuid& id, const MCPClientIdentity& identity) {
                    // The listener's callbacks hold the host weakly and touch it only in work
                    // posted to the main executor, so they neither keep it alive nor reach its
                    // maps from another thread. Work that arrives after the host is gone does
                    // nothing.
                    asio::post(main, [weak, id, identity] {
                        if (auto host = weak.lock()) host->noteConnection(id, identity);
                    });
                    return std::make_shared<MCPConnectionDelegate>(weak, main, id, identity);
                },
            .onClose =
                [weak, main](const Uuid& id) {
                    asio::post(main, [weak, id] {
                        if (auto host = weak.lock()) host->forgetConnection(id);
                    });
                },
            .isTrustedRelay = [check = ports_.isTrustedRelay](pid_t pid) { return check && check(pid); },
            .identify =
                [identify = ports_.identify](pid_t pid) {
                    // Without an identify port each app counts as unidentified, which still lets
                    // it ask for approval.
                    return identify ? identify(pid) : MCPClientIdentity::unidentified("No identification.");
                },
        });
    // After a failed start listener_ stays empty, so a later call tries again; the reason is kept
    // for display.
    if (auto started = listener->start(); !started) {
        listenerProblem_ = started.error().description();
    } else {
        listener_ = std::move(listener);
        listenerProblem_.reset();
    }
    changed();
}

void MCPHost::updatePolicy(MCPAccessPolicy policy) {
    // An unchanged policy is neither saved nor announced, so observers are not woken for nothing.
    if (policy == policy_) return;
    // Turning access back on clears the time of the last kill switch.
    if (policy.isEnabled && !policy_.isEnabled) policy.killSwitchEngagedAt.reset();
    const bool switched = policy.isEnabled != policy_.isEnabled;
    policy_ = std::move(policy);
    savePolicy();
    // syncListener tells the observers itself, so changed is called here only in the other case.
    if (switched)
        syncListener();
    else
        changed();
}

void MCPHost::withdrawPrompts() {
    if (ports_.prompter) ports_.prompter->withdrawAll();
}

void MCPHost::engageKillSwitch() {
    // Counted first, because switching access off empties liveIdentities_ before the log entry is
    // written.
    const std::size_t count = liveIdentities_.size();
    withdrawPrompts();
    MCPAccessPolicy next = policy_;
    next.engageKillSwitch(ports_.clock->now());
    updatePolicy(std::move(next));
    rateLimiter_.reset();
    log(MCPActivityEntry::make(Uuid::random(), ports_.clock->now(), "Corvane", "kill_switch",
                               "Kill switch: AI access turned off, " + std::to_string(count) + " connection" +
                                   (count == 1 ? "" : "s") + " closed, all apps must be approved again",
                               Outcome::denied, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
}

asio::awaitable<void> MCPHost::undo(Uuid entryID) {
    const MCPActivityEntry* entry = activity_.entry(entryID);
    if (!entry || !entry->canUndo() || !ports_.tools) co_return;
    // The action is copied because the entry pointer leads into the log, which may change during
    // the wait below.
    const MCPUndoAction action = *entry->undo;
    auto self = shared_from_this();
    auto undoing = ports_.tools->undo(action);
    const std::optional<std::string> failure = co_await std::move(undoing);
    // On failure the entry is not marked, so the undo can be tried again.
    if (failure) {
        if (ports_.showError) ports_.showError(*failure);
        co_return;
    }
    activity_.markUndone(entryID);
    saveActivity();
    changed();
}

void MCPHost::clearActivity() {
    activity_.removeAll();
    saveActivity();
    changed();
}

void MCPHost::log(MCPActivityEntry entry) {
    activity_.insert(std::move(entry));
    saveActivity();
    changed();
}

void MCPHost::logEvent(const MCPClientIdentity& identity, std::string tool, std::string_view summary, Outcome outcome,
                       std::optional<MCPScope> scope, std::optional<MCPUndoAction> undo) {
    log(MCPActivityEntry::make(Uuid::random(), ports_.clock->now(), identity.displayName, std::move(tool), summary,
                               outcome, std::move(undo), identity.key, trustWord(identity.trust), scope));
}

void MCPHost::noteConnection(const Uuid& id, const MCPClientIdentity& identity) {
    // This arrives as posted work, possibly after access was switched off; without the test it
    // would put a closed connection back in the map.
    if (!policy_.isEnabled) return;
    liveIdentities_.insert_or_assign(id, identity);
    changed();
}

void MCPHost::forgetConnection(const Uuid& id) {
    liveClients_.erase(id);
    liveIdentities_.erase(id);
    sessionGrants_.erase(id);
    if (ports_.prompter) ports_.prompter->withdraw(id);
    // Its initialize may still be on its way here.
    recentlyEnded_.push_back(id);
    // Only the last kRecentlyEnded ids are remembered, so the queue cannot grow with the number of
    // connections.
    if (recentlyEnded_.size() > kRecentlyEnded) recentlyEnded_.pop_front();
    changed();
}

std::string MCPHost::askedTooOften(std::int64_t retryAfterSeconds) {
    return "This app asked to use Corvane too often. Try again in " + std::to_string(retryAfterSeconds) +
           " seconds.";
}

// No value and an empty set differ: no value means that the policy's own grants apply to the
// connection.
std::optional<std::set<MCPScope>> MCPHost::sessionGrant(const Uuid& connectionID) const {
    if (const auto found = sessionGrants_.find(connectionID); found != sessionGrants_.end()) return found->second;
    return std::nullopt;
}

std::set<MCPScope> MCPHost::otherSessionScopes(const Uuid& connectionID) const {
    std::set<MCPScope> scopes;
    for (const auto& [id, granted] : sessionGrants_)
        if (id != connectionID) scopes.insert(granted.begin(), granted.end());
    return scopes;
}

MCPPromptRequest MCPHost::approvalRequest(const MCPClientIdentity& identity, const MCPClientInfo& client) {
    MCPPromptRequest request;
    request.symbol = identity.trust == MCPClientIdentity::Trust::signed_ ? "sparkles" : "exclamationmark.shield";
    request.title = "Allow \u201C" + identity.displayName + "\u201D to use your mail?";
    request.message =
        "Choose what it may do with the accounts you share in Settings \u25B8 AI. Sending always asks you here, "
        "showing every recipient.";
    request.details.push_back({"App", identity.displayName});
    request.details.push_back({"Identity", identity.trustDescription()});
    // The host app is listed only when it adds something to the displayed name.
    if (identity.hostApp && *identity.hostApp != identity.displayName) request.details.push_back({"Runs in", *identity.hostApp});
    request.details.push_back({"Program", identity.executablePath});
    if (auto digest = programDigest(identity)) request.details.push_back({"SHA-256", *digest});
    if (identity.scriptPath) request.details.push_back({"Script", *identity.scriptPath});
    const std::string reported = client.displayName();
    // Letter case is ignored, so "notes" reported by an app shown as "Notes" adds no line, while
    // "Mail Helper" does.
    if (lowercasedName(reported) != lowercasedName(identity.displayName))
        request.details.push_back({"Calls itself", client.version ? reported + " " + *client.version : reported});
    request.confirmTitle = "Allow";
    request.cancelTitle = "Don't Allow";
    request.timeout = 120;
    // All scopes are offered, and only readMetadata has its last field set to true.
    for (const MCPScope scope : MCPScope::allCases())
        request.choices.push_back({std::string(scope.rawValue()), std::string(scope.title()), std::string(scope.detail()),
                                   scope == MCPScope(MCPScope::readMetadata)});
    if (identity.trust == MCPClientIdentity::Trust::pathOnly)
        request.warning = "This app isn't code-signed by a known developer. Only allow it if you set it up yourself.";
    else if (identity.trust == MCPClientIdentity::Trust::unidentified)
        request.warning = "Corvane couldn't tell which app is asking. You'll be asked again next time.";
    return request;
}

// Runs the tests from cheapest to most intrusive: access on, connection still open, app unlocked,
// remembered decision, prompt limit, and only then the person. Client, id and identity are held by
// value because they are used again after the wait.
asio::awaitable<MCPAdmission> MCPHost::admit(MCPClientInfo client, Uuid connectionID, MCPClientIdentity identity) {
    auto self = shared_from_this();  // kept while the panel is open
    if (!policy_.isEnabled) co_return false;
    // A connection whose end was handled before its initialize asks nobody anything.
    if (std::ranges::find(recentlyEnded_, connectionID) != recentlyEnded_.end()) co_return false;
    // Set here too, so that the test after the prompt can tell a connection that has left, which
    // forgetConnection erases, from one still waiting.
    liveIdentities_.insert_or_assign(connectionID, identity);
    changed();
    const auto locked = [this] { return ports_.isLocked && ports_.isLocked(); };
    if (locked()) {
        logEvent(identity, "connect", "Connection refused: Corvane is locked", Outcome::denied, std::nullopt);
        co_return false;
    }
    // The name field carries the identity's key and the title its display name; only the version
    // is the app's own word.
    const auto liveClient = MCPClientInfo{identity.key, identity.displayName, client.version};
    // A remembered decision answers without a prompt. The pointer leads into policy_, so it must
    // not be used once updatePolicy has replaced it.
    if (const MCPClientRecord* record = policy_.record(identity)) {
        if (!record->allowed) {
            logEvent(identity, "connect", "Connection refused (not allowed)", Outcome::denied, std::nullopt);
            co_return false;
        }
        MCPAccessPolicy next = policy_;
        next.noteSeen(identity, client.displayName(), ports_.clock->now());
        updatePolicy(std::move(next));
        liveClients_.insert_or_assign(connectionID, liveClient);
        changed();
        co_return true;
    }
    const auto prompt = rateLimiter_.checkPrompt(identity.key, ports_.clock->now());
    if (const auto* limited = std::get_if<MCPRateLimiter::Limited>(&prompt)) {
        logEvent(identity, "connect", "Connection refused: too many approval requests", Outcome::denied, std::nullopt);
        // The wait is rounded up and is at least one second: 2.3 becomes 3, and 0 becomes 1, so
        // the app is not told to retry in 0 seconds.
        co_return MCPAdmission::refused(
            askedTooOften(static_cast<std::int64_t>(std::max(1.0, std::ceil(limited->retryAfter)))));
    }
    // With nobody to ask, the app is refused for now and no decision is stored.
    if (!ports_.prompter) co_return false;
    // Withdrawn when the connection ends while the panel is open or queued.
    auto asking = ports_.prompter->requestApproval(approvalRequest(identity, client), connectionID);
    const MCPPromptAnswer answer = co_await std::move(asking);
    // The world may have changed while the panel was open; an app that has left is neither
    // allowed nor refused.
    if (!policy_.isEnabled || locked() || !liveIdentities_.contains(connectionID)) co_return false;
    std::set<MCPScope> granted;
    // Choice ids that name no scope are dropped.
    for (const auto& id : answer.chosen)
        if (auto scope = MCPScope::fromRawValue(id)) granted.insert(*scope);
    // Approval with no usable scope chosen goes on to the denial below, since it would allow
    // nothing.
    if (answer.approved && !granted.empty()) {
        // Copied after the wait, not before it, so that policy changes made while the panel was
        // open are not overwritten.
        MCPAccessPolicy next = policy_;
        MCPGrantRules::approve(next, identity, granted, client.displayName(), ports_.clock->now(),
                               otherSessionScopes(connectionID));
        updatePolicy(std::move(next));
        // An unidentified app's choices are also tied to this connection, and forgetConnection
        // drops them when it closes.
        if (identity.trust == MCPClientIdentity::Trust::unidentified)
            sessionGrants_.insert_or_assign(connectionID, granted);
        liveClients_.insert_or_assign(connectionID, liveClient);
        std::string titles;
        for (const MCPScope scope : granted) {
            if (!titles.empty()) titles += ", ";
            titles += scope.title();
        }
        logEvent(identity, "connect", "Allowed by you: " + titles, Outcome::done, std::nullopt);
        co_return true;
    }
    MCPAccessPolicy next = policy_;
    next.deny(identity, client.displayName(), ports_.clock->now());
    updatePolicy(std::move(next));
    logEvent(identity, "connect", "Not allowed by you", Outcome::denied, std::nullopt);
    co_return false;
}

std::vector<MCPToolDefinition> MCPHost::visibleTools(const Uuid& connectionID, const MCPClientIdentity& identity) const {
    // Switched off or locked, the app sees an empty list rather than an error.
    if (!policy_.isEnabled || (ports_.isLocked && ports_.isLocked())) return {};
    return policy_.visibleTools(identity, sessionGrant(connectionID));
}

// Checks the lock, then the policy, then the rate limit, and runs the tool only when all three
// pass. Each refusal is logged and returned as an error result. The policy is consulted on each
// call, so a scope withdrawn during a connection counts from the next call on.
asio::awaitable<MCPToolResult> MCPHost::callTool(std::string name, MCPJSON::Object arguments, MCPClientInfo client,
                                                 Uuid connectionID, MCPClientIdentity identity) {
    auto self = shared_from_this();
    const std::optional<MCPScope> scope = MCPScope::forTool(name);
    const std::string title = toolTitle(name);
    if (ports_.isLocked && ports_.isLocked()) {
        logEvent(identity, name, "Refused while Corvane is locked: " + title, Outcome::denied, scope);
        co_return MCPToolResult::error(MCPAccessPolicy::Decision::of(DecisionKind::locked).message());
    }
    const auto grant = sessionGrant(connectionID);
    const MCPAccessPolicy::Decision decision = policy_.decision(name, identity, grant);
    // A tool without a scope is refused whatever the decision says; the rate check below relies on
    // this when it reads *scope.
    if (!scope || decision.kind != DecisionKind::allowed) {
        logEvent(identity, name, "Refused: " + title, Outcome::denied, scope);
        co_return MCPToolResult::error(decision.message());
    }
    // Checked after the decision, so refused calls use up no allowance. The limit goes by the
    // identity's key, so two connections of one app share it.
    const auto limit = rateLimiter_.check(identity.key, *scope, ports_.clock->now());
    if (const auto* limited = std::get_if<MCPRateLimiter::Limited>(&limit)) {
        logEvent(identity, name, "Rate limited: " + title, Outcome::denied, scope);
        const auto seconds = static_cast<std::int64_t>(std::max(1.0, std::ceil(limited->retryAfter)));
        co_return MCPToolResult::error(MCPAccessPolicy::Decision::rateLimited(seconds).message());
    }
    if (!ports_.tools) {
        logEvent(identity, name, title + " failed", Outcome::failed, scope);
        co_return MCPToolResult::error(title + " failed.");
    }
    // A session grant replaces the policy's scopes for this connection; the two are not added
    // together.
    const std::set<MCPScope> scopes = grant ? *grant : policy_.grantedScopes(identity);
    // The name found by identification replaces the title that the app gave itself before the
    // runner sees it.
    client.title = identity.displayName;
    auto running = ports_.tools->call(name, std::move(arguments), std::move(client), scopes);
    MCPToolRunner::Run run = co_await std::move(running);
    // A run without entries still leaves a trace in the log, as a failure.
    if (run.entries.empty()) {
        logEvent(identity, name, title + " failed", Outcome::failed, scope);
    } else {
        for (auto& item : run.entries) {
            // When the result is an error, its entries are logged as failed whatever their own
            // outcome, and without an undo action.
            if (run.result.isError)
                logEvent(identity, name, item.summary, Outcome::failed, scope);
            else
                logEvent(identity, name, item.summary, item.outcome, scope, std::move(item.undo));
        }
    }
    co_return run.result;
}

}  // namespace corvane
