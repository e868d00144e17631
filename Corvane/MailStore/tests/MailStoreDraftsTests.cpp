// Mailto drafts and server copies of drafts.
#include "Compose/MarkdownRenderer.h"
#include "Compose/RichPlainText.h"
#include "MIME/OutgoingAttachment.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/tests/StoreHarness.h"
#include "Support/Text.h"
#include "Surfaces/MailtoRequest.h"

namespace corvane::testing {
namespace {

// Checks how a MailStore builds compose drafts from mailto links, templates, received messages and
// drafts saved on the server, and how it saves drafts there. Both fixtures write the account, its
// password and any cached mail before start(), so the store finds them when it comes up. Saves and
// body fetches finish later, so tests call settle() before reading outcomes or what the fake
// session recorded. Attachments travel apart from the draft, which carries a flag while the files
// are collected by its id.
class MailStoreDrafts : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("one@example.test");
        // The padding is deliberate: the expected bodies end in a bare "Ann", so they also prove
        // that the signature is trimmed.
        account.signature = "  Ann  ";
        writeAccounts({account});
        givePassword(account);
        start();
    }
    MailAccount account;
};

TEST_F(MailStoreDrafts, MailtoLinksFillTheDraft) {
    struct Case {
        std::string url;
        std::string to, cc, subject;
        // Empty means the link has no body field; the draft is then compared with the one a bare
        // "mailto:" gives.
        std::optional<std::string> body;
    };
    // The address in the path comes first and each "to" field is appended, so an empty one still
    // leaves a trailing ", ". Field names ignore letter case, and a repeated cc keeps the last
    // value. "%2540" is decoded twice, first to "%40" and then to "@". The in-reply-to field
    // changes none of the checked fields.
    const std::vector<Case> cases{
        {"mailto:a@example.test?subject=Hi&to=b@example.test", "a@example.test, b@example.test", "", "Hi", {}},
        {"mailto:?to=a@x.test&TO=b@x.test", "a@x.test, b@x.test", "", "", {}},
        {"mailto:a@x.test?cc=one@x.test&cc=two@x.test", "a@x.test", "two@x.test", "", {}},
        {"mailto:a@x.test?to=", "a@x.test, ", "", "", {}},
        {"mailto:a%2540x.test", "a@x.test", "", "", {}},
        {"mailto:a@x.test?in-reply-to=%3Cz%3E", "a@x.test", "", "", {}},
        {"mailto:a@x.test?body=Hello", "a@x.test", "", "", "Hello\n\n-- \nAnn"},
        {"mailto:a@x.test?body=", "a@x.test", "", "", "\n\n-- \nAnn"},
    };
    const ComposeDraft plain = store->composeDraft("mailto:");
    for (const auto& c : cases) {
        const auto draft = store->composeDraft(c.url);
        EXPECT_EQ(draft.to, c.to) << c.url;
        EXPECT_EQ(draft.cc, c.cc) << c.url;
        EXPECT_EQ(draft.subject, c.subject) << c.url;
        EXPECT_EQ(draft.body, c.body.value_or(plain.body)) << c.url;
        EXPECT_EQ(draft.accountID, account.id);
    }
    // A broken percent escape doesn't stop the draft from being made; the field is simply not
    // taken as a subject.
    const auto broken = store->composeDraft("mailto:a@x.test?%zz");
    EXPECT_EQ(broken.subject, "");
}

