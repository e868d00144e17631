// The compose window's model against a store in virtual time: the close guard's question and its
// three answers, the body coming back to the field only when the window changed it, and the
// drafts of the last run reopening in a bounded number of windows.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "Compose/RichCompose.h"
#include "Compose/RichDocument.h"
#include "Kit/core/PreferenceAccessors.h"
#include "Kit/qt/ReplyDraft.h"
#include "Platform/DefaultsDomain.h"
#include "Writing/core/ComposeAttachmentReader.h"
#include "Writing/core/ComposeView.h"
#include "Writing/tests/ComposeStoreHarness.h"
#include "Writing/qt/ComposeEditorController.h"
#include "Writing/qt/ComposeFromPickerModel.h"
#include "Writing/qt/ComposeWindowModel.h"
#include "Writing/qt/TemplateFillModel.h"
#include "Writing/core/TemplateValues.h"
#include "Writing/qt/DraftReopener.h"
#include "Kit/qt/WhenPickerModel.h"
#include "Writing/core/ComposeFromGroup.h"
#include "Surfaces/MailtoRequest.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// Drives a compose window's model the way its window would and checks what reaches the view, the
// editor, the journal and the Drafts mailbox. A test builds a draft from a map of fields, opens a
// model on it, edits through the model or its editor, and then lets the harness run the pending
// work with settle() or by moving the virtual clock. The store, journal, session and defaults come
// from the harness and outlive a single window, so tests that open several windows clear recorded
// saves or counters in between.
class ComposeWindowModelTest : public ComposeStoreHarness {
protected:
    // The account needs a signature before any window opens: the bodies expected below end in, or
    // contain, "\n\n-- \nAnn" because of it.
    void SetUp() override {
        auto signedIn = makeAccount("ann@example.test");
        signedIn.signature = "Ann";
        startWith(signedIn);
    }
    // Opens a window the way the app does: the draft is made from the fields, closeNow is
    // connected before appeared() so that an early close would be counted, and settle() finishes
    // the work that opening starts. The caller owns the model, which must not outlive the fixture
    // because its callbacks capture this.
    std::unique_ptr<ComposeWindowModel> open(const QVariantMap& fields) {
        auto model = std::make_unique<ComposeWindowModel>(
            ComposeWindowModel::Services{.store = store,
                                         .journal = journal,
                                         .openSettings = {},
                                         .chooseFiles = {},
                                         .storeObject = nullptr,
                                         .rewrite = {},
                                         .beep = [this] { ++beeps; }},
            ComposeWindowModel::draftFromFields(*store, fields), QList<QUrl>());
        QObject::connect(model.get(), &ComposeWindowModel::closeNow, [this] { ++closes; });
        model->appeared();
        settle();
        return model;
    }
    // Counts closeNow from every window opened through open(), so a test that opens several has to
    // reset it.
    int closes = 0;
    int beeps = 0;
};

// New Message and a link's request (a mailto: link, the command line) open the store's new
// message: its account, the preferred format and the signature; a link's body is shown as the
// text it is, never as a quote or formatting.
TEST_F(ComposeWindowModelTest, NewMessagesAndLinksOpenTheStoresNewMessage) {
    // Stored as a raw string, which also pins the spelling that the preference is read back from.
    ASSERT_TRUE(defaults->set("composeFormat", std::string("rich")));
    auto fresh = open({});
    // A reference into the model's view, so it follows later edits and is valid only while the
    // model lives.
    const ComposeDraft& started = fresh->view().draft;
    EXPECT_EQ(started.accountID, account.id);
    EXPECT_EQ(started.format, ComposeFormat::rich);
    EXPECT_EQ(started.rich, RichCompose::newDocument(std::string("Ann")));
    // A rich draft carries its content twice, as a document and as plain text, and the two have to
    // agree.
    EXPECT_EQ(started.body, "\n\n-- \nAnn");

    MailtoRequest request;
    request.to = {"bob@example.test"};
    request.subject = "Hi";
    // The first line looks like a quote and the second like Markdown emphasis, so a link body that
    // was parsed instead of shown would fail the checks below.
    request.body = "> not a quote\n*as typed*";
    request.inReplyTo = "<m@example.test>";
    auto linked = open(ReplyDraft::linkFields(request));
    const ComposeDraft& draft = linked->view().draft;
    EXPECT_EQ(draft.to, "bob@example.test");
    EXPECT_EQ(draft.subject, "Hi");
    EXPECT_EQ(draft.references, (std::vector<std::string>{"<m@example.test>"}));
    ASSERT_TRUE(draft.rich);
    // Plain here means no formatting in the document; the draft's format is still rich.
    EXPECT_TRUE(draft.rich->isPlain());
    EXPECT_FALSE(draft.rich->quotedOriginal());
    EXPECT_EQ(linked->body().toStdString(), "> not a quote\n*as typed*\n\n-- \nAnn");

    ASSERT_TRUE(defaults->set("composeFormat", std::string("markdown")));
    auto markdown = open(ReplyDraft::linkFields(request));
    // In Markdown the same text must be escaped to be shown as typed: "> not" becomes "\> not" and
    // "*as typed*" becomes "\*as typed\*". The signature is added without escapes.
    EXPECT_EQ(markdown->view().draft.body, "\\> not a quote\n\\*as typed\\*\n\n-- \nAnn");
}

