/*
 * Lets a test run a whole MailStore while it scripts each server answer, password and tick of the
 * clock. The fixture's environment() hands the store factories that build a fake session or
 * watcher on request and also keep it in a list, so the test can script it and read its log of
 * calls afterwards. Accounts, passwords and cached folders go in first, then start() creates the
 * store. From there its work moves on when settle(), advance() or runUntil() drives the shared
 * io_context, so a check made before one of them may see unfinished work.
 */
#pragma once
// A store in virtual time: one io_context driven by a VirtualClock serves as both the main and the
// background executor, the support folder and the defaults live in a fresh temporary folder, and
// the keyring, sessions, watchers and sync hook-up are scripted fakes that record what they see.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Accounts/AccountStore.h"
#include "Accounts/MailCache.h"
#include "Accounts/OwnerLock.h"
#include "MIME/MailError.h"
#include "MailStore/core/KeychainPort.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/SystemHookup.h"
#include "Platform/DefaultsDomain.h"
#include "Protocols/TransportError.h"
#include "Store/MailboxSyncWrite.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"

namespace corvane::testing {

// The command name is UID STORE whatever was asked: a sync, fetch or send that was broken off also
// answers with this error. Tests should look at the text, not at the command.
inline StoreSession::Error refusal(std::string text) {
    return StoreSession::Error{TransportError{MailError::commandFailed("UID STORE", std::move(text))}};
}
// A refused sign-in is a different kind of MailError from a refused command, so the store can tell
// the two apart.
inline StoreSession::Error loginFailure(std::string text) {
    return StoreSession::Error{TransportError{MailError::authenticationFailed(std::move(text))}};
}

// Answers inside the call itself: unless reads are held, `done` has run before password() returns,
// so a caller's callback may run while the caller is still at work. Every request is logged before
// its outcome is known.
class FakeKeychain : public KeychainPort {
public:
    // Writes and deletes change this map, so a later read sees them. Entries put in directly leave
    // no trace in `writes`.
    std::map<std::string, ReadResult> items;  // what reads answer; NotFound when absent
    // Stays in force for every write until the test clears it.
    std::optional<std::string> writeFailure;   // description of a failing write
    std::vector<std::string> reads, writes, deletes;
    // While set, reads wait in `heldReads` until the test answers them, as a locked keyring does.
    bool holdReads = false;
    // Setting holdReads back to false doesn't release these; the test has to call each one with
    // the result it wants, as `items` isn't consulted for them.
    std::vector<std::function<void(ReadResult)>> heldReads;

    void password(std::string key, std::function<void(ReadResult)> done) override {
        reads.push_back(key);
        if (holdReads) return heldReads.push_back(std::move(done));
        const auto found = items.find(key);
        done(found != items.end() ? found->second : ReadResult{NotFound{}});
    }
    void setPassword(std::string secret, std::string key, std::optional<std::string>,
                     std::function<void(WriteResult)> done) override {
        writes.push_back(key);
        // A failed write is already in `writes` but leaves `items` as it was, so the old password
        // can still be read.
        if (writeFailure) return done(std::unexpected(*writeFailure));
        items[key] = Found{std::move(secret)};
        done({});
    }
    void deletePassword(std::string key, std::function<void()> done) override {
        deletes.push_back(key);
        // Erasing a missing key does nothing, so a delete always reports that it is done.
        items.erase(key);
        done();
    }
};

// Most calls follow one pattern: log the call, let the server's time pass, answer a scripted
// failure, else the scripted result. The log comes first, so `calls` also holds what failed or was
// broken off. Scripted failures stay until the test clears them, except those in `sendFailures`,
// which are used up one by one.
class FakeSession : public StoreSession {
public:
    explicit FakeSession(MailAccount account) : account(std::move(account)) {}
    MailAccount account;
    // Counted apart: a disconnect doesn't appear in `calls`.
    int disconnects = 0;
    // One line per call in the order made, the verb first and then its arguments, as in "fetch
    // INBOX 12". Tests compare these texts, so a changed format breaks them.
    std::vector<std::string> calls;
    std::map<std::string, std::expected<MailboxSyncResult, Error>> syncResults;  // by path
    // The mailbox plays no part in the lookup: UID 5 has the same body in every folder.
    std::map<std::uint32_t, std::string> bodies;                                 // raw by UID
    // storeFailure answers flag and keyword changes alike, deleteFailure both deleting messages
    // and emptying a mailbox.
    std::optional<Error> storeFailure, deleteFailure, draftFailure;
    // The answer of a delete, a move and an emptied mailbox when they succeed.
    bool onlyMarksDeleted = false;
    MailboxStatusInfo statusAnswer;
    std::vector<std::string> appendedDrafts;
    // What a server search of a path answers; nothing found when absent.
    std::map<std::string, std::expected<std::vector<MessageSummary>, Error>> searchAnswers;
    // With a clock, every sync, flag read and body fetch takes `delay` of its time, as a server would.
    std::shared_ptr<Clock> clock;
    Clock::Duration delay{};

