/*
 * Runs the reply box against a real journal in a temporary folder under virtual time, with its
 * other ports replaced by lambdas that record what reaches them. A test fills in the ports, builds
 * a box on them, starts it with a draft and a quote, edits it, and then reads the composed draft,
 * the journal or the recorded calls. Starting comes before editing, and journal files appear only
 * once the clock has been moved on. The recipient summary and the several-senders rule are static,
 * so their tests need neither box nor fixture.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <filesystem>

#include "Accounts/MailAccount.h"
#include "Support/Clock.h"
#include "Writing/core/DockedReply.h"
#include "Writing/core/DraftJournalStore.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The ports are members so that a test can add or replace one before it builds its box. The save
// and removal ports only record, so assertions on them count the calls the box really made.
class DockedReplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random part of the name keeps tests running at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("corvane-docked-" + Uuid::random().string());
        fs::create_directories(root);
        journal = std::make_shared<DraftJournalStore>(root / "Drafts", context.get_executor(), clock);
        ports.journal = journal;
        // The answer is given inside the call, so a save is complete by the time autosave returns
        // and a test can check the status on the next line.
        ports.saveOnServer = [this](const ComposeDraft& d, std::vector<OutgoingAttachment> files,
                                    std::function<void(bool)> done) {
            // The draft is copied, so edits made to the box afterwards don't alter what was
            // recorded for this save.
            saves.push_back({d, std::move(files)});
            done(true);
        };
        ports.removeFromServer = [this](const ComposeDraft& d) { removals.push_back(d); };
    }
    // Runs even when an ASSERT leaves the test early, so a failed test leaves no folder behind.
    void TearDown() override { fs::remove_all(root); }

    ComposeDraft replyDraft(ComposeFormat format) {
        ComposeDraft d;
        d.id = Uuid::random();
        d.to = "ann@example.test";
        d.subject = "Re: Plans";
        // A marker that must not survive: start drops it, and the quote is composed from the
        // QuotedOriginal instead.
        d.body = "quote from the builder";
        d.format = format;
        return d;
    }
    static QuotedOriginal quote() { return {QuotedOriginal::Kind::reply, "On Monday, Ann wrote:", "", "See you"}; }
    // Both forms come from one string, so a plain and a rich reply hold the same text. The images
    // start empty, and a test that needs some fills them in afterwards.
    static DockedReply::Body text(std::string plain) {
        return {plain, RichDocument::fromPlainText(plain), {}};
    }
    // A Content-ID makes the file a picture shown in the body; without one it is an ordinary
    // attachment. Each call makes a new id, so two files of the same name remain distinct. The
    // type is image/png whatever the name says.
    static OutgoingAttachment file(std::string name, std::optional<std::string> cid = std::nullopt) {
        return OutgoingAttachment(Uuid::random(), std::move(name), "image/png", "bytes", std::move(cid));
    }
    // Moves the clock one second, the journal's write delay, so that a waiting save reaches the
    // disk before the folder is read. Gives nullopt when no kept draft has the id. Each call
    // therefore also advances time for the rest of the test.
    std::optional<DraftJournalStore::Restored> journaled(const Uuid& id) {
        clock->advance(1s);
        for (auto& r : journal->restoreAll())
            if (r.draft.id == id) return r;
        return std::nullopt;
    }

    fs::path root;
    // Declared before the clock and the journal, which are both built on it: members are
    // initialized in this order and destroyed in reverse.
    asio::io_context context;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(context);
    std::shared_ptr<DraftJournalStore> journal;
    DockedReply::Ports ports;
    // One entry for each save, oldest first: the draft as it was handed over, and the files that
    // went with it.
    std::vector<std::pair<ComposeDraft, std::vector<OutgoingAttachment>>> saves;
    std::vector<ComposeDraft> removals;
};

TEST_F(DockedReplyTest, ComposedDraftPutsTheSignatureAndTheQuoteUnderTheText) {
    DockedReply box(ports);
    box.start(replyDraft(ComposeFormat::plain), quote(), "Bo", "example.test");
    ASSERT_TRUE(box.draft()->messageID);
    EXPECT_TRUE(box.draft()->body.empty()) << "the builder's quote is dropped";
    box.bodyChanged(text("\nThanks!\n\n"));
    // The line break before the text and the two after it are trimmed. A blank line, the "-- "
    // separator and the name follow, then another blank line, the attribution and the quoted text
    // with "> " in front.
    EXPECT_EQ(box.composeDraft()->body, "Thanks!\n\n-- \nBo\n\nOn Monday, Ann wrote:\n> See you");

    // Starting the same box again replaces the first reply, so nothing of the plain one may show
    // up in the blocks below.
    box.start(replyDraft(ComposeFormat::rich), quote(), "Bo", "example.test");
    box.bodyChanged(text("Thanks!\n\n"));
    const auto blocks = box.composeDraft()->rich->blocks;
    // The text, an empty paragraph, the separator, the signature and the quote make five. The
    // trailing line breaks add no blocks of their own. ASSERT stops here on another count, because
    // the lines below index into the list.
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[0].paragraph()->plainText(), "Thanks!");
    EXPECT_TRUE(blocks[1].paragraph()->isEmpty());
    EXPECT_EQ(blocks[2].paragraph()->plainText(), "-- ");
    // A rich reply carries the quote as one structured block, not as "> " lines, so it can be
    // compared whole with the original.
    EXPECT_EQ(*blocks[4].quoted(), quote());
}

// The box applies a stricter rule than the store. The store counts a filled To field as content,
// while the box waits for text or an attachment, since a reply has its recipients from the start.
TEST_F(DockedReplyTest, JournalKeepsTheReplyWithBothAttachmentListsOnlyWhileItHoldsSomething) {
    DockedReply box(ports);
    box.start(replyDraft(ComposeFormat::rich), quote(), std::nullopt, "example.test");
    const Uuid id = box.draft()->id;
    EXPECT_FALSE(journal->contains(id)) << "a fresh reply with recipients and subject alone isn't kept";
    box.addAttachments({file("plan.pdf")});
    auto body = text("See the picture");
    // Pictures in the body travel with the text and form a second list beside the attachments
    // added by hand; the journal has to hold both.
    body.images = {file("pic.png", "pic@example.test")};
    box.bodyChanged(body);
    const auto copy = journaled(id);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->attachments.size(), 2u);
    // Added files come first and the body's pictures after them, so the picture is at index 1.
    EXPECT_EQ(copy->attachments[1].contentID, "pic@example.test");
    EXPECT_EQ(copy->draft.content(), box.composeDraft()->content());
    box.removeAttachment(box.attachments()[0].id);
    // This body has no images, so it takes the picture away together with the text. With plan.pdf
    // removed just before, only whitespace is left and the copy must go. The journal reports that
    // at once, without the clock moving.
    box.bodyChanged(text("  \n"));
    EXPECT_FALSE(journal->contains(id));
}

// Three autosaves are asked for after the text is written, and two reach the server: the first for
// the text, none for the repeat, and one more once a file is added although the text is the same.
TEST_F(DockedReplyTest, AutosaveSkipsWhileNothingChangedButAnAttachmentCounts) {
    DockedReply box(ports);
    box.start(replyDraft(ComposeFormat::plain), quote(), std::nullopt, "example.test");
    box.autosave();
    EXPECT_TRUE(saves.empty()) << "nothing written yet";
    box.bodyChanged(text("Hi"));
    box.autosave();
    box.autosave();
    ASSERT_EQ(saves.size(), 1u);
    // The draft is marked as saved before it reaches the port, so the server copy carries the mark
    // too.
    EXPECT_TRUE(saves[0].first.savedAsDraft);
    EXPECT_EQ(box.status(), "Saved");
    box.addAttachments({file("a.pdf")});
    box.autosave();
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1].second.size(), 1u);
    EXPECT_EQ(saves[1].first.messageID, saves[0].first.messageID) << "every copy shares the Message-ID";
}

// The window takes over the same draft id, so the journal must already be settled for it when the
// window opens: kept if there is something to keep, dropped if not.
TEST_F(DockedReplyTest, HandOffSettlesTheJournalCopyBeforeTheWindowOpens) {
    for (const bool withText : {true, false}) {
        // Stays empty if the window is never opened, and then the comparison below fails for both
        // values of withText.
        std::optional<bool> journaledWhenOpened;
        // Looks at the journal from inside the call, because checking after openInComposeWindow
        // returns couldn't tell which came first. It is set again on each pass since it refers to
        // that pass's local.
        ports.openComposeWindow = [&](const ComposeDraft& d, std::vector<OutgoingAttachment>) {
            journaledWhenOpened = journal->contains(d.id);
        };
        DockedReply box(ports);
        box.start(replyDraft(ComposeFormat::plain), quote(), std::nullopt, "example.test");
        box.bodyChanged(text("draft text"));
        // Copied before the hand-off, because the box then moves on to a reply with another id.
        const Uuid id = box.draft()->id;
        // Text is written first and then cleared, so there is an earlier copy for the box to drop.
        if (!withText) box.bodyChanged(text(""));
        box.openInComposeWindow();
        EXPECT_EQ(journaledWhenOpened, withText);
        if (withText) {
            const auto copy = journaled(id);
            ASSERT_TRUE(copy);
            // Only the beginning is compared, as the quote follows the text in the body.
            EXPECT_TRUE(copy->draft.body.starts_with("draft text"));
        }
        EXPECT_NE(box.draft()->id, id) << "the box starts a new reply";
    }
}

TEST_F(DockedReplyTest, DiscardRemovesTheServerCopyOnlyOnceOneWasSaved) {
    DockedReply box(ports);
    box.start(replyDraft(ComposeFormat::plain), quote(), std::nullopt, "example.test");
    box.bodyChanged(text("Hi"));
    box.discard();
    EXPECT_TRUE(removals.empty());
    // The box can be written in again after a discard without another start.
    box.bodyChanged(text("Hi again"));
    box.autosave();
    // A copy taken before the discard, to compare the removal and the journal with the reply that
    // was really saved.
    const ComposeDraft saved = saves.back().first;
    box.discard();
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].messageID, saved.messageID);
    EXPECT_FALSE(journal->contains(saved.id));
}

// The name comes from the first address found in To, then Cc, then Bcc, and the others are only
// counted: one in To and two in Cc give "To Anna, +2". A quoted "Berg, Anna" is one person whose
// first name follows the comma, and a bare bob.smith address gives "Bob" from the part before the
// dot.
TEST(DockedReplyRecipients, SummaryNamesTheFirstPersonAndCountsTheRest) {
    struct Case {
        std::string to, cc, bcc, summary;
    };
    const Case cases[] = {
        {"", "", "", "Add recipients"},
        {"Anna Berg <anna@example.test>", "", "", "To Anna"},
        {"Anna Berg <anna@example.test>", "bo@example.test, cy@example.test", "", "To Anna, +2"},
        {"bob.smith@example.test", "", "", "To Bob"},
        {"\"Berg, Anna\" <anna@example.test>", "", "", "To Anna"},
        {"", "", "Cy Dahl <cy@example.test>", "To Cy"},
    };
    for (const Case& c : cases) {
        ComposeDraft draft;
        draft.to = c.to;
        draft.cc = c.cc;
        draft.bcc = c.bcc;
        EXPECT_EQ(DockedReply::recipientSummary(draft), c.summary) << c.to << " | " << c.cc << " | " << c.bcc;
    }
    // No draft at all gives a bare "To", unlike a draft without recipients, which asks for some.
    EXPECT_EQ(DockedReply::recipientSummary(std::nullopt), "To");
}

// An alias counts beside its account's own address, so one account with a single alias already
// offers two senders.
TEST(DockedReplyRecipients, SeveralSendersWithTwoAccountsOrTwoIdentities) {
    const auto account = [](std::string email, std::size_t aliases) {
        MailAccount a(Uuid::random(), email, "", email, {}, {}, true);
        if (aliases > 0) {
            // With no aliases the optional list stays unset instead of empty, so the rule has to
            // cope with an account that has no list.
            a.identities = std::vector<MailIdentity>{};
            for (std::size_t i = 0; i < aliases; ++i)
                a.identities->emplace_back(Uuid::random(), "", "alias" + std::to_string(i) + "@example.test",
                                           std::nullopt, "", "", false);
        }
        return a;
    };
    EXPECT_FALSE(DockedReply::hasSeveralSenders({}));
    EXPECT_FALSE(DockedReply::hasSeveralSenders({account("a@example.test", 0)}));
    EXPECT_TRUE(DockedReply::hasSeveralSenders({account("a@example.test", 1)}));
    EXPECT_TRUE(DockedReply::hasSeveralSenders({account("a@example.test", 0), account("b@example.test", 0)}));
}

TEST_F(DockedReplyTest, RecipientEditsReplyAllAndSenderReachTheComposedDraftAndTheJournal) {
    DockedReply box(ports);
    box.start(replyDraft(ComposeFormat::plain), quote(), std::nullopt, "example.test");
    box.bodyChanged(text("Hi"));
    // The caller supplies the To and Cc lists that belong to the new mode; the box takes them as
    // given.
    box.setReplyAll(true, "ann@example.test", "bo@example.test");
    box.setField(DockedReply::Field::bcc, "me@example.test");
    const Uuid account = Uuid::random();
    box.selectSender(account, "alias@example.test");
    EXPECT_TRUE(box.replyAll());
    // One address each in To, Cc and Bcc makes three people: Ann is named and two are counted.
    EXPECT_EQ(box.recipientSummary(), "To Ann, +2");
    EXPECT_EQ(box.recipientHelp(), "ann@example.test; bo@example.test; me@example.test");
    // Reads the copy back from disk. The text was set before these edits, so each of them has to
    // reach the journal without another change of the body.
    const auto copy = journaled(box.draft()->id);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->draft.cc, "bo@example.test");
    EXPECT_EQ(copy->draft.bcc, "me@example.test");
    EXPECT_EQ(copy->draft.accountID, account);
    EXPECT_EQ(copy->draft.identityEmail, "alias@example.test");
}

// A server copy belongs to one account. Moving a saved reply to another account leaves a copy
// behind in the first, so that one is removed and the reply counts as unsaved again.
TEST_F(DockedReplyTest, AnotherAccountForASavedReplyRemovesTheOldAccountsCopy) {
    DockedReply box(ports);
    box.start(replyDraft(ComposeFormat::plain), quote(), std::nullopt, "example.test");
    box.bodyChanged(text("Hi"));
    const Uuid first = *box.draft()->accountID;
    box.selectSender(first, "alias@example.test");
    EXPECT_TRUE(removals.empty()) << "nothing saved yet";
    box.autosave();
    ASSERT_EQ(saves.size(), 1u);
    box.selectSender(first, std::nullopt);
    EXPECT_TRUE(removals.empty()) << "the same account keeps its copy";
    const Uuid other = Uuid::random();
    box.selectSender(other, std::nullopt);
    ASSERT_EQ(removals.size(), 1u);
    // The removal must name the old account, so the box has to hand over the draft as it was
    // before the switch.
    EXPECT_EQ(removals[0].accountID, first);
    EXPECT_EQ(removals[0].messageID, saves[0].first.messageID);
    // The text hasn't changed since the last save; the new account alone makes this save
    // necessary.
    box.autosave();
    ASSERT_EQ(saves.size(), 2u) << "the next save writes the reply to the new account";
    EXPECT_EQ(saves[1].first.accountID, other);
}

TEST_F(DockedReplyTest, ASavedReplyComesBackWithEverythingInIt) {
    DockedReply box(ports);
    box.start(replyDraft(ComposeFormat::rich), quote(), "Bo", "example.test");
    auto body = text("Half written");
    body.images = {file("pic.png", "pic@example.test")};
    box.bodyChanged(body);
    box.addAttachments({file("plan.pdf")});
    box.setReplyAll(true, "ann@example.test", "cy@example.test");
    // Taken before any save, so it also records that the server has no copy yet.
    const auto kept = box.saved("message-1");
    const auto before = box.composeDraft();

    DockedReply other(ports);
    // Started with another format, no quote and no signature, so whatever matches after the
    // restore must have come from the saved state.
    other.start(replyDraft(ComposeFormat::plain), {}, std::nullopt, "example.test");
    other.restore(kept);
    EXPECT_EQ(kept.targetID, "message-1");
    EXPECT_TRUE(other.replyAll());
    EXPECT_EQ(other.body().plain, "Half written");
    ASSERT_EQ(other.allAttachments().size(), 2u);
    EXPECT_EQ(other.allAttachments()[1].contentID, "pic@example.test");
    EXPECT_EQ(other.composeDraft()->content(), before->content()) << "the signature and the quote come back too";
    EXPECT_TRUE(other.changedSinceSave()) << "never saved: the next autosave writes it";

    box.autosave();
    ASSERT_EQ(saves.size(), 1u);
    // The same reply taken again after its autosave: the snapshot now says that it was saved, and
    // restoring it must not cause a second write.
    other.restore(box.saved("message-1"));
    EXPECT_FALSE(other.changedSinceSave()) << "saved already: not written again until it changes";
    other.bodyChanged(text("Half written, now done"));
    EXPECT_TRUE(other.changedSinceSave());
}

// A send goes to the outbox only past the recipient check and the forgotten-attachment check;
// what stops it is kept for the box's banner and said aloud, and nothing is queued.
TEST_F(DockedReplyTest, SendChecksTheRecipientsAndAForgottenAttachmentBeforeQueueing) {
    std::vector<bool> queued;  // the archive flag of each queued reply
    std::optional<std::string> refusal;
    // Both variables are read at the time of the call, so a test can turn refusals on and off
    // between two sends of the same box. A refused send queues nothing.
    ports.enqueueSend = [&](const ComposeDraft&, std::vector<OutgoingAttachment>,
                            bool archive) -> std::expected<void, std::string> {
        if (refusal) return std::unexpected(*refusal);
        queued.push_back(archive);
        return {};
    };
    std::vector<std::string> said;
    ports.announce = [&](const std::string& text) { said.push_back(text); };
    using Result = DockedReply::SendResult;
    struct Case {
        const char* name;
        std::string to, cc;
        std::string body;
        bool inlineImage = false, attached = false;
        Result result;
        std::string problem;    // the recipient banner's text
        std::string phrase;     // the attachment banner's phrase
        std::string announced;  // empty: nothing said
    };
    // Recipients are checked first, so a bad address together with a forgotten file reports only
    // the address and leaves the phrase empty. A picture in the body counts as an attachment.
    // Having no recipients shows a banner without an announcement, and blank text gives nothing
    // rather than blocked.
    const std::vector<Case> cases = {
        {"plain reply", "ann@example.test", "", "See you then", false, false, Result::sent, "", "", ""},
        {"mentions a file, none attached", "ann@example.test", "", "The plan is attached.", false, false,
         Result::blocked, "", "attached",
         "You wrote attached but nothing is attached. Press Control Return again to send anyway."},
        {"a file attached", "ann@example.test", "", "The plan is attached.", false, true, Result::sent, "",
         "", ""},
        {"a photo shown in the body", "ann@example.test", "", "Photo attached.", true, false, Result::sent,
         "", "", ""},
        {"a bad address and a forgotten file", "ann@", "", "The plan is attached.", false, false,
         Result::blocked, "\u201Cann@\u201D isn't an email address.", "",
         "\u201Cann@\u201D isn't an email address. Nothing was sent."},
        {"two bad addresses", "ann@, bo", "", "Hi", false, false, Result::blocked,
         "\u201Cann@\u201D isn't an email address. (and 1 more)", "",
         "\u201Cann@\u201D isn't an email address. (and 1 more) Nothing was sent."},
        {"only Cc", "", "bo@example.test", "Hi", false, false, Result::sent, "", "", ""},
        {"nobody", "", "", "Hi", false, false, Result::blocked, "Add a recipient to send.", "", ""},
        {"nothing written", "ann@example.test", "", "  \n", false, false, Result::nothing, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queued.clear();
        said.clear();
        DockedReply box(ports);
        box.start(replyDraft(ComposeFormat::rich), quote(), std::nullopt, "example.test");
        box.setField(DockedReply::Field::to, c.to);
        box.setField(DockedReply::Field::cc, c.cc);
        auto body = text(c.body);
        if (c.inlineImage) body.images = {file("pic.png", "pic@example.test")};
        box.bodyChanged(body);
        if (c.attached) box.addAttachments({file("plan.pdf")});
        EXPECT_EQ(box.send(false), c.result);
        EXPECT_EQ(queued.size(), c.result == Result::sent ? 1u : 0u);
        EXPECT_EQ(box.recipientProblem().value_or(""), c.problem);
        EXPECT_EQ(box.attachmentWarning() ? box.attachmentWarning()->phrase : "", c.phrase);
        // Compares the whole list, so a second announcement for the same send would fail as well.
        EXPECT_EQ(said, c.announced.empty() ? std::vector<std::string>{} : std::vector{c.announced});
        if (c.result == Result::sent) {
            EXPECT_FALSE(box.hasText()) << "a queued reply starts the box afresh";
            EXPECT_FALSE(box.recipientProblem());
        }
    }

    // The warning answered: sending again goes; Send Anyway keeps the archive request of the send it stopped.
    DockedReply box(ports);
    box.start(replyDraft(ComposeFormat::rich), quote(), std::nullopt, "example.test");
    box.bodyChanged(text("Report attached."));
    queued.clear();
    EXPECT_EQ(box.send(true), Result::blocked);
    EXPECT_TRUE(box.pendingArchive());
    // The second press uses its own archive flag, not the one kept from the blocked send, so false
    // is what gets queued.
    EXPECT_EQ(box.send(false), Result::sent) << "the second press sends";
    EXPECT_EQ(queued, std::vector<bool>{false});

    // The box started afresh after the send and still has its recipients. The warning answered for
    // the last reply doesn't count for this one, so the send is blocked again.
    box.bodyChanged(text("Report attached."));
    EXPECT_EQ(box.send(true), Result::blocked);
    refusal = "Choose an account to send from.";
    // The second argument skips the forgotten-attachment check, so the send gets as far as the
    // queue, which refuses it.
    EXPECT_EQ(box.send(box.pendingArchive(), true), Result::refused);
    EXPECT_EQ(box.sendError(), "Choose an account to send from.");
    EXPECT_TRUE(box.attachmentWarning()) << "a refusal keeps the banner and the reply";
    EXPECT_TRUE(box.hasText());
    refusal.reset();
    // The refusal must not have cleared the kept archive request: this send passes it on again,
    // and true is queued.
    EXPECT_EQ(box.send(box.pendingArchive(), true), Result::sent);
    EXPECT_EQ(queued, (std::vector<bool>{false, true}));

    // An edit of the recipients answers their banner; an attached file answers the warning.
    box.bodyChanged(text("Report attached."));
    box.setField(DockedReply::Field::to, "ann@");
    EXPECT_EQ(box.send(false), Result::blocked);
    box.setField(DockedReply::Field::to, "ann@example.test");
    EXPECT_FALSE(box.recipientProblem());
    // With the address mended, the send gets past the recipients and is stopped by the attachment
    // check, which the bad address had kept it from reaching.
    EXPECT_EQ(box.send(false), Result::blocked);
    box.addAttachments({file("report.pdf")});
    EXPECT_FALSE(box.attachmentWarning());
}

// Selecting an earlier message of the conversation moves the reply to it: recipients, subject,
// threading and quote follow; the body, Bcc and Message-ID stay, and the sender only while
// nothing is written.
TEST_F(DockedReplyTest, RetargetingMovesTheThreadingAndKeepsWhatWasWritten) {
    DockedReply box(ports);
    box.start(replyDraft(ComposeFormat::plain), quote(), std::nullopt, "example.test");
    box.setField(DockedReply::Field::bcc, "me@example.test");
    const auto messageID = box.draft()->messageID;
    ComposeDraft earlier = replyDraft(ComposeFormat::plain);
    earlier.to = "cy@example.test";
    earlier.subject = "Re: Older plans";
    earlier.inReplyTo = "<older@example.test>";
    earlier.references = {"<older@example.test>"};
    earlier.replyUID = 7;
    earlier.accountID = Uuid::random();
    const QuotedOriginal older{QuotedOriginal::Kind::reply, "On Sunday, Cy wrote:", "", "Older"};

    // Bcc is filled in by now but doesn't count as writing, so the sender still follows the new
    // target.
    box.retarget(earlier, older);
    EXPECT_EQ(box.draft()->to, "cy@example.test");
    EXPECT_EQ(box.draft()->inReplyTo, "<older@example.test>");
    EXPECT_EQ(box.draft()->replyUID, 7u);
    EXPECT_EQ(box.draft()->accountID, earlier.accountID) << "nothing written: the sender follows";
    EXPECT_EQ(box.draft()->bcc, "me@example.test");
    EXPECT_EQ(box.draft()->messageID, messageID);

    box.bodyChanged(text("Sounds good"));
    ComposeDraft latest = replyDraft(ComposeFormat::plain);
    latest.accountID = Uuid::random();
    // The latest message brings yet another account, which is ignored because the reply now has
    // text.
    box.retarget(latest, quote());
    EXPECT_EQ(box.draft()->accountID, earlier.accountID) << "a started reply keeps its sender";
    // The quote was replaced by the older one and is now replaced again; the text stays above it
    // and no trace of the older quote remains.
    EXPECT_EQ(box.composeDraft()->body, "Sounds good\n\nOn Monday, Ann wrote:\n> See you")
        << "the quote follows";
}

}  // namespace
}  // namespace corvane