TEST_F(ComposeWindowModelTest, TheCloseGuardAsksOnlyForUnsavedChangesAndEachAnswerDoesItsPart) {
    // The recipient came with the draft, so it doesn't count as a change and the close goes
    // through without a question.
    auto untouched = open({{"to", "bob@example.test"}});
    EXPECT_TRUE(untouched->shouldClose()) << "nothing to lose";
    EXPECT_FALSE(untouched->askingToSave());

    struct Case {
        // The number handed to answerClose: 0 saves and closes, 1 discards and closes, 2 cancels
        // and leaves the window open.
        int answer;
        bool closes;
        std::size_t serverSaves;  // after the window went
        bool journalKept;         // right after the answer
    };
    // Save closes with one draft on the server and keeps the journal's copy at first; discard
    // closes with no server draft and drops the journal's copy at once; cancel changes nothing.
    // The cancel case leaves the loop body early, so its serverSaves value is not checked.
    for (const auto& c : {Case{2, false, 0, true}, Case{0, true, 1, true}, Case{1, true, 0, false}}) {
        closes = 0;
        auto model = open({{"to", "bob@example.test"}, {"subject", "Guarded"}});
        session->appendedDrafts.clear();  // the last save of the window before
        model->setBody("Unsaved words");
        // Gets the unsaved words into the journal before the question. Without this, a missing
        // entry after a discard could just mean that nothing had been written yet.
        journal->flush();
        EXPECT_FALSE(model->shouldClose());
        EXPECT_TRUE(model->askingToSave());
        EXPECT_FALSE(model->shouldClose()) << "a second close while asking is refused";
        model->answerClose(c.answer);
        EXPECT_FALSE(model->askingToSave());
        // The model asks for the close through closeNow exactly once, or not at all on Cancel.
        EXPECT_EQ(closes, c.closes ? 1 : 0) << c.answer;
        EXPECT_EQ(journal->contains(model->view().draft.id), c.journalKept) << c.answer;
        if (!c.closes) {
            EXPECT_FALSE(model->shouldClose()) << "Cancel: the next close asks again";
            continue;
        }
        // Once answered, the guard lets the window go without asking a second time; otherwise the
        // close that the model itself asked for would be stopped.
        EXPECT_TRUE(model->shouldClose());
        // The server save belongs to the window's departure, so drafts are counted only after
        // closed() and the work it starts have run.
        model->closed();
        settle();
        EXPECT_EQ(drafts(), c.serverSaves) << c.answer;
    }
}