// A link's body is plain text written by someone else: in every start format the person sees
// exactly that text, with the signature where a plain body would have it, and nothing in it turns
// into formatting, a quote or HTML.
TEST_F(MailStoreDrafts, ALinksBodyStaysItsOwnTextInEveryFormat) {
    // Each piece would mean something in Markdown or HTML: emphasis, a tag and an ampersand, a
    // quote, a heading, both kinds of list, a code fence and a backslash escape. If one of them
    // were interpreted, the text comparison or the isPlain() check below would fail.
    const std::string linkBody =
        "Bring *snacks* & <b>drinks</b>\n> not a quote\n# 1 thing\n- a\n2. b\n```\n\\o/";
    // Everything outside this set is percent-encoded, including "&" and "#", which would otherwise
    // end the body field early, and line breaks. The parameter is unsigned because isalnum is
    // undefined for negative char values.
    const auto unreserved = [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_';
    };
    struct Case {
        ComposeFormat format;
        bool body, subject, signature;
    };
    // Three formats times body, subject and signature on or off make 24 cases, and each is built
    // in two ways below, which gives 48 drafts.
    std::vector<Case> cases;
    for (const auto format : {ComposeFormat::plain, ComposeFormat::rich, ComposeFormat::markdown})
        for (const bool body : {false, true})
            for (const bool subject : {false, true})
                for (const bool signature : {false, true})
                    cases.push_back({format, body, subject, signature});
    for (const auto& c : cases) {
        const std::string label = std::string(c.format.rawValue()) + (c.body ? " body" : "") +
                                  (c.subject ? " subject" : "") + (c.signature ? " signature" : "");
        // The store has its own account list, so the changed signature has to be handed over with
        // updateAccounts before a draft is made.
        account.signature = c.signature ? std::optional<std::string>("  Ann  ") : std::nullopt;
        store->updateAccounts({account});
        ASSERT_TRUE(defaults->set("composeFormat", std::string(c.format.rawValue())));
        MailtoRequest request;
        request.to = {"a@x.test", "Bo <b@x.test>"};
        if (c.subject) request.subject = "Picnic";
        if (c.body) request.body = linkBody;
        // This must describe the same message as the request above: one address in the path, the
        // other in an encoded "to" field.
        std::string url = "mailto:a@x.test?to=Bo%20%3Cb@x.test%3E";
        if (c.subject) url += "&subject=Picnic";
        if (c.body) url += "&body=" + text::percentEncoded(linkBody, unreserved);

        const std::string written = c.body ? linkBody : "";
        // With a signature but no body the text still starts with two line breaks, which leaves
        // room to type above the signature. With neither, it is empty.
        const std::string expected =
            c.signature ? (c.body ? written + "\n\n-- \nAnn" : "\n\n-- \nAnn") : written;
        // The request struct and the link must give equal drafts, so both go through the same
        // checks.
        for (const auto& draft : {store->newDraft(request), store->composeDraft(url)}) {
            EXPECT_EQ(draft.accountID, account.id) << label;
            EXPECT_EQ(draft.format, c.format) << label;
            EXPECT_EQ(draft.to, "a@x.test, Bo <b@x.test>") << label;
            EXPECT_EQ(draft.subject, c.subject ? "Picnic" : "") << label;
            const auto parts = draft.bodyParts(true);
            if (c.format == ComposeFormat::rich) {
                ASSERT_TRUE(draft.rich) << label;
                // The document has to hold the link's characters as unformatted text, even where
                // they look like markup.
                EXPECT_TRUE(draft.rich->isPlain()) << label;
                EXPECT_EQ(RichPlainText::text(*draft.rich), expected) << label;
                EXPECT_EQ(draft.body, expected) << label;
            } else if (c.format == ComposeFormat::markdown) {
                EXPECT_FALSE(draft.rich) << label;
                // The Markdown source may contain escapes and so differ from the link's text. The
                // test therefore renders it first and compares what the person would see.
                const RichDocument shown = MarkdownRenderer::document(draft.body);
                EXPECT_TRUE(shown.isPlain()) << label << "\n" << draft.body;
                EXPECT_EQ(RichPlainText::text(shown), expected) << label << "\n" << draft.body;
                ASSERT_TRUE(parts.html) << label;
                // The link's own tag must arrive escaped. A literal "<b>" in the HTML would mean
                // the sender's markup had become real formatting.
                EXPECT_EQ(parts.html->find("<b>"), std::string::npos) << label;
                if (c.body) {
                    EXPECT_NE(parts.html->find("&lt;b&gt;drinks"), std::string::npos) << *parts.html;
                }
            } else {
                EXPECT_EQ(draft.body, expected) << label;
                EXPECT_FALSE(parts.html) << label;
            }
        }
    }
}

TEST_F(MailStoreDrafts, SavingNeedsAMessageIDAndADraftsMailbox) {
    ComposeDraft draft = store->composeDraft("mailto:b@example.test?subject=Plan");
    // An outcome has three forms: true for a saved draft, false when there was nothing to do, and
    // a string for a failure.
    std::vector<std::expected<bool, std::string>> outcomes;
    const auto record = [&](std::expected<bool, std::string> outcome) { outcomes.push_back(outcome); };
    store->saveDraftOnServer(draft, {}, record);  // no Message-ID
    draft.messageID = "<draft@example.test>";
    store->saveDraftOnServer(draft, {}, record);  // no Drafts mailbox yet
    settle();
    ASSERT_EQ(outcomes.size(), 2u);
    // Comparing with false also proves that there is a value, since an expected that holds an
    // error never equals one. Neither case is reported as a failure.
    EXPECT_EQ(outcomes[0], false);
    EXPECT_EQ(outcomes[1], false);
}