    // False when the work was broken off before the server answered.
    asio::awaitable<bool> serverTime() {
        // Without a clock the answer comes in the same run. With one and a delay of 5 s, the call
        // stays suspended until the test has advanced the time by 5 s, which leaves room to act
        // while the server is "busy".
        if (!clock) co_return true;
        auto sleep = clock->sleep(delay);
        // The sleep ends with an error code when it is cancelled. The log entry lets a test see
        // that the work was really broken off; callers turn the false into a refusal.
        if (const std::error_code interrupted = co_await std::move(sleep)) {
            calls.push_back("interrupted");
            co_return false;
        }
        co_return true;
    }

    asio::awaitable<void> disconnect() override {
        ++disconnects;
        co_return;
    }
    asio::awaitable<bool> closeIfIdle(Date, double idleLimit) override {
        // The limit is cut to whole seconds for the log, so 90.5 reads "closeIfIdle 90". The false
        // says that nothing was closed.
        calls.push_back("closeIfIdle " + std::to_string(static_cast<int>(idleLimit)));
        co_return false;
    }
    asio::awaitable<void> networkDidChange() override {
        calls.push_back("networkDidChange");
        co_return;
    }
    std::optional<Error> listFailure;
    // What the server lists; unset, the list known before.
    std::optional<std::vector<Mailbox>> serverFolders;
    std::vector<std::set<std::string>> listKeeping;  // what each folder listing was asked to keep
    // Runs as a folder list or a count answers, just before the store sees the answer.
    std::function<void()> countsAnswering;
    Task<std::vector<Mailbox>> mailboxes(std::set<std::string> keeping, std::vector<Mailbox> previous) override {
        calls.push_back("mailboxes");
        listKeeping.push_back(std::move(keeping));
        // A failed listing answers before the hook below, so countsAnswering runs only for a
        // listing that succeeds.
        if (listFailure) co_return std::unexpected(*listFailure);
        if (countsAnswering) countsAnswering();
        // Read after the hook, so the hook itself may still change what the server lists.
        co_return serverFolders ? *serverFolders : previous;
    }
    // Runs as a sync answers, just before the store sees the answer.
    std::function<void()> answering;
    Task<MailboxSyncResult> syncMailbox(std::string mailbox, std::optional<CachedMailbox>) override {
        calls.push_back("sync " + mailbox);
        if (!co_await serverTime()) co_return std::unexpected(refusal("interrupted"));
        // The hook runs once the delay is over and before the result is looked up, so it can act
        // as a change made during the sync and may even replace the result for this path.
        if (answering) answering();
        const auto found = syncResults.find(mailbox);
        if (found == syncResults.end()) co_return MailboxSyncResult{1, {}, 0};
        co_return found->second;
    }
    Task<MailboxStatusInfo> status(std::string mailbox) override {
        calls.push_back("status " + mailbox);
        // The same answer for every mailbox.
        co_return statusAnswer;
    }
    Task<std::string> fetchBody(std::uint32_t uid, std::string mailbox) override {
        calls.push_back("fetch " + mailbox + " " + std::to_string(uid));
        if (!co_await serverTime()) co_return std::unexpected(refusal("interrupted"));
        const auto found = bodies.find(uid);
        // A body that wasn't scripted is an error, not an empty message: the test sees what
        // happens when the message is gone from the server.
        if (found == bodies.end())
            co_return std::unexpected(Error{TransportError{MailError::notFound("The message is no longer on the server.")}});
        co_return found->second;
    }
    Task<void> storeFlags(std::string flag, bool on, std::vector<std::uint32_t> uids, std::string mailbox) override {
        // Setting \Seen on 4 and 5 logs "store INBOX +\Seen 4 5", in the order the UIDs were
        // given.
        std::string call = "store " + mailbox + (on ? " +" : " -") + flag;
        for (auto uid : uids) call += " " + std::to_string(uid);
        calls.push_back(call);
        if (storeFailure) co_return std::unexpected(*storeFailure);
        co_return std::expected<void, Error>{};
    }
    Task<bool> deleteMessages(std::vector<std::uint32_t> uids, std::string mailbox) override {
        std::string call = "delete " + mailbox;
        for (auto uid : uids) call += " " + std::to_string(uid);
        calls.push_back(call);
        if (deleteFailure) co_return std::unexpected(*deleteFailure);
        co_return onlyMarksDeleted;
    }
    // What a move answers; by default the marked-only flag. With a clock the move takes `delay`.
    std::optional<Error> moveFailure;
    Task<bool> move(std::vector<std::uint32_t> uids, std::string from, std::string to) override {
        std::string call = "move " + from + " " + to;
        for (auto uid : uids) call += " " + std::to_string(uid);
        calls.push_back(call);
        // The move is logged before it takes time, so a test can see that it has begun while it
        // still waits.
        if (!co_await serverTime()) co_return std::unexpected(refusal("interrupted"));
        if (moveFailure) co_return std::unexpected(*moveFailure);
        // Reached only by a move that succeeded: from then on a lookup by Message-ID in the source
        // folder finds nothing. The target folder isn't filled; a test that looks there must
        // script it.
        for (auto uid : uids) messageIDsByUID[from].erase(uid);
        co_return onlyMarksDeleted;
    }
    Task<void> setKeywords(std::vector<std::string> adding, std::vector<std::string> removing,
                           std::vector<std::uint32_t> uids, std::string mailbox) override {
        // Additions come before removals and UIDs: adding a and removing b on 3 logs "keywords
        // INBOX +a -b 3".
        std::string call = "keywords " + mailbox;
        for (const auto& keyword : adding) call += " +" + keyword;
        for (const auto& keyword : removing) call += " -" + keyword;
        for (auto uid : uids) call += " " + std::to_string(uid);
        calls.push_back(call);
        if (storeFailure) co_return std::unexpected(*storeFailure);
        co_return std::expected<void, Error>{};
    }
    // What emptying a mailbox answers: the number of messages found.
    std::int64_t emptyCount = 0;
    Task<std::pair<bool, std::int64_t>> emptyMailbox(std::string mailbox, std::uint32_t upTo,
                                                     std::optional<std::uint32_t> uidValidity) override {
        // The last field is "-" when no UIDVALIDITY was given, so "empty Trash 40 -" differs from
        // "empty Trash 40 7".
        calls.push_back("empty " + mailbox + " " + std::to_string(upTo) + " " +
                        (uidValidity ? std::to_string(*uidValidity) : "-"));
        if (deleteFailure) co_return std::unexpected(*deleteFailure);
        co_return std::pair{onlyMarksDeleted, emptyCount};
    }
    std::optional<Error> folderFailure;
    // Creating, renaming and deleting a folder share this log and failure. The text is taken by
    // value because those callers are plain functions: their own strings are gone when they return
    // the task, and the coroutine needs one that lives in its frame.
    Task<void> folderCall(std::string call) {
        calls.push_back(std::move(call));
        if (folderFailure) co_return std::unexpected(*folderFailure);
        co_return std::expected<void, Error>{};
    }
    Task<void> createMailbox(std::string path) override { return folderCall("create " + path); }
    Task<void> renameMailbox(std::string path, std::string newPath) override {
        return folderCall("rename " + path + " " + newPath);
    }
    Task<void> deleteMailbox(std::string path) override { return folderCall("deleteFolder " + path); }
    Task<bool> deleteMessagesWithID(std::string messageID, std::string mailbox) override {
        calls.push_back("deleteID " + mailbox + " " + messageID);
        co_return false;
    }
    Task<std::optional<std::uint32_t>> replaceDraft(std::string raw, std::string messageID, std::string mailbox) override {
        calls.push_back("draft " + mailbox + " " + messageID);
        // A refused draft is logged but not kept, so `appendedDrafts` holds only what reached the
        // server. Success carries no UID, as from a server that doesn't report one.
        if (draftFailure) co_return std::unexpected(*draftFailure);
        appendedDrafts.push_back(std::move(raw));
        co_return std::optional<std::uint32_t>{};
    }

