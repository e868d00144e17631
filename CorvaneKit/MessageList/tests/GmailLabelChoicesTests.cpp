/*
 * Checks, through tables of cases, which label rows a set of messages and a search text give, and
 * which typed text may become a new label. The first test builds messages with labelled(),
 * flattens the choices to strings with rows() and compares whole lists, so order, spelling and
 * state are tested together. The second holds typed text against two existing labels and expects
 * either the trimmed name or nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MessageList/GmailLabelChoices.h"

namespace corvane {
namespace {

using State = GmailLabelChoice::State;

MessageSummary labelled(std::vector<std::string> labels) {
    MessageSummary m;
    m.labels = std::move(labels);
    return m;
}

std::vector<std::string> rows(const std::vector<GmailLabelChoice>& choices) {
    std::vector<std::string> out;
    for (const GmailLabelChoice& c : choices)
        out.push_back(c.name + (c.state == State::all ? "=all" : c.state == State::some ? "=some" : "=none"));
    return out;
}

TEST(GmailLabelChoices, RowsAndTheirStates) {
    const std::vector<std::string> names{"Caf\xC3\xA9", "Projects/Entw\xC3\xBCrfe", "Receipts", "Work"};
    // The names are UTF-8, while the messages carry labels in IMAP's modified UTF-7 and in other
    // letter case, so "Caf&AOk-" has to meet "Café". WORK and work sit on both messages, which
    // makes Work "all".
    const std::vector<MessageSummary> two{
        labelled({"\\Inbox", "WORK", "Caf&AOk-"}),
        labelled({"work", "Projects/Entw&APw-rfe", "\\Receipts"}),
    };
    struct Case {
        std::vector<MessageSummary> messages;
        std::string query;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{}, "", {"Caf\xC3\xA9=none", "Projects/Entw\xC3\xBCrfe=none", "Receipts=none", "Work=none"}},
        // Labels on some message first; a system label never counts for a user label.
        {two, " ", {"Caf\xC3\xA9=some", "Projects/Entw\xC3\xBCrfe=some", "Work=all", "Receipts=none"}},
        {two, "\tCAFE ", {"Caf\xC3\xA9=some"}},                                      // case and accents aside
        {two, "r", {"Projects/Entw\xC3\xBCrfe=some", "Receipts=none", "Work=all"}},  // the names' order
        {{labelled({}), MessageSummary{}},
         "",
         {"Caf\xC3\xA9=none", "Projects/Entw\xC3\xBCrfe=none", "Receipts=none", "Work=none"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows(GmailLabelChoices::choices(names, c.messages, c.query)), c.expected) << c.query;
}

TEST(GmailLabelChoices, NewLabelNames) {
    const std::vector<std::string> existing{"Receipts", "Caf\xC3\xA9"};
    // The limit is 225 characters: one more x gives nothing, while 225 letters with a combining
    // accent each pass and come back unchanged.
    const std::string longest(225, 'x');
    std::string accented;
    for (int i = 0; i < 225; ++i) accented += "e\xCC\x81";  // 225 characters of 450 scalars
    struct Case {
        std::string typed;
        std::optional<std::string> name;
    };
    // Names such as Inbox and bin are refused although they are not in the existing list. A slash
    // may stand between two non-empty parts, but not first, last or doubled.
    const std::vector<Case> cases = {
        {"  New label \n", "New label"},
        {longest, longest},
        {longest + "x", std::nullopt},
        {accented, accented},
        {" \t", std::nullopt},
        {"receipts", std::nullopt},
        {"CAF\xC3\x89", std::nullopt},
        {"Inbox", std::nullopt},
        {"SPAM", std::nullopt},
        {"bin", std::nullopt},
        {"[Gmail]/Stuff", std::nullopt},
        {"[google mail]x", std::nullopt},
        {"/lead", std::nullopt},
        {"trail/", std::nullopt},
        {"a//b", std::nullopt},
        {"a/b", "a/b"},
        {"tab\there", std::nullopt},
        {"say \"hi\"", std::nullopt},
        {"back\\slash", std::nullopt},
        {"zero\xE2\x80\x8Bwidth", std::nullopt},  // a format character
        {"Entw\xC3\xBCrfe", "Entw\xC3\xBCrfe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmailLabelChoices::newLabelName(c.typed, existing), c.name) << c.typed;
}

}  // namespace
}  // namespace corvane