TEST_F(MailStoreDrafts, SavesOfOneDraftReachTheServerInOrderAndRefreshTheDraftsList) {
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Drafts", SpecialUse::drafts)});
    // With Drafts selected, a save has a visible list to refresh, which the sync count at the end
    // looks for.
    store->setSelectedMailbox(MailboxRef{account.id, "Drafts"});
    settle();
    auto session = std::dynamic_pointer_cast<FakeSession>(store->session(account.id));
    // Counted after settle(), so syncs caused by selecting the mailbox aren't mistaken for the
    // refresh after a save.
    const auto syncsBefore = std::count(session->calls.begin(), session->calls.end(), "sync Drafts");
    ComposeDraft draft = store->composeDraft("mailto:b@example.test?subject=First");
    draft.messageID = "<draft@example.test>";
    std::vector<std::expected<bool, std::string>> outcomes;
    store->saveDraftOnServer(draft, {}, [&](auto outcome) { outcomes.push_back(outcome); });
    // The subject changes while the first save may still be waiting. The first upload must
    // nevertheless say "First", so a save works on the draft as it was when the call was made.
    draft.subject = "Second";
    store->saveDraftOnServer(draft, {}, [&](auto outcome) { outcomes.push_back(outcome); });
    settle();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0], true);
    // Both versions are uploaded; a newer save doesn't replace one that is still queued.
    ASSERT_EQ(session->appendedDrafts.size(), 2u);
    EXPECT_NE(session->appendedDrafts[0].find("Subject: First"), std::string::npos);
    EXPECT_NE(session->appendedDrafts[1].find("Subject: Second"), std::string::npos);
    EXPECT_NE(session->appendedDrafts[0].find("X-Corvane-Draft: 1"), std::string::npos);
    EXPECT_GT(std::count(session->calls.begin(), session->calls.end(), "sync Drafts"), syncsBefore);
}

TEST_F(MailStoreDrafts, ARichOrMarkdownDraftOnTheServerKeepsItsLinesUnbroken) {
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Drafts", SpecialUse::drafts)});
    settle();
    auto session = std::dynamic_pointer_cast<FakeSession>(store->session(account.id));
    // The line comes to 279 characters: 9 for the bold label, 60 for the ten one-digit words and
    // 210 for the thirty two-digit ones. That is far beyond the usual mail line width, so any
    // wrapping would show.
    std::string line = "**Note**:";
    for (int word = 0; word < 40; ++word) line += " word" + std::to_string(word);
    struct Case {
        ComposeFormat format;
        std::string expected;  // the text part as saved
    };
    const RichDocument rich = MarkdownRenderer::document(line);
    // Guards the rich case: if the bold label were lost here, the document would be plain and the
    // case would no longer test a formatted draft.
    ASSERT_FALSE(rich.isPlain());
    const std::vector<Case> cases = {{ComposeFormat::markdown, line}, {ComposeFormat::rich, RichPlainText::text(rich)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format.rawValue()));
        ASSERT_GT(c.expected.size(), 200u);
        ComposeDraft draft = store->composeDraft("mailto:b@example.test?subject=Long");
        draft.messageID = "<long-" + std::string(c.format.rawValue()) + "@example.test>";
        draft.format = c.format;
        // Both formats get the Markdown source as body, but the rich case expects text without the
        // asterisks. Its saved text must therefore come from the rich document and not from this
        // field.
        draft.body = line;
        if (c.format == ComposeFormat::rich) draft.rich = rich;
        // Cleared so the count of one below covers this format's save alone.
        session->appendedDrafts.clear();
        store->saveDraftOnServer(draft, {}, [](auto) {});
        settle();
        ASSERT_EQ(session->appendedDrafts.size(), 1u);
        // Parsing undoes the transfer encoding, whose own line breaks would otherwise look like
        // wrapping in the raw message.
        const ParsedMessage saved(session->appendedDrafts[0]);
        ASSERT_TRUE(saved.textBody);
        // Compares the start only, because the saved part may go on after the line, for instance
        // with a closing line break.
        EXPECT_EQ(saved.textBody->substr(0, c.expected.size()), c.expected) << *saved.textBody;
    }
}