    // Older pages, flag reads and counts: scripted per mailbox path; a missing answer is an empty
    // page, no flags (UIDVALIDITY 7) and no counts.
    std::map<std::string, std::expected<OlderMessagesResult, Error>> olderAnswers;
    std::map<std::string, std::expected<MailboxFlags, Error>> flagAnswers;
    // Starts as a success with an empty map, not as an error.
    std::expected<std::map<std::string, MailboxStatusInfo>, Error> countsAnswer;
    Task<OlderMessagesResult> olderMessages(std::string mailbox, std::optional<std::uint32_t> below, int limit) override {
        // "older INBOX 120 50" asks for up to 50 messages below UID 120; "-" stands for no bound.
        calls.push_back("older " + mailbox + " " + (below ? std::to_string(*below) : "-") + " " + std::to_string(limit));
        if (!co_await serverTime()) co_return std::unexpected(refusal("interrupted"));
        const auto found = olderAnswers.find(mailbox);
        if (found == olderAnswers.end()) co_return OlderMessagesResult{7, {}, false};
        co_return found->second;
    }
    Task<MailboxFlags> fetchFlags(std::vector<std::uint32_t> uids, std::string mailbox) override {
        // Sorted for the log only, so the text doesn't depend on the order the store happened to
        // collect the UIDs in: 9 and 3 give "flags INBOX 3 9".
        std::sort(uids.begin(), uids.end());
        std::string call = "flags " + mailbox;
        for (auto uid : uids) call += " " + std::to_string(uid);
        calls.push_back(call);
        if (!co_await serverTime()) co_return std::unexpected(refusal("interrupted"));
        const auto found = flagAnswers.find(mailbox);
        if (found == flagAnswers.end()) co_return MailboxFlags{7, {}};
        co_return found->second;
    }
    Task<std::map<std::string, MailboxStatusInfo>> mailboxCounts(std::vector<std::string> paths) override {
        std::sort(paths.begin(), paths.end());
        // unique drops only equal neighbours, hence the sort before it: b, a, b becomes "counts a
        // b". The answer isn't cut down to the paths asked for.
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        std::string call = "counts";
        for (const auto& path : paths) call += " " + path;
        calls.push_back(call);
        if (countsAnswering) countsAnswering();
        co_return countsAnswer;
    }
    Task<std::vector<MessageSummary>> search(SearchQuery query, std::string mailbox, int limit) override {
        calls.push_back("search " + mailbox + " " + query.text() + " " + std::to_string(limit));
        // Both kinds of search answer from the same script and differ only in the log line.
        co_return co_await answerSearch(mailbox);
    }
    Task<std::vector<MessageSummary>> searchText(std::string text, std::string mailbox, int limit) override {
        calls.push_back("search text " + mailbox + " " + text + " " + std::to_string(limit));
        co_return co_await answerSearch(mailbox);
    }
    // Takes the mailbox by reference, which holds because both callers await it at once and keep
    // the string in their own frame. Returning this task without awaiting it would leave the
    // reference dangling.
    Task<std::vector<MessageSummary>> answerSearch(const std::string& mailbox) {
        if (!co_await serverTime()) co_return std::unexpected(refusal("interrupted"));
        const auto found = searchAnswers.find(mailbox);
        if (found == searchAnswers.end()) co_return std::vector<MessageSummary>{};
        co_return found->second;
    }