TEST_F(ComposeWindowModelTest, TheBodyGoesBackToTheFieldOnlyWhenTheWindowChangedIt) {
    auto model = open({{"to", "bob@example.test"}, {"body", "Hello"}});
    EXPECT_EQ(model->body(), "Hello\n\n-- \nAnn") << "the signature is placed";
    EXPECT_EQ(model->focusField(), "body") << "with a recipient the body takes the keys";
    // The body starts with the blank lines a reply leaves for typing, so the signature has to be
    // put in front of the attribution line and not at the end.
    auto reply = open({{"to", "bob@example.test"}, {"body", "\n\nOn Monday, Bob wrote:\n> the plan"}});
    EXPECT_EQ(reply->body(), "\n\n-- \nAnn\n\nOn Monday, Bob wrote:\n> the plan") << "the signature goes above the quote";
    // Reports that the field has the keyboard. The request is then spent, so a later change of the
    // subject doesn't pull the focus back to the body.
    model->focusTaken();
    model->setSubject("Typing elsewhere");
    EXPECT_EQ(model->focusField(), "") << "and only once";
    int outside = 0;
    // Connected after the opening work, so the count covers only what the following calls emit. An
    // echo while typing would reset the field's text under the user's cursor.
    QObject::connect(model.get(), &ComposeWindowModel::fieldsChanged, [&outside] { ++outside; });
    model->setBody("Hello there\n\n-- \nAnn");
    model->setSubject("Typed");
    EXPECT_EQ(outside, 0) << "typing never echoes into the field";

    // A copy of the first account with its own id, address and signature; the new id is what makes
    // it a second account.
    auto second = store->accounts().front();
    second.id = Uuid::random();
    second.email = "ann@work.test";
    second.signature = "Ann at work";
    store->addAccount(second, std::string("secret"));
    settle();
    // Index 1 is the account just added. The switch replaces the signature "Ann" with "Ann at
    // work" and keeps the typed "Hello there", and since the window made this change itself, the
    // field is told once.
    model->fromPicker().pick(1);
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(model->body(), "Hello there\n\n-- \nAnn at work");
}

