// The attachments of a compose window: what comes back from reading files, removing one, and
// the strip's texts.
#include <algorithm>

#include "Writing/core/ComposeAttachmentReader.h"
#include "Writing/core/ComposeView.h"

namespace corvane {

namespace {

// Gives "a.pdf, b.png" for those two names and an empty text for an empty list.
std::string joinedNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace

// Takes in one finished read of files. The count covers the whole request, so files that failed or
// were too large also leave loadingAttachments, which must reach 0 before canSend allows a send.
// In a finished window the files are dropped.
void ComposeView::finishAdding(ComposeAttachmentReadResult result, int count,
                               const std::function<std::string(std::uint64_t)>& byteCount) {
    loadingAttachments = std::max(0, loadingAttachments - count);
    if (finished) return services_.changed();
    // A file attached answers the forgotten-attachment warning: the next send is checked afresh.
    if (!result.loaded.empty()) attachmentWarning.reset();
    for (auto& attachment : result.loaded) attachments.push_back(std::move(attachment));
    std::vector<std::string> messages;
    if (!result.tooLarge.empty())
        messages.push_back(joinedNames(result.tooLarge) + " is larger than " +
                           byteCount(ComposeAttachmentReader::kSizeLimit) + "; mail servers reject files that big.");
    if (!result.failed.empty())
        messages.push_back("Couldn't attach " + joinedNames(result.failed) +
                           " (folders and unreadable files can't be attached).");
    if (!messages.empty()) error = messages.size() == 1 ? messages[0] : messages[0] + " " + messages[1];
    services_.changed();
}

void ComposeView::removeAttachment(const Uuid& id) {
    // Looks among the regular attachments only; pictures in the body go through editorChanged. An
    // unknown id removes nothing.
    std::erase_if(attachments, [&id](const Attachment& attachment) { return attachment->id == id; });
    services_.changed();
}

// The limit is 18 × 1,048,576 bytes, and exactly that size does not warn yet.
bool ComposeView::showsSizeWarning() const { return attachmentBytes() > std::uint64_t{18'874'368}; }

// 0 gives no text, 1 gives "Attaching…" and 3 gives "Attaching 3 files…".
std::string ComposeView::loadingText() const {
    if (loadingAttachments <= 0) return {};
    if (loadingAttachments == 1) return "Attaching\u2026";
    return "Attaching " + std::to_string(loadingAttachments) + " files\u2026";
}

}  // namespace corvane
