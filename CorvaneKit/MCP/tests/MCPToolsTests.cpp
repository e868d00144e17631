/*
 * Pins what the MCP tool catalogue offers to clients: the order of the tools, their split into
 * read and write lists, the JSON entry and input schema of several, and the mailboxes kept out of
 * reach. The tests call MCPTools and compare its answers with literals written out here. They
 * share no state, so they pass or fail on their own. A deliberate change to a tool's name, place,
 * hint or schema needs the matching literal changed with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MCP/MCPTools.h"

using namespace corvane;

TEST(MCPTools, CatalogueOrderAndAccessLists) {
    std::vector<std::string> names;
    for (const auto& tool : MCPTools::all()) names.push_back(tool.name);
    // Comparing whole vectors checks names, order and count at once, so an added, repeated or
    // moved tool fails here too.
    EXPECT_EQ(names, (std::vector<std::string>{"list_mailboxes", "list_messages", "search_messages",
                                               "get_thread", "create_draft", "archive", "move", "flag",
                                               "mark_read", "send_draft"}));
    // Four and six add up to the ten names above. These are assertions because front() and back()
    // below must not run on an empty list.
    ASSERT_EQ(MCPTools::readTools().size(), 4u);
    ASSERT_EQ(MCPTools::writeTools().size(), 6u);
    EXPECT_EQ(MCPTools::readTools().front().name, "list_mailboxes");
    EXPECT_EQ(MCPTools::writeTools().front().name, "create_draft");
    EXPECT_EQ(MCPTools::writeTools().back().access, MCPToolAccess::confirm);

    // The assertion ends the test on a null result, before the next line reads through the
    // pointer.
    ASSERT_NE(MCPTools::definition("move"), nullptr);
    EXPECT_EQ(MCPTools::definition("move")->title, "Move to Mailbox");
    // Lookup is by exact name: a capital letter or a trailing space finds nothing, not the closest
    // tool.
    EXPECT_EQ(MCPTools::definition("Move"), nullptr);
    EXPECT_EQ(MCPTools::definition("move "), nullptr);

    EXPECT_EQ(mcpToolAccessFromRawValue("confirm"), MCPToolAccess::confirm);
    // Parsing an access value is case-sensitive as well, and an unknown spelling gives nullopt
    // instead of a default.
    EXPECT_EQ(mcpToolAccessFromRawValue("Read"), std::nullopt);
    EXPECT_EQ(rawValue(MCPToolAccess::change), "change");
}

TEST(MCPTools, ListingEntriesCarryTheHints) {
    // The hints that differ between the rows. destructiveHint has no column because it is expected
    // to be false for each of them.
    struct Case {
        const char* name;
        bool readOnly, idempotent, openWorld;
    };
    const Case cases[] = {
        {"get_thread", true, true, false},     {"list_mailboxes", true, true, false},
        {"create_draft", false, false, false}, {"archive", false, true, false},
        {"mark_read", false, true, false},     {"send_draft", false, false, true},
    };
    for (const auto& c : cases) {
        // Every name in the table has to be in the catalogue: an unknown one gives nullptr, which
        // is dereferenced here without a check.
        const MCPToolDefinition& tool = *MCPTools::definition(c.name);
        const MCPJSON entry = tool.toolJSON();
        // The whole entry is compared, so an extra or missing key fails as well as a wrong value.
        // The title is expected twice, at the top level and inside the annotations.
        EXPECT_EQ(entry,
                  MCPJSON::object({{"name", tool.name},
                                   {"title", tool.title},
                                   {"description", tool.description},
                                   {"inputSchema", tool.inputSchema},
                                   {"annotations", MCPJSON::object({{"title", tool.title},
                                                                    {"readOnlyHint", c.readOnly},
                                                                    {"destructiveHint", false},
                                                                    {"idempotentHint", c.idempotent},
                                                                    {"openWorldHint", c.openWorld}})}}))
            << c.name;
    }
}

TEST(MCPTools, Schemas) {
    // A tool without arguments still has an object schema, with empty properties and no other keys
    // allowed.
    EXPECT_EQ(MCPTools::definition("list_mailboxes")->inputSchema.compactJSON(),
              R"({"additionalProperties":false,"properties":{},"type":"object"})");
    // Comparing the text also pins the key order. Object keys come out sorted (mailbox before
    // message_ids), while the required array keeps its own order (message_ids first).
    EXPECT_EQ(
        MCPTools::definition("move")->inputSchema.compactJSON(),
        R"({"additionalProperties":false,"properties":{"mailbox":{"type":"string"},"message_ids":{"description":)"
        R"("Message ids exactly as returned by list_messages, search_messages or get_thread.","items":{"type":)"
        R"("string"},"maxItems":200,"minItems":1,"type":"array"}},"required":["message_ids","mailbox"],"type":"object"})");
    const MCPJSON& listMessages = MCPTools::definition("list_messages")->inputSchema;
    // Indexing a JSON object gives a pointer to the member, hence a dereference at each level.
    EXPECT_EQ(*(*listMessages["properties"])["limit"],
              MCPJSON::object({{"type", "integer"}, {"minimum", 1}, {"maximum", 100}, {"default", 25}}));
    EXPECT_EQ(*(*listMessages["properties"])["account"], MCPTools::accountSchema());
    // With nothing required the key is left out altogether, not written as an empty array, so the
    // lookup gives nullptr.
    EXPECT_EQ(listMessages["required"], nullptr);
    EXPECT_EQ(*MCPTools::definition("create_draft")->inputSchema["required"], MCPJSON::array({"body"}));
    // The descriptions speak of this computer, not of the Mac.
    EXPECT_EQ(
        MCPTools::definition("search_messages")->description,
        "Searches sender, subject and text in one mailbox (default inbox) of each allowed account, on this "
        "computer and on the mail server.");
}

TEST(MCPTools, JunkAndTrashAreKeptFromAIApps) {
    struct Case {
        const char* path;
        // With nullopt only the path can decide.
        std::optional<SpecialUse> use;
        bool included;
    };
    // A trash or junk use excludes a mailbox whatever its name. Without one, the last path
    // component decides, after "/" or ".", in any letter case and with a trailing "/" ignored. It
    // has to match as a whole: "INBOX/Spam" is kept out, while "Junk Mail Reports" and "Trash
    // Talk/Notes" stay in.
    const Case cases[] = {
        {"Receipts", SpecialUse::trash, false},
        {"Old", SpecialUse::junk, false},
        {"INBOX/Spam", std::nullopt, false},
        {"[Gmail]/Bin", std::nullopt, false},
        {"Deleted Messages", std::nullopt, false},
        {"Junk E-mail", std::nullopt, false},
        {"INBOX.PapierKorb", std::nullopt, false},
        {"INBOX/Trash/", std::nullopt, false},
        {"INBOX", SpecialUse::inbox, true},
        {"Archive", std::nullopt, true},
        {"Junk Mail Reports", std::nullopt, true},
        {"Trash Talk/Notes", std::nullopt, true},
        {"/", std::nullopt, true},
        {"", std::nullopt, true},
        // "Bin" written as a modified UTF-7 run decodes first.
        {"[Gmail]/&AEIAaQBu-", std::nullopt, false},
        {"INBOX/&AMk-lan/Papelera", std::nullopt, false},
        {"&BBoEPgRABDcEOAQ9BDA-", std::nullopt, true},
    };
    for (const auto& c : cases) EXPECT_EQ(MCPTools::includesMailbox(c.path, c.use), c.included) << c.path;
}