TEST_F(ComposeWindowModelTest, ReopenedDraftsOpenUpToTheLimitAndTheRestAreListed) {
    std::vector<std::string> opened;
    int listShown = 0;
    // The reopener gets a callback that opens a draft, one that shows the list, and the limit of
    // 2. It has to exist before the drafts are set, since it reacts to the store's request as it
    // is made.
    DraftReopener reopener(
        store, [&opened](const ComposeDraft& draft) { opened.push_back(draft.subject); }, [&listShown] { ++listShown; },
        2);
    // With a limit of 2, "One" and "Two" open, "Three" goes to the list and shows it, and "Four"
    // joins the list already shown. No settle() is needed because each request is handled inside
    // setReopenDraft.
    for (const char* subject : {"One", "Two", "Three", "Four"}) {
        ComposeDraft draft;
        draft.id = Uuid::random();
        draft.subject = subject;
        store->setReopenDraft(draft);
        EXPECT_FALSE(store->requests().reopenDraft) << "taken at once, so the store goes on";
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(reopener.listed(), (QStringList{"Three", "Four"}));
    EXPECT_EQ(listShown, 1);
    // The index refers to the list as it stands, so 1 is "Four". An explicit choice opens even
    // though the limit is used up, and the draft leaves the list.
    reopener.openListed(1);
    EXPECT_EQ(opened.back(), "Four");
    EXPECT_EQ(reopener.listed(), QStringList{"Three"});
}


// A rich body as the editor hands it over: "Hello " and a bold "world", then an inline image.
struct RichBody {
    // The document names its image by content ID only; the bytes travel separately in the
    // attachment, so the two must be handed over together.
    RichDocument document;
    OutgoingAttachment image;
};
RichBody richBody() {
    RichDocument document;
    RichParagraph paragraph = RichParagraph::fromText("Hello ");
    paragraph.runs.push_back(RichRun::textRun("world", true));
    paragraph.runs.push_back(RichRun::imageRun({"img-1@example.test", 40, 30, "dot"}));
    document.blocks.emplace_back(std::move(paragraph));
    return {std::move(document), OutgoingAttachment(Uuid::random(), "dot.png", "image/png", "PNGDATA", "img-1@example.test")};
}

TEST_F(ComposeWindowModelTest, ANewWindowStartsInTheChosenFormatAndAQuoteBecomesTheQuotedOriginal) {
    struct Case {
        // Empty means that no preference is stored, in which case rich is expected.
        std::optional<ComposeFormat> stored;
        std::string body;
        ComposeFormat format;
        std::optional<QuotedOriginal::Kind> quote;
        std::string header;
        std::string quoted;
    };
    // In the reply, "> the plan" and ">second" lose their marks with or without the space after
    // them, giving "the plan\nsecond". In the forward, the separator line is the header and the
    // rest is taken unchanged. Text without a quote yields none, and a plain draft has no document
    // to hold one.
    const Case cases[] = {
        {std::nullopt, "\n\nOn Monday, Bob wrote:\n> the plan\n>second", ComposeFormat::rich, QuotedOriginal::Kind::reply,
         "On Monday, Bob wrote:", "the plan\nsecond"},
        {ComposeFormat::rich, "\n\n---------- Forwarded message ----------\nFrom: Bob\nHello", ComposeFormat::rich,
         QuotedOriginal::Kind::forward, "---------- Forwarded message ----------", "From: Bob\nHello"},
        {ComposeFormat::rich, "Just text", ComposeFormat::rich, std::nullopt, "", ""},
        {ComposeFormat::plain, "\n\n> the plan", ComposeFormat::plain, std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        // Preferences last from case to case, so a case without a stored format has to remove the
        // key rather than leave it alone.
        if (c.stored) PreferenceAccessors::setPreferredComposeFormat(*defaults, *c.stored);
        else (void)defaults->remove(PreferenceAccessors::composeFormatKey);
        auto model = open({{"to", "bob@example.test"}, {"body", QString::fromStdString(c.body)}});
        const auto& draft = model->view().draft;
        EXPECT_EQ(draft.format, c.format) << c.body;
        EXPECT_EQ(model->editor().format(), c.format) << c.body;
        EXPECT_EQ(draft.rich.has_value(), c.format == ComposeFormat::rich) << c.body;
        const auto quote = draft.rich ? draft.rich->quotedOriginal() : std::nullopt;
        EXPECT_EQ(quote ? std::optional(quote->kind) : std::nullopt, c.quote) << c.body;
        if (!quote) continue;
        EXPECT_EQ(quote->header, c.header);
        EXPECT_EQ(quote->text, c.quoted);
        // The editor must have been loaded after the quote was split off; a stale document there
        // would overwrite the draft on the next edit.
        EXPECT_EQ(model->editor().snapshot().rich, draft.rich) << "the editor shows the settled body";
    }
}

TEST_F(ComposeWindowModelTest, ARichBodyIsSavedToDraftsAsHTMLWithItsImageAsACidPart) {
    auto model = open({{"to", "bob@example.test"}, {"subject", "Rich"}});
    auto [document, image] = richBody();
    // Loads the editor directly, as if the user had composed this body, including the image that
    // the document refers to.
    model->editor().load(ComposeFormat::rich, "", document, {image});
    // The editor passes changes on with a delay; flushing hands the body to the model now, so the
    // view can be checked without moving the clock.
    model->editor().flushPendingChange();
    ASSERT_EQ(model->view().inlineImages.size(), 1u);
    EXPECT_EQ(model->view().draft.body, "Hello world[dot]") << "the image is its alt text in plain text";
    // Drops saves made so far, so the single draft counted below is the one from saveDraft().
    session->appendedDrafts.clear();
    model->saveDraft();
    settle();
    ASSERT_EQ(drafts(), 1u);
    const std::string& raw = session->appendedDrafts.back();
    EXPECT_NE(raw.find("text/html"), std::string::npos) << raw;
    // The HTML refers to the image as cid: plus the bare ID, while the part's own header has the
    // same ID in angle brackets. If the two differed, a mail reader couldn't place the image.
    EXPECT_NE(raw.find("cid:img-1@example.test"), std::string::npos) << raw;
    EXPECT_NE(raw.find("Content-ID: <img-1@example.test>"), std::string::npos) << raw;
    EXPECT_NE(raw.find("text/plain"), std::string::npos) << raw;
}

TEST_F(ComposeWindowModelTest, TheJournalsCopyComesBackIntoTheEditorWithItsImage) {
    auto first = open({{"to", "bob@example.test"}, {"subject", "Crash"}});
    // A copy, not a reference: it has to keep the state from before the rich body goes in, because
    // the second window is opened with it.
    const ComposeDraft opened = first->view().draft;
    auto [document, image] = richBody();
    first->editor().load(ComposeFormat::rich, "", document, {image});
    first->editor().flushPendingChange();
    // Makes sure the journal holds the newer body and image before another window looks for them.
    journal->flush();
    settle();

    // The next start opens the draft as it was first saved; the journal's newer copy wins.
    auto again = std::make_unique<ComposeWindowModel>(
        ComposeWindowModel::Services{.store = store, .journal = journal, .openSettings = {}, .chooseFiles = {}}, opened,
        QList<QUrl>());
    again->appeared();
    settle();
    const auto shown = again->editor().snapshot();
    EXPECT_EQ(shown.rich, document);
    ASSERT_EQ(shown.images.size(), 1u);
    EXPECT_EQ(shown.images[0].contentID, image.contentID);
    EXPECT_EQ(shown.images[0].data, image.data);
    // The restored image must come back as inline only; listed among the attachments as well, it
    // would appear twice.
    ASSERT_EQ(again->view().inlineImages.size(), 1u);
    EXPECT_TRUE(again->view().attachments.empty());
}

TEST_F(ComposeWindowModelTest, SwitchingToPlainTextMakesTheImageAnAttachmentAndIsRemembered) {
    auto model = open({{"to", "bob@example.test"}});
    auto [document, image] = richBody();
    model->editor().load(ComposeFormat::rich, "", document, {image});
    model->editor().flushPendingChange();
    // Format index 0 is rich text and 1 is plain text.
    EXPECT_EQ(model->formatIndex(), 0);
    EXPECT_EQ(model->formatNote(), "");
    EXPECT_TRUE(model->formatMenuEnabled());
    // Converts the body in place: the document is dropped, its text is kept with "[dot]" for the
    // image, and the image moves from the inline list to the attachments.
    model->chooseFormat(1);
    EXPECT_EQ(model->formatIndex(), 1);
    EXPECT_FALSE(model->formatMenuEnabled()) << "the Format menu acts on rich text only";
    EXPECT_EQ(model->formatNote(), "Sent as plain text only. Images become attachments.");
    EXPECT_EQ(model->view().draft.format, ComposeFormat::plain);
    EXPECT_FALSE(model->view().draft.rich);
    EXPECT_EQ(model->view().draft.body, "Hello world[dot]");
    EXPECT_TRUE(model->view().inlineImages.empty());
    ASSERT_EQ(model->view().attachments.size(), 1u);
    EXPECT_EQ(model->view().attachments[0]->filename, "dot.png");
    // Nothing refers to the image by content ID any more, so the ID is removed and the file
    // becomes an ordinary attachment.
    EXPECT_FALSE(model->view().attachments[0]->contentID);
    EXPECT_EQ(PreferenceAccessors::preferredComposeFormat(*defaults), ComposeFormat::plain);

    // Choosing the current format changes nothing, not even the remembered one.
    PreferenceAccessors::setPreferredComposeFormat(*defaults, ComposeFormat::markdown);
    // The stored preference was set to a different format just before, so a write of "plain" here
    // would show.
    model->chooseFormat(1);
    EXPECT_EQ(model->view().attachments.size(), 1u);
    EXPECT_EQ(PreferenceAccessors::preferredComposeFormat(*defaults), ComposeFormat::markdown);
}

TEST_F(ComposeWindowModelTest, ATemplateGoesInAtOnceOrAfterItsSheetWithOnlyTheFilledBlanks) {
    // Loops over a copy, because deleteTemplate changes the list that books() refers to and would
    // invalidate the iteration.
    for (const auto& t : std::vector<MailTemplate>(store->books().templates)) store->deleteTemplate(t.id);
    const MailTemplate ready{Uuid::random(), "Thanks", "Thanks {{first_name}}", "Hi {{first_name}}, thanks."};
    const MailTemplate asking{Uuid::random(), "Ask", "About {{topic}}", "Hi {{first_name}}, about {{topic}} and {{topic}}{{place}}."};
    store->saveTemplate(ready);
    store->saveTemplate(asking);
    settle();
    // The display name "Bob Stone" is the source of first_name, which becomes "Bob" in both
    // templates.
    auto model = open({{"to", "Bob Stone <bob@example.test>"}});
    EXPECT_EQ(model->templateNames(), (QStringList{"Thanks", "Ask"}));

    // Every blank known from the message: in at once, the empty subject taken.
    model->pickTemplate(0);
    EXPECT_FALSE(model->templateFill().shown());
    EXPECT_EQ(model->view().draft.subject, "Thanks Bob");

    // A blank left: the sheet, one field per blank in order of first use, prefilled where known.
    model->setSubject("");
    // The subject was emptied first so that this template's own subject can go in and be checked
    // after the insert.
    model->pickTemplate(1);
    auto& fill = model->templateFill();
    ASSERT_TRUE(fill.shown());
    EXPECT_EQ(fill.title(), "Ask");
    const auto blanks = fill.blanks();
    // The subject is read before the body, so the order is topic, first_name, place. The topic
    // occurs three times but gets one field.
    ASSERT_EQ(blanks.size(), 3);
    const auto field = [&blanks](int i, const char* key) { return blanks[i].toMap().value(QLatin1String(key)).toString(); };
    EXPECT_EQ(field(0, "label"), "Topic");
    EXPECT_EQ(field(0, "placeholder"), "required");
    EXPECT_EQ(field(1, "value"), "Bob");
    EXPECT_EQ(field(1, "placeholder"), "automatic");
    EXPECT_EQ(field(2, "value"), "");
    // Spaces around a value are kept: "About {{topic}}" with " the plan " gives "About  the plan
    // ", with two spaces in the middle and one at the end.
    fill.setValue(0, " the plan ");
    // White space alone counts as not filled, so "place" is missing from the effective values
    // below.
    fill.setValue(2, "  \t");
    EXPECT_EQ(fill.previewSubject(), "About  the plan ");
    EXPECT_EQ(fill.effectiveValues(), (TemplateFillModel::Values{{"first_name", "Bob"}, {"topic", " the plan "}}))
        << "only blanks filled with more than spaces, passed on untrimmed";
    fill.insert();
    EXPECT_FALSE(fill.shown());
    EXPECT_EQ(model->view().draft.subject, "About  the plan ");

    // Cancel inserts nothing.
    model->setSubject("");
    model->pickTemplate(1);
    fill.cancel();
    EXPECT_FALSE(fill.shown());
    EXPECT_EQ(model->view().draft.subject, "");
}

// A new message made from a template (the palette's New from Template) opens on the blanks' sheet
// with the date filled in; after Insert the window's title is the filled subject.
TEST_F(ComposeWindowModelTest, ANewMessageFromATemplateFillsItsBlanksAndTitlesItselfWithTheFilledSubject) {
    const MailTemplate weekly{Uuid::random(), "Weekly", "Notes for {{date}}",
                              "Hi {{first_name}},\n\nThe notes of {{date}}."};
    store->saveTemplate(weekly);
    settle();
    // The expected text comes from the same function and the store's clock, so the test doesn't
    // depend on how a date is written. Virtual time stands still in between, which keeps both
    // values equal.
    const auto date =
        TemplateValues::automatic(store->newDraft(), std::nullopt, store->environment().clock->now()).at("date");
    // Built by hand because open() starts from a map of fields, while this draft must be made from
    // the template.
    auto model = std::make_unique<ComposeWindowModel>(
        ComposeWindowModel::Services{.store = store, .journal = journal, .openSettings = {}, .chooseFiles = {}},
        store->newDraft(weekly), QList<QUrl>());
    model->appeared();
    settle();
    auto& fill = model->templateFill();
    ASSERT_TRUE(fill.shown()) << "nobody to greet yet: the sheet asks";
    const auto blanks = fill.blanks();
    // The date occurs in both subject and body but is one blank, and it comes first because the
    // subject uses it.
    ASSERT_EQ(blanks.size(), 2);
    EXPECT_EQ(blanks[0].toMap().value(QStringLiteral("value")).toString().toStdString(), date);
    EXPECT_EQ(blanks[1].toMap().value(QStringLiteral("value")).toString(), "");
    fill.setValue(1, "Bob");
    fill.insert();
    EXPECT_FALSE(fill.shown());
    EXPECT_EQ(model->view().draft.subject, "Notes for " + date);
    EXPECT_EQ(model->title(), QString::fromStdString("Notes for " + date));
}

}  // namespace
}  // namespace corvane::testing