    // Copies, transfers and labels. Raw messages by UID per path (missing: gone from the
    // server); appends refused once `appendsBeforeRefusal` succeeded; `appended` holds the
    // subjects-as-raw texts that reached this server, per path.
    std::optional<Error> copyFailure, rawFailure;
    std::map<std::string, std::map<std::uint32_t, std::string>> rawMessages;
    // With 2, the first two messages arrive, the third is logged and refused, and those after it
    // are never tried. Unset, every append succeeds.
    std::optional<int> appendsBeforeRefusal;
    std::map<std::string, std::vector<std::string>> appended;
    std::expected<bool, Error> labelAnswer = true;
    // Each UID brings its own leading space, so 4 and 5 give " 4 5" and an empty list adds nothing
    // to the call.
    static std::string uidList(const std::vector<std::uint32_t>& uids) {
        std::string text;
        for (auto uid : uids) text += " " + std::to_string(uid);
        return text;
    }
    Task<void> copy(std::vector<std::uint32_t> uids, std::string from, std::string to) override {
        calls.push_back("copy " + from + uidList(uids) + " -> " + to);
        if (copyFailure) co_return std::unexpected(*copyFailure);
        co_return std::expected<void, Error>{};
    }
    Task<std::vector<TransferredMessage>> fetchRawMessages(std::vector<std::uint32_t> uids, std::string mailbox) override {
        calls.push_back("raw " + mailbox + uidList(uids));
        if (rawFailure) co_return std::unexpected(*rawFailure);
        std::vector<TransferredMessage> found;
        // The result follows the order asked for and skips what is missing: asked for 1, 2 and 3
        // with 2 gone, it holds 1 and 3 and is no error.
        for (auto uid : uids)
            if (rawMessages[mailbox].contains(uid))
                found.push_back(TransferredMessage{uid, rawMessages[mailbox][uid], {"\\Seen"}, std::nullopt});
        co_return found;
    }
    Task<void> appendMessages(std::vector<TransferredMessage> messages, std::string mailbox) override {
        for (auto& message : messages) {
            // Logged before the quota check, so the refused message is the last one in the log
            // while `appended` lacks it.
            calls.push_back("append " + mailbox + " " + std::to_string(message.uid));
            if (appendsBeforeRefusal && *appendsBeforeRefusal <= 0)
                co_return std::unexpected(refusal("APPEND refused: over quota"));
            if (appendsBeforeRefusal) --*appendsBeforeRefusal;
            appended[mailbox].push_back(std::move(message.raw));
        }
        co_return std::expected<void, Error>{};
    }
    Task<bool> changeGmailLabels(std::vector<std::string> labels, bool adding, std::vector<std::uint32_t> uids,
                                 std::string mailbox) override {
        std::string call = "labels " + mailbox + (adding ? " +" : " -");
        // Labels are joined without a separator: adding a and b on 3 reads "labels INBOX +ab 3".
        for (const auto& label : labels) call += label;
        calls.push_back(call + uidList(uids));
        co_return labelAnswer;
    }
    // Message-ID lookups and invitation replies: "uids <mailbox>
    // <ids>", "invite <recipients>". A lookup answers from `messageIDsByUID` of the mailbox.
    std::optional<Error> sendFailure;
    // Shared with move(), which takes the moved UIDs out of the source folder.
    std::map<std::string, std::map<std::uint32_t, std::string>> messageIDsByUID;
    std::vector<std::string> sentInvitationReplies;
    Task<std::vector<std::uint32_t>> uids(std::vector<std::string> messageIDs, std::string mailbox) override {
        std::string call = "uids " + mailbox;
        for (const auto& id : messageIDs) call += " " + id;
        calls.push_back(call);
        std::vector<std::uint32_t> found;
        // Walks the map, so the UIDs come back in ascending order whatever the order of the IDs;
        // unknown IDs are left out.
        for (const auto& [uid, id] : messageIDsByUID[mailbox])
            if (std::ranges::find(messageIDs, id) != messageIDs.end()) found.push_back(uid);
        co_return found;
    }
    Task<void> sendInvitationReply(std::string raw, std::vector<std::string> recipients) override {
        std::string call = "invite";
        for (const auto& recipient : recipients) call += " " + recipient;
        calls.push_back(call);
        if (sendFailure) co_return std::unexpected(*sendFailure);
        sentInvitationReplies.push_back(std::move(raw));
        co_return std::expected<void, Error>{};
    }
    // Outbox sends: each takes `delay` of the clock's time (with a clock); the next scripted
    // failure, if any, answers instead of success.
    std::vector<OutgoingMessage> sentMessages;
    std::deque<Error> sendFailures;
    Task<void> send(OutgoingMessage message, std::optional<std::string> sentMailbox,
                    std::optional<std::string> draftsMailbox) override {
        // Missing folders are logged as "-": with a Sent folder and no Drafts folder the line ends
        // in "Sent -".
        calls.push_back("send " + message.messageID + " " + sentMailbox.value_or("-") + " " +
                        draftsMailbox.value_or("-"));
        // A send broken off here uses up no scripted failure and records no message.
        if (!co_await serverTime()) co_return std::unexpected(refusal("interrupted"));
        if (!sendFailures.empty()) {
            // Copied out first, since pop_front destroys the element. With one failure queued, the
            // first send fails and the second succeeds.
            Error failure = sendFailures.front();
            sendFailures.pop_front();
            co_return std::unexpected(std::move(failure));
        }
        sentMessages.push_back(std::move(message));
        co_return std::expected<void, Error>{};
    }
};

// Reports nothing by itself: the test plays the server by calling the stored `callbacks`, then
// drives the context so that the store reacts.
class FakeWatcher : public StoreWatcher {
public:
    MailAccount account;
    std::string mailbox;
    Callbacks callbacks;
    std::optional<double> startedAfter;
    bool stopped = false;
    std::optional<SyncFailureKind> failureKind;

