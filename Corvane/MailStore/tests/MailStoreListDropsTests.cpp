// Dragging rows onto folders, the library pages' in-memory part, revealing a message and opening
// one of its attachments.
#include <sys/stat.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "MailStore/tests/StoreHarness.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane::testing {
namespace {

// Stands in for the desktop's attachment preview and keeps what it was asked to show, so a test
// can check the order of the files, the one opened first and the key.
class PreviewRecorder : public RecordingSystem {
public:
    struct Preview {
        std::vector<std::string> names;
        std::size_t position;
        std::string key;
    };
    std::vector<Preview> previews;
    void showAttachmentPreview(const std::vector<MailAttachment>& attachments, std::size_t position,
                               const std::string& key) override {
        // Only the file names are kept, copied out so that the record doesn't depend on the
        // caller's attachments.
        Preview preview{{}, position, key};
        for (const auto& attachment : attachments) preview.names.push_back(attachment.filename);
        previews.push_back(std::move(preview));
    }
};

// Builds a raw multipart message with a text part and then one attachment per name, in the given
// order. That order is what attachment positions refer to. Names go into a quoted header value as
// they are, so they must hold no quotes or backslashes.
std::string withAttachments(const std::vector<std::string>& names) {
    std::string raw =
        "From: a@example.test\r\nTo: b@example.test\r\nSubject: Files\r\nMessage-ID: <f@example.test>\r\n"
        "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
        "--b\r\nContent-Type: text/plain\r\n\r\nSee attached.\r\n";
    for (const auto& name : names)
        raw += "--b\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"" + name +
               "\"\r\nContent-Transfer-Encoding: base64\r\n\r\nQUJD\r\n";
    // The boundary with two trailing dashes ends the multipart body; a parser takes no further
    // parts after it.
    return raw + "--b--\r\n";
}

// Two accounts are signed in, but folders are set for the first alone. The reveal test counts on
// that difference: mail of the second account has no folder list to be found in.
class MailStoreListDrops : public StoreHarness {
protected:
    void SetUp() override {
        // The recorder goes in before startSignedIn, so the store works with it from its start.
        // The typed pointer is kept as well, because `system` doesn't give access to the recorded
        // previews.
        recorder = std::make_shared<PreviewRecorder>();
        system = recorder;
        first = makeAccount("one@example.test");
        second = makeAccount("two@example.test");
        startSignedIn({first, second});
        store->setMailboxes(first.id, {folder("INBOX", SpecialUse::inbox), folder("Projects", std::nullopt),
                                       folder("Archive", SpecialUse::archive)});
    }
    void show(const MailboxRef& ref, std::vector<MessageSummary> messages) {
        // The mailbox is selected and settled first; the list set by hand afterwards is then the
        // one that stays.
        store->setSelectedMailbox(ref);
        settle();
        store->setMessages(std::move(messages));
    }
    // Ties a message to another by its headers as well as its subject, so the two thread together.
    // The answered message must have a Message-ID, which is dereferenced here.
    static MessageSummary reply(MessageSummary summary, const MessageSummary& to) {
        summary.inReplyTo = to.messageID;
        summary.references = std::vector<std::string>{*to.messageID};
        summary.subject = "Re: " + to.subject;
        return summary;
    }
    // Keeps the order of the messages, so the comparisons below check order as well as content.
    static std::vector<std::uint32_t> uids(const std::vector<MessageSummary>& messages) {
        std::vector<std::uint32_t> result;
        for (const auto& summary : messages) result.push_back(summary.uid);
        return result;
    }
    std::shared_ptr<PreviewRecorder> recorder;
    MailAccount first, second;
};

TEST_F(MailStoreListDrops, ThePayloadNamesTheDraggedRowOrTheWholeBulkSelection) {
    show(MailboxRef{first.id, "Projects"}, {message(1, "Projects", first.id), message(2, "Projects", first.id),
                                            message(3, "Projects", first.id)});
    const auto& m = store->messages();
    EXPECT_EQ(store->dragPayload(m[2].id()), "corvane-rows:" + m[2].id());
    store->updateSelection({m[0].id(), m[1].id()});
    // Dragging a row outside the bulk selection takes that row alone and leaves the two selected
    // ones out.
    EXPECT_EQ(store->dragPayload(m[2].id()), "corvane-rows:" + m[2].id());  // not part of the selection
    const auto payload = store->dragPayload(m[1].id());
    // The order of ids within a bulk payload isn't fixed, so either is accepted. Reading the
    // payload back gives list order in both cases, as the next check shows.
    EXPECT_TRUE(payload == "corvane-rows:" + m[0].id() + "\n" + m[1].id() ||
                payload == "corvane-rows:" + m[1].id() + "\n" + m[0].id())
        << payload;
    EXPECT_EQ(uids(store->droppedMessages({payload})), (std::vector<std::uint32_t>{1, 2}));
}

TEST_F(MailStoreListDrops, ADropReadsTheRowsAsShownAndIgnoresWhatItCannotName) {
    auto root = message(3, "Projects", first.id, {}, "Plans");
    auto answer = reply(message(2, "Projects", first.id), root);
    auto other = message(1, "Projects", first.id, {}, "Other");
    show(MailboxRef{first.id, "Projects"}, {other, answer, root});
    const std::string row = "corvane-rows:" + answer.id();
    // A payload is the exact prefix followed by row ids separated by line feeds. Each id resolves
    // to its row's messages, unknown and empty pieces are skipped, and repeats are dropped across
    // all items. In the last case the first item already yields 3 and 2, so naming the root and
    // the answer again adds nothing. A conversation comes out with the root, UID 3, ahead of its
    // answer.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::uint32_t>>> cases = {
        {{"someone@example.test"}, {}},                                     // text from another app
        {{"Corvane-rows:" + answer.id()}, {}},                               // the prefix is exact
        {{row}, {3, 2}},                                                     // the whole conversation
        {{row + "\n"}, {3, 2}},                                              // a trailing line feed
        {{"corvane-rows:gone\n\n" + other.id()}, {1}},                       // an unknown id, an empty piece
        {{row, "corvane-rows:" + root.id() + "\n" + answer.id()}, {3, 2}},  // each message once
    };
    for (const auto& [items, expected] : cases) EXPECT_EQ(uids(store->droppedMessages(items)), expected) << items[0];