TEST_F(MailStoreDrafts, InsecureServersRefuseTheSaveBeforeAnythingIsSent) {
    account.imap.security = ConnectionSecurity::none;
    // Adds the account again under the same id, now without encryption, so the store works with
    // the insecure settings.
    ASSERT_TRUE(store->addAccount(account, std::nullopt));
    ComposeDraft draft = store->composeDraft("mailto:b@example.test");
    draft.messageID = "<draft@example.test>";
    // The outer optional tells a callback that never ran from one that ran and reported an error.
    std::optional<std::expected<bool, std::string>> outcome;
    store->saveDraftOnServer(draft, {}, [&](auto result) { outcome = result; });
    settle();
    ASSERT_TRUE(outcome);
    // No Drafts mailbox was set up here either, yet the result is an error and not the false that
    // case gives. The security check must therefore come before the mailbox lookup.
    EXPECT_FALSE(outcome->has_value());
}

// A received message with an HTML body that shows one inline image, and a listed PDF.
constexpr std::string_view lunchMessage =
    "From: Bob <bob@example.test>\r\n"
    "To: one@example.test\r\n"
    "Subject: Lunch\r\n"
    "Message-ID: <lunch@example.test>\r\n"
    "Date: Tue, 15 Dec 2026 12:00:00 +0000\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b\"\r\n"
    "\r\n"
    "--b\r\n"
    "Content-Type: text/html; charset=utf-8\r\n"
    "\r\n"
    "<p>Noon?</p><img src=\"cid:Logo@Example.Test\">\r\n"
    "--b\r\n"
    "Content-Type: image/png\r\n"
    "Content-ID: <Logo@Example.Test>\r\n"
    "Content-Disposition: inline; filename=\"logo.png\"\r\n"
    "\r\n"
    "PNG\r\n"
    "--b\r\n"
    "Content-Type: application/pdf\r\n"
    "Content-Disposition: attachment; filename=\"menu.pdf\"\r\n"
    "\r\n"
    "PDF\r\n"
    "--b--\r\n";

// A message started from a template: its subject, its body above the default account's signature
// (or alone without one) in each format, and the template's id for its blanks; Markdown keeps the
// template's own markup.
TEST_F(MailStoreDrafts, ATemplatesDraftCarriesItsSubjectAndBodyAboveTheSignature) {
    // The blank in the subject and the asterisks in the body are there to survive: the draft keeps
    // "{{first_name}}" unfilled, and even the rich document shows "*quick*" as literal characters.
    const MailTemplate thanks{Uuid::random(), "Thanks", "Thanks, {{first_name}}", "Thank you for the *quick* reply."};
    struct Case {
        ComposeFormat format;
        bool signature;
        std::string body;
    };
    const std::vector<Case> cases{
        {ComposeFormat::plain, true, thanks.body + "\n\n-- \nAnn"},
        {ComposeFormat::plain, false, thanks.body},
        {ComposeFormat::markdown, true, thanks.body + "\n\n-- \nAnn"},
        {ComposeFormat::rich, true, thanks.body + "\n\n-- \nAnn"},
        {ComposeFormat::rich, false, thanks.body},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.format.rawValue()) + (c.signature ? " signature" : "");
        account.signature = c.signature ? std::optional<std::string>("  Ann  ") : std::nullopt;
        store->updateAccounts({account});
        ASSERT_TRUE(defaults->set("composeFormat", std::string(c.format.rawValue())));
        const ComposeDraft draft = store->newDraft(thanks);
        EXPECT_EQ(draft.accountID, account.id) << label;
        EXPECT_EQ(draft.format, c.format) << label;
        EXPECT_EQ(draft.subject, thanks.subject) << label;
        EXPECT_EQ(draft.templateID, thanks.id) << label;
        EXPECT_TRUE(draft.to.empty()) << label;
        EXPECT_EQ(draft.body, c.body) << label;
        // Only the rich format carries a document. Its body field is filled as well, with the same
        // text, which is why one expected body serves all the formats.
        EXPECT_EQ(draft.rich.has_value(), c.format == ComposeFormat::rich) << label;
        if (draft.rich) {
            EXPECT_EQ(RichPlainText::text(*draft.rich), c.body) << label;
        }
    }
}