    void start(double delay) override {
        // Only the first start counts; a later one with another delay leaves the value alone, and
        // `stopped` stays set once it is.
        if (!startedAfter) startedAfter = delay;
    }
    void stop() override { stopped = true; }
    std::optional<SyncFailureKind> lastFailureKind() const override { return failureKind; }
};

class RecordingSystem : public SystemHookup {
public:
    bool application = true;
    // The full history, cleared badges (nullopt) included; the last entry is what the badge shows
    // now.
    std::vector<std::optional<std::string>> badges;
    int permissionRequests = 0;
    std::vector<std::pair<std::vector<SnoozeEntry>, Uuid>> snoozeReminders;

    bool hasApplication() const override { return application; }
    void setBadge(std::optional<std::string> label) override { badges.push_back(std::move(label)); }
    void requestNotificationPermission(PermissionAnswer answer) override {
        ++permissionRequests;
        // Permission is given at once, inside the call, so no prompt is ever left open.
        answer(std::nullopt, true);
    }
    void notifySnoozeReturns(const std::vector<SnoozeEntry>& entries, const MailAccount& account,
                             const std::optional<std::string>&) override {
        snoozeReminders.emplace_back(entries, account.id);
    }
    std::vector<std::pair<FollowUp, Uuid>> followUpReminders;
    std::vector<std::optional<std::string>> followUpSounds;
    void notifyFollowUp(const FollowUp& followUp, const MailAccount& account,
                        const std::optional<std::string>& sound) override {
        followUpReminders.emplace_back(followUp, account.id);
        // Pushed together with the reminder, so the same index in both lists belongs to one
        // notice.
        followUpSounds.push_back(sound);
    }
    // "banner <mailbox> <uid>" per new-mail notice, "summary <total> <label>" per summary.
    std::vector<std::string> notices;
    void notifyNewMail(const std::vector<MessageSummary>& messages, const MailAccount&, const std::string& mailbox,
                       const std::optional<std::string>&) override {
        // One line per message, so a call with an empty list leaves no trace.
        for (const auto& message : messages) notices.push_back("banner " + mailbox + " " + std::to_string(message.uid));
    }
    void postMailSummary(int total, const std::map<Uuid, int>&, const std::vector<NotificationCandidate>&,
                         const std::optional<std::string>& label) override {
        // Only the total and the label are kept; the counts per account aren't recorded.
        notices.push_back("summary " + std::to_string(total) + " " + label.value_or("-"));
    }
    // Notice actions: "close <uid>", "failure <phrase>: <text>", "reply <uid>".
    std::vector<std::string> noticeActions;
    void closeMessageNotices(const MessageRoute& route) override {
        noticeActions.push_back("close " + std::to_string(route.uid));
    }
    void postActionFailure(const std::string& phrase, const std::string& text) override {
        noticeActions.push_back("failure " + phrase + ": " + text);
    }
    void openReplyWindow(const MessageRoute& route) override {
        noticeActions.push_back("reply " + std::to_string(route.uid));
    }
};

inline MailAccount makeAccount(std::string email, std::optional<std::int64_t> colorIndex = std::nullopt) {
    MailAccount account;
    // A new id on each call, even for the same address. The keyring entry and the cache folder go
    // by it, so a test has to keep the account it got instead of making it again.
    account.id = Uuid::random();
    account.email = email;
    account.username = email;
    account.imap.host = "imap.example.test";
    account.imap.port = 993;
    account.smtp.host = "smtp.example.test";
    account.smtp.port = 465;
    account.colorIndex = colorIndex;
    return account;
}

inline Mailbox folder(std::string path, std::optional<SpecialUse> use, std::int64_t unread = 0,
                      std::int64_t total = 0, std::vector<std::string> attributes = {}) {
    return Mailbox(std::move(path), "/", std::move(attributes), use, unread, total);
}

inline MessageSummary message(std::uint32_t uid, std::string mailbox, std::optional<Uuid> account,
                              std::vector<std::string> flags = {}, std::string subject = "Hello") {
    MessageSummary summary;
    summary.uid = uid;
    summary.mailbox = std::move(mailbox);
    summary.accountID = account;
    summary.flags = std::move(flags);
    summary.subject = std::move(subject);
    summary.from = {MailAddress(std::string_view("Sender With A Long Name"), "sender@example.test")};
    summary.messageID = "<m" + std::to_string(uid) + "@example.test>";
    // A higher UID is an older message here: UID 1 is one hour before the clock's start, UID 3
    // three hours. By date, newest first, they come as 1, 2, 3.
    summary.date = VirtualClock::defaultStart() - std::chrono::hours(uid);
    return summary;
}

inline std::string rawMessage(const std::string& subject, const std::string& body) {
    // Lines end in CRLF and an empty line parts headers from body, as mail requires. The
    // Message-ID is fixed, so two messages made here share it.
    return "From: a@example.test\r\nTo: b@example.test\r\nSubject: " + subject +
           "\r\nMessage-ID: <x@example.test>\r\nContent-Type: text/plain\r\n\r\n" + body + "\r\n";
}

class StoreHarness : public ::testing::Test {
protected:
    // The clock is built on `context`, which must therefore stay declared before it.
    StoreHarness() : clock(std::make_shared<VirtualClock>(context)) {
        root = std::filesystem::temp_directory_path() /
               ("corvane-store-" + Uuid::random().string());
        std::filesystem::create_directories(root);
        defaults = std::make_shared<DefaultsDomain>(root / "config" / "Defaults.json");
    }
    ~StoreHarness() override {
        // The store goes first, while clock, context and folder still exist. Running what is ready
        // then lets handlers queued by its end finish before the files are removed.
        if (store) store.reset();
        clock->runReady();
        std::error_code ignored;
        // The form with an error code doesn't throw for a file it can't remove; an exception
        // leaving a destructor would end the whole test program.
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path support() const { return root / "support"; }

    // Writes the account file the store will read at start.
    void writeAccounts(const std::vector<MailAccount>& accounts) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(AccountStore(support()).save(accounts).has_value());
    }
    void writeCachedMailboxes(const Uuid& account, const std::vector<Mailbox>& list) {
        auto cache = MailCache::create(support() / "Cache", context.get_executor());
        cache->saveMailboxes(list, account);
    }
    // Puts messages into the account's message store, as an earlier sync would have.
    void writeLibrary(const Uuid& account, const std::string& mailbox, std::vector<MessageSummary> messages,
                      std::uint32_t uidValidity = 7) {
        auto library = MessageLibrary::create(support() / "Cache", context.get_executor());
        // Counted before the next statement moves the messages away.
        const auto count = static_cast<std::int64_t>(messages.size());
        library->applySyncWrite(MailboxSyncWrite{mailbox, uidValidity, std::move(messages), std::nullopt, count},
                                account);
        auto wait = [library, account]() -> asio::awaitable<void> {
            // The write has to be finished before the stores are closed, and both before the store
            // under test opens the same folder.
            auto pending = library->waitForPendingWork(account);
            co_await std::move(pending);
            auto close = library->closeAllStores();
            co_await std::move(close);
        };
        bool done = false;
        asio::co_spawn(context, std::move(wait), [&done](std::exception_ptr) { done = true; });
        settle();
        // Fails when the coroutine hasn't ended within settle(), for example because it waits for
        // time to pass.
        ASSERT_TRUE(done);
    }