namespace corvane::testing {
namespace {

TEST_F(ComposeWindowModelTest, ThePickersFollowTheirFlagsAStoppedSendIsSaidAPassedSendTimeIsAskedForAgainAndTheSenderIsRecorded) {
    auto model = open({{"to", "bob@example.test"}, {"subject", "Later"}, {"body", "Soon."}});
    // The picker exists only while its popover is shown, so the pointer must be fetched again
    // after each opening.
    EXPECT_EQ(model->sendLaterPicker(), nullptr);
    model->setShowSendLater(true);
    auto* picker = qobject_cast<WhenPickerModel*>(model->sendLaterPicker());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->confirmTitle(), "Schedule");
    // Return with nothing to pick rings the bell and keeps the popover open.
    picker->setText("blorp");
    EXPECT_FALSE(picker->submit());
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(model->showSendLater());
    picker->setText("in 2 hours");
    // Accepting the text stores a send time two hours ahead, closes the popover and turns the Send
    // button into Schedule.
    ASSERT_TRUE(picker->submit());
    EXPECT_EQ(beeps, 1) << "a pick doesn't ring";
    EXPECT_FALSE(model->showSendLater());
    EXPECT_EQ(model->sendLaterPicker(), nullptr) << "a pick closes the popover";
    EXPECT_EQ(model->sendTitle(), "Schedule");
    ASSERT_TRUE(model->view().sendAt);
    EXPECT_EQ(model->sendAccessibleName(), "Schedule for " + model->sendAtText());