TEST_F(MailStoreDrafts, NewRepliesAndForwardsPlaceTheSignatureAndCarryTheShownImages) {
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
    OpenMessage open;
    // The UID and mailbox given here come back in the reply as replyUID and replyMailbox, which
    // tie the answer to the message it answers.
    open.summary = message(7, "INBOX", account.id, {}, "Lunch");
    // The parsed message is set directly, so replies and forwards can be built without a fetch.
    open.parsed = std::make_shared<ParsedMessage>(lunchMessage);

    // Plain: the signature block alone, and above the quote of a reply.
    ASSERT_TRUE(defaults->set("composeFormat", std::string("plain")));
    const ComposeDraft fresh = store->newDraft();
    EXPECT_EQ(fresh.accountID, account.id);
    EXPECT_EQ(fresh.format, ComposeFormat::plain);
    EXPECT_EQ(fresh.body, "\n\n-- \nAnn");
    const auto reply = store->replyDraft(open, false);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->to, "Bob <bob@example.test>");
    EXPECT_EQ(reply->subject, "Re: Lunch");
    EXPECT_EQ(reply->inReplyTo, "<lunch@example.test>");
    EXPECT_EQ(reply->replyMailbox, "INBOX");
    EXPECT_EQ(reply->replyUID, 7u);
    // The message was addressed to the account's own address, so the reply needs no separate
    // identity.
    EXPECT_FALSE(reply->identityEmail);
    EXPECT_TRUE(reply->body.starts_with("\n\n-- \nAnn\n\nOn ")) << reply->body;
    // A plain forward carries the listed attachment only, and answers nothing.
    const auto plainForward = store->forwardDraft(open);
    ASSERT_TRUE(plainForward);
    EXPECT_EQ(plainForward->subject, "Fwd: Lunch");
    EXPECT_TRUE(plainForward->to.empty());
    EXPECT_FALSE(plainForward->replyMailbox);
    ASSERT_TRUE(plainForward->hasPendingAttachments);
    // The files are held by the store under the draft's id and are collected with this call; the
    // draft itself has just the flag.
    const auto listed = store->takePendingAttachments(plainForward->id);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].filename, "menu.pdf");
    EXPECT_FALSE(listed[0].contentID);

    // Rich: the forward also carries the image its HTML shows, under the normalised content id.
    ASSERT_TRUE(defaults->set("composeFormat", std::string("rich")));
    EXPECT_EQ(store->newDraft().format, ComposeFormat::rich);
    const auto richForward = store->forwardDraft(open);
    ASSERT_TRUE(richForward && richForward->rich);
    const auto carried = store->takePendingAttachments(richForward->id);
    // The listed attachment comes first and the inline image after it, although the image stands
    // before the PDF in the message.
    ASSERT_EQ(carried.size(), 2u);
    EXPECT_EQ(carried[0].filename, "menu.pdf");
    EXPECT_EQ(carried[1].filename, "logo.png");
    EXPECT_EQ(carried[1].contentID, "logo@example.test");

    // Nothing to build from: not loaded yet, or the account is gone.
    OpenMessage loading;
    // Only the summary is filled in, so there is no parsed message to quote or to take headers
    // from.
    loading.summary = open.summary;
    EXPECT_FALSE(store->replyDraft(loading, false));
    OpenMessage stranger = open;
    stranger.summary.accountID = Uuid::random();
    EXPECT_FALSE(store->forwardDraft(stranger));
}

// Saved drafts in the Drafts folder, reopened for editing.
constexpr std::string_view plainSavedDraft =
    "From: ONE@Example.test\r\n"
    "To: Bo <bo@example.test>, cy@example.test\r\n"
    "Cc: Dee <dee@example.test>\r\n"
    "Bcc: eve@example.test\r\n"
    "Subject: Plan\r\n"
    "Message-ID: <d1@example.test>\r\n"
    "In-Reply-To: <orig@example.test>\r\n"
    "References: <root@example.test> <orig@example.test>\r\n"
    "X-Corvane-Format: plain\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b\"\r\n"
    "\r\n"
    "--b\r\n"
    "Content-Type: text/plain\r\n"
    "\r\n"
    "Line one\r\nLine two\r\n"
    "--b\r\n"
    "Content-Type: application/pdf\r\n"
    "Content-ID: <pdf@example.test>\r\n"
    "Content-Disposition: attachment; filename=\"plan.pdf\"\r\n"
    "\r\n"
    "PDF\r\n"
    "--b--\r\n";