    MailStoreEnvironment environment() {
        MailStoreEnvironment env;
        // Main and background work share one executor, so all of it runs on the test's thread in a
        // repeatable order.
        env.main = context.get_executor();
        env.background = context.get_executor();
        env.clock = clock;
        env.supportDirectory = support();
        env.defaults = defaults;
        env.keychain = keychain;
        env.system = system;
        // Reads the member on each call, so a test may change `random` while the store runs.
        env.random = [this] { return random; };
        env.observeNetworkPath = [this](std::function<void(bool, std::string)> handler) -> std::shared_ptr<void> {
            // The test reports a network change by calling `networkPath`. The null return means
            // there is no subscription to hold.
            networkPath = std::move(handler);
            return nullptr;
        };
        env.makeSession = [this](const MailAccount& account, CredentialProvider) -> std::shared_ptr<StoreSession> {
            auto session = std::make_shared<FakeSession>(account);
            // Runs before the store gets the session, so even its first call meets the script; it
            // must be set before the store is started.
            if (prepareSession) prepareSession(*session);
            // Keeps the session readable after the store has dropped it, in order of creation.
            createdSessions.push_back(session);
            return session;
        };
        env.makeWatcher = [this](const MailAccount& account, const std::string& mailbox, CredentialProvider,
                                 StoreWatcher::Callbacks callbacks) -> std::shared_ptr<StoreWatcher> {
            auto watcher = std::make_shared<FakeWatcher>();
            watcher->account = account;
            watcher->mailbox = mailbox;
            watcher->callbacks = std::move(callbacks);
            createdWatchers.push_back(watcher);
            return watcher;
        };
        return env;
    }

