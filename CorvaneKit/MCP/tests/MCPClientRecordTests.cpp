/*
 * Pins down the stored and displayed forms of a client: its verified identity, the name it reports
 * when connecting, and the saved record that ties an identity to permissions. JSON is compared as
 * exact text where the layout matters and by a round trip elsewhere. Decoding is strict about most
 * fields, but a record without identity and scopes still loads, as a legacy one that does not
 * count as approved. Reported names pass through a cleaning step before they are shown or
 * compared.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MCP/MCPClientIdentity.h"
#include "MCP/MCPClientInfo.h"
#include "MCP/MCPClientRecord.h"
#include "MCP/MCPJSON.h"

namespace corvane {
namespace {

// Dereferenced without a check, so the literal has to be a valid timestamp.
const Date kT0 = *iso8601::parse("2026-03-01T09:30:00Z");

MCPClientIdentity identity() {
    MCPClientIdentity id;
    id.key = "sha256:ab12|path:/usr/bin/ai";
    id.displayName = "ai";
    id.trust = MCPClientIdentity::Trust::pathOnly;
    id.executablePath = "/usr/bin/ai";
    return id;
}

TEST(MCPClientIdentity, JsonLeavesOutAbsentFieldsAndKeepsKeyAsStored) {
    MCPClientIdentity id = identity();
    // Members come out in alphabetical order. Unset optionals vanish, but an empty `via` is
    // written as [] because decoding requires it.
    EXPECT_EQ(*encodeJson(id),
              R"({"displayName":"ai","executablePath":"/usr/bin/ai","key":"sha256:ab12|path:/usr/bin/ai",)"
              R"("trust":"pathOnly","via":[]})");
    // Upper-case letters in the key have to survive: lower-casing belongs to building a key, not
    // to storing it.
    id.key = "Team:ABC";
    id.trust = MCPClientIdentity::Trust::signed_;
    id.scriptPath = "server.js";
    id.via = {"node", "sh"};
    id.hostApp = "Editor";
    const auto back = decodeJson<MCPClientIdentity>(*encodeJson(id));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, id);
    // The enumerator ends in an underscore because `signed` is a C++ keyword; the stored word has
    // none.
    EXPECT_NE(encodeJson(id)->find(R"("trust":"signed")"), std::string::npos);

    // An unknown trust word fails the whole decode instead of falling back to a weaker level.
    EXPECT_FALSE(decodeJson<MCPClientIdentity>(
                     R"({"displayName":"a","executablePath":"/a","key":"k","trust":"trusted","via":[]})")
                     .has_value());
    EXPECT_FALSE(decodeJson<MCPClientIdentity>(
                     R"({"displayName":"a","executablePath":"/a","key":"k","trust":"pathOnly"})")
                     .has_value());
}

TEST(MCPClientIdentity, TrustSentences) {
    MCPClientIdentity id = identity();
    EXPECT_EQ(id.trustDescription(),
              "Not code-signed — identified by this exact build at its file path only");
    id.scriptPath = "module:mail_server";
    EXPECT_EQ(id.trustDescription(), "Not code-signed — identified by its script module:mail_server");
    EXPECT_EQ(MCPClientIdentity::unidentified("gone").trustDescription(),
              "Couldn't identify the app that started the connection");
    // `scriptPath` is still set from above, so this also shows that a signature takes precedence
    // over the script sentence.
    id.trust = MCPClientIdentity::Trust::signed_;
    id.teamID = "ABCDE12345";
    id.signingID = "com.example.ai";
    EXPECT_EQ(id.trustDescription(), "Signed by developer team ABCDE12345 (com.example.ai)");
}

TEST(MCPClientInfo, CleaningAndDisplayName) {
    EXPECT_EQ(MCPClientInfo::clean(" \n\t "), std::nullopt);
    // Zero-width and text-direction characters are dropped like control characters, and a text
    // made only of them counts as absent.
    EXPECT_EQ(MCPClientInfo::clean("\u200B\u202E\u200D"), std::nullopt);
    // The literal is split because a hex escape takes in every hex digit after it: "\x1bde" would
    // be read as one character.
    EXPECT_EQ(MCPClientInfo::clean(" Cl\u202Eau\x1b"
                                   "de\n"),
              "Claude");
    const std::string longTitle(150, 'x');
    // Two limits apply in turn: cleaning cuts 150 characters to 100, and the display name cuts
    // those to 60. The title is preferred to the name "n".
    const MCPClientInfo info{"n", MCPClientInfo::clean(longTitle), std::nullopt};
    EXPECT_EQ(info.title->size(), 100u);
    EXPECT_EQ(info.displayName(), std::string(60, 'x'));

    // A blank title falls back to the name, and a blank name to a fixed text. key() cleans and
    // also lower-cases the name.
    EXPECT_EQ((MCPClientInfo{"  Cursor  ", std::string("   "), std::nullopt}.displayName()), "Cursor");
    EXPECT_EQ((MCPClientInfo{"", std::nullopt, std::nullopt}.displayName()), "Unnamed app");
    EXPECT_EQ((MCPClientInfo{" Claude Code\n", std::nullopt, std::nullopt}.key()), "claude code");
}

TEST(MCPClientInfo, ReadFromInitializeParams) {
    const MCPClientInfo unknown{"unknown", std::nullopt, std::nullopt};
    // Input of the wrong shape never fails; each field falls back by itself. With the name 42 and
    // a proper title, the name becomes "unknown" and the title is kept.
    const struct {
        std::optional<std::string> params;
        MCPClientInfo expected;
    } cases[] = {
        {std::nullopt, unknown},
        {"[1,2]", unknown},
        {R"({"clientInfo":"Claude"})", unknown},
        {R"({"clientInfo":{"name":42,"title":"Editor AI"}})", {"unknown", "Editor AI", std::nullopt}},
        {R"({"clientInfo":{"name":" \n \u200b\u202e "}})", unknown},
        {R"({"clientInfo":{"name":"  cursor\u0007 ","title":null,"version":"1.2\u200d"}})",
         {"cursor", std::nullopt, "1.2"}},
    };
    for (const auto& c : cases) {
        const std::optional<MCPJSON> params = c.params ? MCPJSON::parse(*c.params) : std::nullopt;
        // Stops a mistyped JSON text from passing as the "no params" case, since both would reach
        // fromParams() as a null pointer.
        ASSERT_EQ(params.has_value(), c.params.has_value());
        const MCPClientInfo info = MCPClientInfo::fromParams(params ? &*params : nullptr);
        EXPECT_EQ(info, c.expected) << c.params.value_or("(none)");
    }
    EXPECT_EQ(MCPClientInfo::fromParams(nullptr).displayName(), "unknown");
}

TEST(MCPClientRecord, JsonRequiredAndDefaultedFields) {
    MCPClientRecord record{
        "k", "AI", true, kT0, kT0, identity(), {MCPScope::draft, MCPScope::readMetadata}, "ai-cli"};
    const auto back = decodeJson<MCPClientRecord>(*encodeJson(record));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, record);
    EXPECT_TRUE(back->isApproved());

    // Has neither identity nor scopes. `allowed` is true, and yet the record is not approved: that
    // flag alone does not carry over.
    const auto legacy = decodeJson<MCPClientRecord>(
        R"({"key":"k","displayName":"AI","allowed":true,"firstSeen":"2026-03-01T09:30:00Z","lastSeen":"2026-03-01T09:30:00Z"})");
    ASSERT_TRUE(legacy.has_value());
    EXPECT_TRUE(legacy->scopes.empty());
    EXPECT_TRUE(legacy->isLegacy());
    EXPECT_FALSE(legacy->isApproved());
    // Writing it back adds the empty scopes but no identity, so the record remains legacy after
    // being saved again.
    EXPECT_EQ(*encodeJson(*legacy),
              R"({"allowed":true,"displayName":"AI","firstSeen":"2026-03-01T09:30:00Z","key":"k",)"
              R"("lastSeen":"2026-03-01T09:30:00Z","scopes":[]})");

    EXPECT_FALSE(decodeJson<MCPClientRecord>(
                     R"({"key":"k","displayName":"AI","allowed":true,"firstSeen":"2026-03-01T09:30:00Z"})")
                     .has_value());
}

}  // namespace
}  // namespace corvane