// No format header and an HTML body: rich. It shows one of its two inline images.
constexpr std::string_view richSavedDraft =
    "From: Club <club@example.test>\r\n"
    "To: bo@example.test\r\n"
    "Subject: Poster\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b\"\r\n"
    "\r\n"
    "--b\r\n"
    "Content-Type: text/html; charset=utf-8\r\n"
    "\r\n"
    "<html><body><p>See <b>this</b></p><img src=\"cid:Shown@Example.Test\"></body></html>\r\n"
    "--b\r\n"
    "Content-Type: image/png\r\n"
    "Content-ID: <Shown@Example.Test>\r\n"
    "Content-Disposition: inline; filename=\"shown.png\"\r\n"
    "\r\n"
    "PNG\r\n"
    "--b\r\n"
    "Content-Type: image/png\r\n"
    "Content-ID: <gone@example.test>\r\n"
    "Content-Disposition: inline; filename=\"gone.png\"\r\n"
    "\r\n"
    "PNG\r\n"
    "--b\r\n"
    "Content-Type: text/plain\r\n"
    "Content-Disposition: attachment; filename=\"notes.txt\"\r\n"
    "\r\n"
    "notes\r\n"
    "--b--\r\n";
// This message isn't multipart, so the line break after "words" belongs to the body and the
// reopened text ends in "\n". In the plain draft above, the last break belongs to the boundary,
// and its text ends at "Line two".
constexpr std::string_view markdownSavedDraft =
    "From: stranger@elsewhere.test\r\n"
    "To: bo@example.test\r\n"
    "Subject: Notes\r\n"
    "Message-ID: <d3@example.test>\r\n"
    "X-Corvane-Format:  Markdown \r\n"
    "Content-Type: text/plain\r\n"
    "\r\n"
    "Some **bold**\r\nwords\r\n";

// The same three drafts are written to the local library and offered by the fake server, so the
// list is filled at launch and a sync agrees with it. The bodies exist on the server side only,
// which means that opening a draft needs a fetch.
class MailStoreDraftEditing : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("one@example.test");
        // The second address lets a saved From line match an identity other than the account's
        // own, as the rich draft does.
        account.identities = std::vector<MailIdentity>{
            MailIdentity(Uuid::random(), "Club", "club@example.test", std::nullopt, "", "", false)};
        writeAccounts({account});
        givePassword(account);
        std::vector<MessageSummary> drafts{message(1, "Drafts", account.id, {"\\Draft"}, "Plan"),
                                           message(2, "Drafts", account.id, {"\\Draft"}, "Poster"),
                                           message(3, "Drafts", account.id, {"\\Draft"}, "Notes")};
        writeLibrary(account.id, "Drafts", drafts);
        writeCachedMailboxes(account.id,
                             {folder("INBOX", SpecialUse::inbox), folder("Drafts", SpecialUse::drafts)});
        // Set before start(), so it is in place when a session is made. The rows are captured by
        // value because the callback outlives this function's local vector.
        prepareSession = [drafts](FakeSession& session) {
            session.syncResults["Drafts"] = MailboxSyncResult{7, drafts, 3};
            session.bodies[1] = std::string(plainSavedDraft);
            session.bodies[2] = std::string(richSavedDraft);
            session.bodies[3] = std::string(markdownSavedDraft);
        };
        start();
        // edit() looks for a row by its UID, so the list should show single messages and not
        // conversations.
        store->setConversationView(false);
        store->setSelectedMailbox(MailboxRef{account.id, "Drafts"});
        settle();
    }
    // Opens the draft with this UID and reopens it for editing.
    std::optional<ComposeDraft> edit(std::uint32_t uid) {
        for (const auto& row : store->messages())
            if (row.uid == uid) store->setSelectedMessageID(row.id());
        // Selecting a message only begins the fetch; the parsed body that draftForEditing() needs
        // is there once this has run.
        settle();
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and can't be used in
        // a function that returns one. A failure here still lets the call below run.
        EXPECT_TRUE(store->openMessage() && store->openMessage()->parsed) << uid;
        return store->draftForEditing();
    }
    MailAccount account;
};