    model->setShowReminder(true);
    auto* reminder = qobject_cast<WhenPickerModel*>(model->reminderPicker());
    ASSERT_NE(reminder, nullptr);
    // Each move of the highlight says the preset it lands on.
    QStringList movedTo;
    // Connected before the keys are pressed, or the first move would be missed.
    QObject::connect(reminder, &WhenPickerModel::moved, [&](const QString& spoken) { movedTo << spoken; });
    // Nothing is highlighted at first: the first press lands on preset 0 and the second on preset
    // 1, which submit() then takes as the 3 day reminder.
    reminder->keyDown();
    reminder->keyDown();
    const auto presets = reminder->presets();
    ASSERT_GE(presets.size(), 2);
    EXPECT_EQ(movedTo, (QStringList{presets[0].toMap().value("accessibleName").toString(),
                                    presets[1].toMap().value("accessibleName").toString()}));
    EXPECT_TRUE(movedTo.front().startsWith(presets[0].toMap().value("title").toString() + ", ")) << movedTo.front().toStdString();
    ASSERT_TRUE(reminder->submit());
    EXPECT_EQ(model->followUpDays(), 3);
    EXPECT_EQ(model->reminderText(), "3 days");
    settle();  // the closed pickers go on the next turn

    // What stops a send is said to assistive technologies.
    QString said;
    QObject::connect(model.get(), &ComposeWindowModel::announced, [&] { said = model->announcement(); });
    model->setTo("bob@");
    // The address has no domain, so the send stops before anything is queued and the reason is
    // announced with the text as typed.
    model->send(false);
    EXPECT_EQ(said, QString::fromUtf8("\u201Cbob@\u201D isn't an email address. Nothing was sent."));
    model->setTo("bob@example.test");