    // Saves these accounts with their passwords in the keyring, then starts the store.
    MailStore& startSignedIn(const std::vector<MailAccount>& accounts) {
        writeAccounts(accounts);
        for (const auto& account : accounts) givePassword(account);
        return start();
    }

    // Starts the store and lets the start-up tasks finish.
    MailStore& start() {
        store = MailStore::create(environment());
        settle();
        return *store;
    }
    // Starts the store signed in to `account` (an inbox and an archive) with its inbox selected
    // and showing `messages`, as the list's views see it.
    MailStore& startShowingInbox(const MailAccount& account, std::vector<MessageSummary> messages) {
        writeAccounts({account});
        givePassword(account);
        writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
        auto& started = start();
        started.setSelectedMailbox(MailboxRef{account.id, "INBOX"});
        settle();
        // Comes after settle(), so that work set off by the selection has run and can't replace
        // the test's messages.
        started.setMessages(std::move(messages));
        return started;
    }

    // Starts the store holding the outbox owner lock, as the app does after start-up.
    std::shared_ptr<OwnerLock> startOwningTheLock() {
        auto lock = std::make_shared<OwnerLock>(support() / "Outbox" / "owner.lock");
        // EXPECT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(lock->tryLock());
        auto env = environment();
        env.ownerLock = lock;
        store = MailStore::create(std::move(env));
        settle();
        return lock;
    }

