// The body of a compose window between the draft and the editor: settling the format and the rich
// document before a load, taking the editor's changes back, and a switch of format.
#include <algorithm>
#include <set>

#include "Compose/RichPlainText.h"
#include "MIME/InlineImages.h"
#include "Writing/core/ComposeView.h"

namespace corvane {

// Makes format, rich document and the two attachment lists agree. With a format other than rich it
// stops after dropping the document, and the lists stay as they are.
void ComposeView::settleBody() {
    if (!draft.format) draft.format = ComposeFormat::plain;
    if (*draft.format != ComposeFormat::rich) {
        draft.rich.reset();
        return;
    }
    // A rich document is kept only while its text still matches the body. Otherwise the body wins
    // and the document is rebuilt from it, without the earlier formatting.
    if (!draft.rich || !RichPlainText::textIs(*draft.rich, draft.body)) draft.rich = RichDocument::fromPlainText(draft.body);
    std::set<std::string> shown;
    for (const auto& id : draft.rich->imageContentIDs()) shown.insert(InlineImages::normalize(id));
    // Journaled or reopened drafts hand every attachment over in one list.
    std::vector<Attachment> all = attachments;
    // Merged by id, so a picture that is in both lists is not attached twice.
    for (const auto& image : inlineImages)
        if (std::none_of(all.begin(), all.end(), [&image](const Attachment& a) { return a->id == image->id; }))
            all.push_back(image);
    attachments.clear();
    inlineImages.clear();
    // A file is inline only if the document shows its content ID. If the document shows "a" and
    // the files carry "a", "b" and none, the first goes to inlineImages and the other two to
    // attachments.
    for (auto& attachment : all) {
        if (attachment->contentID && shown.contains(InlineImages::normalize(*attachment->contentID))) {
            inlineImages.push_back(std::move(attachment));
        } else if (attachment->contentID) {
            // The held attachment is shared, so the content ID is cleared on a copy.
            auto regular = std::make_shared<OutgoingAttachment>(*attachment);
            regular->contentID.reset();
            attachments.push_back(std::move(regular));
        } else {
            attachments.push_back(std::move(attachment));
        }
    }
}

void ComposeView::editorChanged(std::string plain, std::optional<RichDocument> rich,
                                std::vector<OutgoingAttachment> images) {
    if (finished) return;
    draft.body = std::move(plain);
    if (draft.format != ComposeFormat::rich) return;
    draft.rich = std::move(rich);
    const auto same = [](const OutgoingAttachment& a, const OutgoingAttachment& b) {
        return a.contentID == b.contentID && a.data == b.data;
    };
    // The same pictures in the same order keep the list untouched, which is the usual case while
    // typing.
    if (std::equal(images.begin(), images.end(), inlineImages.begin(), inlineImages.end(),
                   [&same](const OutgoingAttachment& a, const Attachment& b) { return same(a, *b); }))
        return;
    std::vector<Attachment> next;
    next.reserve(images.size());
    for (auto& image : images) {
        // A picture already held keeps its object, and with it the id that snapshots compare. The
        // search needs the old list, so inlineImages is replaced only after the loop.
        const auto kept = std::find_if(inlineImages.begin(), inlineImages.end(),
                                       [&](const Attachment& held) { return same(image, *held); });
        next.push_back(kept != inlineImages.end() ? *kept : std::make_shared<const OutgoingAttachment>(std::move(image)));
    }
    inlineImages = std::move(next);
}

// Pictures that leave the body become regular files rather than getting lost. A switch to rich
// leaves draft.rich alone; settleBody builds the document from the body.
void ComposeView::formatSwitched(ComposeFormat format, std::vector<OutgoingAttachment> leftImages) {
    for (auto& image : leftImages) {
        image.contentID.reset();
        attachments.push_back(std::make_shared<const OutgoingAttachment>(std::move(image)));
    }
    inlineImages.clear();
    draft.format = format;
    if (format != ComposeFormat::rich) draft.rich.reset();
}

}  // namespace corvane
