// Saving and removing a draft by its Message-ID on a server whose view of the selected mailbox
// lags: a message appended since the SELECT shows only after a NOOP or a new SELECT, as a server
// that rescans its folders at intervals does (RFC 3501 lets the EXISTS come late).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>

#include "Support/Clock.h"
#include "Sync/tests/AccountSessionTestSupport.h"

namespace corvane {
namespace {

using sessiontest::ScriptedSessionConnection;
using sessiontest::ScriptedSessionServer;
using sessiontest::fakeAccount;
using sessiontest::fixedPassword;

// SELECT and APPENDUID both report this value, so a UID learned from an append stays valid for the
// selected mailbox.
constexpr std::uint32_t kValidity = 798574517;

// One Drafts folder with UIDPLUS and no LITERAL+; the session's view is what it saw at its last
// SELECT or NOOP.
struct LaggingDrafts {
    // Held in append order, so UIDs ascend and a message's index plus one is its sequence number.
    struct Message {
        std::uint32_t uid;
        std::string messageID;
        // Marks the message only; it stays in the mailbox and in the EXISTS count until a UID
        // EXPUNGE names it.
        bool deleted = false;
    };
    std::vector<Message> messages;
    // Only rescan() fills this. It may still hold expunged UIDs, which do no harm: lookups walk
    // `messages`, and UIDs are not reused.
    std::set<std::uint32_t> view;
    std::uint32_t nextUID = 1;

    // Stops at the blank line, so text in the body can't match. The name is matched
    // case-sensitively, and a missing header gives an empty string.
    static std::string headerValue(const std::string& raw, const std::string& name) {
        std::istringstream lines(raw);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) break;
            if (line.size() > name.size() + 1 && line.compare(0, name.size() + 1, name + ":") == 0)
                return line.substr(line.find_first_not_of(' ', name.size() + 1));
        }
        return {};
    }
    // Expands an IMAP set: "2,4:6" gives 2, 4, 5 and 6. Only plain numbers work; a "*" would make
    // std::stoul throw.
    static std::set<std::uint32_t> uidSet(const std::string& text) {
        std::set<std::uint32_t> uids;
        std::istringstream pieces(text);
        for (std::string piece; std::getline(pieces, piece, ',');) {
            const auto colon = piece.find(':');
            const auto first = static_cast<std::uint32_t>(std::stoul(piece.substr(0, colon)));
            const auto last = colon == std::string::npos ? first : static_cast<std::uint32_t>(std::stoul(piece.substr(colon + 1)));
            for (std::uint32_t uid = first; uid <= last; ++uid) uids.insert(uid);
        }
        return uids;
    }
    std::string rescan() {
        view.clear();
        for (const auto& message : messages) view.insert(message.uid);
        return "* " + std::to_string(messages.size()) + " EXISTS\r\n";
    }
    // Reads the mailbox itself, not the view, so the test also sees copies the session can't yet
    // see.
    std::vector<std::string> liveMessageIDs() const {
        std::vector<std::string> ids;
        for (const auto& message : messages)
            if (!message.deleted) ids.push_back(message.messageID);
        return ids;
    }

    // Changes the mailbox as a side effect of answering. A command that matches no branch gets an
    // empty string.
    std::string answer(const std::string& tag, const std::string& command) {
        if (command.starts_with("SELECT")) {
            return rescan() + "* OK [UIDVALIDITY " + std::to_string(kValidity) + "] ok\r\n* OK [UIDNEXT " +
                   std::to_string(nextUID) + "] ok\r\n" + tag + " OK [READ-WRITE] selected\r\n";
        }
        if (command == "NOOP") return rescan() + tag + " OK NOOP completed\r\n";
        if (command.starts_with("UID SEARCH UNDELETED HEADER Message-ID ")) {
            // Takes what follows the opening quote, then drops the closing one.
            std::string wanted = command.substr(command.find('"') + 1);
            wanted.pop_back();
            std::string found = "* SEARCH";
            // A substring match, as IMAP's HEADER search does. A message outside the view is
            // passed over, so a copy just appended isn't found; with no match the reply is a bare
            // "* SEARCH".
            for (const auto& message : messages)
                if (view.contains(message.uid) && !message.deleted && message.messageID.find(wanted) != std::string::npos)
                    found += " " + std::to_string(message.uid);
            return found + "\r\n" + tag + " OK SEARCH completed\r\n";
        }
        if (command.starts_with("UID FETCH ")) {
            // "UID FETCH " is 10 characters long: in "UID FETCH 2:3 (" the next space is at 13, so
            // 3 characters, "2:3", are taken.
            const auto uids = uidSet(command.substr(10, command.find(' ', 10) - 10));
            std::string reply;
            for (std::size_t index = 0; index < messages.size(); ++index) {
                const auto& message = messages[index];
                if (!uids.contains(message.uid) || !view.contains(message.uid)) continue;
                const std::string header = "Message-ID: " + message.messageID + "\r\n\r\n";
                reply += "* " + std::to_string(index + 1) + " FETCH (UID " + std::to_string(message.uid) +
                         " BODY[HEADER.FIELDS (MESSAGE-ID)] {" + std::to_string(header.size()) + "}\r\n" + header + ")\r\n";
            }
            return reply + tag + " OK FETCH completed\r\n";
        }
        if (command.starts_with("APPEND ")) {
            // The message arrives inline after its announcement, so it begins past the first "}"
            // and CR LF.
            const std::string raw = command.substr(command.find("}\r\n") + 3);
            const std::uint32_t uid = nextUID++;
            // The view is left alone here, which is the lag under test: the client is told the UID
            // but can't act on it until a rescan.
            messages.push_back({uid, headerValue(raw, "Message-ID")});
            return tag + " OK [APPENDUID " + std::to_string(kValidity) + " " + std::to_string(uid) + "] APPEND completed\r\n";
        }
        if (command.starts_with("UID STORE ")) {
            const auto uids = uidSet(command.substr(10, command.find(' ', 10) - 10));
            // A UID outside the view is skipped, yet the answer is still OK. A client that stores
            // without looking again would leave the old copy live and see no error.
            for (auto& message : messages)
                if (uids.contains(message.uid) && view.contains(message.uid)) message.deleted = true;
            return tag + " OK STORE completed\r\n";
        }
        if (command.starts_with("UID EXPUNGE ")) {
            const auto uids = uidSet(command.substr(12));
            // Needs the deleted mark as well as the UID, so a message that a STORE missed survives
            // this too.
            std::erase_if(messages, [&](const Message& m) { return m.deleted && uids.contains(m.uid); });
            return tag + " OK EXPUNGE completed\r\n";
        }
        return {};
    }
};