    // Runs everything ready, without moving time.
    void settle() {
        // Handlers may queue further handlers, hence the repeated rounds. A context that ran out
        // of work is stopped and would run nothing more until it is restarted.
        for (int round = 0; round < 50; ++round) {
            clock->runReady();
            if (context.stopped()) context.restart();
        }
    }
    // Runs the store, real sockets included, until `done`: each round runs what is ready, asking
    // `done` every few handlers, then waits up to 20 ms for outside work. Asked only once nothing
    // is ready, a peer that never stops sending (a storm of reports) would keep it from ever being
    // asked.
    template <class Done>
    bool runUntil(Done done, int rounds = 400) {
        // 400 rounds of at most 20 ms make about 8 s of waiting before it gives up with false.
        for (int round = 0; round < rounds; ++round) {
            context.restart();
            for (int ready = 1; ready <= 10000 && context.poll_one() > 0; ++ready)
                if (ready % 64 == 0 && done()) return true;
            if (done()) return true;
            // poll_one stops a context that has no work left; without this restart the wait below
            // would return at once and the rounds would be over in no time.
            context.restart();
            context.run_one_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void advance(std::chrono::milliseconds duration) {
        clock->advance(duration);
        settle();
    }

    // The session calls made so far that start with `prefix`.
    static std::vector<std::string> callsStarting(const FakeSession& session, const std::string& prefix) {
        std::vector<std::string> found;
        for (const auto& call : session.calls)
            if (call.starts_with(prefix)) found.push_back(call);
        return found;
    }

    std::shared_ptr<FakeSession> sessionOf(const Uuid& account) {
        // Null when the store holds no session for the account, so tests should check before they
        // use it.
        return std::dynamic_pointer_cast<FakeSession>(store->sessions().count(account) ? store->sessions().at(account)
                                                                                       : nullptr);
    }
    std::shared_ptr<FakeWatcher> watcherOf(const MailboxRef& ref) {
        const auto found = store->watchers().find(ref);
        return found == store->watchers().end() ? nullptr : std::dynamic_pointer_cast<FakeWatcher>(found->second);
    }
    void givePassword(const MailAccount& account) {
        // The key is the account's id as text. Planted directly, so `writes` shows only what the
        // store itself saved.
        keychain->items[account.id.string()] = KeychainPort::Found{"secret"};
    }

    // Declared first and so destroyed last: the clock, the fakes and the store may still refer to
    // it while they go.
    asio::io_context context;
    std::shared_ptr<VirtualClock> clock;
    std::filesystem::path root;
    std::shared_ptr<DefaultsDomain> defaults;
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<RecordingSystem> system = std::make_shared<RecordingSystem>();
    std::function<void(FakeSession&)> prepareSession;
    std::vector<std::shared_ptr<FakeSession>> createdSessions;
    std::vector<std::shared_ptr<FakeWatcher>> createdWatchers;
    double random = 0.5;
    // The network path reports the store follows: (online, signature).
    std::function<void(bool, std::string)> networkPath;
    std::shared_ptr<MailStore> store;
};

}  // namespace corvane::testing
