#include "Writing/core/ComposeView.h"

#include <utility>

#include "MailStore/core/OnDeviceAI.h"
#include "Support/Text.h"

namespace corvane {

namespace {

std::string joinLines(const std::vector<std::string_view>& lines, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out += '\n';
        out += lines[i];
    }
    return out;
}

bool startsQuotedTail(std::string_view line) {
    if (line == "-- ") return true;
    const std::string_view trimmed = text::trimWhitespace(line);
    return trimmed.starts_with(">") || (trimmed.starts_with("On ") && trimmed.ends_with("wrote:")) ||
           trimmed.starts_with("---------- Forwarded");
}

}  // namespace

ComposeView::QuotedSplit ComposeView::quotedTextStart(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        lines.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!startsQuotedTail(lines[i])) continue;
        const std::string written = joinLines(lines, 0, i);
        return {std::string(text::trimWhitespaceAndNewlines(written)), joinLines(lines, i, lines.size())};
    }
    return {std::string(text), {}};
}

std::string ComposeView::rewritableText(std::string_view authored) {
    // U+FFFC, where the editor holds an inline image.
    constexpr std::string_view objectMark = "\xEF\xBF\xBC";
    authored = authored.substr(0, authored.find(objectMark));
    return text::characterPrefix(authored, OnDeviceAI::rewriteLimit);
}

ComposeView::ComposeView(ComposeDraft draft, std::vector<Attachment> attachments, std::optional<Date> sendAt,
                         std::optional<int> followUpDays)
    : ComposeView(Services{}, std::move(draft), std::move(attachments), sendAt, followUpDays) {}

ComposeView::ComposeView(Services services, ComposeDraft draft, std::vector<Attachment> attachments,
                         std::optional<Date> sendAt, std::optional<int> followUpDays)
    : draft(std::move(draft)),
      attachments(std::move(attachments)),
      sendAt(sendAt),
      followUpDays(followUpDays),
      services_(std::move(services)) {
    showBcc = !this->draft.bcc.empty();
    showCc = !this->draft.cc.empty();
}

ComposeView::~ComposeView() { *alive_ = false; }

std::shared_ptr<const ComposeDraft::Content> ComposeView::currentContent() const {
    if (!snapshotContent_ || !holdsContent(*snapshotContent_))
        snapshotContent_ = std::make_shared<const ComposeDraft::Content>(draft.content());
    return snapshotContent_;
}

ComposeView::Snapshot ComposeView::currentSnapshot() const {
    Snapshot snapshot{currentContent(), {}};
    for (const auto& list : {&attachments, &inlineImages}) {
        for (const auto& attachment : *list) snapshot.attachmentIDs.push_back(attachment->id);
    }
    return snapshot;
}

bool ComposeView::holdsContent(const ComposeDraft::Content& c) const {
    const bool rich = draft.format == ComposeFormat::rich;
    return c.accountID == draft.accountID && c.to == draft.to && c.cc == draft.cc && c.bcc == draft.bcc &&
           c.subject == draft.subject && c.body == draft.body && c.format == draft.format &&
           c.identityEmail == draft.identityEmail && (rich ? c.rich == draft.rich : !c.rich.has_value());
}

bool ComposeView::holds(const Snapshot& snapshot) const {
    if (!snapshot.content || !holdsContent(*snapshot.content)) return false;
    if (snapshot.attachmentIDs.size() != attachments.size() + inlineImages.size()) return false;
    std::size_t i = 0;
    for (const auto& list : {&attachments, &inlineImages}) {
        for (const auto& attachment : *list)
            if (snapshot.attachmentIDs[i++] != attachment->id) return false;
    }
    return true;
}

std::vector<ComposeView::Attachment> ComposeView::allAttachments() const {
    std::vector<Attachment> all = attachments;
    all.insert(all.end(), inlineImages.begin(), inlineImages.end());
    return all;
}

bool ComposeView::hasContent() const {
    return !draft.to.empty() || !draft.cc.empty() || !draft.bcc.empty() || !draft.subject.empty() ||
           !attachments.empty() || !inlineImages.empty() ||
           !text::trimWhitespaceAndNewlines(draft.body).empty();
}

std::uint64_t ComposeView::attachmentBytes() const {
    std::uint64_t bytes = 0;
    for (const auto& attachment : attachments) bytes += attachment->size();
    return bytes;
}

std::string ComposeView::recipientsKey() const { return draft.to + '\x01' + draft.cc + '\x01' + draft.bcc; }

bool ComposeView::needsSave() const {
    if (finished || !hasContent()) return false;
    return !(lastSaved && holds(*lastSaved));
}

std::string ComposeView::title() const { return draft.subject.empty() ? "New Message" : draft.subject; }

std::string ComposeView::statusText(const std::function<std::string(Date)>& timeOfDay) const {
    switch (saveState.kind) {
        case SaveState::Kind::idle:
            return {};
        case SaveState::Kind::saving:
            return "Saving\u2026";
        case SaveState::Kind::saved:
            if (lastSaved && holds(*lastSaved)) return "Saved " + timeOfDay(saveState.savedAt);
            return "Edited";
        case SaveState::Kind::noDraftsMailbox:
            return "No Drafts mailbox";
        case SaveState::Kind::failed:
            return "Couldn't save";
    }
    return {};
}

}  // namespace corvane