    // Without conversations a row is its one message, even when the thread lists others.
    store->setConversationView(false);
    EXPECT_EQ(uids(store->droppedMessages({row})), std::vector<std::uint32_t>{2});
    // A message the rows no longer show but the store still holds.
    auto hit = message(9, "Projects", first.id);
    // Search results from the server are also looked through, so a row dragged from them can still
    // be resolved.
    store->setServerResults(std::vector<MessageSummary>{hit});
    EXPECT_EQ(uids(store->droppedMessages({"corvane-rows:" + hit.id()})), std::vector<std::uint32_t>{9});
}

TEST_F(MailStoreListDrops, ADroppedGroupTakesEveryConversationOfItAtDropTime) {
    // The setting is saved first, because loadGroupBySenderTabs reads it back. The store is
    // already running, so the loaded value is then put into its list state by hand.
    ASSERT_TRUE(defaults->set("groupBySenderTabs", std::vector<std::string>{"primary"}));
    store->changeListUI([&](ListUIState& state) { state.groupedTabs = store->loadGroupBySenderTabs(); });
    // The same sender on every message, which is what makes them one group row.
    auto news = [](std::uint32_t uid) {
        auto summary = message(uid, "INBOX", std::nullopt);
        summary.from = {MailAddress(std::string_view("News"), "news@example.test")};
        return summary;
    };
    show(MailboxRef{first.id, "INBOX"}, {news(1), news(2)});
    const auto groupID = SenderGroup::idFor("news@example.test");
    store->updateSelection({groupID});
    const auto payload = store->dragPayload(groupID);
    // The payload holds the group's own id rather than the ids of its messages, which leaves its
    // content open until the drop.
    EXPECT_EQ(payload, "corvane-rows:" + groupID);
    // A third message arrives between the drag and the drop and must be taken along.
    store->setMessages({news(1), news(2), news(3)});
    // The second item names a message the group already covers, so it must not appear twice.
    EXPECT_EQ(uids(store->droppedMessages({payload, "corvane-rows:" + store->messages()[0].id()})),
              (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(MailStoreListDrops, InMemorySummariesListEachMessageOnceWithItsAccount) {
    // No account on the message itself: it can be learned only from the inbox list it is stored
    // under.
    auto inboxOnly = message(1, "INBOX", std::nullopt);
    auto both = message(2, "INBOX", first.id);
    store->setInboxLists(first.id, {inboxOnly, both});
    auto loaded = both;
    // Differs from the inbox list's copy in this flag alone, which shows later which of the two
    // copies was kept.
    loaded.flags = {"\\Seen"};
    auto unfiled = message(3, "Projects", std::nullopt);
    show(MailboxRef{first.id, "Projects"}, {loaded, unfiled});
    const auto summaries = store->inMemorySummaries();
    // Two lists of two messages with UID 2 in both: four entries, three messages.
    ASSERT_EQ(summaries.size(), 3u);
    EXPECT_EQ(summaries[0].accountID, first.id);  // filled in from its inbox list
    EXPECT_EQ(summaries[1].flags, both.flags);    // the inbox list's copy came first
    EXPECT_EQ(summaries[2].accountID, first.id);  // from the selected folder
}

TEST_F(MailStoreListDrops, ALibraryPagePutsTheInMemoryCopyFirst) {
    auto stored = message(5, "INBOX", first.id, {}, "Report");
    // Both messages name an attachment, which puts them on the attachments page asked for below.
    stored.attachmentNames = std::vector<std::string>{"a.pdf"};
    auto older = message(6, "INBOX", first.id, {}, "Older report");
    older.attachmentNames = std::vector<std::string>{"b.pdf"};
    writeLibrary(first.id, "INBOX", {stored, older});
    auto inMemory = stored;
    // The same message as the stored one, but read. The flag marks the copy that comes from
    // memory.
    inMemory.flags = {"\\Seen"};
    store->setInboxLists(first.id, {inMemory});
    std::optional<std::vector<MessageSummary>> page;
    auto load = [this, &page]() -> asio::awaitable<void> {
        auto query = store->loadLibraryPage(LibraryPage::attachments);
        page = co_await std::move(query);
    };
    // co_spawn holds the lambda, and with it the captures the coroutine uses while it runs. `page`
    // is captured by reference, so the settle below has to finish the load before this test
    // returns.
    asio::co_spawn(context, std::move(load), asio::detached);
    settle();
    ASSERT_TRUE(page);
    // Two entries rather than three: the stored and the in-memory copy of UID 5 count as one
    // message.
    ASSERT_EQ(page->size(), 2u);
    EXPECT_EQ((*page)[0].flags, inMemory.flags);
    EXPECT_EQ((*page)[1].uid, 6u);
}

TEST_F(MailStoreListDrops, RevealShowsAFolderInPlaceOrInboxMailInTheUnifiedInbox) {
    struct Case {
        std::optional<MailboxRef> selected;
        MessageSummary message;
        MailboxRef expected;
    };
    const MailboxRef projects{first.id, "Projects"};
    const MailboxRef inbox{first.id, "INBOX"};
    // A message opens in its own folder if that is the one selected, or if the account's folder
    // list has it as an ordinary folder. Inbox mail seen from elsewhere, and mail in a folder the
    // list doesn't know, such as "Gone", leads to the unified inbox.
    const std::vector<Case> cases = {
        {projects, message(1, "Projects", first.id), projects},
        {projects, message(1, "Projects", std::nullopt), projects},    // no account: the selected one's
        {MailboxRef::allInboxes(), message(1, "Projects", first.id), projects},
        {inbox, message(1, "INBOX", first.id), inbox},                  // selected in place
        {projects, message(1, "INBOX", first.id), MailboxRef::allInboxes()},
        {projects, message(1, "Gone", first.id), MailboxRef::allInboxes()},
        {projects, message(1, "INBOX", second.id), MailboxRef::allInboxes()},  // no folder list
    };
    for (const auto& [selected, target, expected] : cases) {
        store->setSelectedMailbox(selected);
        // Settled before the counter is connected, so changes caused by setting up the case aren't
        // counted as reveal's.
        settle();
        int reloads = 0;
        const auto token = store->changed(StoreGroup::messages).connect([&] { ++reloads; });
        store->reveal(target);
        EXPECT_EQ(store->selectedMailbox(), expected) << target.mailbox.str();
        EXPECT_EQ(store->selectedMessageID(), target.id());
        // Where the selection was right already, revealing must only select the row, without a
        // change to the messages.
        if (selected == expected) {
            EXPECT_EQ(reloads, 0) << target.mailbox.str();
        }
        // The handler refers to this round's `reloads`, so it must be gone before the next round
        // begins.
        store->changed(StoreGroup::messages).disconnect(token);
    }
}

TEST_F(MailStoreListDrops, AnAttachmentIsFoundByItsListedNameElseByPosition) {
    store->session(first.id);
    auto session = sessionOf(first.id);
    ASSERT_TRUE(session);
    // The message's own order differs from the listed names below; otherwise finding by name and
    // by position would give the same answers.
    session->bodies[7] = withAttachments({"b.txt", "a.pdf", "c.png"});
    auto files = message(7, "Projects", first.id);
    files.attachmentNames = std::vector<std::string>{"a.pdf", "b.txt", "c.png", "d.doc", "e.zip"};
    // The index counts in the listed names, the expected position in the message's files. Index 0
    // is a.pdf, the message's second file, hence 1. Index 4 is e.zip, which the message lacks, so
    // 4 is clamped to the last position, 2. Indexes outside the list are clamped too: 7 gives 2
    // and -3 gives 0.
    const std::vector<std::pair<std::int64_t, std::size_t>> cases = {
        {0, 1},   // a.pdf is listed second in the message
        {1, 0},
        {4, 2},   // a name the message lacks: its position, clamped
        {7, 2},
        {-3, 0},
    };
    for (const auto& [index, position] : cases) {
        recorder->previews.clear();
        store->openAttachment(files, index);
        settle();
        ASSERT_EQ(recorder->previews.size(), 1u) << index;
        EXPECT_EQ(recorder->previews[0].position, position) << index;
        EXPECT_EQ(recorder->previews[0].names, (std::vector<std::string>{"b.txt", "a.pdf", "c.png"}));
        // The literal is split before the 7 because a hex escape takes every hex digit that
        // follows it; unsplit, the UID would become part of the escape.
        EXPECT_EQ(recorder->previews[0].key, first.id.string() + "/Projects\x1F" "7");
    }

    // No body anywhere: the error shows and no preview opens; an unknown mailbox does nothing.
    recorder->previews.clear();
    store->openAttachment(message(8, "Projects", first.id), 0);
    settle();
    EXPECT_TRUE(store->errorMessage());
    // With the unified inbox selected, a message without an account has none to borrow from the
    // selection, so its mailbox stays unknown.
    store->setSelectedMailbox(MailboxRef::allInboxes());
    // The error of the previous step is cleared, so the final check speaks for the last call
    // alone.
    store->setErrorMessage(std::nullopt);
    store->openAttachment(message(7, "Projects", std::nullopt), 0);
    settle();
    EXPECT_TRUE(recorder->previews.empty());
    EXPECT_FALSE(store->errorMessage());
}

}  // namespace
}  // namespace corvane::testing

namespace corvane::testing {
namespace {

// Dragged to another program, rows go as private .eml copies of the messages the cache holds.
class MailStoreDragFiles : public StoreHarness {};

// Points the runtime folder at a scratch one, caches the body of one of two messages and drags
// both in turn. The cached one must yield a file with the same bytes that its owner alone can
// read, the other none.
TEST_F(MailStoreDragFiles, RowsGoToAnotherProgramAsPrivateEmlCopiesOfTheCachedMessages) {
    ScratchFolder runtime;
    ::chmod(runtime.path().c_str(), 0700);
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied at once, because changing the variable may invalidate the text getenv points to.
    const std::string savedValue = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    const auto account = makeAccount("one@example.test");
    writeLibrary(account.id, "INBOX", {message(1, "INBOX", account.id, {}, "Plans"), message(2, "INBOX", account.id, {}, "Other")});
    startSignedIn({account});
    store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    // Stops here if the UIDVALIDITY isn't known yet; the at() below would throw without it.
    ASSERT_TRUE(store->uidValidity().contains(MailboxRef{account.id, "INBOX"}));
    store->setMessages({message(1, "INBOX", account.id, {}, "Plans"), message(2, "INBOX", account.id, {}, "Other")});
    const std::string raw = rawMessage("Plans", "See you at ten.");
    // Bodies are filed under account, mailbox, UIDVALIDITY and UID, so the drag finds this one
    // only if all four agree with what the store holds.
    store->cache().saveBody(raw, account.id, "INBOX", store->uidValidity().at(MailboxRef{account.id, "INBOX"}), 1);

    // Takes ids from the rows as the store lists them; a UID that isn't listed gives an empty
    // string.
    const auto idOf = [&](std::uint32_t uid) {
        for (const auto& shown : store->messages())
            if (shown.uid == uid) return shown.id();
        return std::string();
    };
    const auto id = idOf(1);
    const auto files = store->dragMessageFiles(store->dragPayload(id));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "Plans.eml");
    std::ifstream in(files[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), raw);
    EXPECT_TRUE(files[0].string().starts_with((runtime.path() / "corvane" / "Corvane Attachments" / account.id.string() / "drag").string()))
        << files[0];
    struct stat st {};
    ASSERT_EQ(::stat(files[0].c_str(), &st), 0);
    // The mask drops the file type bits from the mode and leaves the permissions: read and write
    // for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(store->dragMessageFiles(store->dragPayload(id)), files) << "each drag has files of its own";
    EXPECT_TRUE(store->dragMessageFiles(store->dragPayload(idOf(2))).empty())
        << "a message whose body was never fetched has no file";

    // The environment belongs to the whole process, so later tests would see the scratch path. A
    // variable that was unset before is removed again rather than set to an empty string.
    if (saved) ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace corvane::testing