TEST_F(MailStoreDraftEditing, ASavedDraftComesBackWithItsAddressesFormatIdentityAndAttachments) {
    struct Case {
        std::uint32_t uid;
        std::string to, cc, bcc, subject;
        ComposeFormat format;
        std::string body;
        std::optional<std::string> identityEmail;
        std::optional<std::string> messageID;
        // The attachments the window gets: file name and content id.
        std::vector<std::pair<std::string, std::optional<std::string>>> attachments;
    };
    const std::vector<Case> cases{
        // Own address in other letter case: no identity; CR LF become LF; a content id that
        // is no inline image keeps the part as an ordinary attachment.
        {1,
         "Bo <bo@example.test>, cy@example.test",
         "Dee <dee@example.test>",
         "eve@example.test",
         "Plan",
         ComposeFormat::plain,
         "Line one\nLine two",
         std::nullopt,
         "<d1@example.test>",
         {{"plan.pdf", std::nullopt}}},
        // An alias: its address as written; the shown image keeps its normalised id, the
        // image the body no longer shows is dropped.
        {2,
         "bo@example.test",
         "",
         "",
         "Poster",
         ComposeFormat::rich,
         "",
         "club@example.test",
         std::nullopt,
         {{"shown.png", "shown@example.test"}, {"notes.txt", std::nullopt}}},
        // A From that is none of the account's identities stays out; the header is trimmed and
        // lowercased.
        {3,
         "bo@example.test",
         "",
         "",
         "Notes",
         ComposeFormat::markdown,
         "Some **bold**\nwords\n",
         std::nullopt,
         "<d3@example.test>",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject);
        const auto draft = edit(c.uid);
        ASSERT_TRUE(draft);
        EXPECT_EQ(draft->accountID, account.id);
        EXPECT_EQ(draft->to, c.to);
        EXPECT_EQ(draft->cc, c.cc);
        EXPECT_EQ(draft->bcc, c.bcc);
        EXPECT_EQ(draft->subject, c.subject);
        EXPECT_EQ(draft->format, c.format);
        EXPECT_EQ(draft->identityEmail, c.identityEmail);
        EXPECT_EQ(draft->messageID, c.messageID);
        // The rich draft has no Message-ID and so doesn't come back marked as saved, while the
        // other two do.
        EXPECT_EQ(draft->savedAsDraft, c.messageID.has_value());
        // Even the draft with an In-Reply-To header comes back without the mailbox and UID of the
        // message it answers, since those aren't in its headers. The thread survives through
        // inReplyTo and references, checked at the end.
        EXPECT_FALSE(draft->replyMailbox);
        EXPECT_FALSE(draft->replyUID);
        EXPECT_EQ(draft->rich.has_value(), c.format == ComposeFormat::rich);
        if (draft->rich) {
            // The case table leaves the body of a rich draft empty, so it is checked against the
            // draft's own document, and then for the words on both sides of the bold tag.
            EXPECT_EQ(draft->body, RichPlainText::text(*draft->rich));
            EXPECT_NE(draft->body.find("See this"), std::string::npos) << draft->body;
        } else {
            EXPECT_EQ(draft->body, c.body);
        }
        EXPECT_EQ(draft->hasPendingAttachments, !c.attachments.empty());
        std::vector<std::pair<std::string, std::optional<std::string>>> carried;
        for (const auto& attachment : store->takePendingAttachments(draft->id))
            carried.emplace_back(attachment.filename, attachment.contentID);
        // Compares names, content ids and order together; an inline image that should have been
        // dropped would show up as an extra pair.
        EXPECT_EQ(carried, c.attachments);
    }
    const auto plan = edit(1);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->inReplyTo, "<orig@example.test>");
    EXPECT_EQ(plan->references, (std::vector<std::string>{"<root@example.test>", "<orig@example.test>"}));
    EXPECT_NE(plan->id, edit(1)->id) << "each reopening is a new draft";
}

TEST_F(MailStoreDraftEditing, NothingOpenOrNotYetLoadedGivesNoDraft) {
    store->setSelectedMessageID(std::nullopt);
    settle();
    EXPECT_FALSE(store->draftForEditing());
    // Selected but its body still on its way.
    std::dynamic_pointer_cast<FakeSession>(store->session(account.id))->bodies.erase(3);
    // The body was removed from the server just before, so the fetch that this selection starts is
    // bound to fail. The first check runs before settle(), while the fetch is still pending; the
    // second runs after it has failed.
    for (const auto& row : store->messages())
        if (row.uid == 3) store->setSelectedMessageID(row.id());
    EXPECT_FALSE(store->draftForEditing());
    settle();
    EXPECT_FALSE(store->draftForEditing()) << "the body could not be fetched";
}

}  // namespace
}  // namespace corvane::testing