    // The time passes while the window is open: Schedule asks for a time again and sends nothing.
    clock->advance(3h);
    model->send(false);
    EXPECT_TRUE(store->books().outbox.items.empty());
    EXPECT_TRUE(model->showSendLater());
    EXPECT_NE(model->sendLaterPicker(), nullptr);

    // Sent now instead: queued, and the sender heads the From list's recent senders.
    model->sendNowInstead();
    model->send(false);
    EXPECT_EQ(store->books().outbox.items.size(), 1u);
    // An entry in the recent senders is the account's id, a bar and the address.
    EXPECT_EQ(defaults->texts(ComposeFromGroup::recentsKey),
              std::vector<std::string>{account.id.string() + "|ann@example.test"});
}

// An attached file's type follows its name's extension, whatever the file holds: a PDF without
// an extension is plain data, and text under an unknown extension is not called text.
TEST_F(ComposeWindowModelTest, AnAttachedFilesTypeComesFromItsExtensionAlone) {
    // Case is ignored ("Report.PDF"), only the last extension counts ("backup.tar.gz" is gzip),
    // and the leading dot of ".profile" does not start an extension. Names without a known
    // extension fall back to application/octet-stream.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Report.PDF", "application/pdf"},
        {"scan", "application/octet-stream"},
        {"notes.unknownext", "application/octet-stream"},
        {"Makefile", "application/octet-stream"},
        {"backup.tar.gz", "application/gzip"},
        {"photo.jpeg", "image/jpeg"},
        {"table.csv", "text/csv"},
        {".profile", "application/octet-stream"},
        {"letter.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    };
    const auto folder = support() / "attach";
    std::filesystem::create_directories(folder);
    QList<QUrl> urls;
    for (const auto& [name, type] : cases) {
        // Contents that a sniffer would take for a PDF or for text.
        std::ofstream(folder / name) << (name == "scan" ? "%PDF-1.4\n%\xe2\xe3\n" : "plain words\n");
        urls << QUrl::fromLocalFile(QString::fromStdString((folder / name).string()));
    }
    auto model = open({{"to", "bob@example.test"}});
    model->addFiles(urls);
    settle();
    const auto& attached = model->view().attachments;
    ASSERT_EQ(attached.size(), cases.size());
    // Attachments keep the order in which the files were added, so they can be compared with the
    // cases by index.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(attached[i]->filename, cases[i].first);
        EXPECT_EQ(attached[i]->mimeType, cases[i].second) << cases[i].first;
        // The reader gives the same type from the name alone, without a file to open.
        EXPECT_EQ(ComposeAttachmentReader::mimeTypeFor(cases[i].first), cases[i].second) << cases[i].first;
    }
}

// A window that takes the journal's newer copy (the app ended before the server had it) saves
// that copy like any edit, 4 s later.
TEST_F(ComposeWindowModelTest, ABodyRestoredFromTheJournalIsSavedLikeAnEdit) {
    auto crashed = open({{"to", "bob@example.test"}, {"subject", "Crash"}});
    const ComposeDraft opened = crashed->view().draft;
    crashed->setBody("Words only the journal kept");
    journal->flush();
    settle();
    // Both windows hold the same draft. If this one could still save, its draft would be counted
    // below and the restored window's save couldn't be told apart.
    crashed->view().finished = true;  // the run that ended: it saves nothing more
    session->appendedDrafts.clear();

    auto again = std::make_unique<ComposeWindowModel>(
        ComposeWindowModel::Services{.store = store, .journal = journal, .openSettings = {}, .chooseFiles = {}}, opened,
        QList<QUrl>());
    again->appeared();
    settle();
    ASSERT_EQ(again->view().draft.body, "Words only the journal kept");
    EXPECT_EQ(drafts(), 0u) << "not before the pause";
    // One second more than the pause, so the delayed save is due when the clock stops.
    clock->advance(5s);
    settle();
    ASSERT_EQ(drafts(), 1u);
    EXPECT_NE(session->appendedDrafts.back().find("Words only the journal kept"), std::string::npos);
}

// Quitting with a compose window open: the window's last save reaches the Drafts mailbox before
// the store's quit preparation reports that it is done, and the journal keeps its copy.
TEST_F(ComposeWindowModelTest, AWindowOpenAtTheQuitGetsItsLastSave) {
    auto model = open({{"to", "bob@example.test"}, {"subject", "Late"}});
    session->appendedDrafts.clear();
    model->setBody("Written just before quitting");
    // The journal is already in its quitting state when the window takes its leave.
    journal->setQuitting();
    journal->flush();
    // No settle() follows, so the save this starts is still under way when the quit is prepared.
    // That is what makes the store wait for it.
    model->closed();
    // Empty until the store reports; a report that came before the save would leave 0 here, which
    // differs from no report at all.
    std::optional<std::size_t> savedWhenDone;
    // Counts the drafts inside the callback, at the moment the store says it is done, since a
    // later count would also include a save that arrived too late.
    store->prepareForQuit([&] { savedWhenDone = drafts(); });
    ASSERT_TRUE(runUntil([&] { return savedWhenDone.has_value(); }));
    ASSERT_EQ(savedWhenDone, 1u);
    EXPECT_NE(session->appendedDrafts.back().find("Written just before quitting"), std::string::npos);
    EXPECT_TRUE(journal->contains(model->view().draft.id));
}

}  // namespace
}  // namespace corvane::testing