// The other draft gets UID 1 and the five rounds get 2 to 6. Each round must remove the copy
// before it, which was appended after the last look at the mailbox.
TEST(AccountSessionDrafts, ALaggingViewOfDraftsStillLeavesOneCopyAndTheSendRemovesIt) {
    asio::io_context context;
    ScriptedSessionServer server;
    server.greeting = "* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN UIDPLUS IDLE NAMESPACE] ready\r\n";
    LaggingDrafts drafts;
    server.handler = [&](const std::string& tag, const std::string& command, ScriptedSessionConnection&) {
        return drafts.answer(tag, command);
    };
    VirtualClock clock(context);
    // The deleter does nothing because the clock lives on the stack; declared before the session,
    // it outlives it.
    AccountSession session(context.get_executor(), fakeAccount(), fixedPassword(), server.factory(),
                           std::shared_ptr<Clock>(&clock, [](Clock*) {}));
    const std::string id = "<draft-1@example.test>";
    const std::string other = "<draft-2@example.test>";
    const auto raw = [](const std::string& messageID, int round) {
        return "From: ann@example.test\r\nSubject: Plans\r\nMessage-ID: " + messageID + "\r\n\r\nRound " +
               std::to_string(round) + "\r\n";
    };

    // Another draft is saved in between: the mailbox stays selected all along.
    auto savingOther = session.saveDraft(raw(other, 0), other, "Drafts");
    ASSERT_TRUE(sessiontest::run(context, std::move(savingOther)).has_value());
    for (int round = 1; round <= 5; ++round) {
        auto saving = session.saveDraft(raw(id, round), id, "Drafts");
        const auto saved = sessiontest::run(context, std::move(saving));
        ASSERT_TRUE(saved.has_value()) << round;
        EXPECT_EQ(*saved, static_cast<std::uint32_t>(round + 1)) << round;
        auto live = drafts.liveMessageIDs();
        // The newest copy of draft-1 is last in the mailbox, after draft-2, so the IDs are sorted
        // before comparing. A leftover copy would show as a third entry.
        std::sort(live.begin(), live.end());
        EXPECT_EQ(live, (std::vector<std::string>{id, other})) << "after save " << round;
    }
    // With a single SELECT, only a NOOP can have refreshed the view between saves.
    EXPECT_EQ(server.sent("SELECT").size(), 1u) << "the mailbox stays selected";
    // Six saves but five NOOPs: the first save relies on the view its own SELECT gave.
    EXPECT_EQ(server.sent("NOOP").size(), 5u) << "each later save looks again first";

    // After a send the saved copy goes; the other draft stays.
    auto removing = session.deleteMessage(id, "Drafts");
    // The last copy, UID 6, came after the fifth save's look, so the removal must refresh the view
    // to find it.
    const auto removed = sessiontest::run(context, std::move(removing));
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(*removed, RemovalOutcome::removed);
    // Messages marked deleted are left out of this list, so it shows that no live copy remains,
    // not that the copy was expunged.
    EXPECT_EQ(drafts.liveMessageIDs(), std::vector<std::string>{other});
}

}  // namespace
}  // namespace corvane
