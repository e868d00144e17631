// The compose window's state: what counts as content and as an edit, the save status, and where
// the quoted tail of a body begins.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Writing/core/ComposeView.h"

namespace corvane {
namespace {

ComposeDraft emptyDraft() {
    ComposeDraft d;
    d.id = Uuid::random();
    return d;
}

TEST(ComposeViewQuotedText, TheTailStartsAtTheFirstMarkerLine) {
    struct Case {
        std::string text;
        std::string written;
        std::string tail;
    };
    // A marker has to start its line exactly: "-- " needs its trailing space and no indent, "On"
    // its capital, and a carriage return at the line's end spoils both. Only ">" may follow spaces
    // or tabs. Blank lines before the tail are dropped from the written part, but a text without a
    // marker comes back unchanged, outer spaces included.
    const Case cases[] = {
        {"Hi Ann\n\nOn Monday, Ann wrote:\n> the plan", "Hi Ann", "On Monday, Ann wrote:\n> the plan"},
        {"Thanks\n-- \nBob", "Thanks", "-- \nBob"},
        {"Thanks\n--\nBob", "Thanks\n--\nBob", ""},
        {"Thanks\n -- \nBob", "Thanks\n -- \nBob", ""},
        {"See below\n \t> quoted", "See below", " \t> quoted"},
        {"Fine\non Monday Ann wrote:", "Fine\non Monday Ann wrote:", ""},
        {"Fine\r\nOn Monday Ann wrote:\r\n", "Fine\r\nOn Monday Ann wrote:\r\n", ""},
        {"Fine\n-- \r\nBob", "Fine\n-- \r\nBob", ""},
        {"FYI\n---------- Forwarded message ----------\nFrom: Ann", "FYI",
         "---------- Forwarded message ----------\nFrom: Ann"},
        {"> all quoted\n", "", "> all quoted\n"},
        {"  untouched  \n", "  untouched  \n", ""},
    };
    for (const auto& c : cases) {
        const auto split = ComposeView::quotedTextStart(c.text);
        EXPECT_EQ(split.written, c.written) << c.text;
        EXPECT_EQ(split.tail, c.tail) << c.text;
    }
}

TEST(ComposeViewState, ContentEditsAndTheSaveStatus) {
    auto draft = emptyDraft();
    // A single space is not empty, so the Cc field opens visible, while the empty Bcc stays
    // hidden.
    draft.cc = " ";
    ComposeView view(draft);
    EXPECT_TRUE(view.showCc);
    EXPECT_FALSE(view.showBcc);

    view.draft.cc.clear();
    // A body of white space is no content, but the single space in the subject below is: only the
    // body is judged without its blanks.
    view.draft.body = "  \n\n ";
    EXPECT_FALSE(view.hasContent());
    EXPECT_FALSE(view.needsSave()) << "nothing to save, nothing to ask";
    view.draft.subject = " ";
    EXPECT_TRUE(view.hasContent());

    const auto savedAt = corvane::Date(std::chrono::hours(500000));
    const auto timeOfDay = [](Date) { return std::string("09:41"); };
    view.draft.subject = "Plans";
    view.draft.body.clear();
    // Sets by hand what a finished save leaves behind. From here the status and needsSave() depend
    // on comparing the current snapshot with this one.
    view.lastSaved = view.currentSnapshot();
    view.saveState = ComposeView::SaveState::saved(savedAt);
    EXPECT_EQ(view.statusText(timeOfDay), "Saved 09:41");
    EXPECT_FALSE(view.needsSave());
    // Only the send time or the reminder: no edit.
    view.sendAt = savedAt;
    view.followUpDays = 3;
    EXPECT_FALSE(view.needsSave());
    view.draft.body = "typed";
    EXPECT_EQ(view.statusText(timeOfDay), "Edited");
    EXPECT_TRUE(view.needsSave());
    view.draft.body.clear();
    EXPECT_EQ(view.statusText(timeOfDay), "Saved 09:41") << "typed and deleted again";
    // An attachment removed and added again is a new one.
    view.attachments.push_back(
        std::make_shared<const OutgoingAttachment>(Uuid::random(), "a.txt", "text/plain", "A"));
    EXPECT_TRUE(view.needsSave());
    // The attachment above is still unsaved, but a finished window never asks for a save.
    view.finished = true;
    EXPECT_FALSE(view.needsSave());
    EXPECT_EQ(view.title(), "Plans");
    EXPECT_EQ(ComposeView(emptyDraft()).title(), "New Message");
}

TEST(ComposeViewAttachments, FinishingAReadAppendsTheFilesAndNamesTheRefusedOnes) {
    struct Case {
        std::vector<std::string> failed;
        std::vector<std::string> tooLarge;
        std::string error;  // "" keeps the older error
    };
    // Refusals replace the older error, files that are too large are named before unreadable ones,
    // and a read without refusals leaves the error alone.
    const Case cases[] = {
        {{}, {}, "older"},
        {{"Folder"}, {}, "Couldn't attach Folder (folders and unreadable files can't be attached)."},
        {{}, {"a.iso", "b.iso"}, "a.iso, b.iso is larger than 105 MB; mail servers reject files that big."},
        {{"f", "g"}, {"big"},
         "big is larger than 105 MB; mail servers reject files that big. Couldn't attach f, g (folders and "
         "unreadable files can't be attached)."},
    };
    for (const auto& c : cases) {
        ComposeView view(emptyDraft());
        view.error = "older";
        // Three reads are pending and two end below, which leaves one, so the text changes from a
        // count to the plain "Attaching…".
        view.loadingAttachments = 3;
        ComposeAttachmentReadResult result;
        result.loaded.push_back(std::make_shared<const OutgoingAttachment>(Uuid::random(), "a.txt", "text/plain", "A"));
        result.failed = c.failed;
        result.tooLarge = c.tooLarge;
        EXPECT_EQ(view.loadingText(), "Attaching 3 files\u2026");
        // The callback words the size limit, so the "105 MB" in the expected errors comes from
        // here.
        view.finishAdding(result, 2, [](std::uint64_t) { return std::string("105 MB"); });
        EXPECT_EQ(view.loadingText(), "Attaching\u2026");
        ASSERT_EQ(view.attachments.size(), 1u);
        EXPECT_EQ(view.error.value_or(""), c.error);
    }

    ComposeView finished(emptyDraft());
    // A read that ends after the window finished still lowers the pending count, from 1 to 0, but
    // its files and its errors are dropped.
    finished.finished = true;
    finished.loadingAttachments = 1;
    ComposeAttachmentReadResult late;
    late.failed = {"x"};
    late.loaded.push_back(std::make_shared<const OutgoingAttachment>(Uuid::random(), "a.txt", "text/plain", "A"));
    finished.finishAdding(late, 1, [](std::uint64_t) { return std::string(); });
    EXPECT_EQ(finished.loadingAttachments, 0);
    EXPECT_TRUE(finished.attachments.empty());
    EXPECT_FALSE(finished.error);
}

TEST(ComposeViewAttachments, RemovingTakesOnlyThatFileAndTheWarningStartsAbove18MiB) {
    ComposeView view(emptyDraft());
    // 18 × 1024 × 1024 = 18,874,368 bytes, so this file alone sits exactly on the limit.
    const auto big = std::make_shared<const OutgoingAttachment>(Uuid::random(), "big", "", std::string(18'874'368, 'x'));
    const auto small = std::make_shared<const OutgoingAttachment>(Uuid::random(), "small", "", "y");
    view.attachments = {big};
    // The inline image adds a byte that would pass the limit if it counted, so the missing warning
    // shows that only regular attachments are summed.
    view.inlineImages = {small};
    EXPECT_FALSE(view.showsSizeWarning()) << "exactly 18 MiB";
    // The same one-byte record as a regular attachment makes 18,874,369 bytes, one over the limit.
    view.attachments.push_back(small);
    EXPECT_TRUE(view.showsSizeWarning());
    // The record is in both lists under one ID, and removal looks only at the regular attachments.
    view.removeAttachment(small->id);
    EXPECT_EQ(view.attachments, std::vector<ComposeView::Attachment>{big});
    EXPECT_EQ(view.inlineImages.size(), 1u) << "inline images stay";
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

using Attachment = ComposeView::Attachment;

// Each call makes a record with its own random ID, so two calls with the same name still give
// different attachments.
Attachment file(std::string name, std::optional<std::string> contentID = std::nullopt, std::string data = "bytes") {
    return std::make_shared<const OutgoingAttachment>(Uuid::random(), std::move(name), "image/png", std::move(data),
                                                      std::move(contentID));
}

// Adds an image to the end of the text's first paragraph. The same arguments give equal documents,
// so the tests can build the expected value again. The document must start with a paragraph, or
// std::get throws.
RichDocument withImage(const std::string& text, const std::string& contentID) {
    RichDocument document = RichDocument::fromPlainText(text);
    auto& runs = std::get<RichParagraph>(document.blocks.front().value).runs;
    runs.push_back(RichRun::imageRun({contentID, 40, 30, ""}));
    return document;
}

TEST(ComposeViewEditor, SettlingGivesTheFormatTheDocumentAndSplitsTheAttachments) {
    // No format: plain, and a leftover document goes.
    auto draft = emptyDraft();
    draft.body = "Hi";
    draft.rich = RichDocument::fromPlainText("Hi");
    // The attachment has a Content-ID, but a plain body can't show an image, so it stays a regular
    // file.
    ComposeView plain(draft, {file("a.png", "img-1@x")});
    plain.settleBody();
    EXPECT_EQ(plain.draft.format, ComposeFormat::plain);
    EXPECT_FALSE(plain.draft.rich);
    ASSERT_EQ(plain.attachments.size(), 1u);
    EXPECT_TRUE(plain.inlineImages.empty());

    // Rich: the body's image takes the attachment whose Content-ID matches in another spelling;
    // an unreferenced one stays regular without its Content-ID.
    draft.format = ComposeFormat::rich;
    draft.rich = withImage("See", "img-1@x");
    draft.body = "See";
    // Differs from the body's "img-1@x" in spaces, angle brackets and case, none of which may
    // prevent the match.
    const auto shown = file("shown.png", " <IMG-1@X> ");
    const auto loose = file("loose.png", "img-2@x");
    // The unreferenced file comes first on purpose: the split follows the references in the
    // document, not the order of the list.
    ComposeView rich(draft, {loose, shown});
    rich.settleBody();
    ASSERT_EQ(rich.inlineImages.size(), 1u);
    EXPECT_EQ(rich.inlineImages[0], shown) << "the very same record, not a copy";
    ASSERT_EQ(rich.attachments.size(), 1u);
    // Records are shared as const, so dropping the Content-ID takes a new record. It keeps the ID,
    // which is why IDs are compared here and not pointers.
    EXPECT_EQ(rich.attachments[0]->id, loose->id);
    EXPECT_FALSE(rich.attachments[0]->contentID);
    EXPECT_EQ(rich.draft.rich, withImage("See", "img-1@x")) << "the document matches its body: kept";

    // A body changed without its document: the document is rebuilt from the body.
    draft.body = "Changed";
    ComposeView changed(draft);
    changed.settleBody();
    EXPECT_EQ(changed.draft.rich, RichDocument::fromPlainText("Changed"));
}

TEST(ComposeViewEditor, EditorChangesKeepUnchangedImagesAndNeverCountThemAsEdits) {
    auto draft = emptyDraft();
    draft.format = ComposeFormat::rich;
    draft.body = "See";
    draft.rich = withImage("See", "img-1@x");
    const auto image = file("shown.png", "img-1@x", "png-bytes");
    ComposeView view(draft, {image});
    // Settling comes first: it moves the image to the inline ones, and a snapshot taken before
    // that would differ without any edit.
    view.settleBody();
    const auto before = view.currentSnapshot();

    // The editor hands back copies of the same image: nothing changed.
    view.editorChanged("See", withImage("See", "img-1@x"), {*image});
    EXPECT_EQ(view.inlineImages.at(0), image);
    EXPECT_EQ(view.currentSnapshot(), before);

    // A second image (dropped) joins; the first keeps its record.
    OutgoingAttachment dropped(Uuid::random(), "drop.png", "image/png", "other", "img-2@x");
    // The document refers only to the first image, yet the dropped one is kept as well: the list
    // handed over decides, not the references.
    view.editorChanged("See more", withImage("See more", "img-1@x"), {*image, dropped});
    ASSERT_EQ(view.inlineImages.size(), 2u);
    EXPECT_EQ(view.inlineImages[0], image);
    EXPECT_EQ(view.inlineImages[1]->id, dropped.id);
    EXPECT_EQ(view.draft.body, "See more");
    EXPECT_NE(view.currentSnapshot(), before);

    // A finished window takes nothing more.
    view.finished = true;
    // Empty arguments would clear the body's document and both images if they were taken, so the
    // unchanged body and count show that the call is ignored.
    view.editorChanged("Late", std::nullopt, {});
    EXPECT_EQ(view.draft.body, "See more");
    EXPECT_EQ(view.inlineImages.size(), 2u);
}

TEST(ComposeViewEditor, LeavingRichTextTurnsTheImagesIntoAttachments) {
    auto draft = emptyDraft();
    draft.format = ComposeFormat::rich;
    draft.body = "See";
    draft.rich = withImage("See", "img-1@x");
    ComposeView view(draft, {file("shown.png", "img-1@x"), file("notes.txt")});
    view.settleBody();
    // The image is handed over as a copy, as the editor does when it gives up the pictures it
    // still holds.
    OutgoingAttachment left = *view.inlineImages.at(0);
    view.formatSwitched(ComposeFormat::plain, {left});
    EXPECT_TRUE(view.inlineImages.empty());
    // The file that was already attached keeps its place and the former image follows it, without
    // its Content-ID because no body refers to it any more.
    ASSERT_EQ(view.attachments.size(), 2u);
    EXPECT_EQ(view.attachments[1]->filename, "shown.png");
    EXPECT_FALSE(view.attachments[1]->contentID);
    EXPECT_EQ(view.draft.format, ComposeFormat::plain);
    EXPECT_FALSE(view.draft.rich);
}

}  // namespace
}  // namespace corvane
