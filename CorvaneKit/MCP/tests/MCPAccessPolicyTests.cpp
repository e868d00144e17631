/*
 * Builds access policies in memory and checks who may call which tool, which tools a client sees
 * and what is stored about it. An answer depends on the server switch, the client's key, its
 * scopes and the tool's own switch, and the table in the first test shows which refusal wins when
 * several apply. The approval test then takes one record through allow, deny and scope changes, so
 * its statements build on each other and can't be reordered. The last test pins the message texts
 * and the JSON form.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MCP/MCPAccessPolicy.h"

namespace corvane {
namespace {

using Kind = MCPAccessPolicy::Decision::Kind;
using Decision = MCPAccessPolicy::Decision;
using Status = MCPAccessPolicy::ClientStatus;

const Date kT0 = *iso8601::parse("2026-03-01T09:30:00Z");
const Date kT1 = kT0 + std::chrono::hours(1);

// Trust level and path are the same for all clients built here, so tests that get different
// answers for two of them get them from the key or the name.
MCPClientIdentity app(std::string key, std::string name = "AI App") {
    MCPClientIdentity id;
    id.key = std::move(key);
    id.displayName = std::move(name);
    id.trust = MCPClientIdentity::Trust::pathOnly;
    id.executablePath = "/usr/bin/ai";
    return id;
}

// Keeps the order of the tools, so the comparisons below also pin the order in which visibleTools
// lists them.
std::vector<std::string> names(const std::vector<MCPToolDefinition>& tools) {
    std::vector<std::string> out;
    for (const auto& tool : tools) out.push_back(tool.name);
    return out;
}

TEST(MCPAccessPolicy, DecisionsForToolCalls) {
    const MCPClientIdentity reader = app("exe:1:/reader");
    const MCPClientIdentity stranger = app("exe:2:/stranger");
    const MCPClientIdentity refused = app("exe:3:/refused");
    MCPAccessPolicy policy;
    policy.isEnabled = true;
    policy.allow(reader, {MCPScope::readMetadata}, "reader", kT0);
    policy.deny(refused, std::nullopt, kT0);

    // A default policy has the server switched off, so even a grant for the connection gets
    // serverOff from it.
    const MCPAccessPolicy empty;
    // The copies change one switch each and leave the base policy as it is for the other cases.
    MCPAccessPolicy off = policy;
    off.isEnabled = false;
    MCPAccessPolicy threadOff = policy;
    threadOff.setTool("get_thread", false);

    const std::set<MCPScope> bodies{MCPScope::readBodies};
    // The cases fix the order of the checks. With the server off even no_such_tool gives
    // serverOff. A stranger asking for no_such_tool gets clientNotAllowed, so it can't find out
    // which tool names exist. Only an allowed client is told unknownTool, and names match by exact
    // case, as List_Messages shows.
    const struct {
        const MCPAccessPolicy* policy;
        std::string tool;
        MCPClientIdentity client;
        // With nullopt the stored record decides.
        std::optional<std::set<MCPScope>> granted;
        Decision expected;
    } cases[] = {
        {&off, "list_messages", reader, std::nullopt, Decision::of(Kind::serverOff)},
        {&off, "no_such_tool", reader, std::nullopt, Decision::of(Kind::serverOff)},
        {&empty, "list_messages", reader, bodies, Decision::of(Kind::serverOff)},
        {&policy, "list_messages", reader, std::nullopt, Decision::allowed()},
        {&policy, "get_thread", reader, std::nullopt, Decision::scopeNotGranted(MCPScope::readBodies)},
        {&policy, "list_messages", stranger, std::nullopt, Decision::of(Kind::clientNotAllowed)},
        {&policy, "no_such_tool", stranger, std::nullopt, Decision::of(Kind::clientNotAllowed)},
        {&policy, "list_messages", refused, std::nullopt, Decision::of(Kind::clientNotAllowed)},
        {&policy, "no_such_tool", reader, std::nullopt, Decision::of(Kind::unknownTool)},
        {&policy, "List_Messages", reader, std::nullopt, Decision::of(Kind::unknownTool)},
        // A grant for this connection only: no record needed, and it replaces the record's scopes.
        {&policy, "get_thread", stranger, bodies, Decision::allowed()},
        {&policy, "list_messages", reader, bodies, Decision::scopeNotGranted(MCPScope::readMetadata)},
        {&threadOff, "get_thread", stranger, bodies, Decision::of(Kind::toolOff)},
        // Write tools are off until a scope or the person switches them on.
        {&policy, "archive", stranger, std::set<MCPScope>{MCPScope::organize}, Decision::of(Kind::toolOff)},
        // The same name from another program is another app.
        {&policy, "list_messages", app("exe:9:/reader", "AI App"), std::nullopt,
         Decision::of(Kind::clientNotAllowed)},
        {&policy, "list_messages", MCPClientIdentity::unidentified("x"), std::nullopt,
         Decision::of(Kind::clientNotAllowed)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.policy->decision(c.tool, c.client, c.granted), c.expected)
            << c.tool << " " << c.client.key;

    // The reader holds readMetadata alone, so get_thread, which needs readBodies, is missing from
    // its list. visibleTools takes the same optional grant as decision: with bodies the stranger
    // sees get_thread and nothing else.
    EXPECT_EQ(names(policy.visibleTools(reader)),
              (std::vector<std::string>{"list_mailboxes", "list_messages", "search_messages"}));
    EXPECT_TRUE(policy.visibleTools(stranger).empty());
    EXPECT_EQ(names(policy.visibleTools(stranger, bodies)), std::vector<std::string>{"get_thread"});
    EXPECT_TRUE(threadOff.visibleTools(stranger, bodies).empty());
    EXPECT_TRUE(off.visibleTools(reader).empty());
}

// A name an app reports about itself never opens the mail, even when a record approved by name
// carries that name.
TEST(MCPAccessPolicy, ReportedNamesDecideNothing) {
    MCPAccessPolicy policy;
    policy.isEnabled = true;
    const MCPClientInfo claimed{"Claude", std::nullopt, std::nullopt};
    policy.setDecision(claimed, true, kT0);
    EXPECT_EQ(policy.status(claimed), Status::allowed);
    // status finds the record by its name and reports allowed, yet decision refuses that same
    // reported name.
    EXPECT_EQ(policy.decision("list_messages", claimed), Decision::of(Kind::clientNotAllowed));
    EXPECT_EQ(policy.decision("list_messages", app("claude")), Decision::of(Kind::clientNotAllowed));
    // A record approved by name isn't found through an identity, even when the key is that name in
    // lower case.
    EXPECT_EQ(policy.record(app("claude")), nullptr);
    policy.isEnabled = false;
    EXPECT_EQ(policy.decision("list_messages", claimed), Decision::of(Kind::serverOff));
}

TEST(MCPAccessPolicy, ApprovingRefusingAndForgettingApps) {
    const MCPClientIdentity ai = app("exe:1:/ai");
    MCPAccessPolicy policy;
    policy.isEnabled = true;
    // The capitals and the trailing space don't make this a different client: approving ai below
    // replaces this record, and the count stays at two.
    policy.setDecision({"EXE:1:/AI ", std::nullopt, std::nullopt}, true, kT0);  // approved by name earlier
    policy.setDecision({"other", std::nullopt, std::nullopt}, false, kT0);
    ASSERT_EQ(policy.clients.size(), 2u);
    EXPECT_EQ(policy.clients[1].scopes, MCPScope::defaultGrant());  // even when refused

    policy.allow(ai, {MCPScope::organize, MCPScope::readMetadata}, "ai-cli", kT0);
    ASSERT_EQ(policy.clients.size(), 2u);
    // The replaced record is taken out and the new one goes to the end, so the other client moves
    // up to index 0 and ai stays at index 1 until it is removed.
    EXPECT_EQ(policy.clients[0].key, "other");
    const MCPClientRecord approved = policy.clients[1];
    EXPECT_EQ(approved, (MCPClientRecord{"exe:1:/ai",
                                         "AI App",
                                         true,
                                         kT0,
                                         kT0,
                                         ai,
                                         {MCPScope::readMetadata, MCPScope::organize},
                                         "ai-cli"}));
    // Granting organize switched on its four write tools in the policy itself, not in the client's
    // record. The read scope adds nothing to this set.
    EXPECT_EQ(policy.enabledWriteTools,
              (std::set<std::string, std::less<>>{"archive", "flag", "mark_read", "move"}));

    // Refusing keeps the scopes; allowing again replaces them; first seen and place stay.
    policy.deny(ai, std::nullopt, kT1);
    EXPECT_EQ(policy.status(ai), Status::denied);
    EXPECT_EQ(policy.clients[1].scopes, approved.scopes);
    // The refusal passed no reported name, and that clears the stored "ai-cli" instead of keeping
    // it.
    EXPECT_EQ(policy.clients[1].reportedName, std::nullopt);
    // The record still holds its scopes, but a denied client is granted none of them.
    EXPECT_TRUE(policy.grantedScopes(ai).empty());
    policy.allow(ai, {MCPScope::draft}, std::nullopt, kT1);
    EXPECT_EQ(policy.clients[1].scopes, std::set<MCPScope>{MCPScope::draft});
    EXPECT_EQ(policy.clients[1].firstSeen, kT0);
    EXPECT_EQ(policy.clients[1].lastSeen, kT1);

    // Withdrawing a scope leaves its tools on; granting switches them on for everyone.
    policy.setScope(MCPScope::draft, false, "exe:1:/ai");
    EXPECT_TRUE(policy.clients[1].scopes.empty());
    // A tool's switch and a client's scope are separate conditions: create_draft stays on although
    // this client no longer holds draft.
    EXPECT_TRUE(policy.isToolEnabled("create_draft"));
    policy.setTool("send_draft", false);
    policy.setScope(MCPScope::send, true, "exe:1:/ai");
    // send_draft was switched off by hand just before; granting send overrides that and turns it
    // on again.
    EXPECT_TRUE(policy.isToolEnabled("send_draft"));
    const MCPAccessPolicy before = policy;
    policy.setScope(MCPScope::send, true, "nobody");
    policy.setTool("no_such_tool", true);
    // An unknown client key and an unknown tool name leave the policy equal to the snapshot, so a
    // misspelt name isn't stored.
    EXPECT_EQ(policy, before);
    EXPECT_FALSE(policy.isToolEnabled("no_such_tool"));

    // An unidentified app: its tools switch on, nothing is stored.
    MCPAccessPolicy fresh;
    fresh.allow(MCPClientIdentity::unidentified("why"), {MCPScope::draft}, std::nullopt, kT0);
    fresh.deny(MCPClientIdentity::unidentified("why"), std::nullopt, kT0);
    EXPECT_TRUE(fresh.clients.empty());
    EXPECT_EQ(fresh.enabledWriteTools, (std::set<std::string, std::less<>>{"create_draft"}));

    policy.noteSeen(ai, "renamed", kT1 + std::chrono::hours(1));
    // The earlier deny and allow calls had left the reported name empty; noteSeen fills it in
    // again on the same record.
    EXPECT_EQ(policy.clients[1].reportedName, "renamed");
    policy.removeClient("exe:1:/ai");
    EXPECT_EQ(policy.clients.size(), 1u);
    // Removing a client isn't refusing it: the status falls back to unknown, not to denied.
    EXPECT_EQ(policy.status(ai), Status::unknown);
}

TEST(MCPAccessPolicy, KillSwitchRefusesEveryAppUntilApprovedAgain) {
    const MCPClientIdentity ai = app("exe:1:/ai");
    MCPAccessPolicy policy;
    policy.isEnabled = true;
    policy.allow(ai, {MCPScope::readMetadata, MCPScope::readBodies}, std::nullopt, kT0);
    policy.engageKillSwitch(kT1);
    EXPECT_FALSE(policy.isEnabled);
    EXPECT_EQ(policy.killSwitchEngagedAt, kT1);
    policy.isEnabled = true;
    // Turning the server on again isn't enough. The kill switch withdrew the approval too, so the
    // refusal is now clientNotAllowed and no longer serverOff.
    EXPECT_EQ(policy.decision("get_thread", ai), Decision::of(Kind::clientNotAllowed));

    // There are two ways back, and the copy keeps them apart. Approving through setDecision leaves
    // the client with both scopes it had before the switch, while allow grants just the scopes it
    // is given, so get_thread then fails for lack of readBodies.
    MCPAccessPolicy viaSettings = policy;
    viaSettings.setDecision({ai.key, "AI App", std::nullopt}, true, kT1);
    EXPECT_EQ(viaSettings.grantedScopes(ai),
              (std::set<MCPScope>{MCPScope::readMetadata, MCPScope::readBodies}));
    policy.allow(ai, {MCPScope::readMetadata}, std::nullopt, kT1);
    EXPECT_EQ(policy.decision("get_thread", ai), Decision::scopeNotGranted(MCPScope::readBodies));
}

TEST(MCPAccessPolicy, MessagesAndJson) {
    EXPECT_EQ(Decision::allowed().message(), "");
    EXPECT_EQ(Decision::rateLimited(42).message(), "Too many requests. Try again in 42 seconds.");
    // The message names the scope in readable words and not by its enumerator.
    EXPECT_EQ(Decision::scopeNotGranted(MCPScope::readBodies).message(),
              "This app doesn't have permission to “read message text”. The person can grant it in Corvane ▸ "
              "Settings ▸ AI.");
    EXPECT_EQ(Decision::of(Kind::locked).message(),
              "Corvane is locked. Ask the person to unlock Corvane on their computer.");
    EXPECT_EQ(Decision::of(Kind::serverOff).message(),
              "Mail for AI apps is turned off in Corvane ▸ Settings ▸ AI.");

    MCPAccessPolicy policy;
    policy.isEnabled = true;
    policy.allow(app("exe:1:/ai"), {MCPScope::organize}, "ai", kT0);
    policy.setTool("get_thread", false);
    policy.excludedAccounts.insert(*Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    // Engaged before encoding, so the time of the switch goes through the round trip as well.
    policy.engageKillSwitch(kT1);
    const auto back = decodeJson<MCPAccessPolicy>(*encodeJson(policy));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, policy);
    // The account was excluded in capitals and is looked up in lower case; a Uuid compares by
    // value, not by spelling.
    EXPECT_FALSE(back->allowsAccount(*Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")));

    // There is no kill switch time in this input, and it still decodes. Writing it back leaves the
    // absent time out, sorts the keys by name and keeps "x", although the name belongs to no tool
    // used here.
    const auto empty = decodeJson<MCPAccessPolicy>(
        R"({"isEnabled":false,"enabledWriteTools":[],"disabledReadTools":["x"],"excludedAccounts":[],"clients":[]})");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(
        *encodeJson(*empty),
        R"({"clients":[],"disabledReadTools":["x"],"enabledWriteTools":[],"excludedAccounts":[],"isEnabled":false})");
    // A policy without "clients" fails to decode; it isn't read as one with an empty client list.
    EXPECT_FALSE(
        decodeJson<MCPAccessPolicy>(
            R"({"isEnabled":false,"enabledWriteTools":[],"disabledReadTools":[],"excludedAccounts":[]})")
            .has_value());
}

}  // namespace
}  // namespace corvane
