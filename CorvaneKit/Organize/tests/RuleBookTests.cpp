/*
 * Checks mail rules at four levels: the JSON form of a single action, the summary of an outcome,
 * the in-memory book and the Rules.json file. An outcome passed to record becomes a log entry at
 * the front of activity and, if it names a tab, an entry in tabAssignments under the message's
 * key. Handled keys are added separately through recordProcessed. Within a RuleBook test one book
 * is carried from step to step, so the expected sizes and positions depend on the calls before
 * them. The RulesFile tests send books and hand-written JSON through a LocalJSONStore in a scratch
 * folder.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <regex>
#include <string>
#include <vector>

#include "Accounts/LocalJSONStore.h"
#include "Organize/RuleBook.h"
#include "Organize/tests/SampleMail.h"
#include "Platform/Logger.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using Kind = RuleAction::Kind;
// The parse result is dereferenced at once, so the literal has to stay a valid UUID. It is in
// upper case because the moveToTab row below expects the encoder to write it that way.
const Uuid kTabID = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

// One JSON case can stand for two kinds: notify with true is Kind::notify, with false
// Kind::dontNotify. Folder names are stored in their encoded form, and moveToTab doesn't count as
// moving the message, unlike moveTo, archive and trash.
TEST(RuleAction, JsonFormKindsAndMoves) {
    const struct {
        RuleAction action;
        const char* json;
        Kind kind;
        bool moves;
    } rows[] = {
        {RuleAction::moveTo("Archive/&AMQ-rger"), R"({"moveTo":{"folder":"Archive/&AMQ-rger"}})",
         Kind::moveTo, true},
        {RuleAction::archive(), R"({"archive":{}})", Kind::archive, true},
        {RuleAction::trash(), R"({"trash":{}})", Kind::trash, true},
        {RuleAction::markRead(), R"({"markRead":{}})", Kind::markRead, false},
        {RuleAction::flag(), R"({"flag":{}})", Kind::flag, false},
        {RuleAction::moveToTab(TabTarget::custom(kTabID)),
         R"({"moveToTab":{"_0":{"custom":{"_0":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}}}})", Kind::moveToTab,
         false},
        {RuleAction::notify(true), R"({"notify":{"_0":true}})", Kind::notify, false},
        {RuleAction::notify(false), R"({"notify":{"_0":false}})", Kind::dontNotify, false},
    };
    // Each row is checked in both directions, so the encoder and decoder can't drift apart
    // together without breaking the literal text that saved rules depend on.
    for (const auto& row : rows) {
        EXPECT_EQ(encodeJson(row.action), row.json);
        EXPECT_EQ(decodeJson<RuleAction>(row.json), row.action) << row.json;
        EXPECT_EQ(row.action.kind(), row.kind) << row.json;
        EXPECT_EQ(row.action.movesMessage(), row.moves) << row.json;
    }
    EXPECT_EQ(decodeJson<RuleAction>(R"({"archive":{"extra":1},"comment":"x"})"), RuleAction::archive())
        << "one case name and other keys";
    // Only known case names are counted. Two of them, one unknown name and an empty object all
    // give a count other than one, so all three share the same error. The comment key accepted
    // above isn't counted at all.
    for (const char* json : {R"({"archive":{},"trash":{}})", R"({"snooze":{"_0":3600}})", "{}"}) {
        const auto read = decodeJson<RuleAction>(json);
        ASSERT_FALSE(read) << json;
        EXPECT_EQ(read.error().description(), "Invalid number of keys found, expected one.") << json;
    }
    // Each of these has exactly one known case name, so it passes the count and has to fail on its
    // payload: a missing folder, a string for a bool, a tab without a case, and a bool where an
    // object belongs.
    for (const char* json : {R"({"moveTo":{}})", R"({"notify":{"_0":"yes"}})", R"({"moveToTab":{"_0":{}}})",
                             R"({"archive":true})"})
        EXPECT_FALSE(decodeJson<RuleAction>(json)) << json;

    EXPECT_EQ(Kind(Kind::dontNotify).title(), "Don\u2019t Notify");
    EXPECT_EQ(Kind::fromRawValue("dontNotify"), Kind::dontNotify);
    EXPECT_EQ(Kind::fromRawValue("snooze"), std::nullopt);
    // The table above has one row for each of the eight kinds. A new kind breaks this count, which
    // is the reminder to add its row.
    EXPECT_EQ(Kind::allCases().size(), 8u);
}

// The parts of a summary keep a fixed order, whatever was set: destination, read, starred, tab,
// banner. "Matched" stands in when there are none. An unset notify adds no text, while true and
// false add "Banner" and "No banner".
TEST(RuleOutcome, SummaryAndBanner) {
    using Destination = RuleOutcome::Destination;
    // Takes the fields in the order the summary prints them, so a row reads like its expected
    // text. In the rows, {} means unset, which for notify differs from false.
    const auto outcome = [](std::optional<Destination> destination, bool markRead, bool flag,
                            std::optional<TabTarget> tab, std::optional<bool> notify) {
        RuleOutcome made;
        made.destination = std::move(destination);
        made.markRead = markRead;
        made.flag = flag;
        made.tab = tab;
        made.notify = notify;
        return made;
    };
    const TabTarget updates = TabTarget::builtIn(InboxTab::updates);
    const struct {
        RuleOutcome outcome;
        const char* summary;
        bool notifies;
    } rows[] = {
        {outcome(Destination::archive(), true, false, {}, {}), "Archived \u00B7 Marked as read", false},
        {outcome({}, false, false, {}, false), "No banner", false},
        {outcome({}, false, false, updates, {}), "Moved to tab", true},
        {outcome({}, false, true, {}, {}), "Starred", true},
        {outcome({}, false, false, {}, {}), "Matched", true},
        {outcome(Destination::trash(), false, false, {}, true), "Moved to Trash \u00B7 Banner", true},
        {outcome(Destination::folder("Lists/&AMQ-rger"), true, true, updates, false),
         "Moved to Lists/\u00C4rger \u00B7 Marked as read \u00B7 Starred \u00B7 Moved to tab \u00B7 No "
         "banner",
         false},
        {outcome({}, true, false, {}, true), "Marked as read \u00B7 Banner", true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.outcome.summary(), row.summary);
        EXPECT_EQ(row.outcome.shouldNotify(), row.notifies) << row.summary;
    }
}

// The outcome is always marked as read, so its log summary starts with "Marked as read". Without a
// tab, recording it adds a log entry but leaves tabAssignments alone, which the tests below use to
// fill one without the other.
RuleOutcome outcomeFor(const MessageSummary& message, std::optional<TabTarget> tab = std::nullopt) {
    RuleOutcome outcome;
    outcome.message = message;
    outcome.ruleIDs = {Uuid::random()};
    outcome.ruleNames = {"Lists"};
    outcome.markRead = true;
    outcome.tab = tab;
    return outcome;
}

// Leaves the other fields at their defaults, which is enough where only the message's key matters.
MessageSummary withMessageID(std::string id) {
    MessageSummary message;
    message.messageID = std::move(id);
    return message;
}

TEST(RuleBook, RecordingKeepsTheLogAndTheTabs) {
    const auto inbox = sample::inbox();
    RuleBook book;
    book.record(outcomeFor(inbox[sample::blank]), sample::kHomeAccount, sample::kMorning);
    book.record(outcomeFor(inbox[sample::odd], TabTarget::builtIn(InboxTab::updates)), sample::kHomeAccount,
                sample::kMorning);
    book.record(outcomeFor(inbox[sample::juergen], TabTarget::custom(kTabID)), sample::kHomeAccount,
                sample::kMorning);
    ASSERT_EQ(book.activity.size(), 3u);
    EXPECT_EQ(book.activity[0].sender, "J\u00FCrgen M\u00FCller");
    EXPECT_EQ(book.activity[0].subject, inbox[sample::juergen].subject);
    EXPECT_EQ(book.activity[0].summary, "Marked as read \u00B7 Moved to tab");
    EXPECT_EQ(book.activity[0].ruleNames, std::vector<std::string>{"Lists"});
    EXPECT_EQ(book.activity[0].date, sample::kMorning);
    EXPECT_EQ(book.activity[1].sender, "") << "an empty display name counts";
    EXPECT_EQ(book.activity[2].sender, "(no sender)");
    EXPECT_NE(book.activity[0].id, book.activity[1].id);

    // Message-ID keys, and account, mailbox and UID for a blank Message-ID.
    const std::map<std::string, TabTarget> tabs{{"<4711@b\u00FCcher.de>", TabTarget::custom(kTabID)},
                                                {sample::kHomeAccount.string() + "\x1FINBOX\x1F"
                                                                                 "107",
                                                 TabTarget::builtIn(InboxTab::updates)}};
    // Two entries for three records, since the blank message had no tab. The expected UID is a
    // separate literal because a hex escape takes in every hex digit that follows, so "\x1F107"
    // would be read as one character.
    EXPECT_EQ(book.tabAssignments, tabs);
    // The key is trimmed and put in lower case, so the same Message-ID matches however a server
    // spaces or capitalises it. The account isn't part of the key here.
    EXPECT_EQ(RuleBook::messageKey(withMessageID(" <CAB9X@Mail.Example>\n"), sample::kHomeAccount),
              "<cab9x@mail.example>");

    // Deleting the custom tab forgets where it was stored and the rules' moves to it.
    book.rules = {MailRule{.id = Uuid::random(),
                           .name = "To tab",
                           .isEnabled = true,
                           .conditions = ConditionSet(ConditionSet::Match::all,
                                                      {MailCondition(Uuid::random(), ConditionField::from,
                                                                     ConditionOperator::contains, "x")}),
                           .actions = {RuleAction::moveToTab(TabTarget::custom(kTabID))}},
                  MailRule{.id = Uuid::random(),
                           .name = "Mixed",
                           .isEnabled = true,
                           .conditions = {},
                           .actions = {RuleAction::flag(), RuleAction::moveToTab(TabTarget::custom(kTabID)),
                                       RuleAction::moveToTab(TabTarget::builtIn(InboxTab::updates))}}};
    // Only "To tab" counts. "Mixed" is enabled and has actions, but its condition set is left at
    // the default, and such a rule doesn't run.
    ASSERT_EQ(book.activeRules().size(), 1u);
    book.removeCustomTab(kTabID);
    EXPECT_TRUE(book.rules[0].actions.empty());
    EXPECT_EQ(book.rules[1].actions,
              (std::vector<RuleAction>{RuleAction::flag(),
                                       RuleAction::moveToTab(TabTarget::builtIn(InboxTab::updates))}));
    EXPECT_TRUE(book.activeRules().empty()) << "a rule left without an action no longer runs";
    // The assignment to the built-in tab stays; only the entry pointing at the deleted custom tab
    // is gone.
    EXPECT_EQ(book.tabAssignments.size(), 1u);
    book.clearActivity();
    EXPECT_TRUE(book.activity.empty());
}

TEST(RuleBook, Limits) {
    RuleBook book;
    // The log: record and appendActivity share the cap; the oldest goes.
    for (int i = 0; i < 100; ++i)
        book.appendActivity(RuleActivity{.id = Uuid::random(),
                                         .date = sample::kMorning,
                                         .ruleNames = {},
                                         .sender = "s",
                                         .subject = std::to_string(i),
                                         .summary = "Matched"});
    // This is entry 101, so subject "0" drops off the end and "1" becomes the oldest. The message
    // has no tab, so tabAssignments is still empty for the part further down.
    book.record(outcomeFor(sample::inbox()[sample::reply]), sample::kHomeAccount, sample::kMorning);
    ASSERT_EQ(book.activity.size(), 100u);
    EXPECT_EQ(book.activity.front().subject, "Re: Quarterly report");
    EXPECT_EQ(book.activity.back().subject, "1");

    // Handled keys: the oldest go.
    std::vector<std::string> keys;
    for (int i = 0; i < 5000; ++i) keys.push_back("<" + std::to_string(i) + "@x>");
    book.recordProcessed(keys);
    // An empty batch must change nothing, even with the list exactly at its limit.
    book.recordProcessed(std::vector<std::string>{});
    EXPECT_EQ(book.processed.size(), 5000u);
    book.recordProcessed(std::vector<std::string>{"<new@x>"});
    ASSERT_EQ(book.processed.size(), 5000u);
    // Handled keys run oldest first, the reverse of the activity log. Key 5001 pushes "<0@x>" off
    // the front, and the new one is at the back.
    EXPECT_EQ(book.processed.front(), "<1@x>");
    EXPECT_EQ(book.processed.back(), "<new@x>");
    // The lookup uses the message's lower-case key, so "<NEW@x>" finds the stored "<new@x>".
    EXPECT_TRUE(book.hasProcessed(withMessageID("<NEW@x>"), sample::kHomeAccount));
    EXPECT_FALSE(book.hasProcessed(withMessageID("<0@x>"), sample::kHomeAccount));

    // Tab assignments: the lowest-sorting keys go, but never the one just stored, so a tab the
    // user has just corrected survives.
    for (int i = 0; i < 5000; ++i)
        book.tabAssignments["<m" + std::to_string(10000 + i) + "@x>"] = TabTarget::builtIn(InboxTab::updates);
    // The 5000 keys run from m10000 to m14999, all of equal width, so they sort in numeric order.
    // This record makes 5001 entries with the new key lowest of all; as it was just stored, the
    // next lowest, "<m10000@x>", goes instead.
    book.record(outcomeFor(withMessageID("<a-sorts-first@x>"), TabTarget::builtIn(InboxTab::primary)),
                sample::kHomeAccount, sample::kMorning);
    ASSERT_EQ(book.tabAssignments.size(), 5000u);
    EXPECT_EQ(book.tabAssignments.at("<a-sorts-first@x>"), TabTarget::builtIn(InboxTab::primary));
    EXPECT_FALSE(book.tabAssignments.contains("<m10000@x>"));
    // Again 5001 entries, but now "<a-sorts-first@x>" is an older one and has lost its protection.
    book.record(outcomeFor(withMessageID("<z-sorts-last@x>"), TabTarget::builtIn(InboxTab::primary)),
                sample::kHomeAccount, sample::kMorning);
    EXPECT_EQ(book.tabAssignments.size(), 5000u);
    EXPECT_FALSE(book.tabAssignments.contains("<a-sorts-first@x>"))
        << "the lowest goes once it is not the newest";
    // Replacing a stored tab adds no entry and evicts nothing.
    book.record(outcomeFor(withMessageID("<m10001@x>"), TabTarget::custom(kTabID)), sample::kHomeAccount,
                sample::kMorning);
    EXPECT_EQ(book.tabAssignments.size(), 5000u);
    EXPECT_EQ(book.tabAssignments.at("<m10001@x>"), TabTarget::custom(kTabID));
}

// The counts lie around the log's limit of 100. With 40 old entries, 3 more still fit, 99 push out
// 39 of the old ones, and 250 replace the old ones and the first 150 of the batch as well.
TEST(RuleBook, RecordingManyAtOnceIsRecordingEachInTurn) {
    for (const std::size_t count : {0u, 3u, 99u, 100u, 101u, 250u}) {
        RuleBook one;
        for (int i = 0; i < 40; ++i)
            one.appendActivity(RuleActivity{.id = Uuid::random(),
                                            .date = sample::kMorning,
                                            .ruleNames = {},
                                            .sender = "old",
                                            .subject = std::to_string(i),
                                            .summary = "Matched"});
        // Starts two below the limit of 5000. Two of every three outcomes carry a tab, so a count
        // of 3 fills the map exactly and larger ones evict. Digits sort before "k", so the evicted
        // keys are new ones: storing "<4@x>" drops "<1@x>", then "<5@x>" drops "<2@x>". recordAll
        // has to end with the same survivors.
        for (int i = 0; i < 4998; ++i)
            one.tabAssignments["<k" + std::to_string(i) + "@x>"] = TabTarget::builtIn(InboxTab::updates);
        // Copied before anything is recorded, so both books start with the same entries, ids
        // included.
        RuleBook all = one;
        std::vector<RuleOutcome> outcomes;
        for (std::size_t i = 0; i < count; ++i)
            outcomes.push_back(outcomeFor(withMessageID("<" + std::to_string(i) + "@x>"),
                                          i % 3 ? std::optional(TabTarget::custom(kTabID)) : std::nullopt));
        for (const RuleOutcome& outcome : outcomes)
            one.record(outcome, sample::kHomeAccount, sample::kMorning);
        all.recordAll(outcomes, sample::kHomeAccount, sample::kMorning);
        // Has to stop the test on a mismatch, since the loop below indexes both logs by the size
        // of one.
        ASSERT_EQ(all.activity.size(), one.activity.size()) << count;
        for (std::size_t i = 0; i < one.activity.size(); ++i) {
            all.activity[i].id = one.activity[i].id;  // fresh random ids on both sides
            EXPECT_EQ(all.activity[i], one.activity[i]) << count << " entry " << i;
        }
        EXPECT_EQ(all.tabAssignments, one.tabAssignments) << count;
    }
}

class RulesFile : public ::testing::Test {
protected:
    // Finds the copies set aside next to the store's file. The whole name has to match, so
    // Rules.json itself is left out, while a name like Rules.abc-20250303-090000-2.json is found.
    // Directory order is unspecified, so callers check for a single result before using an index.
    std::vector<fs::path> backups() const {
        std::vector<fs::path> found;
        const std::regex pattern(R"(Rules\.[a-z]+-\d{8}-\d{6}(-\d+)?\.json)");
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            if (std::regex_match(entry.path().filename().string(), pattern)) found.push_back(entry.path());
        return found;
    }

    // The order matters: store_ is built from folder_ and context_, so both must be declared
    // before it, and they are destroyed after it.
    testing::ScratchFolder folder_;
    asio::io_context context_;
    LocalJSONStore<RuleBook> store_{folder_ / "Rules.json", context_.get_executor()};
};

// %ACTION% sits inside the array brackets, so its replacement may be several actions separated by
// commas, as the "Shop" rule below uses.
const char* const kRule =
    R"({"id":"%ID%","name":"%NAME%","isEnabled":true,"conditions":{"match":"all","conditions":[)"
    R"({"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","field":"listID","op":"contains","value":"github"}]},)"
    R"("actions":[%ACTION%]})";

// The lengths 4, 6 and 8 are those of the placeholders, delimiters included, and must change with
// them. Each replacement hits the first match, so an id or name must not contain a later
// placeholder.
std::string rule(const std::string& id, const std::string& name, const std::string& action) {
    std::string out = kRule;
    out.replace(out.find("%ID%"), 4, id);
    out.replace(out.find("%NAME%"), 6, name);
    out.replace(out.find("%ACTION%"), 8, action);
    return out;
}

TEST_F(RulesFile, WrittenWithAllFourKeysAndReadBack) {
    EXPECT_EQ(
        LocalJSONStore<RuleBook>::named(RuleBook::bookName, context_.get_executor()).fileURL().filename(),
        "Rules.json");
    ASSERT_TRUE(store_.save(RuleBook{}));
    // Empty lists are written out rather than left off, and the exact text fixes the key order,
    // with schemaVersion first.
    EXPECT_EQ(testing::readText(store_.fileURL()),
              R"({"schemaVersion":1,"activity":[],"processed":[],"rules":[],"tabAssignments":{}})");

    RuleBook book;
    book.rules = {MailRule::suggested(sample::inbox()[sample::github])};
    book.rules[0].actions = {RuleAction::moveTo("Lists/GitHub"), RuleAction::notify(false)};
    book.record(outcomeFor(sample::inbox()[sample::github], TabTarget::custom(kTabID)), sample::kHomeAccount,
                sample::kMorning);
    book.recordProcessed(std::vector<std::string>{"<corvane/corvane/pull/412@github.com>"});
    ASSERT_TRUE(store_.save(book));
    const auto text = testing::readText(store_.fileURL());
    // Dates are stored as UTC text in whole seconds, so a change of format would show here even if
    // the round trip below still passed.
    EXPECT_NE(text->find(R"("date":"2025-03-03T09:00:00Z")"), std::string::npos);
    EXPECT_EQ(store_.load(), book);

    // Keys missing from an older file read as empty, the rules intact.
    testing::writeText(store_.fileURL(),
                       R"({"rules":[)" +
                           rule("6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8", "GitHub", R"({"archive":{}})") +
                           R"(],"processed":["<a@x>"]})");
    // An absent key, schemaVersion included, is no damage: the result is loaded rather than
    // recovered, and no copy is set aside.
    const auto older = store_.loadChecked();
    ASSERT_TRUE(older.isLoaded());
    ASSERT_EQ(older.valuePointer()->rules.size(), 1u);
    EXPECT_EQ(older.valuePointer()->processed, std::vector<std::string>{"<a@x>"});
    EXPECT_TRUE(older.valuePointer()->activity.empty());
    EXPECT_TRUE(older.valuePointer()->tabAssignments.empty());
    EXPECT_TRUE(backups().empty());

    testing::writeText(store_.fileURL(), R"([1,2])");
    EXPECT_TRUE(store_.loadChecked().isUnreadable()) << "not an object";
}

TEST_F(RulesFile, OneBadElementLosesOnlyItselfAndTheFileIsKeptAside) {
    // The second rule has an action this version doesn't know, the third lacks its name; one log
    // entry has no date; one stored tab is not a tab; "processed" holds a number.
    const std::string original =
        R"({"schemaVersion":1,"rules":[)" +
        rule("6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8", "GitHub", R"({"archive":{}})") + "," +
        rule("7F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8", "Secret plans", R"({"snooze":{"_0":3600}})") + "," +
        R"({"id":"8F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","isEnabled":true,"conditions":{"match":"all","conditions":[]},"actions":[]},)" +
        rule("9F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8", "Shop", R"({"markRead":{}},{"notify":{"_0":false}})") +
        R"(],"processed":["<a@x>",7,"<b@x>"],)"
        R"("activity":[{"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","date":"2025-03-03T09:00:00Z","ruleNames":["GitHub"],)"
        R"("sender":"GitHub","subject":"Private subject","summary":"Archived"},)"
        R"({"id":"1A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","ruleNames":[],"sender":"x","subject":"y","summary":"z"}],)"
        R"("tabAssignments":{"<confidential@x>":{"builtIn":{"_0":"social"}},"<kept@x>":{"builtIn":{"_0":"updates"}}}})";
    testing::writeText(store_.fileURL(), original);

    // Must exist before the load, so that it catches what is logged while the file is read.
    Logger::Capture capture;
    const auto loaded = store_.loadChecked();
    ASSERT_TRUE(loaded.isRecovered());
    const RuleBook& book = *loaded.valuePointer();
    // The book closes the gaps: "Shop" is at index 3 in the file but 1 here. The places in the log
    // further down count by the file's positions instead.
    ASSERT_EQ(book.rules.size(), 2u);
    EXPECT_EQ(book.rules[0].name, "GitHub");
    EXPECT_EQ(book.rules[1].name, "Shop");
    EXPECT_EQ(book.processed, (std::vector<std::string>{"<a@x>", "<b@x>"}));
    ASSERT_EQ(book.activity.size(), 1u);
    EXPECT_EQ(book.activity[0].subject, "Private subject");
    EXPECT_EQ(book.tabAssignments.size(), 1u);
    EXPECT_EQ(book.tabAssignments.at("<kept@x>"), TabTarget::builtIn(InboxTab::updates));
    // Two rules, one handled key, one log entry and one tab assignment make five.
    EXPECT_EQ(loaded.problem()->text, "5 entries couldn't be read.");

    // The file's bytes were set aside before anything could save the shorter book over them.
    const auto kept = backups();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(testing::readText(kept[0]), original);
    // Saving replaces Rules.json with the shorter book, which then reads back equal, while the
    // copy keeps the original bytes.
    ASSERT_TRUE(store_.save(book));
    EXPECT_EQ(store_.load(), book);
    EXPECT_EQ(testing::readText(kept[0]), original);

    // The log names the places and kinds of failure, never what the file holds.
    for (const char* place :
         {"rules[1]", "rules[2]", "processed[1]", "activity[1]", "tabAssignments entry 0"})
        EXPECT_TRUE(capture.contains(place)) << place;
    EXPECT_TRUE(capture.contains("Invalid number of keys found, expected one."));
    for (const char* content : {"Secret plans", "snooze", "confidential", "Private subject", "social"})
        EXPECT_FALSE(capture.contains(content)) << content;
}

// Here the containers themselves are wrong: an object where rules needs a list, and a list where
// tabAssignments needs an object. Each reads as empty without taking processed down with it, and
// the load counts as recovered, not unreadable.
TEST_F(RulesFile, AListOfTheWrongShapeIsLeftOutAndKeptAside) {
    const std::string original = R"({"rules":{"not":"a list"},"processed":["<a@x>"],"tabAssignments":[]})";
    testing::writeText(store_.fileURL(), original);
    const auto loaded = store_.loadChecked();
    ASSERT_TRUE(loaded.isRecovered());
    EXPECT_TRUE(loaded.valuePointer()->rules.empty());
    EXPECT_EQ(loaded.valuePointer()->processed, std::vector<std::string>{"<a@x>"});
    ASSERT_EQ(backups().size(), 1u);
    EXPECT_EQ(testing::readText(backups()[0]), original);

    // Read directly, the book is the same; nothing fails.
    const auto direct = decodeJson<RuleBook>(original);
    ASSERT_TRUE(direct);
    EXPECT_EQ(*direct, *loaded.valuePointer());
}

}  // namespace
}  // namespace corvane
